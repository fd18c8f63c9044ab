// The vocabulary that the SCPI engine shares with its host, its transports and its handlers.
#pragma once

#include "include/type/types.h"

#include <functional>
#include <span>
#include <string>

/// Results of the engine's operations and of handlers.
enum SCP_RESULT_EN : s32 {
    SCP_OK = 0,
    UIP_NULL_PTR = 1,        ///< handler: a counted parameter is not there
    UIP_PARA_INVALID = 2,    ///< handler: bad channel; adapter or converter: unusable parameter text
    UIP_NO_HANDLER = 10,     ///< the leaf's entry of the handler table is empty
    UIP_INTERFACE_TYPE = 11, ///< the slot is not open

    SCP_ERR_CODE_STRAT = 0x20000,
    SCP_NOT_FOUND_KEYWORD = 0x20001,
    SCP_NOT_FOUND_CMD = 0x20002,
    SCP_KEYWORDNUM_TOO_LESS = 0x20003,
    SCP_KEYWORDNUM_TOO_MANY = 0x20004,
    SCP_NOT_FOUND_LEAF_NODE = 0x20006,
    SCP_CMD_TREE_ERR = 0x20007,
    SCP_CMD_SN_ERR = 0x20008,
    SCP_QUEUE_FULL = 0x20009,
    SCP_NO_DATA = 0x2000B,
    SCP_PARA_NUM_ERR = 0x2000C, ///< handler: the number of parameters breaks its rule
    SCP_INVALID_FMT_TYPE = 0x2000D,
    SCP_SYS_FMT_ERR = 0x2000F,
    SCP_DT_FMT_OUT_LEN_ERR = 0x20015,
    SCP_REG_CMD_SET_PARA_INVALID = 0x20016,
    SCP_REG_CMD_SET_CONFLICT = 0x20017,
    SCP_CMD_SET_SEL_INVALID = 0x20018,
    SCP_CMD_SET_NOT_AVALIABLE = 0x20019,

    /// A handler adds its adapter's failure r to this. An r from 12 on queues error row r, one from 0 to 11 queues -109
    /// and a negative one nothing.
    SCP_ADAPTER_ERR_BASE = 0xB0000,
};

/// What SCP_TxData2IOBuf() returns when it delivers nothing.
enum SCP_TX_DATA_RESULT_EN : s32 {
    SCP_TX_DATA_WAIT_DATA = -1,
    SCP_TX_DATA_NO_DATA = -2,
    SCP_TX_DATA_INVALID_PTR = -3,
};

/// The kind of a connection. USBTMC, GPIB and the front panel own the slot with the number of their kind.
enum SCP_INTERFACE_TYPE_EN : int {
    SCP_USB_WITH_TMC_HDR = 1,
    SCP_GPIB = 2,
    SCP_LAN_VXI = 3,
    SCP_LAN_SOCKET = 4,
    SCP_RS232 = 5,
    SCP_BUS = 6, ///< the front panel's command channel
    SCP_USB_NO_TMC_HDR = 255,
};

/// How SCP_RspFmtDataBlock() renders its bytes. A header is "#9" and the byte count in nine digits.
enum DATA_BLOCK_FMT_TYPE_EN : int {
    DT_STRING,           ///< the bytes as they are, without a header: text of any length; a final line feed is left out
    DT_ASCII_FLOAT,      ///< header, then 32-bit floats as text
    DT_8BITS,            ///< header, then the bytes
    DT_16BITS,           ///< header, then 16-bit words
    DT_32BITS,           ///< header, then 32-bit words
    DT_ASCII_FLOAT64,    ///< header, then 64-bit floats as text
    DT_ASCII_F32_NO_HDR, ///< 32-bit floats as text
    DT_ASCII_F64_NO_HDR, ///< 64-bit floats as text
    DT_USER_DEF_01,      ///< this and the following: what the host's pfunUserDefFmtFun writes, as DT_STRING
    DT_USER_DEF_02,
    DT_USER_DEF_03,
    DT_USER_DEF_04,
    DT_USER_DEF_05,
    DATA_BLOCK_FMT_TYPE_BUTT
};

inline constexpr s32 SCP_SLOT_COUNT = 20;
inline constexpr s16 SCP_NO_NODE = -1;
inline constexpr s32 SCP_NO_SUFFIX = -1;
inline constexpr s32 SCP_BAD_SUFFIX = -2; ///< negative, or too large for 32 bits

/// One keyword of a command tree in first-child, next-brother form. The roots are the brothers of node 0.
/// Consecutive branches of the same name are searched as one.
struct parseKeywordNodeStru {
    std::string ps8FullName;  ///< "BRIGhtness", "STATe?"; a query is a node of its own
    std::string ps8ShortName; ///< the full name without its small letters
    s16 s16Child = SCP_NO_NODE;
    s16 s16Brother = SCP_NO_NODE;
    u16 u16CmdSN = 0;        ///< index into the handler table; of a branch, that of its first leaf
    bool b4Omit = false;     ///< may be left out of a header
    bool b4IsSuffix = false; ///< takes a numeric suffix
    bool u8Leaf = false;     ///< a command ends here
};

/// Runs one command, on the parser thread and under the instrument lock. Returns SCP_OK after it has called
/// pfunExecuteDoneNotify, or a failure without calling it. The reply of a command that fails is dropped.
using pFunc = std::function<s32()>;

/// A command set. Both tables must outlive the engine's use of them.
struct SCP_CMD_TREE_STRU {
    u8 u8CmdDepth = 0; ///< most keywords in a header
    std::span<const pFunc> pfCallback;
    std::span<const parseKeywordNodeStru> pstKeywordTree;
};

/// The limits of one connection slot.
struct SCP_SLOT_SIZES_S {
    u32 u32InBufLen = 514'048; ///< bytes of waiting messages, with four more for each
    u32 u32FmtBufLen = 30'720; ///< bytes of formatted text in a row; data blocks do not count
    u32 u32OutQueueNum = 20;   ///< data blocks, and runs of text between them, in one reply
    u32 u32ErrQueueNum = 20;
};
