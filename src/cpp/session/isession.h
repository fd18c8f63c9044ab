#pragma once

#include "platform/transport/mirrow.h"
#include "platform/transport/pelorin.h"
#include "platform/transport/sandrel.h"

#include <variant>

/// Only the first and the last do anything: a transport runs until the process ends.
enum IoctlRequest : int { START_SERVER, STOP_SERVER, RESTART_SERVER, GET_STATUS, SET_LOGGING, CONFIGURE };

enum UsbTmcCfgCode : int { USBTMC_SET_MODEL, USBTMC_SET_SERIES, USBTMC_SET_PID, USBTMC_SET_RXB, USBTMC_SET_TXB };
enum tcpSererCfgCode : int { TCP_SERVER_SET_PORT, TCP_SERVER_SET_EOF, TCP_SERVER_SET_RXB, TCP_SERVER_SET_TXB };

/// Owns the front panel's command channel, the USBTMC device and the raw socket, and addresses them by session id.
/// open() and ioctl() are for start-up; notify() is for the parser thread.
class iSession {
public:
    /// The session id of "rpcServer" or "tcpServer"; -1 for any other name.
    int open(std::string_view name, std::uint16_t u16Port);
    /// The session id of "usbTmc"; -1 for any other name.
    int open(std::string_view name);

    /// 0, or -1 with errno set when a server cannot start.
    int ioctl(int fd, IoctlRequest request);
    /// CONFIGURE. A code that is not that transport's, or a value of the wrong type, does nothing.
    void ioctl(int fd, IoctlRequest request, UsbTmcCfgCode code, std::variant<unsigned, std::string_view> value);
    void ioctl(int fd, IoctlRequest request, tcpSererCfgCode code, unsigned value);

    void notify(int fd, bool bReadable);
    /// For the parser thread: each transport takes note at once of the clients that have closed their side.
    void noteHangUps();

private:
    enum SessionId : int { RPC_SERVER, USB_TMC, TCP_SERVER };

    /// Calls `action` with the transport, if it is open.
    template <class Action>
    void with(int fd, Action action);

    std::unique_ptr<Mirrow> m_pstRpcServer;
    std::unique_ptr<Pelorin> m_pstUsbTmc;
    std::unique_ptr<Sandrel> m_pstTcpServer;
};
