// Joins the SCPI engine to the command table, the services and the transports.
#pragma once

#include "scpi/scp_api.h"

enum AF_INTERFACE_IOCTL_CMD : int {
    AF_INTERFACE_IOCTL_CMD_SET_HOST_FETCH_LEN,
    AF_INTERFACE_IOCTL_CMD_GET_TOTAL_TX_LEN,
    AF_INTERFACE_IOCTL_CMD_SET_NOT_RECV_NEW_CMD, ///< AF_Interface_Write() drops the served connection's input
    AF_INTERFACE_IOCTL_CMD_SET_RECV_NEW_CMD,
};

/// The instrument's command set and the host's callbacks.
SCPI_MODULE_CFG_STRU AF_EngineConfig();

/// Sets the engine up and starts the parser thread, the front panel's channel, USBTMC and the raw socket.
/// Called once, when all services exist. A TCP port that cannot be opened ends the process.
void AF_Interface_Init();

/// Whether AF_Interface_Init() could open the USBTMC socket.
bool AF_Interface_ServesUsbTmc();

// A connection for a transport that has no session; `s32IONum` is its slot.
s32 AF_Interface_Open(SCP_INTERFACE_TYPE_EN eType);
void AF_Interface_Close(s32 s32IONum);
s32 AF_Interface_Write(s32 s32IONum, std::string_view piece, SCP_PKT_FLAG_EN flag);
s32 AF_Interface_Read(s32 s32IONum, std::span<char> destination);
s32 AF_Interface_IOCtl(s32 s32IONum, AF_INTERFACE_IOCTL_CMD eCmdNo, u32& value);

struct AF_INTERFACE_API_STRU {
    static constexpr auto& init = AF_Interface_Init;
    static constexpr auto& open = AF_Interface_Open;
    static constexpr auto& close = AF_Interface_Close;
    static constexpr auto& write = AF_Interface_Write;
    static constexpr auto& read = AF_Interface_Read;
    static constexpr auto& ioctl = AF_Interface_IOCtl;
};

inline constexpr AF_INTERFACE_API_STRU g_stInterfaceOpt{};
