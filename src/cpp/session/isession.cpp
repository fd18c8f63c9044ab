#include "session/isession.h"

#include "session/scpi_callbacks.h"

namespace {

constexpr unsigned RPC_BUFFER_SIZE = 8192;

} // namespace

template <class Action>
void iSession::with(int fd, Action action) {
    if (fd == RPC_SERVER && m_pstRpcServer)
        action(*m_pstRpcServer);
    else if (fd == USB_TMC && m_pstUsbTmc)
        action(*m_pstUsbTmc);
    else if (fd == TCP_SERVER && m_pstTcpServer)
        action(*m_pstTcpServer);
}

int iSession::open(std::string_view name, std::uint16_t u16Port) {
    if (name == "rpcServer") {
        m_pstRpcServer =
            std::make_unique<Mirrow>(std::make_unique<ScpiCallbackImpl4RpcServer>(), RPC_BUFFER_SIZE, u16Port);
        return RPC_SERVER;
    }
    if (name == "tcpServer") {
        m_pstTcpServer = std::make_unique<Sandrel>(std::make_unique<ScpiCallbackImpl4TcpServer>(), u16Port);
        return TCP_SERVER;
    }
    return -1;
}

int iSession::open(std::string_view name) {
    if (name != "usbTmc")
        return -1;
    m_pstUsbTmc = std::make_unique<Pelorin>(std::make_unique<ScpiCallbackImpl4UsbTmc>());
    return USB_TMC;
}

int iSession::ioctl(int fd, IoctlRequest request) {
    bool succeeded = true;
    if (request == START_SERVER)
        with(fd, [&](auto& transport) { succeeded = transport.run(); });
    return succeeded ? 0 : -1;
}

void iSession::ioctl(int fd, IoctlRequest request, UsbTmcCfgCode code, std::variant<unsigned, std::string_view> value) {
    if (request != CONFIGURE || fd != USB_TMC || !m_pstUsbTmc)
        return;
    const auto* text = std::get_if<std::string_view>(&value);
    const auto* number = std::get_if<unsigned>(&value);
    if (text && code == USBTMC_SET_MODEL)
        m_pstUsbTmc->setDevModel(*text);
    else if (text && code == USBTMC_SET_SERIES)
        m_pstUsbTmc->setDevSeriesNum(*text);
    else if (number && code == USBTMC_SET_PID)
        m_pstUsbTmc->setProductId(static_cast<std::uint16_t>(*number));
    else if (number && code == USBTMC_SET_RXB)
        m_pstUsbTmc->setRxBuffSize(*number);
    else if (number && code == USBTMC_SET_TXB)
        m_pstUsbTmc->setTxBuffSize(*number);
}

void iSession::ioctl(int fd, IoctlRequest request, tcpSererCfgCode code, unsigned value) {
    if (request != CONFIGURE || fd != TCP_SERVER || !m_pstTcpServer)
        return;
    if (code == TCP_SERVER_SET_PORT)
        m_pstTcpServer->setPort(static_cast<std::uint16_t>(value));
    else if (code == TCP_SERVER_SET_EOF)
        Sandrel::selEof(static_cast<int>(value));
    else if (code == TCP_SERVER_SET_RXB)
        m_pstTcpServer->setRxSize(value);
    else if (code == TCP_SERVER_SET_TXB)
        m_pstTcpServer->setTxSize(value);
}

void iSession::notify(int fd, bool bReadable) {
    with(fd, [&](auto& transport) { transport.notify(bReadable); });
}

void iSession::noteHangUps() {
    if (m_pstTcpServer)
        m_pstTcpServer->noteHangUps();
    if (m_pstUsbTmc)
        m_pstUsbTmc->noteHangUps();
}
