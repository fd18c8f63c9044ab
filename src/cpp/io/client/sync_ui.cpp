/*
 * Carries the services' reports to the front panel as bracketed lines over one loopback
 * connection. An update call takes the link's mutex, lets the cache decide whether a value or
 * range is needed, then formats the line and sends it, or collects it while a batch is open. A
 * background thread makes the first connection and restores it after a loss. A failed send is
 * repeated once on a new connection; after that the text is dropped, so reports do not queue up
 * for an absent panel.
 */
#include "io/client/sync_ui.h"

#include "io/client/ui_batch.h"
#include "io/client/ui_cache.h"
#include "platform/sockets.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr size_t USUAL_LINE = 128;
constexpr size_t MAX_LINE = 22'527;
constexpr std::chrono::milliseconds RETRY_PERIOD{10};
/// Both are spent under the link's mutex. On the loopback interface a listening peer answers at once.
constexpr int CONNECT_TIMEOUT_MS = 2;
constexpr int STALL_TIMEOUT_MS = 100;

/// The connection and what was said over it. `mutex` covers each whole update call.
struct UiLink {
    std::mutex mutex;
    std::condition_variable lost;
    u16 u16Port = 0;
    platform::Descriptor m_sock;
    CSyncUICache m_SyncUIcache;
    std::string unsent;
    // Counts the live batches of all threads, so a batch in one thread also holds back the lines
    // of the others.
    int batches = 0;

    bool bSockValid() const { return static_cast<bool>(m_sock); }

    /// A panel at the end of a new connection knows nothing yet.
    bool connect() {
        m_sock.reset();
        m_sock = platform::connectLoopback(u16Port, CONNECT_TIMEOUT_MS);
        m_SyncUIcache.clear();
        return bSockValid();
    }

    /// The first send to a closed peer succeeds; only the reset that it provokes shows the line to be lost.
    bool deliver(std::string_view line) const {
        return platform::sendAll(m_sock, line, STALL_TIMEOUT_MS) && !platform::waitFor(m_sock, 0, 0);
    }

    void SendMsg(std::string_view line) {
        // A longer line is left out whole, since a cut one would lack its closing bracket and line
        // feed. The size includes both.
        if (line.size() <= MAX_LINE)
            unsent += line;
        flush();
    }

    void flush() {
        if (batches > 0 || unsent.empty())
            return;
        // The second attempt sends the whole collected text again over a new connection. connect()
        // has emptied the cache by then, so the values in that text count as unknown to the panel
        // and may be reported once more.
        if (!deliver(unsent) && !(connect() && deliver(unsent))) {
            // The thread waits for an invalid socket, so the reset has to come before the
            // notification. The caller holds the mutex, which keeps the thread from missing the
            // change.
            m_sock.reset();
            lost.notify_one();
        }
        // Reached after a failure as well: the thread restores the connection but does not repeat
        // lines.
        unsent.clear();
    }
};

/// Never destroyed: its thread runs until the process ends.
UiLink& uiLink() {
    static UiLink& instance = *new UiLink;
    return instance;
}

[[noreturn]] void socket_client_thread(UiLink& link) {
    for (;;) {
        {
            std::unique_lock lock(link.mutex);
            // The condition is tested before any waiting, so the first round connects without a
            // notification. While it waits, the mutex is free for updates.
            link.lost.wait(lock, [&] { return !link.bSockValid(); });
            link.connect();
        }
        // Sleeps outside the lock, so that updates can get in between attempts while the panel is
        // absent.
        std::this_thread::sleep_for(RETRY_PERIOD);
    }
}

/// An absent field takes no place in the line.
using Field = std::optional<UiValue>;

// The fields 202, 1, 5, an absent one and true give ["202","1","5","1"] and a line feed. A comma
// is written only once something follows the opening bracket, so absent fields leave no gap.
std::string formater(std::initializer_list<Field> fields) {
    std::string line = "[";
    line.reserve(USUAL_LINE);
    for (const Field& field : fields) {
        if (field)
            line.append(line.size() > 1 ? ",\"" : "\"").append(field->lineText()).append("\"");
    }
    return line.append("]\n");
}

/// Sends the fields if the link is up and `needed`, asked under the same lock, wants them sent.
template <class Needed>
void report(std::initializer_list<Field> fields, Needed needed) {
    UiLink& link = uiLink();
    const std::lock_guard lock(link.mutex);
    // The order matters: asking the cache also records the value, and with the link down that
    // would mark as known a value that was not sent.
    if (link.bSockValid() && needed(link.m_SyncUIcache))
        link.SendMsg(formater(fields));
}

void report(std::initializer_list<Field> fields) {
    report(fields, [](CSyncUICache&) { return true; });
}

// Tests the flag and not the number, because index 0 is a valid element and must appear in the
// line.
Field indexOf(UiParam param) {
    return param.hasIndex ? Field(param.extra) : std::nullopt;
}

template <class Change>
void changeCache(Change change) {
    const std::lock_guard lock(uiLink().mutex);
    change(uiLink().m_SyncUIcache);
}

std::atomic<int (*)()> servedConnectionProbe{nullptr};

} // namespace

UiBatch::UiBatch() {
    const std::lock_guard lock(uiLink().mutex);
    ++uiLink().batches;
}

UiBatch::~UiBatch() {
    const std::lock_guard lock(uiLink().mutex);
    // Must precede flush(), which does nothing while the count is above zero; with nested batches
    // only the outermost end sends.
    --uiLink().batches;
    uiLink().flush();
}

void SocketClientThredCreate(int /*s32Prior*/, int s32SockPort) {
    // Stored without the lock, so it has to happen before the thread that reads it is started.
    uiLink().u16Port = static_cast<u16>(s32SockPort);
    std::thread(socket_client_thread, std::ref(uiLink())).detach();
}

void setServedConnectionProbe(int (*probe)()) {
    servedConnectionProbe = probe;
}

int servedConnection() {
    const auto probe = servedConnectionProbe.load();
    return probe != nullptr ? probe() : 0;
}

void SyncUI_Menu_Update(TSignUICodeEnum code, int sid, int mid, bool value) {
    report({code, sid, mid, value});
}

void SyncUI_Menu_Update(TSignUICodeEnum code, int sid, std::string_view key, bool value) {
    report({code, sid, key, value});
}

void SyncUI_Parm_Update(TSignUICodeEnum code, int sid, UiParam mid, const UiValue& value) {
    // Asked before report() locks the link, so the probe does not run under that mutex.
    const bool fromFrontPanel = servingFrontPanel();
    report({code, sid, mid.mid, indexOf(mid), value}, [&](CSyncUICache& cache) {
        return cache.replaceValue(CSyncUICache::keyOf(sid, mid), value.cacheText(), fromFrontPanel);
    });
}

void SyncUI_Parm_Update(TSignUICodeEnum code, int sid, UiParam mid, s64 value, s64 ratio) {
    SyncUI_Parm_Update(code, sid, mid, UiValue(value, ratio));
}

void SyncUI_Parm_Range_Update(TSignUICodeEnum code, int sid, UiParam mid, const UiValue& value, const UiValue& minValue,
                              const UiValue& maxValue) {
    report({code, sid, mid.mid, indexOf(mid), value, minValue, maxValue}, [&](CSyncUICache& cache) {
        return cache.replaceValueRang(CSyncUICache::keyOf(sid, mid),
                                      {value.cacheText(), minValue.cacheText(), maxValue.cacheText()});
    });
}

void SyncUI_Parm_Range_Update(TSignUICodeEnum code, int sid, UiParam mid, s64 value, s64 minValue, s64 maxValue,
                              s64 ratio) {
    SyncUI_Parm_Range_Update(code, sid, mid, {value, ratio}, {minValue, ratio}, {maxValue, ratio});
}

void SyncUI_Warning(TSignUICodeEnum code, int strmid) {
    report({code, strmid});
}

void SyncUI_ParmLimit(TSignUICodeEnum code, int sid, UiParam mid, int strmid, const UiValue& value) {
    // The text id stands before the optional index here, whereas in value and range lines the
    // index directly follows the parameter id.
    report({code, sid, mid.mid, strmid, indexOf(mid), value});
}

void SyncUI_ParmLimit(TSignUICodeEnum code, int sid, UiParam mid, int strmid, s64 value, s64 ratio) {
    SyncUI_ParmLimit(code, sid, mid, strmid, UiValue(value, ratio));
}

void SyncUI_Parm_ForceUpdate(bool bForce) {
    changeCache([&](CSyncUICache& cache) { cache.force(bForce); });
}

void SyncUI_Parm_Remove(TSignUICodeEnum /*code*/, int sid, int mid, int extra) {
    changeCache([&](CSyncUICache& cache) { cache.remove(CSyncUICache::keyOf(sid, indexed(mid, extra))); });
}

void SyncUI_Cache_Clear() {
    changeCache([](CSyncUICache& cache) { cache.clear(); });
}
