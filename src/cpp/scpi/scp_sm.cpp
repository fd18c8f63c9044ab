#include "scpi/scp_sm.h"

#include "platform/instrument_lock.h"
#include "scpi/scp_interface.h"

#include <utility>

namespace {

// Guarded by the engine's lock.
s32 g_s32ScpNoOperPendingFlag = 0; ///< commands that have started and not reported their end
bool g_u8SeqExecuteFlag = false;   ///< the next command waits for them
bool g_u8ScpOpcEvFlag = false;
std::condition_variable commandEnded;

// The parser thread's own.
SCP_COMMAND_CONTEXT_S running;
size_t nextParameter = 0;

void setSequential(bool sequential) {
    const auto lock = SCP_Lock();
    g_u8SeqExecuteFlag = sequential;
    commandEnded.notify_one();
}

void waitForTurn() {
    auto lock = SCP_Lock();
    commandEnded.wait(lock, [] { return !g_u8SeqExecuteFlag || g_s32ScpNoOperPendingFlag == 0; });
    g_u8SeqExecuteFlag = true;
    ++g_s32ScpNoOperPendingFlag;
}

/// One command has ended.
void SCP_SM_Pro() {
    const auto lock = SCP_Lock();
    if (g_s32ScpNoOperPendingFlag > 0 && --g_s32ScpNoOperPendingFlag == 0) {
        if (std::exchange(g_u8ScpOpcEvFlag, false))
            SCP_SetEvent(SCP_EVT_OPERATION_COMPLETE);
        commandEnded.notify_one();
    }
}

SCP_CALLBACK_ERR_CODE_EM adapterErrorKind(s32 failure) {
    if (failure >= SCP_ERR_ROW_COUNT)
        return SCP_CALLBACK_ERR_NO_ERROR;
    // The small numbers mean "bad parameter" to an adapter, whatever they mean to the row lookup.
    if (failure <= SCP_CALLBACK_ERR_INVALID_MEMORY_ACCESS_INDEX_EXCEED_UPPER_LIMIT)
        return SCP_CALLBACK_ERR_PARAMETER_ERROR;
    return static_cast<SCP_CALLBACK_ERR_CODE_EM>(failure);
}

SCP_CALLBACK_ERR_CODE_EM errorKind(s32 result) {
    // clang-format off
    switch (result) {
    case UIP_NULL_PTR:            return SCP_CALLBACK_ERR_INVALID_MEMORY_ACCESS_NULL_PTR;
    case UIP_PARA_INVALID:
    case SCP_PARA_NUM_ERR:        return SCP_CALLBACK_ERR_PARAMETER_ERROR;
    case SCP_NOT_FOUND_KEYWORD:   return SCP_CALLBACK_ERR_UNDIFINED_HEADER_NOT_FOUND_KEYWORD;
    case SCP_NOT_FOUND_CMD:       return SCP_CALLBACK_ERR_UNDIFINED_HEADER_NOT_FOUND_CMD;
    case SCP_KEYWORDNUM_TOO_LESS: return SCP_CALLBACK_ERR_UNDIFINED_HEADER_TOO_FEW_KEYWORD;
    case SCP_KEYWORDNUM_TOO_MANY: return SCP_CALLBACK_ERR_UNDIFINED_HEADER_TOO_MANY_KEYWORD;
    case SCP_NOT_FOUND_LEAF_NODE:
    case SCP_CMD_TREE_ERR:        return SCP_CALLBACK_ERR_CMD_HEADER_ERROR;
    case SCP_CMD_SN_ERR:          return SCP_CALLBACK_ERR_INVALID_MEMORY_ACCESS_INDEX_EXCEED_UPPER_LIMIT;
    }
    // clang-format on
    return result >= SCP_ADAPTER_ERR_BASE ? adapterErrorKind(result - SCP_ADAPTER_ERR_BASE) : SCP_CALLBACK_ERR_NO_ERROR;
}

} // namespace

void SCP_SmInitial() {
    const auto lock = SCP_Lock();
    g_s32ScpNoOperPendingFlag = 0;
    g_u8SeqExecuteFlag = false;
    g_u8ScpOpcEvFlag = false;
}

s32 SCP_ExcuteCmd(u16 u16CmdSN, const SCP_COMMAND_CONTEXT_S& command) {
    const std::span<const pFunc> handlers = SCP_CurCmdSet().pfCallback;
    if (u16CmdSN >= handlers.size())
        return SCP_CMD_SN_ERR;
    if (!handlers[u16CmdSN])
        return UIP_NO_HANDLER;

    waitForTurn();
    running = command;
    nextParameter = 0;
    s32 result = SCP_OK;
    {
        const InstrumentLock instrument;
        result = handlers[u16CmdSN]();
    }
    running = {};

    if (result != SCP_OK)
        SCP_ExecuteErrNotify();
    if (!SCP_Engine().config.u8OverlappedIsSupport)
        SCP_ForceSequenceExecute();
    return result;
}

void SCP_ErrCodePro(s32 result) {
    if (const SCP_CALLBACK_ERR_CODE_EM kind = errorKind(result); kind != SCP_CALLBACK_ERR_NO_ERROR)
        SCP_QueueEngineError(kind);
}

void SCP_ExecuteDoneNotify() {
    SCP_SM_Pro();
}

void SCP_StopExecuting() {
    SCP_SM_Pro();
}

void SCP_ExecuteErrNotify() {
    SCP_SM_Pro();
    SCP_SetEvent(SCP_EVT_EXECUTION_ERROR);
}

void SCP_ForceSequenceExecute() {
    setSequential(true);
}

void SCP_EnableOverlapped() {
    setSequential(false);
}

void SCP_SetOpcEventFlag() {
    const auto lock = SCP_Lock();
    g_u8ScpOpcEvFlag = true;
}

void SCP_WAIProcess() {
    SCP_ForceSequenceExecute();
    SCP_SM_Pro();
}

void SCP_SetAbortFlg(s32 slot) {
    const auto lock = SCP_Lock();
    if (SCP_INTERFACE_INFO_S* connection = SCP_Engine().usedSlot(slot))
        connection->m_u8ExecuteAbort_Flag = connection->isRunning;
}

bool SCP_ParserIsIdle() {
    const auto lock = SCP_Lock();
    return !SCP_Engine().servedSlot().isRunning && g_s32ScpNoOperPendingFlag == 0;
}

bool SCP_GetAbortFlg() {
    const auto lock = SCP_Lock();
    return SCP_Engine().servedSlot().m_u8ExecuteAbort_Flag;
}

void SCP_ClrAbortFlg() {
    const auto lock = SCP_Lock();
    SCP_Engine().servedSlot().m_u8ExecuteAbort_Flag = false;
}

std::span<const std::string_view> SCP_GetParaList() {
    return running.parameters;
}

u32 SCP_GetParaNum() {
    return static_cast<u32>(running.parameters.size());
}

std::optional<std::string_view> SCP_GetPara() {
    if (nextParameter < running.parameters.size())
        return running.parameters[nextParameter++];
    nextParameter = 0;
    return std::nullopt;
}

s32 SCP_GetKeywordMantissa(u8 u8Idx) {
    return u8Idx < running.suffixes.size() ? running.suffixes[u8Idx] : SCP_NO_SUFFIX;
}
