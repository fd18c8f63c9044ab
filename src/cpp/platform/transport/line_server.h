#pragma once

#include "platform/sockets.h"
#include "platform/throttled_log.h"
#include "platform/transport/message_framer.h"
#include "platform/transport/peer.h"
#include "platform/transport/tellaro.h"
#include "platform/wakeup.h"

#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <poll.h>
#include <thread>
#include <vector>

/// Serves plain SCPI text over TCP, to many clients at once.
///
/// The server's thread accepts and reads. The parser thread, in notify(), takes each reply before the next message
/// can interrupt it, sends what the socket takes at once and hands over the client's next messages. Neither ever waits
/// for a client: one that sends faster than the parser works, or does not read, is no longer read from.
class LineServer {
public:
    /// The engine must have no message of this server left.
    ~LineServer();

    /// Opens the port and starts the thread. False, with errno set, when the port cannot be opened.
    bool run();

    /// The oldest message that this server has handed over has ended.
    void notify(bool hasReply);

    /// Takes note at once of each client that has closed its side since the thread last looked, and hands over what it
    /// sent, so that a command of a later connection, of any transport, finds it gone once its messages have run.
    void noteHangUps();

    /// Once it runs, the real port, also when 0 was asked for.
    std::uint16_t port() const { return m_options.port; }

protected:
    /// Fixed once the server runs.
    struct Options {
        std::string address;
        std::uint16_t port = 0;
        bool sharesOneSlot = false;
        size_t rxSize = 65'536;    ///< bytes read at a time
        size_t txSize = 4'194'304; ///< unsent bytes at which a client's further messages wait
        platform::PeersOn peers = platform::PeersOn::Network;
    };

    LineServer(std::unique_ptr<Tellaro> callback, Options options);

    Options m_options;

private:
    struct Client {
        Client(platform::Descriptor socket, int engineSlot);

        platform::Peer peer;
        int slot;
        MessageFramer input;
        size_t inEngine = 0;      ///< messages handed over that have not ended
        bool awaitsReply = false; ///< the last of them may be a query
        bool isLeaving = false;   ///< it has closed its side, though its data may not all be read
        bool hasSentAll = false;  ///< its side is closed and every message of it is in the engine, as it was told
        bool isAbandoned = false; ///< reset, or deaf to its replies: nothing more of it runs
        short watched = 0;        ///< what the thread is polling for

        short wanted() const;
        bool isFinished() const;
    };

    void serve();
    std::vector<pollfd> watchList();
    void attend(Client& client, short events, std::span<char> buffer);
    void handOver(Client& client);
    /// Drops all of the client's messages that have not begun to run, and resets its connection: its client reset it,
    /// or the kernel ended it, as a client that vanished or reads none of its replies.
    void abandon(Client& client);
    void deliverReply(Client& client);
    void removeFinished();
    void admitNewcomer();
    int slotForNewcomer();

    std::unique_ptr<Tellaro> m_callback;
    /// A client that connects again and again while every place is taken is said once a minute at most.
    platform::ThrottledLog m_refusals{"SCPI connection refused: too many clients",
                                      [this](std::string_view line) { m_callback->loge(line); }};
    platform::Descriptor m_listener;
    platform::Descriptor m_newcomer; ///< accepted, and waiting for the slot of a client that is leaving
    platform::Wakeup m_wakeup;
    std::thread m_thread;

    std::mutex m_mutex;             ///< guards what follows; taken before the engine's lock
    std::list<Client> m_clients;    ///< only the server's thread adds and removes
    std::deque<Client*> m_inEngine; ///< the sender of each message handed over, oldest first
    bool m_stopping = false;
};
