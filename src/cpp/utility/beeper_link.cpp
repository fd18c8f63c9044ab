#include "utility/beeper_link.h"

#include "platform/settings.h"
#include "platform/sockets.h"

#include <poll.h>

namespace {

constexpr int CONNECT_TIMEOUT_MS = 20;

} // namespace

void BeeperLink::open() {
    if (!m_socket || platform::waitFor(m_socket, POLLRDHUP, 0))
        m_socket = platform::connectLoopback(platform::settings().beeperPort, CONNECT_TIMEOUT_MS);
}

void BeeperLink::beep(u8 mode) {
    open();
    if (m_socket && !platform::sendAll(m_socket, std::string(1, static_cast<char>(mode)), 0))
        close();
}
