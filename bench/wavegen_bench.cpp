// The largest signals that the generator library has to make, on every core and on one.
#include "fgen/api/source/advance/list_wave.h"
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"
#include "platform/processors.h"

#include "report.h"
#include "support/temp_root.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr f64 MEBIBYTE = 1024 * 1024;
constexpr unsigned ONE_THREAD = 1;
constexpr unsigned EIGHT_THREADS = 8;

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

unsigned everyCore() {
    return platform::usableProcessors();
}

/// The seconds of a build on every core and on one, and their ratio, which would be 1 / cores for a perfect split.
void reportSplit(const std::string& what, f64 everyCoreSeconds, f64 oneThreadSeconds) {
    bench::reportFigure((what + ": seconds on " + std::to_string(everyCore()) + " cores").c_str(), everyCoreSeconds);
    bench::reportFigure((what + ": seconds on one").c_str(), oneThreadSeconds);
    bench::reportFigure((what + ": time on every core / on one").c_str(), everyCoreSeconds / oneThreadSeconds);
}

void largestMultiTone() {
    const std::vector<ToneSetting> tones(16, {.enabled = true});
    struct Run {
        f64 seconds = 0;
        f64 peak = 0; ///< MiB
    };
    const auto build = [&](unsigned threads) {
        Run run;
        run.seconds = bench::bestSeconds(1, [&] {
            run.peak = peakMebibytes([&] { MToneGenrateWithNum(1.25e15, tones, 1e14, 1e9, 66'250'000, threads); });
        });
        return run;
    };
    const Run all = build(everyCore());
    const Run eight = build(EIGHT_THREADS);
    const Run one = build(ONE_THREAD);
    bench::reportAtMost("multi-tone of 16 tones and 66,250,000 samples, MiB", all.peak, 512);
    bench::reportAtMost("the same, growth of the peak memory for each further thread, MiB",
                        (all.peak - one.peak) / std::max(everyCore() - 1, 1u), 2);
    reportSplit("multi-tone of 16 tones and 66,250,000 samples", all.seconds, one.seconds);
    bench::reportAtMost("the same: time on 8 threads / on one", eight.seconds / one.seconds, 0.25);
}

void longestSequenceItem(const char* what, void (*generate)(SampleTable, unsigned)) {
    constexpr size_t SAMPLES = size_t{1} << 28;
    const f64 peak = peakMebibytes([=] {
        std::vector<u16> item(SAMPLES);
        generate(item, EVERY_CORE);
    });
    bench::reportAtMost(what, peak * MEBIBYTE / (SAMPLES * sizeof(u16)), 1.1);
}

/// Sequence items of the largest length, as the sequence builds them.
void longestSequenceItems() {
    const support::TempRoot root;
    root.adopt(0);
    root.installWaveLibrary();
    const struct {
        const char* name;
        TBasicWaveTypeEnum type;
    } items[] = {
        {"sine", BASIC_WAVE_SIN},    {"square", BASIC_WAVE_SQU},        {"triangle", BASIC_WAVE_RAMP},
        {"noise", BASIC_WAVE_NOISE}, {"dual tone", BASIC_ARB_DUALTONE}, {"built-in sinc", BASIC_ARB_SINC},
    };
    std::vector<s16> item(size_t{1} << 28);
    for (const auto& [name, type] : items) {
        const auto build = [&](unsigned threads) {
            return bench::bestSeconds(1, [&] { bench::require(seqWaveGenerateWithLen(type, item, threads), name); });
        };
        const f64 seconds = build(EVERY_CORE);
        reportSplit(std::string("sequence item of 2^28 samples, ") + name, seconds, build(ONE_THREAD));
    }
}

void largestIqSignal() {
    constexpr size_t OVER_SAMPLE = 16;
    std::vector<s16> period(20'000'000);
    generatePrbsData(period, 23, OVER_SAMPLE, 8);
    std::vector<f64> taps(IQ_FILTER_SYMBOLS * OVER_SAMPLE + 1);
    calFilterCoef(taps, OVER_SAMPLE, 0.25, MOD_FILTER_ROOT_COSINE);

    const IQImpulses impulses = generateModIQMapping(period, OVER_SAMPLE, MOD_SOURCE_256QAM, MOD_CODE_OFF);
    IQImpulses fast = impulses;
    IQImpulses alone = impulses;
    IQImpulses direct = impulses;
    const auto secondsToFilter = [&](IQImpulses& stream, size_t stride, unsigned threads) {
        return bench::bestSeconds(1, [&] {
            rFilterf64(stream.i, taps, stride, threads);
            rFilterf64(stream.q, taps, stride, threads);
        });
    };
    const f64 oneThread = secondsToFilter(alone, OVER_SAMPLE, ONE_THREAD);
    const f64 speedUp = secondsToFilter(direct, 1, ONE_THREAD) / oneThread;
    const f64 everyCoreSeconds = secondsToFilter(fast, OVER_SAMPLE, EVERY_CORE);

    size_t differing = 0;
    for (size_t n = 0; n < period.size(); ++n)
        differing += fast.i[n] != direct.i[n] || fast.q[n] != direct.q[n];
    bench::reportAtLeast("IQ filter of 161 taps over 20,000,000 samples, times the direct convolution", speedUp, 8);
    bench::reportAtMost("samples on every core that differ from it", static_cast<f64>(differing), 0);
    reportSplit("the same IQ filter", everyCoreSeconds, oneThread);
}

} // namespace

int main() {
    largestMultiTone();
    longestSequenceItem("noise item of 2^28 samples, memory over the item's own", noiseWaveGenerate);
    longestSequenceItem("dual-tone item of 2^28 samples, memory over the item's own", dualWaveGenerate);
    longestSequenceItems();
    largestIqSignal();
}
