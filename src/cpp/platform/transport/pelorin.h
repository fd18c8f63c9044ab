#pragma once

#include "platform/transport/peer.h"
#include "platform/transport/tellaro.h"
#include "platform/wakeup.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

/// The USBTMC device. A local stream socket stands for the pair of bulk endpoints, with one host at a time: it carries
/// DEV_DEP_MSG_OUT, REQUEST_DEV_DEP_MSG_IN with its answer, and TRIGGER. Any other transfer ends the connection, as it
/// would halt the endpoint.
class Pelorin {
public:
    static constexpr std::string_view SOCKET_PATH = "/tarvo/run/usbtmc.sock";

    explicit Pelorin(std::unique_ptr<Tellaro> callback) : m_callback(std::move(callback)) {}
    ~Pelorin();

    // Before run().
    void setDevModel(std::string_view model) { m_model = model; }
    void setDevSeriesNum(std::string_view serial) { m_serial = serial; }
    void setProductId(std::uint16_t id) { m_productId = id; }
    void setRxBuffSize(unsigned size) { m_rxSize = size; }
    void setTxBuffSize(unsigned size) { m_txSize = size; }

    /// Opens the socket and starts the thread. False, with errno set, when the socket cannot be opened.
    bool run();

    /// A message has ended. The host fetches replies when it wants them.
    void notify(bool /*hasReply*/) { m_wakeup.post(); }

    /// Tells the engine at once that the host sends nothing more, once it has closed its side and all that it sent is
    /// in the engine, so that a command of a later connection of another transport finds it gone.
    void noteHangUps();

private:
    class HostSession;

    void serve();
    /// Waits for `events` or a notification, and returns the events that have occurred.
    short wait(int fd, short events, int timeoutMs = -1);

    std::unique_ptr<Tellaro> m_callback;
    std::string m_model;
    std::string m_serial;
    std::uint16_t m_productId = 0;
    size_t m_rxSize = 1 << 20; ///< data bytes of one transfer from the host
    size_t m_txSize = 1 << 20; ///< and of one to it

    platform::Descriptor m_listener;
    platform::Wakeup m_wakeup;
    std::atomic<bool> m_stopping = false;
    std::mutex m_mutex;               ///< guards the session while the thread is not waiting
    HostSession* m_session = nullptr; ///< the host served now
    std::thread m_thread;
};
