// The long builds split their samples over threads, and must give exactly what one thread gives.
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

using testing::ElementsAreArray;

namespace {

constexpr unsigned THREADS[] = {2, 3, 8};

/// 1 and a few below the thread counts, primes, and lengths that no thread count divides.
constexpr size_t LENGTHS[] = {1, 2, 5, 7, 13, 36, 97, 1009, 65537, 100003};

TEST(SampleRanges, CoverTheSamplesInOrderAndAlmostEqually) {
    for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{100003}}) {
        for (const unsigned threads : THREADS) {
            const unsigned ranges = rangeCount(count, threads);
            EXPECT_EQ(ranges, std::clamp<size_t>(count, 1, threads));
            size_t next = 0;
            for (unsigned index = 0; index < ranges; ++index) {
                const SampleRange range = sampleRange(count, ranges, index);
                EXPECT_EQ(range.first, next) << count << " in " << ranges;
                EXPECT_LE(range.end - range.first, count / ranges + 1);
                EXPECT_GE(range.end - range.first, count / ranges);
                next = range.end;
            }
            EXPECT_EQ(next, count);
        }
    }
    // Every core, but a short table keeps to the caller's thread.
    EXPECT_EQ(rangeCount(MIN_SAMPLES_PER_THREAD * 2 - 1, EVERY_CORE), 1u);
    EXPECT_EQ(rangeCount(size_t{1} << 40, EVERY_CORE), std::max(std::thread::hardware_concurrency(), 1u));
}

TEST(SampleRanges, RethrowWhatARangeThrewOnceAllHaveEnded) {
    std::vector<int> done(8);
    const auto work = [&](SampleRange range) {
        if (range.index == 5)
            throw std::runtime_error("range 5");
        done[range.index] = 1;
    };
    EXPECT_THROW(forEachRange(8, 8, work), std::runtime_error);
    EXPECT_EQ(std::ranges::count(done, 1), 7);
}

/// Each table as one thread builds it and as `threads` build it, from the same random sequence.
void expectSameOnEveryThreadCount(const std::function<std::vector<u16>(size_t length, unsigned threads)>& build) {
    for (const size_t length : LENGTHS) {
        std::srand(7);
        const std::vector<u16> alone = build(length, 1);
        for (const unsigned threads : THREADS) {
            std::srand(7);
            ASSERT_THAT(build(length, threads), ElementsAreArray(alone)) << length << " samples on " << threads;
        }
    }
}

/// The build of a generator of one signed and one unsigned table, back to back.
auto bothCodings(void (*generate)(SampleTable, unsigned)) {
    return [=](size_t length, unsigned threads) {
        std::vector<s16> asSigned(length, 12345);
        std::vector<u16> asUnsigned(length, 12345);
        generate(asSigned, threads);
        generate(asUnsigned, threads);
        asUnsigned.insert(asUnsigned.end(), asSigned.begin(), asSigned.end());
        return asUnsigned;
    };
}

TEST(SplitBuilds, ShapesAreThoseOfOneThread) {
    struct Shape {
        const char* name;
        void (*generate)(SampleTable, unsigned);
    };
    for (const Shape& shape :
         {Shape{"sine", sineWaveGenerate}, Shape{"noise", noiseWaveGenerate}, Shape{"dual tone", dualWaveGenerate}}) {
        SCOPED_TRACE(shape.name);
        expectSameOnEveryThreadCount(bothCodings(shape.generate));
    }
}

TEST(SplitBuilds, ScalingAndRecodingAreThoseOfOneThread) {
    const auto rescaled = [](size_t length, unsigned threads) {
        std::vector<u16> words(length);
        for (size_t i = 0; i < length; ++i)
            words[i] = static_cast<u16>(i * 40503);
        std::vector<s16> codes(words.begin(), words.end());
        compensateWaveData(words, 0.999, threads);
        compensateWaveData(codes, 0.7, threads);
        shiftWaveDatau32(codes, threads);
        words.insert(words.end(), codes.begin(), codes.end());
        return words;
    };
    expectSameOnEveryThreadCount(rescaled);
}

TEST(SplitBuilds, MultiToneIsThatOfOneThread) {
    const std::vector<ToneSetting> tones = {{true, 0, 0}, {false, 0, 0}, {true, -3.5, 4500}, {true, -12, 27000}};
    expectSameOnEveryThreadCount([&](size_t length, unsigned threads) {
        const auto wave = MToneGenrateWithNum(1.25e15, tones, 3.3e13, 7e11, static_cast<s64>(length), threads);
        std::vector<u16> words(wave->samples.begin(), wave->samples.end());
        words.resize(words.size() + sizeof(f64) / sizeof(u16));
        std::memcpy(&words[wave->samples.size()], &wave->voltRadio, sizeof(f64));
        return words;
    });
}

TEST(SplitBuilds, IqFilterIsThatOfOneThread) {
    for (const size_t overSample : {1, 3, 16}) {
        std::vector<f64> taps(IQ_FILTER_SYMBOLS * overSample + 1);
        calFilterCoef(taps, overSample, 0.35, MOD_FILTER_ROOT_COSINE);
        expectSameOnEveryThreadCount([&](size_t length, unsigned threads) {
            // `length` outputs, from impulses that differ from one another.
            const size_t symbols = (length + taps.size()) / overSample + 1;
            std::vector<s16> bits(symbols * overSample);
            generatePrbsData(bits, 15, overSample, 8);
            std::vector<f32> stream = generateModIQMapping(bits, overSample, MOD_SOURCE_256QAM, MOD_CODE_OFF).i;
            stream.resize(length + taps.size() - 1);
            rFilterf64(stream, taps, overSample, threads);
            std::vector<u16> words(2 * stream.size());
            std::memcpy(words.data(), stream.data(), stream.size() * sizeof(f32));
            return words;
        });
    }
}

} // namespace
