#include "fgen/api/fem/api_core.h"
#include "fgen/api/fem/threads.h"

#include <algorithm>
#include <thread>

namespace {

constexpr int TICK_MS = 10;
constexpr int DEFAULT_TIMEOUT_MS = 1000;

struct struTimer {
    int servId;
    int timeId;
    enTimerType mAttr;
    int timeOut; ///< ms
    int ticks;   ///< ms left
};

struct Timers {
    std::mutex mutex;
    std::vector<struTimer> timerList;
    CTimer timerThread;

    auto find(int servId, int timeId) {
        return std::ranges::find_if(timerList,
                                    [&](const struTimer& t) { return t.servId == servId && t.timeId == timeId; });
    }
};

/// Never destroyed: its thread runs until the process ends.
Timers& timers() {
    static Timers& instance = *new Timers;
    return instance;
}

} // namespace

void CTimer::startLinuxTimer() {
    timers().timerThread.start();
}

void CTimer::run() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(TICK_MS));
        timeout(TICK_MS);
    }
}

void CTimer::timeout(int tickms) {
    if (tickms < 1)
        return;
    const std::lock_guard lock(timers().mutex);
    auto& list = timers().timerList;
    for (auto timer = list.begin(); timer != list.end();) {
        const bool expired = timer->ticks <= tickms;
        timer->ticks = expired ? timer->timeOut : timer->ticks - tickms;
        if (expired)
            CApiCore::post(timer->servId, CMD_SERVICE_TIMEOUT, {timer->timeId});
        timer = expired && timer->mAttr == timer_single ? list.erase(timer) : timer + 1;
    }
}

void CApiCore::startTimer(int milliseconds, int id, enTimerType attr) {
    const int period = milliseconds != 0 ? milliseconds : DEFAULT_TIMEOUT_MS;
    const std::lock_guard lock(timers().mutex);
    if (const auto timer = timers().find(getId(), id); timer != timers().timerList.end())
        timer->timeOut = timer->ticks = period;
    else
        timers().timerList.push_back({getId(), id, attr, period, period});
}

void CApiCore::stopTimer(int id) {
    const std::lock_guard lock(timers().mutex);
    if (const auto timer = timers().find(getId(), id); timer != timers().timerList.end())
        timers().timerList.erase(timer);
}
