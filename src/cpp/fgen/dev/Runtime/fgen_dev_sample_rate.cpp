// Derives every setting of the sample-rate filter unit from a sample rate and an edge time.
#include "fgen/dev/Runtime/fgen_dev.h"

#include "fgen/dev/Mapped/Afg/dds_words.h"
#include "fgen/dev/Mapped/Sfu/dev_sfu.h"
#include "include/type/numeric.h"
#include "include/type/units.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr u32 MAX_RATE_DIVIDER = 4;
constexpr u32 MAX_DUC = 8;
constexpr u32 MAX_HALF_BAND = 16;
constexpr u32 MAX_CIC = 1024;
// 8 * 16 * 1024 = 131072, the most DDS clocks per sample that the stages can bridge.
constexpr u32 MAX_INTERPOLATION = MAX_DUC * MAX_HALF_BAND * MAX_CIC;
constexpr u32 CIC_GROWTH_BITS = 3; ///< for each doubling of its factor
constexpr u32 UNITY_GAIN = 1 << 15;

constexpr double PICOSECONDS = 1e12;       ///< in a second
constexpr double FASTEST_EDGE = 1.6e-9;    ///< s
constexpr double EDGES_PER_SAMPLE = 32768; ///< at most
constexpr int DELAY_TEST_PASSES = 100;

/// The factors of the three interpolation stages, all powers of two.
struct Stages {
    u32 duc = 1;
    u32 halfBand = 1;
    u32 cic = 1;
};

template <class T>
T nearest(double value) {
    return toInteger<T>(std::round(value));
}

/// Each stage takes as much as it can of what the ones before have left.
Stages splitInterpolation(u32 total) {
    return {.duc = std::min(total, MAX_DUC),
            .halfBand = std::clamp(total / MAX_DUC, 1U, MAX_HALF_BAND),
            .cic = std::clamp(total / (MAX_DUC * MAX_HALF_BAND), 1U, MAX_CIC)};
}

double samplesPerSecond(u64 sampleRate) {
    return static_cast<double>(sampleRate) / FREQ_RATIO;
}

void writeStages(int card, int chan, const Stages& stages, u64 sampleRate) {
    // The sample rate as a fraction of the DDS clock, scaled by 2^59. Each later stage runs faster
    // by its factor. As the factors together do not exceed the clocks per sample, the largest
    // product stays within 2^59 and fits the 64 bits.
    const u64 word = nearest<u64>(samplesPerSecond(sampleRate) / DDS_CLOCK * 0x1p59);
    // The factor is a power of two, so its trailing zeros are its logarithm: 16 gives 4 doublings
    // and 12 bits of growth to shift out.
    const auto cicDoublings = static_cast<u32>(std::countr_zero(stages.cic));
    DevSfu_SetVsrFreqWord(card, chan, word);
    // One low bit for each doubling: 8 * 2 - 1 = 15 sets four bits, and 8 * 16 - 1 = 127 sets
    // seven.
    DevSfu_SetDucFilterEn(card, chan, stages.duc * stages.halfBand - 1);
    DevSfu_SetgVsrStage1(card, chan, UNITY_GAIN, CIC_GROWTH_BITS * cicDoublings, stages.cic - 1);
    DevSfu_SetVsrStage1Freq(card, chan, word * stages.halfBand);
    DevSfu_SetDucFreq(card, chan, word * stages.halfBand * stages.cic);
    DevSfu_SetgVsrFracFreq(card, chan, word * stages.halfBand * stages.cic * stages.duc);
    DevSfu_SetDigitalGain(card, chan, UNITY_GAIN);
}

/// Both in seconds.
double limitEdge(double edge, double period) {
    // An edge cannot last longer than its sample, so the share worked out from the result never
    // exceeds 1.
    if (edge >= period)
        return period;
    if (edge < period / EDGES_PER_SAMPLE)
        return period / EDGES_PER_SAMPLE;
    // A period shorter than 1.6 ns could not hold the fastest edge, so there the requested edge is
    // kept.
    return period >= FASTEST_EDGE ? std::max(edge, FASTEST_EDGE) : edge;
}

void writeEdgeShaper(int card, int chan, u64 sampleRate, u64 edgeTime) {
    const double period = 1 / samplesPerSecond(sampleRate);
    const double share = limitEdge(static_cast<double>(edgeTime) / PICOSECONDS, period) / period;

    // The slope is stored as a mantissa from 0.5 to below 1 and a shift. An edge of a quarter of
    // the sample has slope 4, which ends as 0.5 with a shift of 3, so 32768 is written; its gate
    // is 0.75 * 65536 = 49152. An edge of the full period still needs one halving, because the
    // loop runs at exactly 1.
    double slope = 1 / share;
    u32 shift = 0;
    for (; slope >= 1; slope /= 2)
        ++shift;
    DevSfu_SetgVsrOffDdsFracGate(card, chan, nearest<u32>((1 - share) * 0x1p16));
    DevSfu_SetVsrOffDdsRatio(card, chan, nearest<u32>(slope * 0x1p16));
    DevSfu_SetgVsrOffDdsRatioShiftBit(card, chan, shift);
}

// Starts the unit's test again on each pass until it reports done, for at most 100 passes. The
// test is switched off in either case, and the measured delay is not used here.
void runDelayTest(int card, int chan) {
    u32 done = 0;
    u32 delay = 0;
    for (int pass = 0; pass < DELAY_TEST_PASSES && done != 1; ++pass) {
        DevSfu_SetDelayTestEn(card, chan, true);
        DevSfu_GetSfuDelayTestDone(card, chan, done, delay);
    }
    DevSfu_SetDelayTestEn(card, chan, false);
}

/// For rates that are too slow for the unit's own test: a straight line for each filter.
u64 fittedMarkerDelay(int vsrMode, double clocksPerSample) {
    // Only slower rates than the stages can bridge get here, so x is above 1. With 262144 clocks
    // per sample x is 2, and the edge filter gives 2 * 163840 + 19 = 327699.
    const double x = clocksPerSample / MAX_INTERPOLATION;
    switch (vsrMode) {
    case DEV_SFU_VSR_NORMAL_FILTER:
        return nearest<u64>(std::fma(x, 507'555.7, 5'613.33));
    case DEV_SFU_VSR_STEP_FILTER:
        return nearest<u64>(std::fma(x, 496'338.0, 12'737.0));
    case DEV_SFU_VSR_EDGE_ADJUST:
        return nearest<u64>(std::fma(x, 163'840.0, 19.0));
    default:
        return nearest<u64>(std::fma(x, 218'306.0, 748.0));
    }
}

} // namespace

void Dev_SetSfuParam(int card, int chan, int workMode, int vsrMode, u64 sampleRate, u64 edgeTime,
                     u32 /*markerResolution*/) {
    const double clocksPerSample = DDS_CLOCK / samplesPerSecond(sampleRate);
    // The largest power of two that fits into a sample: 1500 clocks give 1024. The frequency words
    // make up the rest.
    const u32 interpolation = toInteger<u32>(std::exp2(std::floor(std::log2(clocksPerSample))));
    // Edge adjustment runs without interpolation, so all its factors are 1.
    const Stages stages = vsrMode == DEV_SFU_VSR_EDGE_ADJUST ? Stages{} : splitInterpolation(interpolation);

    DevSfu_SetSfuWorkMode(card, chan, workMode, vsrMode);
    DevSfu_SetSampleRateDiv(card, chan, std::min(interpolation, MAX_RATE_DIVIDER));
    // With the DUC the stages run from half the sample rate, while the edge shaper below still
    // takes the full one.
    writeStages(card, chan, stages, workMode == DEV_SFU_DUC_EN ? sampleRate / 2 : sampleRate);
    writeEdgeShaper(card, chan, sampleRate, edgeTime);

    // Up to this limit the unit finds the marker delay by its own test, and the fixed delay is
    // switched off. Beyond it the fitted value is written instead.
    if (clocksPerSample <= MAX_INTERPOLATION) {
        runDelayTest(card, chan);
        DevSfu_SetgInt32MarkerDelay(card, chan, false, 0);
    } else {
        DevSfu_SetgInt32MarkerDelay(card, chan, true, fittedMarkerDelay(vsrMode, clocksPerSample));
    }
}
