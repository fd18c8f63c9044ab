// How a benchmark states its result: one figure beside its target, both from the same run.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace bench {

/// Ends the program when a step has failed, since its figures would mean nothing.
inline void require(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "%s failed\n", what);
    std::_Exit(EXIT_FAILURE);
}

/// The most memory that the process has held so far.
inline double peakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// Seconds that the fastest of `repeats` calls of `work` takes.
template <class Work>
double bestSeconds(int repeats, Work&& work) {
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

/// Result lines begin with "| ", which sets them apart from the service's log.
inline void report(const char* what, double figure, const char* relation, double target, bool met) {
    std::printf("| %s | %.3g | %s %g | %s |\n", what, figure, relation, target, met ? "met" : "MISSED");
    std::fflush(stdout);
}

inline void reportAtLeast(const char* what, double figure, double target) {
    report(what, figure, "at least", target, figure >= target);
}

inline void reportAtMost(const char* what, double figure, double target) {
    report(what, figure, "at most", target, figure <= target);
}

/// A figure that has no target.
inline void reportFigure(const char* what, double figure) {
    std::printf("| %s | %.3g | | |\n", what, figure);
    std::fflush(stdout);
}

} // namespace bench
