#include "platform/sockets.h"

#include "platform/files.h"
#include "platform/log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace platform {
namespace {

sockaddr_in endpoint(const char* address, std::uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &result.sin_addr);
    return result;
}

void setOption(const Descriptor& socket, int level, int option, int value) {
    ::setsockopt(socket.get(), level, option, &value, sizeof value);
}

Descriptor createsocket(int family) {
    return Descriptor(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

template <class Address>
Descriptor listenOn(Descriptor socket, const Address& local) {
    if (!socket || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(socket.get(), SOMAXCONN) != 0)
        return {};
    return socket;
}

} // namespace

Descriptor listenTcp(const std::string& address, std::uint16_t port) {
    Descriptor socket = createsocket(AF_INET);
    if (socket)
        setOption(socket, SOL_SOCKET, SO_REUSEADDR, 1);
    return listenOn(std::move(socket), endpoint(address.c_str(), port));
}

Descriptor listenLocal(std::string_view path) {
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    const std::string name = hostPath(path);
    if (name.size() >= sizeof local.sun_path) {
        errno = ENAMETOOLONG;
        return {};
    }
    name.copy(local.sun_path, name.size());
    makeFolders(path.substr(0, path.rfind('/')));
    // Only a socket is what an earlier run left there; anything else under the name is someone's file, and stays.
    if (struct stat status{}; ::lstat(name.c_str(), &status) == 0) {
        if (!S_ISSOCK(status.st_mode)) {
            errno = EEXIST;
            return {};
        }
        ::unlink(name.c_str());
    }
    return listenOn(createsocket(AF_UNIX), local);
}

Descriptor acceptPeer(const Descriptor& listener, PeersOn peers) {
    constexpr int IDLE_SECONDS = 30;
    constexpr int PROBE_SECONDS = 10;
    constexpr int PROBES = 3;
    Descriptor socket(::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (socket) {
        setOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
        // An idle connection is probed, and one with data to deliver retransmits it. Without a timeout of their own,
        // retransmissions would keep a vanished peer's connection for more than a quarter of an hour.
        setOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1);
        setOption(socket, IPPROTO_TCP, TCP_KEEPIDLE, IDLE_SECONDS);
        setOption(socket, IPPROTO_TCP, TCP_KEEPINTVL, PROBE_SECONDS);
        setOption(socket, IPPROTO_TCP, TCP_KEEPCNT, PROBES);
        if (peers == PeersOn::Network)
            setOption(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, PEER_SILENCE_MS);
    }
    return socket;
}

std::uint16_t localPort(const Descriptor& socket) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}

Descriptor connectLoopback(std::uint16_t port, int timeoutMs) {
    Descriptor socket = createsocket(AF_INET);
    if (!socket) {
        logPlain("create socket error: %s(errno: %d)\n", std::strerror(errno), errno);
        return {};
    }
    setOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
    const sockaddr_in peer = endpoint(LOOPBACK, port);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        int error = 0;
        socklen_t size = sizeof error;
        if (errno != EINPROGRESS || !waitFor(socket, POLLOUT, timeoutMs) ||
            ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return {};
    }
    // Retrying a port that nobody listens on can end in a connection of the socket to itself, which would then keep
    // the real listener from binding. A reset frees the port at once.
    if (localPort(socket) == port) {
        const linger reset{1, 0};
        ::setsockopt(socket.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        return {};
    }
    return socket;
}

bool sendAll(const Descriptor& socket, std::string_view bytes, int timeoutMs) {
    using namespace std::chrono;
    std::optional<steady_clock::time_point> deadline;
    while (!bytes.empty()) {
        const ssize_t count = ::send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count >= 0) {
            bytes.remove_prefix(static_cast<size_t>(count));
            continue;
        }
        if (errno != EAGAIN && errno != EINTR)
            return false;
        const auto now = steady_clock::now();
        deadline = deadline.value_or(now + milliseconds(timeoutMs));
        const auto left = ceil<milliseconds>(*deadline - now).count();
        if (left <= 0 || !waitFor(socket, POLLOUT, static_cast<int>(left)))
            return false;
    }
    return true;
}

std::string_view receiveWithin(const Descriptor& socket, std::span<char> buffer, int timeoutMs) {
    if (!waitFor(socket, POLLIN, timeoutMs))
        return {};
    const ssize_t count = ::recv(socket.get(), buffer.data(), buffer.size(), 0);
    return count > 0 ? std::string_view(buffer.data(), static_cast<size_t>(count)) : std::string_view();
}

bool waitFor(const Descriptor& socket, short events, int timeoutMs) {
    pollfd watch{socket.get(), events, 0};
    int ready = 0;
    do
        ready = ::poll(&watch, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

} // namespace platform
