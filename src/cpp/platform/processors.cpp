#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

namespace platform {
namespace {

/// The kernel refuses a mask smaller than its own; this many processors is beyond any board.
constexpr int MOST_PROCESSORS = 1 << 16;

std::atomic<ProcessorCounter> replacement{nullptr};

/// 0 where the mask cannot be read.
unsigned processorsInMask() {
    for (int processors = CPU_SETSIZE; processors <= MOST_PROCESSORS; processors *= 2) {
        const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> mask(CPU_ALLOC(processors),
                                                                    [](cpu_set_t* set) { CPU_FREE(set); });
        if (!mask)
            return 0;
        const size_t bytes = CPU_ALLOC_SIZE(processors);
        if (sched_getaffinity(0, bytes, mask.get()) == 0)
            return static_cast<unsigned>(CPU_COUNT_S(bytes, mask.get()));
        if (errno != EINVAL)
            return 0;
    }
    return 0;
}

} // namespace

unsigned usableProcessors() {
    const ProcessorCounter counter = replacement.load();
    unsigned processors = counter != nullptr ? counter() : processorsInMask();
    if (counter == nullptr && processors == 0)
        processors = std::thread::hardware_concurrency();
    return std::max(processors, 1u);
}

ProcessorCounter replaceProcessorCounter(ProcessorCounter counter) {
    return replacement.exchange(counter);
}

} // namespace platform
