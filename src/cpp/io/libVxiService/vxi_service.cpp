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
#include <chrono>
#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>

namespace {

/// Beyond it, further connections wait to be accepted.
constexpr size_t MAX_CLIENTS = 32;
/// A connection that holds no link for this long is closed. It takes no engine slot, but without this limit
/// MAX_CLIENTS connections that never make a link would keep every other client out.
constexpr auto LINKLESS_LIMIT = std::chrono::seconds(5);
bool isRegistered = false; ///< written before the thread starts
/// How often a call that waits is tried again, and so how exact its timeout is.
constexpr int RETRY_MS = 10;

using Clock = std::chrono::steady_clock;

class Client {
public:
    explicit Client(platform::Descriptor socket) : m_peer(std::move(socket)), m_linklessSince(Clock::now()) {}

    bool isWaiting() const { return m_channel.isWaiting(); }

    /// When the connection is closed unless it makes a link by then; nothing while it holds one.
    std::optional<Clock::time_point> closesAt() const {
        return m_linklessSince ? std::optional(*m_linklessSince + LINKLESS_LIMIT) : std::nullopt;
    }

    /// Called with the clients' lock held, so the thread has answered every call that it could.
    void noteHangUp() {
        if (m_hasSentAll || m_channel.hasCall())
            return;
        pollfd watch{m_peer.fd(), POLLRDHUP, 0};
        int unread = 0;
        if (::poll(&watch, 1, 0) <= 0 || (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0 ||
            ::ioctl(m_peer.fd(), FIONREAD, &unread) != 0 || unread > 0)
            return;
        m_hasSentAll = true;
        m_channel.sendsNoMore();
    }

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
    bool attend(short events, std::span<char> buffer, Clock::time_point now) {
        if (isWaiting() && events != 0) {
            if (m_peer.checkForFailure() && m_peer.wasAbandoned())
                m_channel.dropWaiting();
            return false;
        }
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
        if (m_channel.holdsLinks())
            m_linklessSince.reset();
        else if (!m_linklessSince)
            m_linklessSince = now;
        const bool isOver =
            m_peer.atEnd() || m_channel.isBroken() || now >= closesAt().value_or(Clock::time_point::max());
        // A client that reset its connection, or whose connection the kernel ended, has given up what it wrote.
        if (isOver && m_peer.wasAbandoned())
            m_channel.dropWaiting();
        return !isOver;
    }

private:
    platform::Peer m_peer;
    VxiCoreChannel m_channel;
    std::optional<Clock::time_point> m_linklessSince;
    bool m_hasSentAll = false; ///< the engine has been told that its client has gone
};

/// The clients, which the thread serves and the parser thread looks at for hang-ups.
struct Clients {
    std::mutex mutex; ///< held by the thread except while it waits
    std::list<Client> list;
};

Clients& clients() {
    static auto& all = *new Clients; // the thread runs until the process ends
    return all;
}

/// Until a call that waits is tried again, or a connection without a link is closed.
int pollTimeoutMs(const std::list<Client>& clients) {
    if (std::any_of(clients.begin(), clients.end(), std::mem_fn(&Client::isWaiting)))
        return RETRY_MS;
    std::optional<Clock::time_point> next;
    for (const Client& client : clients) {
        if (const auto closing = client.closesAt(); closing && (!next || *closing < *next))
            next = closing;
    }
    if (!next)
        return -1;
    return static_cast<int>(
        std::max<Clock::rep>(0, std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count()));
}

[[noreturn]] void serve(const platform::Descriptor& listener) {
    std::list<Client>& served = clients().list;
    std::unique_lock lock(clients().mutex);
    std::vector<char> buffer(65'536);
    for (;;) {
        // While MAX_CLIENTS are open, newcomers wait in the listener's backlog, in the order they came.
        std::vector<pollfd> watches{{served.size() < MAX_CLIENTS ? listener.get() : -1, POLLIN, 0}};
        for (const Client& client : served)
            watches.insert(watches.end(), {client.socketWatch(), client.semaphoreWatch()});
        const int timeoutMs = pollTimeoutMs(served);
        lock.unlock();
        ::poll(watches.data(), watches.size(), timeoutMs);
        lock.lock();

        const Clock::time_point now = Clock::now();
        size_t watch = 1;
        for (auto client = served.begin(); client != served.end(); watch += 2)
            client = client->attend(watches[watch].revents, buffer, now) ? std::next(client) : served.erase(client);
        if (watches.front().revents != 0)
            if (platform::Descriptor socket = platform::acceptPeer(listener))
                served.emplace_back(std::move(socket));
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

void vxiNoteHangUps() {
    const std::lock_guard lock(clients().mutex);
    for (Client& client : clients().list)
        client.noteHangUp();
}

bool vxiServiceIsRegistered() {
    return isRegistered;
}
