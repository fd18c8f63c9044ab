// The largest signals that the generator library has to make.
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"

#include "report.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr f64 MEBIBYTE = 1024 * 1024;

/// The most memory, in MiB, that a process holds which does nothing but `work`.
f64 peakMebibytes(auto work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(EXIT_SUCCESS);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || status != 0)
        return HUGE_VAL;
    return static_cast<f64>(usage.ru_maxrss) * 1024 / MEBIBYTE;
}

void largestMultiTone() {
    const std::vector<ToneSetting> tones(16, {.enabled = true});
    f64 peak = 0;
    const f64 seconds = bench::bestSeconds(
        1, [&] { peak = peakMebibytes([&] { MToneGenrateWithNum(1.25e15, tones, 1e14, 1e9, 66'250'000); }); });
    bench::reportAtMost("multi-tone of 16 tones and 66,250,000 samples, MiB", peak, 512);
    bench::reportFigure("the same, seconds", seconds);
}

void longestSequenceItem(const char* what, void (*generate)(SampleTable)) {
    constexpr size_t SAMPLES = size_t{1} << 28;
    const f64 peak = peakMebibytes([=] {
        std::vector<u16> item(SAMPLES);
        generate(item);
    });
    bench::reportAtMost(what, peak * MEBIBYTE / (SAMPLES * sizeof(u16)), 1.1);
}

void largestIqSignal() {
    constexpr size_t OVER_SAMPLE = 16;
    std::vector<s16> period(20'000'000);
    generatePrbsData(period, 23, OVER_SAMPLE, 8);
    std::vector<f64> taps(IQ_FILTER_SYMBOLS * OVER_SAMPLE + 1);
    calFilterCoef(taps, OVER_SAMPLE, 0.25, MOD_FILTER_ROOT_COSINE);

    IQImpulses fast = generateModIQMapping(period, OVER_SAMPLE, MOD_SOURCE_256QAM, MOD_CODE_OFF);
    IQImpulses direct = fast;
    const auto secondsToFilter = [&](IQImpulses& impulses, size_t stride) {
        return bench::bestSeconds(1, [&] {
            rFilterf64(impulses.i, taps, stride);
            rFilterf64(impulses.q, taps, stride);
        });
    };
    const f64 speedUp = secondsToFilter(direct, 1) / secondsToFilter(fast, OVER_SAMPLE);

    size_t differing = 0;
    for (size_t n = 0; n < period.size(); ++n)
        differing += fast.i[n] != direct.i[n] || fast.q[n] != direct.q[n];
    bench::reportAtLeast("IQ filter of 161 taps over 20,000,000 samples, times the direct convolution", speedUp, 8);
    bench::reportAtMost("samples that differ from it", static_cast<f64>(differing), 0);
}

} // namespace

int main() {
    largestMultiTone();
    longestSequenceItem("noise item of 2^28 samples, memory over the item's own", noiseWaveGenerate);
    longestSequenceItem("dual-tone item of 2^28 samples, memory over the item's own", dualWaveGenerate);
    largestIqSignal();
}
