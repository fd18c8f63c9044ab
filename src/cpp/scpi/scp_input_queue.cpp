// Received pieces become messages, and messages wait for the parser.
#include "scpi/scp_interface.h"

#include <algorithm>
#include <utility>

namespace {

/// Over all slots; beyond it only a slot with no message waiting may add one.
constexpr size_t MAX_WAITING_MESSAGES = 199;
/// What each message costs of its slot's input buffer besides its text.
constexpr size_t LENGTH_FIELD = 4;

size_t cost(const SCP_MESSAGE_S& message) {
    return message.text.size() + LENGTH_FIELD;
}

// A slot with nothing waiting is never told to wait, because no later read could make room; a
// piece that is too long then ends as an overrun. Example: with a buffer of 100, 60 bytes waiting
// and 20 characters unfinished, a piece of 16 fits (60 + 24 + 16 = 100) and one of 17 must wait.
bool mustWait(const SCP_INTERFACE_INFO_S& connection, size_t pieceLength) {
    const SCP_IN_BUF_S& input = connection.inQueue;
    return !input.waiting.empty() &&
           (SCP_Engine().m_stInterfaceQueue.size() >= MAX_WAITING_MESSAGES ||
            input.waitingBytes + cost(input.unfinished) + pieceLength > connection.sizes.u32InBufLen);
}

} // namespace

// SCP_IN_BUF_FULL means that nothing was taken, so the same piece can be offered again.
// SCP_IN_BUF_OVERFLOW means that the text of the message is lost.
s32 SCP_WriteInputQueue(std::string_view piece, SCP_PKT_FLAG_EN flag, s32 slot) {
    auto lock = SCP_Lock();
    SCP_ENGINE_S& engine = SCP_Engine();
    SCP_INTERFACE_INFO_S* connection = engine.openSlot(slot);
    if (!connection)
        return UIP_INTERFACE_TYPE;

    SCP_IN_BUF_S& input = connection->inQueue;
    SCP_MESSAGE_S& message = input.unfinished;
    // Tested before mustWait, so a full buffer cannot block a discard. Messages already waiting
    // are kept.
    if (flag == DISCARD_PKT_IND) {
        message = {};
        return SCP_OK;
    }
    if (mustWait(*connection, piece.size()))
        return SCP_IN_BUF_FULL;

    // The overrun mark stays until the message ends or is discarded, and the pieces in between are
    // dropped. Otherwise the tail of a message that was too long would run as a command. With a
    // buffer of 100 and 90 characters held, a piece of 6 fits (94 + 6) and one of 7 overruns.
    if (flag == OVERRUN_PKT_IND || cost(message) + piece.size() > connection->sizes.u32InBufLen)
        message = {.text = {}, .overrun = true};
    else if (!message.overrun)
        message.text += piece;
    const s32 result = message.overrun ? SCP_IN_BUF_OVERFLOW : 0;
    // An empty message is not queued. An overrun one is, although it has no text, so that the
    // parser raises its error in the order of arrival.
    if (flag == NORMAL_PKT || (message.text.empty() && !message.overrun))
        return result;

    // The cost must be added before the exchange below empties the message.
    input.waitingBytes += cost(message);
    input.waiting.push_back(std::exchange(message, {}));
    // The slot number is entered once for each message in its waiting queue. The parser relies on
    // this when it takes the front of both.
    engine.m_stInterfaceQueue.push_back(slot);
    lock.unlock(); // or the parser would wake only to wait for the lock
    // The parser may have taken the message by now. A hint left true does no more than end its
    // linger early, since its wait tests the queue itself.
    engine.hasMessages = true;
    engine.messageArrived.notify_one();
    return result;
}

// The slot must have a message waiting. The caller removes the matching entry of
// m_stInterfaceQueue.
SCP_MESSAGE_S SCP_ReadInputQueue(SCP_INTERFACE_INFO_S& connection) {
    SCP_IN_BUF_S& input = connection.inQueue;
    SCP_MESSAGE_S message = std::move(input.waiting.front());
    input.waiting.pop_front();
    input.waitingBytes -= cost(message);
    return message;
}

// The unfinished message is dropped too but not counted. Every queue entry of the slot must go
// with its messages, or the parser would read from an empty queue.
size_t SCP_ClearInQueue(s32 slot) {
    const auto lock = SCP_Lock();
    SCP_ENGINE_S& engine = SCP_Engine();
    SCP_INTERFACE_INFO_S* connection = engine.openSlot(slot);
    if (!connection)
        return 0;
    const size_t dropped = connection->inQueue.waiting.size();
    connection->inQueue = {};
    std::erase(engine.m_stInterfaceQueue, slot);
    engine.hasMessages = !engine.m_stInterfaceQueue.empty();
    return dropped;
}

// False promises room only for a piece of length 0; a longer one may still be refused.
bool SCP_InputBufferIsFull(s32 slot) {
    const auto lock = SCP_Lock();
    const SCP_INTERFACE_INFO_S* connection = SCP_Engine().openSlot(slot);
    return connection && mustWait(*connection, 0);
}

// Looks at used slots, so a closed connection whose messages have yet to run is not reported as
// empty.
bool SCP_InputBufferIsEmpty(s32 slot) {
    const auto lock = SCP_Lock();
    const SCP_INTERFACE_INFO_S* connection = SCP_Engine().usedSlot(slot);
    return !connection || connection->inQueue.waiting.empty();
}

// Counts semicolons, not messages: "*CLS;*RST" adds 1 and "*IDN?" adds 0. The message being run
// has left the queue and is not included.
u32 SCP_CurrentCommandNumGet() {
    const auto separators = [](const SCP_MESSAGE_S& message) {
        return static_cast<u32>(std::count(message.text.begin(), message.text.end(), ';'));
    };
    const auto lock = SCP_Lock();
    u32 count = 0;
    for (const SCP_INTERFACE_INFO_S& connection : SCP_Engine().g_pstInterfaceInfo) {
        count += separators(connection.inQueue.unfinished);
        for (const SCP_MESSAGE_S& message : connection.inQueue.waiting)
            count += separators(message);
    }
    return count;
}
