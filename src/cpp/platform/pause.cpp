#include "platform/pause.h"

#include "platform/settings.h"
#include "platform/trace.h"

#include <chrono>
#include <thread>

namespace platform {

void pauseMicroseconds(std::int64_t microseconds) {
    tracePause(microseconds);
    const double scaled = static_cast<double>(microseconds) * settings().delayScale;
    if (scaled > 0)
        std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(scaled));
}

} // namespace platform
