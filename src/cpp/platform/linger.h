#pragma once

#include <chrono>
#include <thread>

namespace platform {

/// Keeps one thread awake for a moment before it sleeps. A client in a loop sends its next message within microseconds
/// of a reply, and waking a thread takes longer than serving a query.
class Linger {
public:
    /// Whether `isReady` says yes within that moment. Other threads that can run go first.
    template <class Predicate>
    bool until(Predicate isReady) {
        const Clock::time_point start = Clock::now();
        for (Clock::time_point now = start; now >= m_resumeAt && now - start < MOMENT;) {
            if (isReady())
                return true;
            std::this_thread::yield();
            now = Clock::now();
            // On a busy processor each yield gives a whole time slice away, and a sleeper is served sooner.
            if (now - start > LOST_SLICE)
                m_resumeAt = now + REST;
        }
        return false;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds MOMENT{80};
    static constexpr std::chrono::microseconds LOST_SLICE{500};
    static constexpr std::chrono::milliseconds REST{100};

    Clock::time_point m_resumeAt;
};

} // namespace platform
