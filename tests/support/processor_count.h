// Processor counts that a test puts in place of the affinity mask.
#pragma once

#include "platform/processors.h"

#include <atomic>
#include <iterator>

namespace support {

/// Stands in for the processor count while it lives.
class ProcessorCount {
public:
    explicit ProcessorCount(platform::ProcessorCounter counter)
        : m_previous(platform::replaceProcessorCounter(counter)) {}
    ProcessorCount(const ProcessorCount&) = delete;
    ProcessorCount& operator=(const ProcessorCount&) = delete;
    ~ProcessorCount() { platform::replaceProcessorCounter(m_previous); }

private:
    platform::ProcessorCounter m_previous;
};

/// Another count each time it is asked, as a board that takes processors off line and back gives: 1, 15, 2, 7, 3 and
/// again.
inline unsigned changingProcessorCount() {
    static std::atomic<unsigned> asked{0};
    constexpr unsigned COUNTS[] = {1, 15, 2, 7, 3};
    return COUNTS[asked++ % std::size(COUNTS)];
}

} // namespace support
