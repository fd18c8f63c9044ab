// A log line that a client can make the service say again and again.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// Says the first of a kind of event at once, and then at most once in INTERVAL, a line that counts those since the
/// last: a client that repeats what is refused cannot grow the log without bound. No thread of its own: the count is
/// said with the first event once INTERVAL has passed, when the object goes, or at a stop (sayAtStop()), whichever
/// comes first, so none is lost. Any thread.
class ThrottledLog {
public:
    using Clock = std::chrono::steady_clock;
    using Say = std::function<void(std::string_view line)>;
    static constexpr std::chrono::seconds INTERVAL{60};

    /// `what` begins every line, `say` writes one (without its line feed).
    ThrottledLog(std::string what, Say say);
    ThrottledLog(const ThrottledLog&) = delete;
    ThrottledLog& operator=(const ThrottledLog&) = delete;
    /// Says what is counted and not yet said.
    ~ThrottledLog();

    /// One more event; `detail` follows `what` in the line that says it, and in a count the detail of the last.
    void note(std::string_view detail = {}, Clock::time_point now = Clock::now());
    /// Says the count at SIGINT, SIGTERM or SIGHUP too; for an object that lives as long as the process.
    void sayAtStop();

private:
    struct State;
    std::shared_ptr<State> m_state; ///< shared with the stop action
};

} // namespace platform
