#include "scpi/scpifunc/scpiInterface/scpi_interface.h"

#include "fgen/api/mmemory/mmemory.h"
#include "io/client/sync_ui.h"
#include "io/libVxiService/vxi_service.h"
#include "platform/files.h"
#include "platform/instrument_lock.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/transport/pelorin.h"
#include "scpi/scpifunc/scp_cmdtree.h"
#include "scpi/scpifunc/scpiInterface/vxi_link_table.h"
#include "session/isession.h"
#include "utility/io/io.h"
#include "utility/utility.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

static_assert(FRONT_PANEL_SLOT == SCP_BUS);

namespace {

constexpr s32 NONE = -1;

s32 m_s32RpcServiceId = NONE;
s32 m_s32UsbTmcServiceId = NONE;
s32 m_s32TcpServiceId = NONE;
bool isUsbTmcServed = false; ///< written on the main thread at start-up

/// The slot whose input AF_Interface_Write() drops.
std::atomic<s32> m_s32NotRecvNewCmdInterfaceIndex = NONE;

iSession& m_stSession() {
    static auto& session = *new iSession; // its transports run until the process ends
    return session;
}

/// Does nothing, so that a slot's registers outlive its connections.
void AF_GetRegisterValue(SCP_REGS_INFO_STRU& /*regs*/, SCP_INTERFACE_TYPE_EN /*eType*/) {}

// The front panel has no sign for queued errors: a client learns of them by asking.
void AF_SetGlobalErrFlag(bool /*anyErrorQueued*/) {}
void AF_NotifyNewErr() {}
void AF_ErrCleanProcess() {}

/// The remote state tells the handlers which kind of transport has delivered the message that they serve.
void AF_MessageInform(SCP_INTERFACE_TYPE_EN eType) {
    if (eType == SCP_BUS)
        ApiUtilitySetRemoteStatus(REMOTE_STATUS_LOCAL);
    else
        ApiUtilitySetRemoteStatus(eType == SCP_LAN_SOCKET ? REMOTE_STATUS_REMOTE_UNLOCK : REMOTE_STATUS_REMOTE);
}

void notifySession(SCP_INTERFACE_TYPE_EN eType, bool hasReply) {
    if (eType == SCP_LAN_SOCKET)
        m_stSession().notify(m_s32TcpServiceId, hasReply);
    else if (eType == SCP_BUS)
        m_stSession().notify(m_s32RpcServiceId, hasReply);
    else if (eType == SCP_USB_WITH_TMC_HDR)
        m_stSession().notify(m_s32UsbTmcServiceId, false);
}

void AF_IOReadInform(SCP_INTERFACE_TYPE_EN eType, s32 s32InterFace) {
    if (eType != SCP_LAN_VXI)
        notifySession(eType, true);
    else if (const platform::Wakeup* semaphore = vxiSemScpiIdGet(s32InterFace))
        semaphore->post();
}

void Quorvel_SCP_OpenIO(SCP_INTERFACE_TYPE_EN eType) { notifySession(eType, false); }

u32 AF_UserDefFmtFun(DATA_BLOCK_FMT_TYPE_EN eType, std::span<char> destination) {
    auto* files = CApiBase::findService<CApiMMemory>(SERV_ID_MMEMORY);
    return eType == DT_USER_DEF_01 && files ? static_cast<u32>(files->ApiMMemory_FillCatalog2Buff(destination)) : 0;
}

void startServer(s32 id, std::uint16_t port, const char* setting) {
    if (m_stSession().ioctl(id, START_SERVER) != 0)
        platform::refuseSetting(setting, std::to_string(port), std::strerror(errno));
}

void startUsbTmc() {
    iSession& session = m_stSession();
    {
        const InstrumentLock instrument;
        session.ioctl(m_s32UsbTmcServiceId, CONFIGURE, USBTMC_SET_MODEL, CApiUtility::getSystemModel());
        session.ioctl(m_s32UsbTmcServiceId, CONFIGURE, USBTMC_SET_SERIES, CApiUtility::getSystemSerial());
    }
    session.ioctl(m_s32UsbTmcServiceId, CONFIGURE, USBTMC_SET_PID, USB_PRODUCT_ID);
    isUsbTmcServed = session.ioctl(m_s32UsbTmcServiceId, START_SERVER) == 0;
    if (!isUsbTmcServed && errno == EEXIST)
        LOG("USBTMC is not available: %s is not a socket, so it is left as it is\n",
            platform::hostPath(Pelorin::SOCKET_PATH).c_str());
    else if (!isUsbTmcServed)
        LOG("USBTMC is not available: %s\n", std::strerror(errno));
}

/// The parser thread reads the session without a lock: all of it exists before that thread does.
void AF_NoteHangUps() {
    m_stSession().noteHangUps();
    vxiNoteHangUps();
}

void tskCmdParse() { g_stSCPIIO.pfunSCPICmdParse(); }

} // namespace

SCPI_MODULE_CFG_STRU AF_EngineConfig() {
    SCPI_MODULE_CFG_STRU config;
    config.stCallback.pfunGetRegisterValue = AF_GetRegisterValue;
    config.stCallback.pfunSetGlobalErrFlag = AF_SetGlobalErrFlag;
    config.stCallback.pfunErrProcess = AF_NotifyNewErr;
    config.stCallback.pfunErrCleanProcess = AF_ErrCleanProcess;
    config.stCallback.pfunMessageInform = AF_MessageInform;
    config.stCallback.pfunIOReadInform = AF_IOReadInform;
    config.stCallback.pfunIOOpen = Quorvel_SCP_OpenIO;
    config.stCallback.pfunUserDefFmtFun = AF_UserDefFmtFun;
    config.stCmdTree = {&instrumentCommandTree(), 1};
    return config;
}

void AF_Interface_Init() {
    const platform::Settings& settings = platform::settings();
    VXI_Interface_Init();
    if (SCP_ModuleCfg(AF_EngineConfig()) != SCP_OK)
        platform::failStart("the SCPI engine refuses its configuration");
    setServedConnectionProbe(g_stSCPIIO.pfunGetCurrInterfaceType);
    CApiMMemory::setConnectionProbe(
        {.served = SCP_GetServedConnection, .inUse = SCP_ConnectionInUse, .noteHangUps = AF_NoteHangUps});

    // The parser thread reads the session without a lock, so all of it exists before that thread does.
    iSession& session = m_stSession();
    m_s32RpcServiceId = session.open("rpcServer", settings.localPort);
    m_s32UsbTmcServiceId = session.open("usbTmc");
    m_s32TcpServiceId = session.open("tcpServer", settings.scpiPort);
    session.ioctl(m_s32TcpServiceId, CONFIGURE, TCP_SERVER_SET_RXB, SCP_SLOT_SIZES_S().u32InBufLen);
    std::thread(tskCmdParse).detach();

    startServer(m_s32RpcServiceId, settings.localPort, "HARROWMERE_LOCAL_PORT");
    startUsbTmc();
    startServer(m_s32TcpServiceId, settings.scpiPort, "HARROWMERE_SCPI_PORT");
}

bool AF_Interface_ServesUsbTmc() { return isUsbTmcServed; }

s32 AF_Interface_Open(SCP_INTERFACE_TYPE_EN eType) { return g_stSCPIIO.pfunInterfaceAlloc(eType, {}); }

void AF_Interface_Close(s32 s32IONum) { g_stSCPIIO.pfunInterfaceFree(s32IONum); }

s32 AF_Interface_Write(s32 s32IONum, std::string_view piece, SCP_PKT_FLAG_EN flag) {
    const bool isGated = s32IONum != NONE && s32IONum == m_s32NotRecvNewCmdInterfaceIndex;
    return isGated ? SCP_OK : g_stSCPIIO.pfunWriteInputQueue(piece, flag, s32IONum);
}

s32 AF_Interface_Read(s32 s32IONum, std::span<char> destination) {
    return g_stSCPIIO.pfunTxData2IOBuf(destination, s32IONum);
}

s32 AF_Interface_IOCtl(s32 s32IONum, AF_INTERFACE_IOCTL_CMD eCmdNo, u32& value) {
    switch (eCmdNo) {
    case AF_INTERFACE_IOCTL_CMD_SET_HOST_FETCH_LEN:
        g_stSCPIIO.pfunSetHostFetchLen(value, s32IONum);
        break;
    case AF_INTERFACE_IOCTL_CMD_GET_TOTAL_TX_LEN:
        value = g_stSCPIIO.pfunGetTotalTxLen(s32IONum);
        break;
    case AF_INTERFACE_IOCTL_CMD_SET_NOT_RECV_NEW_CMD:
        if (const auto kind = g_stSCPIIO.pfunGetInterfaceEnum(); kind != SCP_LAN_SOCKET && kind != SCP_BUS)
            m_s32NotRecvNewCmdInterfaceIndex = g_stSCPIIO.pfunGetCurrInterfaceType();
        break;
    case AF_INTERFACE_IOCTL_CMD_SET_RECV_NEW_CMD:
        m_s32NotRecvNewCmdInterfaceIndex = NONE;
        break;
    }
    return SCP_OK;
}
