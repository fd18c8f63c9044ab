// A thread that computes a share of the caller's work.
#pragma once

#include <pthread.h>

#include <functional>

namespace platform {

/// Runs `body` on a thread of its own under the normal policy (SCHED_OTHER), whatever the policy of the thread that
/// starts it: a caller under a real-time policy does not hand that policy to every processor that shares its work.
/// The thread is joined when the object is destroyed.
class WorkerThread {
public:
    /// Throws std::system_error where the thread cannot be started, `body` not having run. `body` must not throw.
    explicit WorkerThread(std::function<void()> body);
    WorkerThread(WorkerThread&& other) noexcept;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    WorkerThread& operator=(WorkerThread&&) = delete;
    ~WorkerThread();

private:
    pthread_t m_thread{};
    bool m_joinable = false;
};

} // namespace platform
