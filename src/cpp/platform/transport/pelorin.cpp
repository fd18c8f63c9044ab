#include "platform/transport/pelorin.h"

#include "platform/log.h"
#include "platform/sockets.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <utility>

namespace {

enum MessageId : std::uint8_t { DEV_DEP_MSG_OUT = 1, REQUEST_DEV_DEP_MSG_IN = 2, DEV_DEP_MSG_IN = 2, TRIGGER = 128 };

/// Transfers are padded to a multiple of four bytes.
constexpr size_t padded(size_t size) {
    return (size + 3) / 4 * 4;
}

/// The header of every bulk transfer.
struct BulkHeader {
    std::uint8_t id = 0;
    std::uint8_t tag = 0;
    std::uint8_t tagInverse = 0;
    std::uint8_t reserved = 0;
    std::uint32_t transferSize = 0;
    std::uint8_t attributes = 0;
    std::uint8_t termChar = 0; ///< of a request, when it has TERM_CHAR among its attributes
    std::array<std::uint8_t, 2> unused{};
};
static_assert(sizeof(BulkHeader) == 12 && std::endian::native == std::endian::little);

constexpr std::uint8_t END_OF_MESSAGE = 1;
/// A request asks for a transfer that ends at its term char; an answer says that it does.
constexpr std::uint8_t TERM_CHAR = 2;
constexpr int SLOT_RETRY_MS = 10;

} // namespace

/// One host, from its connection until it has gone.
class Pelorin::HostSession {
public:
    HostSession(Pelorin& device, platform::Descriptor socket, int slot)
        : m_device(device), m_engine(*device.m_callback), m_peer(std::move(socket)), m_slot(slot) {}

    void serve() {
        std::array<char, 16'384> buffer{};
        std::unique_lock lock(m_device.m_mutex);
        m_device.m_session = this;
        while (!m_device.m_stopping) {
            const Progress progress = takeTransfers();
            answerRequest();
            m_isHeldUp = progress == Progress::NeedsRoom;
            const bool wantsInput = progress == Progress::NeedsBytes;
            if (progress == Progress::Malformed || (wantsInput && m_peer.atEnd()))
                break;
            const auto events = static_cast<short>((wantsInput ? POLLIN : 0) | (m_peer.unsent() > 0 ? POLLOUT : 0));
            lock.unlock();
            m_device.wait(events != 0 ? m_peer.fd() : -1, events);
            lock.lock();
            m_peer.flush();
            if (wantsInput)
                m_input += m_peer.receive(buffer);
        }
        // A host that reset the connection has given up its messages.
        if (m_peer.wasAbandoned())
            m_engine.dropWaiting(m_slot);
        // Said before the lock is let go, which a later connection's command may take before the slot is freed.
        if (!std::exchange(m_hasSentAll, true))
            m_engine.sendsNoMore(m_slot);
        m_device.m_session = nullptr;
    }

    /// Called with the device's lock held, so the thread is waiting, and has taken every transfer that it can.
    void noteHangUp() {
        if (m_hasSentAll || m_isHeldUp)
            return;
        pollfd watch{m_peer.fd(), POLLRDHUP, 0};
        int unread = 0;
        if (::poll(&watch, 1, 0) <= 0 || (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0 ||
            ::ioctl(m_peer.fd(), FIONREAD, &unread) != 0 || unread > 0)
            return;
        m_hasSentAll = true;
        m_engine.sendsNoMore(m_slot);
    }

private:
    enum class Progress { NeedsBytes, NeedsRoom, Malformed };

    Progress takeTransfers() {
        BulkHeader header;
        while (m_input.size() >= sizeof header) {
            std::memcpy(&header, m_input.data(), sizeof header);
            const size_t dataSize = header.id == DEV_DEP_MSG_OUT ? header.transferSize : 0;
            const bool isKnown =
                header.id == DEV_DEP_MSG_OUT || header.id == REQUEST_DEV_DEP_MSG_IN || header.id == TRIGGER;
            if (!isKnown || (header.tag ^ header.tagInverse) != 0xFF || dataSize > m_device.m_rxSize)
                return Progress::Malformed;
            if (m_input.size() < sizeof header + padded(dataSize))
                break;
            if (!take(header, std::string_view(m_input).substr(sizeof header, dataSize)))
                return Progress::NeedsRoom;
            m_input.erase(0, sizeof header + padded(dataSize));
        }
        return Progress::NeedsBytes;
    }

    /// A request that is still open is given up with the next transfer: its host has stopped waiting.
    bool take(const BulkHeader& header, std::string_view data) {
        answerRequest();
        m_request.reset();
        if (header.id == REQUEST_DEV_DEP_MSG_IN) {
            m_request = header;
            return true;
        }
        if (header.id == TRIGGER) {
            m_engine.write({}, DISCARD_PKT_IND, m_slot);
            return m_engine.trigger();
        }
        return m_engine.write(data, (header.attributes & END_OF_MESSAGE) != 0 ? EOP : NORMAL_PKT, m_slot) !=
               SCP_IN_BUF_FULL;
    }

    void answerRequest() {
        const int waiting = m_request && m_peer.unsent() == 0 ? m_engine.getTotalTxLen(m_slot) : 0;
        if (waiting <= 0)
            return;
        const size_t size =
            std::min<size_t>({static_cast<size_t>(waiting), m_request->transferSize, m_device.m_txSize});
        const bool endsAtTermChar = (m_request->attributes & TERM_CHAR) != 0;
        std::string transfer(sizeof(BulkHeader) + padded(size), '\0');
        const std::span data = std::span(transfer).subspan(sizeof(BulkHeader), size);
        size_t count = 0;
        if (endsAtTermChar) {
            while (count < size && m_engine.read(data.subspan(count, 1), m_slot) == 1 &&
                   static_cast<std::uint8_t>(data[count++]) != m_request->termChar) {
            }
        } else {
            m_engine.setReadLen(static_cast<unsigned>(size), m_slot);
            count = static_cast<size_t>(std::max(m_engine.read(data, m_slot), 0));
        }
        std::uint8_t attributes = count == static_cast<size_t>(waiting) ? END_OF_MESSAGE : 0;
        if (endsAtTermChar && count > 0 && static_cast<std::uint8_t>(data[count - 1]) == m_request->termChar)
            attributes |= TERM_CHAR;
        transfer.resize(sizeof(BulkHeader) + padded(count));
        const BulkHeader header{.id = DEV_DEP_MSG_IN,
                                .tag = m_request->tag,
                                .tagInverse = m_request->tagInverse,
                                .transferSize = static_cast<std::uint32_t>(count),
                                .attributes = attributes};
        std::memcpy(transfer.data(), &header, sizeof header);
        m_peer.send(transfer);
        m_request.reset();
    }

    Pelorin& m_device;
    Tellaro& m_engine;
    platform::Peer m_peer;
    int m_slot;
    std::string m_input;
    std::optional<BulkHeader> m_request;
    bool m_isHeldUp = false;   ///< a whole transfer waits for room in the engine
    bool m_hasSentAll = false; ///< and the engine has been told so
};

Pelorin::~Pelorin() {
    m_stopping = true;
    m_wakeup.post();
    if (m_thread.joinable())
        m_thread.join();
}

bool Pelorin::run() {
    m_listener = platform::listenLocal(SOCKET_PATH);
    if (!m_listener)
        return false;
    LOG("USBTMC device %s, serial number %s, product id 0x%04X\n", m_model.c_str(), m_serial.c_str(), m_productId);
    m_thread = std::thread(&Pelorin::serve, this);
    return true;
}

void Pelorin::serve() {
    while (!m_stopping) {
        if (wait(m_listener.get(), POLLIN) == 0)
            continue;
        const int slot = m_callback->alloc();
        if (slot < 0) { // the last host's messages are still running
            wait(-1, 0, SLOT_RETRY_MS);
            continue;
        }
        if (platform::Descriptor socket = platform::acceptPeer(m_listener))
            HostSession(*this, std::move(socket), slot).serve();
        m_callback->free(slot);
    }
}

void Pelorin::noteHangUps() {
    const std::lock_guard lock(m_mutex);
    if (m_session)
        m_session->noteHangUp();
}

short Pelorin::wait(int fd, short events, int timeoutMs) {
    std::array<pollfd, 2> watches{{{fd, events, 0}, {m_wakeup.descriptor().get(), POLLIN, 0}}};
    ::poll(watches.data(), watches.size(), timeoutMs);
    m_wakeup.clear();
    return watches[0].revents;
}
