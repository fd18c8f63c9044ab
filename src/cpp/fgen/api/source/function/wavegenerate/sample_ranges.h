// Splitting a long build over the processors that the service may use.
//
// A split build computes every sample with exactly the operations of the one-thread build, so its table is the same
// bit for bit whatever the thread count. The threads compute samples only, each in the range that it is given, under
// the normal scheduling policy, and all of them have ended before the call returns.
//
// A build settles its thread count once, with buildThreads(), and hands that count to each of its steps. A step sizes
// its scratch with rangeCount() and works through forEachRange(), and the two agree for the same count, whatever
// becomes of the processors in the meantime.
#pragma once

#include "platform/worker_thread.h"

#include <cstddef>
#include <exception>
#include <system_error>
#include <vector>

/// The thread count that asks for every processor that the service may use, where the build is long enough to gain
/// from them.
inline constexpr unsigned EVERY_CORE = 0;

/// With EVERY_CORE, no thread gets fewer samples than this: a short table is done sooner than a thread is started.
inline constexpr size_t MIN_SAMPLES_PER_THREAD = 0x10000;

/// One range of whole samples, [first, end).
struct SampleRange {
    unsigned index; ///< from 0, in the order of the samples
    size_t first;
    size_t end;
};

/// The settled count for a build of `samples` samples: `threads` as given, or for EVERY_CORE one for each processor
/// in the affinity mask (platform/processors.h) but at most one for each MIN_SAMPLES_PER_THREAD samples; at least 1.
/// Only here are the processors counted.
unsigned buildThreads(size_t samples, unsigned threads);

/// The ranges that `count` samples are split into on a settled count of `threads`: at least 1 and at most `count`.
/// EVERY_CORE, which is not settled, gives 1.
unsigned rangeCount(size_t count, unsigned threads);

/// Range `index` of `ranges`, which cover [0, count) in order and differ in length by one sample at most.
SampleRange sampleRange(size_t count, unsigned ranges, unsigned index);

/// Calls work(range) for each of the rangeCount(count, threads) ranges, the first on the caller's thread and each other
/// on a worker thread of its own, and returns once all have ended. A range whose thread cannot be started is done on
/// the caller's thread. The first exception that a range threw, in the order of the ranges, is rethrown.
template <class Work>
void forEachRange(size_t count, unsigned threads, const Work& work) {
    const unsigned ranges = rangeCount(count, threads);
    std::vector<std::exception_ptr> failures(ranges);
    const auto run = [&](unsigned index) {
        try {
            work(sampleRange(count, ranges, index));
        } catch (...) {
            failures[index] = std::current_exception();
        }
    };
    {
        std::vector<platform::WorkerThread> workers;
        workers.reserve(ranges - 1);
        for (unsigned index = 1; index < ranges; ++index) {
            try {
                workers.emplace_back([&run, index] { run(index); });
            } catch (const std::system_error&) {
                run(index);
            }
        }
        run(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}
