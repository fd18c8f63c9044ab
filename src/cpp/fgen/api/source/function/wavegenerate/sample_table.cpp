/*
 * Fills, recodes and scales 16-bit codes in place; the threaded conversions settle their count
 * first, and each range then writes only its own words.
 */
#include "fgen/api/source/function/wavegenerate/sample_table.h"

#include "fgen/api/source/function/wavegenerate/sample_ranges.h"

#include <algorithm>

size_t SampleTable::fill(size_t first, size_t count, s32 code) const {
    // Limiting `first` before the subtraction keeps size() - first from wrapping, so a start
    // behind the end fills nothing and returns size().
    first = std::min(first, size());
    count = std::min(count, size() - first);
    std::ranges::fill(m_words.subspan(first, count), static_cast<u16>(code));
    return first + count;
}

void unsignedToSigned(std::span<s16> samples) {
    // The word 32768 becomes 0 and 65535 becomes 32767; only the word 0 needs the limit.
    for (s16& sample : samples)
        sample = static_cast<s16>(std::max(static_cast<u16>(sample) - UNSIGNED_CODE_MID, -SIGNED_CODE_MAX));
}

void shiftWaveDatau32(SampleTable samples, unsigned threads) {
    threads = buildThreads(samples.size(), threads);
    forEachRange(samples.size(), threads, [&](SampleRange range) {
        // The signed code -32767 is the word 0x8001 and becomes 1, not 0.
        for (u16& word : samples.words().subspan(range.first, range.end - range.first))
            word ^= UNSIGNED_CODE_MID;
    });
}

void signedToUnsigned(SampleTable samples) {
    shiftWaveDatau32(samples);
}

void compensateWaveData(SampleTable samples, f64 factor, unsigned threads) {
    threads = buildThreads(samples.size(), threads);
    forEachRange(samples.size(), threads, [&](SampleRange range) {
        for (size_t i = range.first; i < range.end; ++i) {
            const u16 word = samples.words()[i];
            if (samples.isSigned())
                samples.set(i, static_cast<s16>(word) * factor);
            else
                samples.set(i, std::max(word * factor, 0.0));
        }
    });
}
