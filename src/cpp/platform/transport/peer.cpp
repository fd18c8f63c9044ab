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

} // namespace

std::string_view Peer::receive(std::span<char> buffer) {
    const ssize_t count = ::recv(fd(), buffer.data(), buffer.size(), 0);
    if (count > 0)
        return {buffer.data(), static_cast<size_t>(count)};
    m_atEnd = count == 0 || !mayRetry();
    return {};
}

void Peer::acknowledge() const {
    const int on = 1;
    ::setsockopt(fd(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

void Peer::send(std::string_view bytes) {
    if (unsent() == 0)
        bytes.remove_prefix(sendSome(bytes));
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

/// The number of bytes that need no further attention.
size_t Peer::sendSome(std::string_view bytes) const {
    const ssize_t count = ::send(fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count >= 0)
        return static_cast<size_t>(count);
    return mayRetry() ? 0 : bytes.size();
}

} // namespace platform
