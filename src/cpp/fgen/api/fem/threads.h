// The framework's two threads, and what they are made of.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

/// A detached thread. The object must last as long as run() does.
class RQThread {
public:
    virtual ~RQThread() = default;

    void start();
    virtual void run() = 0;
    /// Clears the flag only; nothing stops the thread.
    virtual void stoped() { m_bRunning = false; }

protected:
    std::atomic<bool> m_bRunning = false;
};

class RSemaphore {
public:
    explicit RSemaphore(int count = 0) : m_nCount(count) {}

    void release(int count = 1);
    void acquire();

private:
    int m_nCount;
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

/// Runs the messages that were posted.
class CFEMThread : public RQThread {
public:
    void run() override;
};

/// Drives the timers of all services with a tick of 10 ms.
class CTimer : public RQThread {
public:
    static void startLinuxTimer();
    /// Advances every timer by `tickms`.
    static void timeout(int tickms);

    void run() override;
};
