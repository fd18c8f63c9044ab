// The SCPI engine: up to 20 connections, whose messages one parser thread runs in the order of their arrival.
//
// Operations that take a slot may be called from any thread. Those that act on "the served connection" are for
// handlers and their adapters, on the parser thread.
#pragma once

#include "platform/packet.h"
#include "scpi/common/scp_error_info.h"
#include "scpi/scp_register.h"
#include "scpi/scp_types.h"

#include <optional>
#include <string_view>

/// What the engine asks of its host. Null entries are skipped; pfunGetErrInfo is required.
/// The engine holds no lock of its own during these calls, except during pfunGetRegisterValue.
struct SCP_CALLBACK_S {
    /// Loads the registers of a slot that is being opened. Without it they are cleared.
    void (*pfunGetRegisterValue)(SCP_REGS_INFO_STRU&, SCP_INTERFACE_TYPE_EN) = nullptr;
    void (*pfunSetGlobalErrFlag)(bool anyErrorQueued) = nullptr;
    void (*pfunErrProcess)() = nullptr;      ///< an error was queued, or lost to a full queue
    void (*pfunErrCleanProcess)() = nullptr; ///< the last error of all slots was read
    const char* (*pfunGetErrInfo)(SCP_CALLBACK_ERR_CODE_EM) = AF_GetErrInfo;

    /// A message is about to run. Called under the instrument lock.
    void (*pfunMessageInform)(SCP_INTERFACE_TYPE_EN) = nullptr;
    /// Each message of an open slot ends with exactly one of these two, before the next message starts.
    void (*pfunIOReadInform)(SCP_INTERFACE_TYPE_EN, s32 slot) = nullptr; ///< a reply waits, or a query was unknown
    void (*pfunIOOpen)(SCP_INTERFACE_TYPE_EN) = nullptr;                 ///< there is no reply
    void (*pfunIOWriteInform)(SCP_INTERFACE_TYPE_EN) = nullptr;          ///< input space was freed

    /// Writes the bytes of a user-defined data block and returns their number.
    u32 (*pfunUserDefFmtFun)(DATA_BLOCK_FMT_TYPE_EN, std::span<char> destination) = nullptr;
};

/// The defaults are the instrument's; only the command sets have none.
struct SCPI_MODULE_CFG_STRU {
    SCP_CALLBACK_S stCallback;
    std::span<const SCP_CMD_TREE_STRU> stCmdTree; ///< the records are copied
    u32 u32MaxInterfaceNum = SCP_SLOT_COUNT;
    u32 u32CmdBuffMaxSize = 513'024; ///< bytes of one header
    u32 u32CmdParaMaxLen = 512'000;  ///< bytes of one command's parameters
    u32 u32CmdParaMaxNum = 20'480;
    u8 u8CmdTreeSelectNo = 0;
    bool u8OverlappedIsSupport = false;
};

// ---- Start-up and the parser thread

/// Sets the engine up afresh, before any thread uses it. 0, or -1 when the selected command set is not among those
/// given.
s32 SCP_ModuleCfg(const SCPI_MODULE_CFG_STRU& config);
const char* SCP_GetVersionNumber();

s32 SCP_RegisterCmdSet(u8 u8CmdSetNo, const SCP_CMD_TREE_STRU& set);
/// Before the parser thread starts, or from a handler.
s32 SCP_SelectCmdTree(s32 set);
s32 SCP_ReadCmdTree();

/// The body of the parser thread; it never returns.
void SCPICmdParseMainPro();

/// For a host without a parser thread: runs the oldest waiting message here and now. False when none waits.
bool SCP_ServeNextMessage();

// ---- Connections

/// Opens a slot and returns its number, or -1 when there is none for this kind. The LAN kinds take the lowest free
/// slot that is not reserved for a fixed kind.
s32 SCP_InterfaceAlloc(SCP_INTERFACE_TYPE_EN eType, const SCP_SLOT_SIZES_S& sizes);

/// Messages that wait still run, and the slot is not given out again until they have.
void SCP_InterfaceFree(s32 slot);
/// The slot's client has ended its side, and every message that it sent has been taken: none will follow.
void SCP_InterfaceSendsNoMore(s32 slot);

/// The slot of the message being served, or of the last one. Any thread may ask.
s32 SCP_GetCurrInterfaceType();
SCP_INTERFACE_TYPE_EN SCP_GetCurrInterfaceEm();
/// The number of the connection whose message is served, or of the last one; 0 before the first. Each connection that
/// a slot is opened for takes a new number, which no later one takes again.
u64 SCP_GetServedConnection();
/// Whether the connection of that number may still bring messages: it is open and its client has not ended its side,
/// or it has messages that are still to run. A client that sends a message and closes at once is done with as soon as
/// that message has run, though its slot may be kept a little longer, until the transport has seen to it.
bool SCP_ConnectionInUse(u64 connection);
s32 SCP_SetCurrInterfaceType(s32 slot, SCP_INTERFACE_TYPE_EN eType);

/// Takes a piece of a message. Besides SCP_OK and UIP_INTERFACE_TYPE:
/// - SCP_IN_BUF_FULL: nothing was taken; offer the piece again after a message of this slot has ended. A slot with no
///   message waiting is never refused, so no flood shuts another connection out.
/// - SCP_IN_BUF_OVERFLOW: the message is too long. Its remaining pieces are dropped too, and its last piece queues a
///   message that only enters -363 in the error queue.
s32 SCP_WriteInputQueue(std::string_view piece, SCP_PKT_FLAG_EN flag, s32 slot);

/// Drops a slot's unfinished and waiting messages, and gives the number of those that waited; the host is told of none
/// of them.
size_t SCP_ClearInQueue(s32 slot);
/// Whether even an empty piece would be refused now.
bool SCP_InputBufferIsFull(s32 slot);
/// Whether no complete message waits.
bool SCP_InputBufferIsEmpty(s32 slot);

/// The number of ';' in the waiting input of all slots.
u32 SCP_CurrentCommandNumGet();

/// Bytes of the queued reply, those already fetched included; 0 when there is none.
u32 SCP_GetOutBufLen(s32 slot);
/// Bytes of reply that can be fetched now.
u32 SCP_GetTotalTxLen(s32 slot);
/// Limits what the following fetches deliver, unless an earlier limit is not used up yet.
void SCP_SetHostFetchLen(u32 u32Length, s32 slot);
/// Fetches the next bytes of the reply, which ends with a line feed: their number, or an SCP_TX_DATA_RESULT_EN.
s32 SCP_TxData2IOBuf(std::span<char> destination, s32 slot);
/// Forgets the fetch limit and what is left of a reply that was fetched in part.
void SCP_ClearTxState(s32 slot);

/// Drops the remaining commands of the message that is running, if it is this slot's.
void SCP_SetAbortFlg(s32 slot);

/// Whether no message is running and no command is pending.
bool SCP_ParserIsIdle();

// ---- The running command

/// The parameters without the blanks around them. Strings keep their quotes and blocks their header.
/// The texts are valid until the handler returns and do not end with a NUL.
std::span<const std::string_view> SCP_GetParaList();
u32 SCP_GetParaNum();
/// The next parameter; after the last, nothing, and then the first again.
std::optional<std::string_view> SCP_GetPara();

/// The suffix of the header's `u8Idx`th keyword that takes one, SCP_NO_SUFFIX or SCP_BAD_SUFFIX. Letters read as 0.
s32 SCP_GetKeywordMantissa(u8 u8Idx);

void SCP_ExecuteDoneNotify();
void SCP_ExecuteErrNotify();
void SCP_StopExecuting();
void SCP_ForceSequenceExecute();
void SCP_EnableOverlapped();
/// Sets "operation complete" as soon as no command is pending.
void SCP_SetOpcEventFlag();
/// Ends the running command and makes the next one wait for all that are pending.
void SCP_WAIProcess();

// ---- The reply of the served connection
// A command that calls one of these has answered, even with an empty text. The engine adds the ';' or line feed.
// The text formatters return 0, or -1 with nothing written when the text does not fit the format buffer.

[[gnu::format(printf, 1, 2)]] s32 SCP_RspFormatter(const char* format, ...);
s32 SCP_StrOutput(std::string_view text);
/// The length that SCP_RspFormatter() would add, or -1 when it would refuse. Adds nothing, and is no answer.
[[gnu::format(printf, 1, 2)]] s32 SCP_Print(const char* format, ...);

/// s64Val / s64Ratio, a power of ten, as "+1.500000000000000E+03" for a width of 21. No digit is rounded or cut.
s32 SCP_DoubleFormatter(s64 s64Val, s64 s64Ratio, s32 s32FmtLen);

/// A reply of any size; `data` is copied at once. Of a user-defined kind only the size is used, as the most that the
/// host may write. `reverseBytes` applies to 16-bit and 32-bit words.
s32 SCP_RspFmtDataBlock(std::string_view data, DATA_BLOCK_FMT_TYPE_EN eType, bool reverseBytes);

// The other forms of IEEE 488.2 response data.
s32 SCP_BinFormatter(u32 value); ///< "#B" and 32 digits
s32 SCP_OctFormatter(u32 value); ///< "#Q"
s32 SCP_HexFormatter(u32 value); ///< "#H" and 8 digits
s32 SCP_DecFormatter(s32 value, bool isSigned);
s32 SCP_ExpressionFormatter(std::string_view text); ///< in parentheses
s32 SCP_DataBlockFormatter(std::string_view data);  ///< a block with the shortest header

// ---- Errors and status

/// Queues a row of g_asErrInfo for the served connection. The last free place takes "Queue overflow" instead.
s32 SCP_WriteErrorQueue(std::string_view text);
/// Queues a row for the served connection and sets a bit of its standard event register.
void SCP_RaiseError(SCP_ERR_DEF_EN row, SCP_STD_EVENT_EN event);

/// Takes the oldest error of a slot.
std::optional<std::string> SCP_ReadErrQueue(s32 slot);
void SCP_ClearErrQueue(s32 slot);
/// Nothing when the slot is not in use.
std::optional<u32> SCP_GetErrNum(s32 slot);
/// Over all slots.
s32 SCP_GetGeneralErrNum();

/// The registers of the served connection.
SCP_REGS_INFO_STRU& SCP_ServedRegs();

/// The engine's operations, as handlers, adapters and transports reach them.
struct SCPI_MODULE_API {
    // clang-format off
    static constexpr auto& pfunGetVersionNumber     = SCP_GetVersionNumber;
    static constexpr auto& pfunForceSequenceExecute = SCP_ForceSequenceExecute;
    static constexpr auto& pfunEnableOverlapped     = SCP_EnableOverlapped;
    static constexpr auto& pfunLL2ERspFmt           = SCP_DoubleFormatter;
    [[gnu::format(printf, 1, 2)]] s32 (*pfunRspFormatter)(const char*, ...) = SCP_RspFormatter;
    static constexpr auto& pfunRspFmtDataBlock      = SCP_RspFmtDataBlock;
    static constexpr auto& pfunStrOutput            = SCP_StrOutput;
    static constexpr auto& pfunGetParaList          = SCP_GetParaList;
    static constexpr auto& pfunGetParaNum           = SCP_GetParaNum;
    static constexpr auto& pfunGetPara              = SCP_GetPara;
    static constexpr auto& pfunGetKeywordMantissa   = SCP_GetKeywordMantissa;
    static constexpr auto& pfunGetErrNum            = SCP_GetErrNum;
    static constexpr auto& pfunGetGeneralErrNum     = SCP_GetGeneralErrNum;
    static constexpr auto& pfunStopExecuting        = SCP_StopExecuting;
    static constexpr auto& pfunExecuteDoneNotify    = SCP_ExecuteDoneNotify;
    static constexpr auto& pfunExecuteErrNotify     = SCP_ExecuteErrNotify;
    static constexpr auto& pfunSetAbortFlg          = SCP_SetAbortFlg;
    static constexpr auto& pfunSelectCmdTree        = SCP_SelectCmdTree;
    static constexpr auto& pfunReadCmdTree          = SCP_ReadCmdTree;
    static constexpr auto& pfunSCPICmdParse         = SCPICmdParseMainPro;
    static constexpr auto& pfunInterfaceAlloc       = SCP_InterfaceAlloc;
    static constexpr auto& pfunInterfaceFree        = SCP_InterfaceFree;
    static constexpr auto& pfunInterfaceSendsNoMore = SCP_InterfaceSendsNoMore;
    static constexpr auto& pfunClearInQueue         = SCP_ClearInQueue;
    static constexpr auto& pfunWriteErrorQueue      = SCP_WriteErrorQueue;
    static constexpr auto& pfunReadErrQueue         = SCP_ReadErrQueue;
    static constexpr auto& pfunGetCurrInterfaceType = SCP_GetCurrInterfaceType;
    static constexpr auto& pfunSetCurrInterfaceType = SCP_SetCurrInterfaceType;
    static constexpr auto& pfunSetHostFetchLen      = SCP_SetHostFetchLen;
    static constexpr auto& pfunGetTotalTxLen        = SCP_GetTotalTxLen;
    static constexpr auto& pfunWriteInputQueue      = SCP_WriteInputQueue;
    static constexpr auto& pfunTxData2IOBuf         = SCP_TxData2IOBuf;
    static constexpr auto& pfunClearErrQueue        = SCP_ClearErrQueue;
    static constexpr auto& pfunClearTxState         = SCP_ClearTxState;
    static constexpr auto& pfunSetOpcEventFlag      = SCP_SetOpcEventFlag;
    static constexpr auto& pfunWAIProcess           = SCP_WAIProcess;
    static constexpr auto& pfunGetInterfaceEnum     = SCP_GetCurrInterfaceEm;
    static constexpr auto& pfunGetCurrentCommandNum = SCP_CurrentCommandNumGet;
    // clang-format on
};

inline constexpr SCPI_MODULE_API g_stSCPIIO{};
