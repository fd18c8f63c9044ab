#include "platform/transport/line_server.h"

#include "platform/linger.h"
#include "platform/listeners.h"
#include "platform/sockets.h"

#include <algorithm>

namespace {

/// More than the engine takes, so that its limit is the one that users meet.
constexpr size_t MAX_MESSAGE_LENGTH = 1 << 20;
constexpr size_t MAX_CLIENTS_OF_ONE_SLOT = 8;
constexpr int NO_SLOT = -1;

// The watch list. The listener comes first, so a client that left before the next one connected is seen to have left.
enum : size_t { LISTENER, WAKEUP, FIRST_CLIENT };

} // namespace

LineServer::Client::Client(platform::Descriptor socket, int engineSlot)
    : peer(std::move(socket)), slot(engineSlot), input(MAX_MESSAGE_LENGTH) {}

short LineServer::Client::wanted() const {
    const bool wantsInput = !peer.atEnd() && !input.front();
    return static_cast<short>((wantsInput ? POLLIN : 0) | (peer.unsent() > 0 ? POLLOUT : 0) |
                              (isLeaving ? 0 : POLLRDHUP));
}

/// What is left of an unterminated message is never run: "VOLT 1" may be the beginning of "VOLT 1e-3".
bool LineServer::Client::isFinished() const {
    return peer.atEnd() && !input.front() && inEngine == 0 && peer.unsent() == 0;
}

LineServer::LineServer(std::unique_ptr<Tellaro> callback, Options options)
    : m_options(std::move(options)), m_callback(std::move(callback)) {}

LineServer::~LineServer() {
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wakeup.post();
    m_thread.join();
    for (const Client& client : m_clients)
        if (!m_options.sharesOneSlot || &client == &m_clients.front())
            m_callback->free(client.slot);
}

bool LineServer::run() {
    m_listener = platform::takeListener(m_options.address, m_options.port);
    if (!m_listener)
        return false;
    m_options.port = platform::localPort(m_listener);
    m_refusals.sayAtStop();
    m_thread = std::thread(&LineServer::serve, this);
    return true;
}

void LineServer::serve() {
    std::vector<char> buffer(std::max<size_t>(m_options.rxSize, 1));
    std::vector<const platform::Peer*> readFrom;
    platform::Linger linger;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        std::vector<pollfd> watches = watchList();
        lock.unlock();
        // Outside the lock, which the parser will need for its reply by now.
        for (const platform::Peer* peer : readFrom)
            peer->acknowledge();
        readFrom.clear();
        const auto anyEvent = [&](int timeoutMs) { return ::poll(watches.data(), watches.size(), timeoutMs) > 0; };
        if (!linger.until([&] { return anyEvent(0); }))
            anyEvent(-1);
        lock.lock();

        if (watches[WAKEUP].revents != 0)
            m_wakeup.clear();
        auto watch = watches.begin() + FIRST_CLIENT;
        for (Client& client : m_clients) {
            const short events = (watch++)->revents;
            attend(client, events, buffer);
            if ((events & POLLIN) != 0 && !client.peer.atEnd())
                readFrom.push_back(&client.peer);
        }
        removeFinished();
        if (watches[LISTENER].revents != 0)
            m_newcomer = platform::acceptPeer(m_listener, m_options.peers);
        if (m_newcomer)
            admitNewcomer();
    }
}

std::vector<pollfd> LineServer::watchList() {
    std::vector<pollfd> watches(FIRST_CLIENT);
    watches[LISTENER] = {m_newcomer ? -1 : m_listener.get(), POLLIN, 0};
    watches[WAKEUP] = {m_wakeup.descriptor().get(), POLLIN, 0};
    for (Client& client : m_clients) {
        client.watched = client.wanted();
        watches.push_back({client.watched != 0 ? client.peer.fd() : -1, client.watched, 0});
    }
    return watches;
}

void LineServer::attend(Client& client, short events, std::span<char> buffer) {
    if (events == 0)
        return;
    if ((events & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
        client.isLeaving = true;
    if ((events & (POLLHUP | POLLERR)) != 0)
        client.peer.checkForFailure();
    client.peer.flush();
    // Once its side is closed, all that it sent is here: read on to its end, so that the engine hears that it sends
    // nothing more before it runs a message of a client that connected after it.
    for (bool more = true; more && (client.wanted() & POLLIN) != 0;) {
        const std::string_view received = client.peer.receive(buffer);
        client.input.append(received);
        handOver(client);
        more = client.isLeaving && !received.empty();
    }
    handOver(client);
}

/// Settings go to the engine as they arrive, which keeps their order among clients. After a query nothing follows until
/// it is answered, which bounds the replies that a client can pile up.
void LineServer::handOver(Client& client) {
    if (client.peer.wasAbandoned() && !client.isAbandoned)
        abandon(client);
    while (!client.awaitsReply && client.peer.unsent() < m_options.txSize) {
        const auto message = client.input.front();
        if (!message ||
            m_callback->write(message->text, message->overrun ? OVERRUN_PKT_IND : EOP, client.slot) == SCP_IN_BUF_FULL)
            break;
        client.awaitsReply = message->text.find('?') != std::string_view::npos;
        ++client.inEngine;
        m_inEngine.push_back(&client);
        client.input.pop();
    }
    // Said at once, before the slot is given up: a client that sends a chunk of an upload and closes may open its next
    // connection for the next chunk before this thread has seen to the last one.
    if (!client.hasSentAll && client.peer.atEnd() && !client.input.front() && !m_options.sharesOneSlot) {
        client.hasSentAll = true;
        m_callback->sendsNoMore(client.slot);
    }
}

void LineServer::abandon(Client& client) {
    client.isAbandoned = true;
    client.isLeaving = true;
    client.peer.abort();
    client.input = MessageFramer(MAX_MESSAGE_LENGTH);
    // The engine's messages of a shared slot are not all this client's.
    size_t dropped = m_options.sharesOneSlot ? 0 : m_callback->dropWaiting(client.slot);
    // They are its latest: those that have begun to run are told by notify().
    for (auto entry = m_inEngine.end(); dropped > 0 && entry != m_inEngine.begin();) {
        if (*--entry != &client)
            continue;
        entry = m_inEngine.erase(entry);
        --dropped;
        if (--client.inEngine == 0)
            client.awaitsReply = false;
    }
}

void LineServer::noteHangUps() {
    if (m_options.sharesOneSlot)
        return;
    std::vector<char> buffer;
    const std::lock_guard lock(m_mutex);
    bool anyLeft = false;
    for (Client& client : m_clients) {
        if (client.hasSentAll)
            continue;
        pollfd watch{client.peer.fd(), POLLRDHUP, 0};
        if (::poll(&watch, 1, 0) <= 0 || (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0)
            continue;
        buffer.resize(std::max<size_t>(m_options.rxSize, 1));
        attend(client, watch.revents, buffer);
        anyLeft = true;
    }
    if (anyLeft)
        m_wakeup.post();
}

void LineServer::notify(bool hasReply) {
    const std::lock_guard lock(m_mutex);
    if (m_inEngine.empty())
        return;
    Client& sender = *m_inEngine.front();
    m_inEngine.pop_front();
    if (--sender.inEngine == 0)
        sender.awaitsReply = false;
    if (hasReply)
        deliverReply(sender);

    // The slot has room again. Those that share it go first, or a flood would keep them out.
    const auto resume = [this](Client& client) {
        handOver(client);
        if (client.wanted() != client.watched || client.isFinished())
            m_wakeup.post();
    };
    for (Client& client : m_clients)
        if (&client != &sender && client.slot == sender.slot)
            resume(client);
    resume(sender);
}

void LineServer::deliverReply(Client& client) {
    const int length = m_callback->getTotalTxLen(client.slot);
    if (length <= 0) // an unknown query is announced too
        return;
    std::string reply(static_cast<size_t>(length), '\0');
    m_callback->setReadLen(static_cast<unsigned>(length), client.slot);
    reply.resize(static_cast<size_t>(std::max(m_callback->read(reply, client.slot), 0)));
    client.peer.send(reply);
}

void LineServer::removeFinished() {
    for (auto client = m_clients.begin(); client != m_clients.end();) {
        if (!client->isFinished()) {
            ++client;
            continue;
        }
        if (!m_options.sharesOneSlot || m_clients.size() == 1)
            m_callback->free(client->slot);
        client = m_clients.erase(client);
    }
}

void LineServer::admitNewcomer() {
    const auto willLeaveSoon = [](const Client& client) { return client.isLeaving && client.peer.unsent() == 0; };
    if (const int slot = slotForNewcomer(); slot != NO_SLOT) {
        m_clients.emplace_back(std::move(m_newcomer), slot);
    } else if (std::none_of(m_clients.begin(), m_clients.end(), willLeaveSoon)) {
        // Counted before it is closed, so that a stop that its client sees after the close counts it.
        m_refusals.note();
        m_newcomer.reset();
    }
}

int LineServer::slotForNewcomer() {
    if (!m_options.sharesOneSlot || m_clients.empty())
        return m_callback->alloc();
    return m_clients.size() < MAX_CLIENTS_OF_ONE_SLOT ? m_clients.front().slot : NO_SLOT;
}
