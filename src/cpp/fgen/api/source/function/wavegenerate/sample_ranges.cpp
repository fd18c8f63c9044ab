/*
 * Settles a build's thread count, then cuts its samples into contiguous ranges by arithmetic
 * alone, so that steps with the same count get the same ranges.
 */
#include "fgen/api/source/function/wavegenerate/sample_ranges.h"

#include "platform/processors.h"

#include <algorithm>

unsigned buildThreads(size_t samples, unsigned threads) {
    if (threads != EVERY_CORE)
        return threads;
    const size_t worthwhile = std::max<size_t>(samples / MIN_SAMPLES_PER_THREAD, 1);
    return static_cast<unsigned>(std::min<size_t>(platform::usableProcessors(), worthwhile));
}

unsigned rangeCount(size_t count, unsigned threads) {
    return static_cast<unsigned>(std::clamp<size_t>(count, 1, std::max(threads, 1u)));
}

SampleRange sampleRange(size_t count, unsigned ranges, unsigned index) {
    const size_t length = count / ranges;
    const size_t longer = count % ranges; // the first ones get one sample more
    // 10 samples in 4 ranges give length 2 and longer 2, so the ranges start at 0, 3, 6 and 8.
    const size_t first = index * length + std::min<size_t>(index, longer);
    return {index, first, first + length + (index < longer ? 1 : 0)};
}
