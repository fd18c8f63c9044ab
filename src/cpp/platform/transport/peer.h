#pragma once

#include "platform/descriptor.h"

#include <cerrno>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// A server's end of a connection. No call waits: what the socket does not take at once is kept for flush().
class Peer {
public:
    explicit Peer(Descriptor socket) : m_socket(std::move(socket)) {}

    int fd() const { return m_socket.get(); }

    /// What has arrived, in `buffer`; empty when nothing has. Nothing more arrives once the connection has failed, not
    /// even the bytes that the socket still holds: a reset peer no longer wants them run.
    std::string_view receive(std::span<char> buffer);
    /// Whether receive() has met the end of the peer's data, or the connection has failed.
    bool atEnd() const { return m_atEnd; }
    /// The connection was reset or broke: nothing sent reaches the peer, and nothing more is received.
    bool hasFailed() const { return m_error != 0; }
    /// It failed without the peer having closed its side first: what the peer sent, received or not, is not to run.
    /// A peer that closes in order and then resets, as a reply reaches its closed end, leaves what was received.
    bool wasAbandoned() const { return m_error != 0 && m_error != EPIPE; }

    /// Acknowledges now what has arrived. A client that holds its next write back until then, as most do, would
    /// otherwise stall for the kernel's delayed acknowledgement after each command that has no reply.
    void acknowledge() const;

    /// Bytes for a peer that has gone are dropped.
    void send(std::string_view bytes);
    void flush();
    size_t unsent() const { return m_output.size() - m_sent; }
    /// Takes note of a reset or a timeout that the socket reports, and gives hasFailed().
    bool checkForFailure();

    /// Ends the connection with a reset once the descriptor is closed, and drops what was not sent.
    void abort();

private:
    size_t sendSome(std::string_view bytes);
    /// Notes the first error; 0 is none.
    void fail(int error);

    Descriptor m_socket;
    std::string m_output;
    size_t m_sent = 0; ///< of m_output
    bool m_atEnd = false;
    int m_error = 0; ///< the first that ended the connection: EPIPE for a reset after the peer's orderly close
};

} // namespace platform
