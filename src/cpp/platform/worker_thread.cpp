#include "platform/worker_thread.h"

#include <sched.h>

#include <memory>
#include <system_error>

namespace platform {
namespace {

void* runBody(void* body) {
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
    (*owned)();
    return nullptr;
}

/// Attributes that set the policy instead of inheriting the caller's.
class NormalPolicy {
public:
    NormalPolicy() {
        const sched_param priority{.sched_priority = 0};
        m_status = pthread_attr_init(&m_attributes);
        if (m_status != 0)
            return;
        m_initialised = true;
        m_status = pthread_attr_setinheritsched(&m_attributes, PTHREAD_EXPLICIT_SCHED);
        if (m_status == 0)
            m_status = pthread_attr_setschedpolicy(&m_attributes, SCHED_OTHER);
        if (m_status == 0)
            m_status = pthread_attr_setschedparam(&m_attributes, &priority);
    }
    NormalPolicy(const NormalPolicy&) = delete;
    NormalPolicy& operator=(const NormalPolicy&) = delete;
    ~NormalPolicy() {
        if (m_initialised)
            pthread_attr_destroy(&m_attributes);
    }

    /// 0, or the error number of the step that failed.
    int status() const { return m_status; }
    const pthread_attr_t* attributes() const { return &m_attributes; }

private:
    pthread_attr_t m_attributes{};
    bool m_initialised = false;
    int m_status = 0;
};

} // namespace

WorkerThread::WorkerThread(std::function<void()> body) {
    const NormalPolicy policy;
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    int status = policy.status();
    // A caller under SCHED_IDLE may not raise a thread to the normal policy without privilege: EPERM, as for any
    // thread that cannot be started.
    if (status == 0)
        status = pthread_create(&m_thread, policy.attributes(), runBody, owned.get());
    if (status != 0)
        throw std::system_error(status, std::generic_category(), "worker thread");
    static_cast<void>(owned.release()); // the thread's now, which frees it
    m_joinable = true;
}

WorkerThread::WorkerThread(WorkerThread&& other) noexcept : m_thread(other.m_thread), m_joinable(other.m_joinable) {
    other.m_joinable = false;
}

WorkerThread::~WorkerThread() {
    if (m_joinable)
        pthread_join(m_thread, nullptr);
}

} // namespace platform
