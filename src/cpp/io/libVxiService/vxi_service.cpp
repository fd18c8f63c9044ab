#include "io/libVxiService/vxi_service.h"

#include "io/libVxiService/port_mapper.h"
#include "io/libVxiService/vxi_core_channel.h"
#include "platform/listeners.h"
#include "platform/settings.h"
#include "platform/sockets.h"
#include "platform/transport/peer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <list>
#include <poll.h>
#include <thread>

namespace {

constexpr size_t MAX_CLIENTS = 32;
bool isRegistered = false; ///< written before the thread starts
/// How often a call that waits is tried again, and so how exact its timeout is.
constexpr int RETRY_MS = 10;

class Client {
public:
    explicit Client(platform::Descriptor socket) : m_peer(std::move(socket)) {}

    bool isWaiting() const { return m_channel.isWaiting(); }

    /// Nothing is read while a call or a reply is outstanding, which bounds what a client can pile up.
    pollfd socketWatch() const {
        const short idleEvents = isWaiting() ? POLLRDHUP : POLLIN;
        return {m_peer.fd(), m_peer.unsent() > 0 ? short{POLLOUT} : idleEvents, 0};
    }

    pollfd semaphoreWatch() const {
        const platform::Wakeup* semaphore = m_channel.awaitedSemaphore();
        return {semaphore ? semaphore->descriptor().get() : -1, POLLIN, 0};
    }

    /// False when the connection is over.
    bool attend(short events, std::span<char> buffer) {
        if (isWaiting() && events != 0)
            return false;
        m_peer.flush();
        if ((events & POLLIN) != 0) {
            m_channel.receive(m_peer.receive(buffer));
            m_peer.acknowledge();
        }
        while (m_peer.unsent() == 0) {
            const auto reply = m_channel.nextReply();
            if (!reply)
                break;
            m_peer.send(*reply);
        }
        return !m_peer.atEnd() && !m_channel.isBroken();
    }

private:
    platform::Peer m_peer;
    VxiCoreChannel m_channel;
};

[[noreturn]] void serve(const platform::Descriptor& listener) {
    std::list<Client> clients;
    std::vector<char> buffer(65'536);
    for (;;) {
        std::vector<pollfd> watches{{listener.get(), POLLIN, 0}};
        for (const Client& client : clients)
            watches.insert(watches.end(), {client.socketWatch(), client.semaphoreWatch()});
        const bool anyWaits = std::any_of(clients.begin(), clients.end(), std::mem_fn(&Client::isWaiting));
        ::poll(watches.data(), watches.size(), anyWaits ? RETRY_MS : -1);

        size_t watch = 1;
        for (auto client = clients.begin(); client != clients.end(); watch += 2)
            client = client->attend(watches[watch].revents, buffer) ? std::next(client) : clients.erase(client);
        if (watches.front().revents != 0) {
            platform::Descriptor socket = platform::acceptPeer(listener);
            if (socket && clients.size() < MAX_CLIENTS)
                clients.emplace_back(std::move(socket));
        }
    }
}

} // namespace

pthread_t vxiServiceThredCreate(int s32Prior) {
    const platform::Settings& settings = platform::settings();
    platform::Descriptor listener = platform::takeListener(settings.bindAddress, settings.vxiPort);
    if (!listener)
        platform::refuseSetting("HARROWMERE_VXI_PORT", std::to_string(settings.vxiPort), std::strerror(errno));
    isRegistered = registerWithPortMapper(DEVICE_CORE, DEVICE_CORE_VERSION, settings.vxiPort);

    std::thread thread(serve, std::move(listener));
    const pthread_t handle = thread.native_handle();
    ::pthread_setschedprio(handle, s32Prior);
    thread.detach();
    return handle;
}

bool vxiServiceIsRegistered() {
    return isRegistered;
}
