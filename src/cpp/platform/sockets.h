// TCP over IPv4. No call here raises SIGPIPE.
#pragma once

#include "platform/descriptor.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* LOOPBACK = "127.0.0.1";

/// A non-blocking listener; port 0 takes a free one. Tests false on failure, with errno set.
Descriptor listenTcp(const std::string& address, std::uint16_t port);

std::uint16_t localPort(const Descriptor& socket);

/// A non-blocking connection to a port of this host, with TCP_NODELAY. Tests false unless made within `timeoutMs`.
Descriptor connectLoopback(std::uint16_t port, int timeoutMs);

/// Sends all of `bytes` on a non-blocking socket, waiting at most `timeoutMs` in all for the peer to make room.
bool sendAll(const Descriptor& socket, std::string_view bytes, int timeoutMs);

/// Waits for poll() `events`, or for an error or hang-up. False when the time is up.
bool waitFor(const Descriptor& socket, short events, int timeoutMs);

} // namespace platform
