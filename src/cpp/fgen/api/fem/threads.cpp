#include "fgen/api/fem/threads.h"

#include "fgen/api/fem/api_core.h"

#include <thread>

void RQThread::start() {
    m_bRunning = true;
    std::thread(&RQThread::run, this).detach();
}

void RSemaphore::release(int count) {
    const std::lock_guard lock(m_mutex);
    m_nCount += count;
    m_cv.notify_all();
}

void RSemaphore::acquire() {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_nCount > 0; });
    --m_nCount;
}

void CFEMThread::run() {
    CApiCore::exec();
}
