#include "platform/listeners.h"

#include "platform/root_lock.h"
#include "platform/settings.h"
#include "platform/sockets.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Listener {
    std::string address;
    std::uint16_t port;
    Descriptor socket;
};

struct Opened {
    std::mutex mutex;
    std::vector<Listener> listeners;
};

Opened& opened() {
    // Never destroyed: a server may take its listener while the process ends.
    static Opened& instance = *new Opened;
    return instance;
}

} // namespace

void openListeners() {
    const Settings& settings = platform::settings();
    const struct {
        const char* variable;
        const std::string& address;
        std::uint16_t port;
    } wanted[] = {
        {"HARROWMERE_SCPI_PORT", settings.bindAddress, settings.scpiPort},
        {"HARROWMERE_LOCAL_PORT", LOOPBACK, settings.localPort},
        {"HARROWMERE_VXI_PORT", settings.bindAddress, settings.vxiPort},
    };
    const std::lock_guard lock(opened().mutex);
    for (const auto& listener : wanted) {
        Descriptor socket = listenTcp(listener.address, listener.port);
        if (!socket) {
            const int error = errno;
            if (error == EADDRINUSE)
                claimRootOnceMade();
            refuseSetting(listener.variable, std::to_string(listener.port), std::strerror(error));
        }
        opened().listeners.push_back({listener.address, listener.port, std::move(socket)});
    }
}

Descriptor takeListener(const std::string& address, std::uint16_t port) {
    {
        const std::lock_guard lock(opened().mutex);
        auto& listeners = opened().listeners;
        const auto found = std::ranges::find_if(
            listeners, [&](const Listener& listener) { return listener.port == port && listener.address == address; });
        if (found != listeners.end()) {
            Descriptor socket = std::move(found->socket);
            listeners.erase(found);
            return socket;
        }
    }
    return listenTcp(address, port);
}

} // namespace platform
