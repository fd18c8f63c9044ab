// TCP over IPv4, and local sockets. No call here raises SIGPIPE.
#pragma once

#include "platform/descriptor.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* LOOPBACK = "127.0.0.1";

/// A non-blocking listener; port 0 takes a free one. Tests false on failure, with errno set.
Descriptor listenTcp(const std::string& address, std::uint16_t port);

/// A non-blocking local listener at one of the instrument's paths, in place of the socket that an earlier run left
/// there. Tests false on failure, with errno set: EEXIST when something other than a socket has the name.
Descriptor listenLocal(std::string_view path);

/// How long a TCP connection of acceptPeer() outlasts a peer that has gone without a word: this much silence on an idle
/// connection ends it, as does sent data that stays unacknowledged this long. So does a peer from the network that
/// keeps its receive window shut this long, although it is there.
inline constexpr int PEER_SILENCE_MS = 60'000;

/// Where the peers of a listener are. A peer on this host cannot vanish, as its end closes with it, so a receive window
/// that it keeps shut does not end its connection.
enum class PeersOn { Network, ThisHost };

/// The next connection of a listener, non-blocking. Over TCP it has TCP_NODELAY and fails as PEER_SILENCE_MS says.
/// Tests false when none waits.
Descriptor acceptPeer(const Descriptor& listener, PeersOn peers = PeersOn::Network);

std::uint16_t localPort(const Descriptor& socket);

/// A non-blocking connection to a port of this host, with TCP_NODELAY. Tests false unless made within `timeoutMs`.
Descriptor connectLoopback(std::uint16_t port, int timeoutMs);

/// Sends all of `bytes` on a non-blocking socket, waiting at most `timeoutMs` in all for the peer to make room.
bool sendAll(const Descriptor& socket, std::string_view bytes, int timeoutMs);

/// What arrives on a non-blocking socket within `timeoutMs`, in `buffer`. Empty when nothing does, or at the end of the
/// peer's data.
std::string_view receiveWithin(const Descriptor& socket, std::span<char> buffer, int timeoutMs);

/// Waits for poll() `events`, or for an error or hang-up. False when the time is up.
bool waitFor(const Descriptor& socket, short events, int timeoutMs);

} // namespace platform
