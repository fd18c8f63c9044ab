#include "fgen/api/source/function/wavegenerate/sample_ranges.h"

#include <algorithm>

unsigned rangeCount(size_t count, unsigned threads) {
    if (threads == EVERY_CORE) {
        const size_t worthwhile = std::max<size_t>(count / MIN_SAMPLES_PER_THREAD, 1);
        threads =
            static_cast<unsigned>(std::min<size_t>(std::max(std::thread::hardware_concurrency(), 1u), worthwhile));
    }
    return static_cast<unsigned>(std::clamp<size_t>(count, 1, threads));
}

SampleRange sampleRange(size_t count, unsigned ranges, unsigned index) {
    const size_t length = count / ranges;
    const size_t longer = count % ranges; // the first ones get one sample more
    const size_t first = index * length + std::min<size_t>(index, longer);
    return {index, first, first + length + (index < longer ? 1 : 0)};
}
