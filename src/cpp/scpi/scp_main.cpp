// The parser thread: takes a message, runs its commands and hands the reply to the transport.
#include "platform/instrument_lock.h"
#include "platform/linger.h"
#include "scpi/scp_interface.h"
#include "scpi/scp_parse.h"
#include "scpi/scp_rsp_fmt.h"
#include "scpi/scp_sm.h"
#include "scpi/scp_tree_search.h"

namespace {

/// The commands of one message, from first to last.
class MessageRun {
public:
    void SCP_StartParse(std::string_view message) {
        const SCPI_MODULE_CFG_STRU& config = SCP_Engine().config;
        CommandReader reader(message);
        static auto& command = *new SCP_COMMAND_S; // keeps the room that a long list has needed
        // The abort flag is looked at between commands; a command that has started is not stopped
        // here.
        while (!SCP_GetAbortFlg() && reader.SCP_GetOneCmd(command)) {
            // This error and the next end the whole message, while an error inside run ends just
            // that command and the following ones are still read.
            if (command.hasBadBlock)
                return SCP_RaiseError(E161_INVALID_BLOCK_DATA, SCP_EVT_COMMAND_ERROR);
            // The limits themselves are already too much: with a u32CmdBuffMaxSize of 64, the
            // longest header allowed has 63 characters.
            if (command.header.size() >= config.u32CmdBuffMaxSize || command.parameterBytes >= config.u32CmdParaMaxLen)
                return SCP_RaiseError(E223_TOO_MUCH_DATA, SCP_EVT_COMMAND_ERROR);
            run(command);
        }
    }

    bool m_u8QueryError = false; ///< a query was not in the tree

private:
    void run(const SCP_COMMAND_S& command) {
        // m_search is kept from one command to the next, so a header without such a start is
        // searched with the path that earlier commands left.
        if (command.header.starts_with(':') || command.header.starts_with('*'))
            m_search.SCP_ClearPath();
        const SCP_CMD_TREE_STRU& set = SCP_CurCmdSet();
        const std::vector<std::string> keywords = SCP_GetKeyword(command.header, set.u8CmdDepth);
        if (keywords.empty()) {
            SCP_QueueEngineError(SCP_CALLBACK_ERR_INVALID_CHARACTER);
            return SCP_SetEvent(SCP_EVT_COMMAND_ERROR);
        }

        if (const s32 failure = m_search.SCP_ParseKeywordArray(set.pstKeywordTree, keywords)) {
            // Remembered because the client expects an answer to a query, even to one that is
            // unknown; serve then informs the host as for a reply.
            m_u8QueryError |= SCP_IsQuery(keywords.back());
            SCP_ErrCodePro(failure);
            return SCP_SetEvent(SCP_EVT_COMMAND_ERROR);
        }
        // Unlike the size limits above, this maximum is itself allowed.
        if (command.parameters.size() > SCP_Engine().config.u32CmdParaMaxNum)
            return SCP_RaiseError(E223_TOO_MUCH_DATA, SCP_EVT_COMMAND_ERROR);

        const s32 result = SCP_ExcuteCmd(m_search.commandNumber(), {command.parameters, m_search.suffixes()});
        // Called after a failure too, so the reply buffer learns how each executed command ended.
        SCP_EndCommandReply(result == SCP_OK);
        SCP_ErrCodePro(result);
    }

    TreeSearch m_search;
};

/// Returns whether the message held an unknown query.
bool runMessage(const SCP_MESSAGE_S& message, SCP_INTERFACE_TYPE_EN kind) {
    // The text is gone, so the error is all that is left to process, and pfunMessageInform is not
    // called.
    if (message.overrun) {
        SCP_RaiseError(E363_INPUT_BUFFER_OCVERRUN, SCP_EVT_DEVICE_ERROR);
        return false;
    }
    {
        // Held for the callback alone; the block ends before the commands run.
        const InstrumentLock instrument;
        SCP_Inform(&SCP_CALLBACK_S::pfunMessageInform, kind);
    }
    // A new object for each message, so neither a search path nor a query mark passes to the next
    // one.
    MessageRun run;
    run.SCP_StartParse(message.text);
    return run.m_u8QueryError;
}

/// Serves the oldest waiting message. Takes the lock held and leaves it released.
void serve(std::unique_lock<std::mutex>& lock) {
    SCP_ENGINE_S& engine = SCP_Engine();
    const s32 slot = engine.m_stInterfaceQueue.front();
    engine.m_stInterfaceQueue.pop_front();
    engine.hasMessages = !engine.m_stInterfaceQueue.empty();
    // Must precede servedSlot, which looks the slot up by this number.
    engine.g_s32CurrInterfaceType = slot;

    SCP_INTERFACE_INFO_S& connection = engine.servedSlot();
    // Copied under the lock, because SCP_SetCurrInterfaceType may change the type while the
    // message runs.
    const SCP_INTERFACE_TYPE_EN kind = connection.eType;
    const SCP_MESSAGE_S message = SCP_ReadInputQueue(connection);
    // The old reply goes before the new message runs. If part of it was unread, the client has
    // interrupted its own query, which is reported below once the lock is free, as queueing an
    // error takes the lock.
    const bool interruptsReply = SCP_ClearOutQueue(connection);
    // Keeps the slot used while the lock is released, so that closing the connection cannot empty
    // it or give it to another one. The reference stays valid for the same reason.
    connection.isRunning = true;
    // An abort meant for an earlier message must not stop this one.
    connection.m_u8ExecuteAbort_Flag = false;
    SCP_ResetFmtBuf(connection.sizes);
    lock.unlock();

    if (interruptsReply) {
        SCP_SetEvent(SCP_EVT_QUERY_ERROR);
        SCP_QueueEngineError(SCP_CALLBACK_ERR_QUERY_INTERRUPTED);
    }
    const bool queryFailed = runMessage(message, kind);
    std::string reply = SCP_TakeReply();
    const bool hasReply = !reply.empty();

    lock.lock();
    if (hasReply)
        SCP_WriteOutputQueue(connection, std::move(reply));
    connection.isRunning = false;
    const bool isOpen = connection.isOpen;
    // If the connection was closed meanwhile and nothing else waits, this also drops the reply
    // just written.
    connection.releaseIfUnused();
    lock.unlock();

    // The slot may already belong to another connection, so the host is told nothing about this
    // one.
    if (!isOpen)
        return;
    SCP_Inform(&SCP_CALLBACK_S::pfunIOWriteInform, kind);
    // A failed query is announced like a reply although there may be nothing to fetch; otherwise
    // the host is told that the transport is open for more.
    if (hasReply || queryFailed)
        SCP_Inform(&SCP_CALLBACK_S::pfunIOReadInform, kind, slot);
    else
        SCP_Inform(&SCP_CALLBACK_S::pfunIOOpen, kind);
}

} // namespace

// Runs at most one message, on the caller's thread, and does not wait for one.
bool SCP_ServeNextMessage() {
    auto lock = SCP_Lock();
    if (SCP_Engine().m_stInterfaceQueue.empty())
        return false;
    serve(lock);
    return true;
}

void SCPICmdParseMainPro() {
    SCP_ENGINE_S& engine = SCP_Engine();
    platform::Linger linger;
    for (;;) {
        linger.until([&] { return engine.hasMessages.load(); });
        auto lock = SCP_Lock();
        // This test decides, not the hint: it looks at the queue under the lock, so a message that
        // arrived before the wait is not missed.
        engine.messageArrived.wait(lock, [&] { return !engine.m_stInterfaceQueue.empty(); });
        serve(lock);
    }
}
