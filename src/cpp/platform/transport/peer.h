#pragma once

#include "platform/descriptor.h"

#include <span>
#include <string>
#include <string_view>

namespace platform {

/// A server's end of a connection. No call waits: what the socket does not take at once is kept for flush().
class Peer {
public:
    explicit Peer(Descriptor socket) : m_socket(std::move(socket)) {}

    int fd() const { return m_socket.get(); }

    /// What has arrived, in `buffer`; empty when nothing has.
    std::string_view receive(std::span<char> buffer);
    /// Whether receive() has met the end of the peer's data.
    bool atEnd() const { return m_atEnd; }

    /// Acknowledges now what has arrived. A client that holds its next write back until then, as most do, would
    /// otherwise stall for the kernel's delayed acknowledgement after each command that has no reply.
    void acknowledge() const;

    /// Bytes for a peer that has gone are dropped.
    void send(std::string_view bytes);
    void flush();
    size_t unsent() const { return m_output.size() - m_sent; }

private:
    size_t sendSome(std::string_view bytes) const;

    Descriptor m_socket;
    std::string m_output;
    size_t m_sent = 0; ///< of m_output
    bool m_atEnd = false;
};

} // namespace platform
