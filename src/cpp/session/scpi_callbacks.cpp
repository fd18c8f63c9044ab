#include "session/scpi_callbacks.h"

#include "platform/instrument_lock.h"
#include "platform/log.h"
#include "scpi/scp_api.h"
#include "utility/utility.h"

int ScpiCallbackImpl4RpcServer::alloc() {
    return g_stSCPIIO.pfunInterfaceAlloc(SCP_BUS, {});
}

void ScpiCallbackImpl4RpcServer::free(int fd) {
    g_stSCPIIO.pfunInterfaceFree(fd);
}

void ScpiCallbackImpl4RpcServer::sendsNoMore(int fd) {
    g_stSCPIIO.pfunInterfaceSendsNoMore(fd);
}

size_t ScpiCallbackImpl4RpcServer::dropWaiting(int fd) {
    return g_stSCPIIO.pfunClearInQueue(fd);
}

int ScpiCallbackImpl4RpcServer::write(std::string_view piece, SCP_PKT_FLAG_EN flag, int fd) {
    return g_stSCPIIO.pfunWriteInputQueue(piece, flag, fd);
}

int ScpiCallbackImpl4RpcServer::read(std::span<char> buffer, int fd) {
    return g_stSCPIIO.pfunTxData2IOBuf(buffer, fd);
}

int ScpiCallbackImpl4RpcServer::getTotalTxLen(int fd) {
    return static_cast<int>(g_stSCPIIO.pfunGetTotalTxLen(fd));
}

void ScpiCallbackImpl4RpcServer::setReadLen(unsigned length, int fd) {
    g_stSCPIIO.pfunSetHostFetchLen(length, fd);
}

void ScpiCallbackImpl4RpcServer::loge(std::string_view message) {
    platform::logPlain("%.*s\n", static_cast<int>(message.size()), message.data());
}

int ScpiCallbackImpl4TcpServer::alloc() {
    return g_stSCPIIO.pfunInterfaceAlloc(SCP_LAN_SOCKET, {});
}

int ScpiCallbackImpl4UsbTmc::alloc() {
    m_s32ScpiFd = g_stSCPIIO.pfunInterfaceAlloc(SCP_USB_WITH_TMC_HDR, {});
    return m_s32ScpiFd;
}

void ScpiCallbackImpl4UsbTmc::local(bool toLocal) {
    const InstrumentLock instrument;
    ApiUtilitySetRemoteStatus(toLocal ? REMOTE_STATUS_LOCAL : REMOTE_STATUS_REMOTE);
}

bool ScpiCallbackImpl4UsbTmc::trigger() {
    return write("*TRG", EOP, m_s32ScpiFd) != SCP_IN_BUF_FULL;
}

void ScpiCallbackImpl4UsbTmc::abort() {
    g_stSCPIIO.pfunSetAbortFlg(m_s32ScpiFd);
}
