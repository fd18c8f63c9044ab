// The long builds split their samples over threads, and must give exactly what one thread gives.
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"
#include "support/processor_count.h"

#include <gmock/gmock.h>
#include <pthread.h>
#include <sched.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

using testing::ElementsAreArray;

namespace {

// Eight is more than several of the lengths below, so some builds have fewer samples than threads.
constexpr unsigned THREADS[] = {2, 3, 8};

/// 1 and a few below the thread counts, primes, and lengths that no thread count divides.
constexpr size_t LENGTHS[] = {1, 2, 5, 7, 13, 36, 97, 1009, 65537, 100003};

// Each range has to begin where the one before it ended, so a gap or an overlap fails at the first
// range that shows it.
TEST(SampleRanges, CoverTheSamplesInOrderAndAlmostEqually) {
    for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{100003}}) {
        for (const unsigned threads : THREADS) {
            const unsigned ranges = rangeCount(count, threads);
            // No samples still make one range, an empty one. Seven samples on 8 threads make 7
            // ranges, and on 3 threads 3.
            EXPECT_EQ(ranges, std::clamp<size_t>(count, 1, threads));
            size_t next = 0;
            for (unsigned index = 0; index < ranges; ++index) {
                const SampleRange range = sampleRange(count, ranges, index);
                EXPECT_EQ(range.first, next) << count << " in " << ranges;
                // The sizes differ by one at most: 7 samples in 3 ranges give 2 or 3 each, and
                // 100003 in 8 give 12500 or 12501.
                EXPECT_LE(range.end - range.first, count / ranges + 1);
                EXPECT_GE(range.end - range.first, count / ranges);
                next = range.end;
            }
            // Ranges that met one another but stopped short of the last samples would pass all the
            // checks above.
            EXPECT_EQ(next, count);
        }
    }
}

TEST(SampleRanges, RethrowWhatARangeThrewOnceAllHaveEnded) {
    // One int for each range lets the threads write without a lock. A vector<bool> packs its flags
    // into shared words, and writes to neighbours would race.
    std::vector<int> done(8);
    const auto work = [&](SampleRange range) {
        if (range.index == 5)
            throw std::runtime_error("range 5");
        // The throw leaves range 5 at 0, so seven marks are expected out of eight.
        done[range.index] = 1;
    };
    EXPECT_THROW(forEachRange(8, 8, work), std::runtime_error);
    // The marks are read without a lock, which holds only because forEachRange rethrows after its
    // other ranges have ended.
    EXPECT_EQ(std::ranges::count(done, 1), 7);
}

/// Each table as one thread builds it and as `threads` build it, from the same random sequence.
void expectSameOnEveryThreadCount(const std::function<std::vector<u16>(size_t length, unsigned threads)>& build) {
    for (const size_t length : LENGTHS) {
        // std::rand has one state for the whole process. It is seeded again before each build, or
        // a build that draws from it would go on where the last one stopped and differ from
        // `alone`.
        std::srand(7);
        const std::vector<u16> alone = build(length, 1);
        for (const unsigned threads : THREADS) {
            std::srand(7);
            // The matcher compares the lengths as well as the values. A failure leaves this
            // function only, so a test that calls it in a loop goes on to its next case.
            ASSERT_THAT(build(length, threads), ElementsAreArray(alone)) << length << " samples on " << threads;
        }
    }
}

/// The build of a generator of one signed and one unsigned table, back to back.
auto bothCodings(void (*generate)(SampleTable, unsigned)) {
    // The function pointer is captured by value, since the lambda outlives this call.
    return [=](size_t length, unsigned threads) {
        // A sample that a split build leaves out keeps the 12345 and differs from that of one
        // thread, unless the wave has that very code there.
        std::vector<s16> asSigned(length, 12345);
        std::vector<u16> asUnsigned(length, 12345);
        generate(asSigned, threads);
        generate(asUnsigned, threads);
        // The signed codes wrap modulo 65536, -1 becoming 65535. The mapping is one to one, so no
        // difference between two builds is lost.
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
        // Word 1 is 40503 and word 2 is 81006 - 65536 = 15470. The factor is odd, so the first
        // 65536 words all differ, and a sample taken from a wrong index shows.
        for (size_t i = 0; i < length; ++i)
            words[i] = static_cast<u16>(i * 40503);
        // Copied before the words are scaled. Values above 32767 turn negative, 40503 into -25033,
        // so both signs are covered.
        std::vector<s16> codes(words.begin(), words.end());
        compensateWaveData(words, 0.999, threads);
        compensateWaveData(codes, 0.7, threads);
        // Works on the codes that the scaling has just left, so a difference from either step
        // reaches the comparison.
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
        // Makes room for the f64 as four words. The address is taken after the resize, which may
        // move the buffer, and the bytes are compared as they are, so even a last bit that differs
        // fails.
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
            // A whole number of symbols that exceeds length + taps.size(): the division rounds
            // down and one is added. With 100 of them and an overSample of 16, 7 symbols make 112
            // samples.
            std::vector<s16> bits(symbols * overSample);
            generatePrbsData(bits, 15, overSample, 8);
            std::vector<f32> stream = generateModIQMapping(bits, overSample, MOD_SOURCE_256QAM, MOD_CODE_OFF).i;
            // A filter of N taps needs N - 1 inputs beyond its outputs for each output to see all
            // the taps.
            stream.resize(length + taps.size() - 1);
            rFilterf64(stream, taps, overSample, threads);
            // An f32 fills two words. Comparing its bits is stricter than comparing values: 0 and
            // -0 differ here.
            std::vector<u16> words(2 * stream.size());
            std::memcpy(words.data(), stream.data(), stream.size() * sizeof(f32));
            return words;
        });
    }
}

/// Fixed counts, and one that changes at each count.
const struct Counter {
    const char* name;
    platform::ProcessorCounter count;
} COUNTERS[] = {
    {"1", [] { return 1u; }}, {"2", [] { return 2u; }},   {"3", [] { return 3u; }},
    {"7", [] { return 7u; }}, {"15", [] { return 15u; }}, {"changing", support::changingProcessorCount},
};

/// Long enough for 16 threads.
constexpr size_t LONG_BUILD = 16 * MIN_SAMPLES_PER_THREAD;

TEST(SplitBuilds, TakeTheProcessorsAsTheyAreCountedAtTheStart) {
    const auto multiTone = [](unsigned threads) {
        const std::vector<ToneSetting> tones = {{true, 0, 0}, {true, -3.5, 4500}, {true, -12, 27000}};
        return MToneGenrateWithNum(1.25e15, tones, 3.3e13, 7e11, LONG_BUILD, threads)->samples;
    };
    constexpr size_t OVER_SAMPLE = 16;
    std::vector<s16> period(LONG_BUILD);
    generatePrbsData(period, 23, OVER_SAMPLE, 8);
    // Built once and shared by all the runs below, so that the thread count can affect nothing but
    // the filtering and coding.
    const IQImpulses impulses = generateModIQMapping(period, OVER_SAMPLE, MOD_SOURCE_256QAM, MOD_CODE_OFF);
    const auto iq = [&](unsigned threads) {
        IQCodes codes = runIQDataCoding(impulses, 35, MOD_FILTER_ROOT_COSINE, threads);
        // With Q put behind I, one comparison covers both.
        codes.i.insert(codes.i.end(), codes.q.begin(), codes.q.end());
        return codes.i;
    };
    const std::vector<s16> multiToneAlone = multiTone(1);
    const std::vector<s16> iqAlone = iq(1);
    // Rules out a pass in which both sides are equally short or empty.
    ASSERT_EQ(iqAlone.size(), 2 * LONG_BUILD);

    for (const Counter& counter : COUNTERS) {
        SCOPED_TRACE(counter.name);
        // Lives for one turn of the loop, so both builds below run under it and it is gone before
        // the next counter's is made.
        const support::ProcessorCount count(counter.count);
        EXPECT_EQ(multiTone(EVERY_CORE), multiToneAlone);
        EXPECT_EQ(iq(EVERY_CORE), iqAlone);
    }
}

/// Narrows the calling thread's affinity mask while it lives.
class Affinity {
public:
    // EXPECT, because the ASSERT macros return from the function and cannot stand in a constructor
    // or destructor. Process 0 means the calling thread.
    Affinity() { EXPECT_EQ(sched_getaffinity(0, sizeof m_previous, &m_previous), 0); }
    Affinity(const Affinity&) = delete;
    Affinity& operator=(const Affinity&) = delete;
    // The mask belongs to the thread, not to the test, so later tests on it would stay narrowed.
    ~Affinity() { EXPECT_EQ(sched_setaffinity(0, sizeof m_previous, &m_previous), 0); }

    // Taken from the saved mask, so the answer stays the same after narrow().
    unsigned processors() const { return static_cast<unsigned>(CPU_COUNT(&m_previous)); }

    /// The first `count` processors of the mask.
    void narrow(unsigned count) const {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        // Picks from the saved mask, not the current one, so narrow(2) after narrow(1) widens it
        // again. From processors 2, 3 and 5, a count of 2 keeps 2 and 3.
        for (unsigned processor = 0, kept = 0; processor < CPU_SETSIZE && kept < count; ++processor) {
            if (CPU_ISSET(processor, &m_previous)) {
                CPU_SET(processor, &mask);
                ++kept;
            }
        }
        ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
    }

private:
    cpu_set_t m_previous{};
};

TEST(SplitBuilds, StartAThreadForEachProcessorOfTheAffinityMask) {
    // Passed only as a count; nothing of this size is allocated.
    constexpr size_t HUGE_BUILD = size_t{1} << 40;
    const Affinity affinity;
    EXPECT_EQ(buildThreads(HUGE_BUILD, EVERY_CORE), affinity.processors());
    for (const unsigned processors : {1u, 2u}) {
        // On a machine that allows one processor the case of two cannot be set up.
        if (processors > affinity.processors())
            continue;
        affinity.narrow(processors);
        EXPECT_EQ(buildThreads(HUGE_BUILD, EVERY_CORE), processors);
        // One sample short of two full shares, so a second thread is not started even where two
        // processors are allowed.
        EXPECT_EQ(buildThreads(MIN_SAMPLES_PER_THREAD * 2 - 1, EVERY_CORE), 1u) << "a short table keeps to one";
        // An explicit count is limited neither by the mask nor by the least share of samples.
        EXPECT_EQ(buildThreads(10, 3), 3u) << "a count as given";
    }
}

/// Sets the calling thread's policy while it lives, where that is allowed.
class Policy {
public:
    Policy(int policy, int priority) {
        EXPECT_EQ(pthread_getschedparam(pthread_self(), &m_policy, &m_priority), 0);
        const sched_param wanted{.sched_priority = priority};
        // The pthread calls return their error instead of setting errno. A refusal is no test
        // failure: it leaves m_set false, and the destructor then has nothing to undo.
        m_set = pthread_setschedparam(pthread_self(), policy, &wanted) == 0;
    }
    Policy(const Policy&) = delete;
    Policy& operator=(const Policy&) = delete;
    ~Policy() {
        if (m_set) {
            EXPECT_EQ(pthread_setschedparam(pthread_self(), m_policy, &m_priority), 0);
        }
    }

    bool set() const { return m_set; }

private:
    int m_policy = SCHED_OTHER;
    sched_param m_priority{};
    bool m_set = false;
};

// On Linux a new thread inherits its creator's policy by default, so workers would show the
// caller's unless forEachRange sets another.
TEST(SplitBuilds, RunTheirWorkersUnderTheNormalPolicyWhateverTheCallers) {
    const struct {
        const char* name;
        int policy;
        int priority;
    } callers[] = {
        {"batch", SCHED_BATCH, 0}, {"real-time FIFO", SCHED_FIFO, 1}, {"real-time round robin", SCHED_RR, 1}};
    for (const auto& caller : callers) {
        SCOPED_TRACE(caller.name);
        const Policy policy(caller.policy, caller.priority);
        if (!policy.set())
            continue; // a real-time policy needs privilege
        constexpr unsigned THREADS = 4;
        std::vector<std::pair<int, int>> seen(THREADS);
        // Four samples in four ranges, each of which writes its own slot. Range 0 has to run on
        // the calling thread, the others on workers.
        forEachRange(THREADS, THREADS, [&](SampleRange range) {
            sched_param priority{};
            pthread_getschedparam(pthread_self(), &seen[range.index].first, &priority);
            seen[range.index].second = priority.sched_priority;
        });
        EXPECT_EQ(seen[0], std::pair(caller.policy, caller.priority)) << "the caller's own range";
        for (unsigned index = 1; index < THREADS; ++index)
            EXPECT_EQ(seen[index], std::pair(SCHED_OTHER, 0)) << index;
    }
}

} // namespace
