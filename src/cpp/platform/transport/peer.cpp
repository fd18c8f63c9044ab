#include "platform/transport/peer.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace platform {
namespace {

bool mayRetry() {
    return errno == EAGAIN || errno == EINTR;
}

/// The error that a reset or a timeout left on the socket, taken off it.
int pendingError(int socket) {
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 ? error : 0;
}

} // namespace

std::string_view Peer::receive(std::span<char> buffer) {
    if (m_atEnd)
        return {};
    const ssize_t count = ::recv(fd(), buffer.data(), buffer.size(), 0);
    if (count < 0 && mayRetry())
        return {};
    // A reset leaves the bytes that had arrived before it readable. Those read once it has come are not to run.
    const int error = count > 0 ? pendingError(fd()) : count < 0 ? errno : 0;
    if (count > 0 && error == 0)
        return {buffer.data(), static_cast<size_t>(count)};
    fail(error);
    m_atEnd = true;
    return {};
}

void Peer::acknowledge() const {
    const int on = 1;
    ::setsockopt(fd(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

void Peer::send(std::string_view bytes) {
    if (unsent() == 0)
        bytes.remove_prefix(sendSome(bytes));
    if (!hasFailed())
        m_output += bytes;
}

void Peer::flush() {
    if (unsent() == 0)
        return;
    m_sent += sendSome(std::string_view(m_output).substr(m_sent));
    // Moving the rest only when it is the smaller part keeps the cost in proportion to the bytes sent.
    if (m_sent >= unsent())
        m_output = m_output.substr(std::exchange(m_sent, 0));
}

bool Peer::checkForFailure() {
    if (!hasFailed())
        fail(pendingError(fd()));
    return hasFailed();
}

void Peer::fail(int error) {
    if (m_error != 0 || error == 0)
        return;
    m_error = error;
    m_atEnd = true;
}

void Peer::abort() {
    const linger reset{1, 0};
    ::setsockopt(fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    m_output.clear();
    m_sent = 0;
    fail(ECONNABORTED);
}

/// The number of bytes that need no further attention.
size_t Peer::sendSome(std::string_view bytes) {
    if (hasFailed())
        return bytes.size();
    const ssize_t count = ::send(fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count >= 0)
        return static_cast<size_t>(count);
    if (mayRetry())
        return 0;
    fail(errno);
    return bytes.size();
}

} // namespace platform
