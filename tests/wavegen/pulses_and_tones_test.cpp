/*
 * Checks the multi-pulse and multi-tone generators on tables small or regular enough to predict.
 * For pulses, MpulseWaveLength gives the table size before a renderer fills it, so the two have to
 * count samples alike. For tones, MToneWaveLengthGenrate picks a length and MToneGenrateWithNum
 * renders a given number of samples, returning the divisor used for scaling as voltRadio. Rates
 * and frequencies share one unit, so their ratio is what counts; tone k lies at the start
 * frequency plus k steps.
 */
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"

#include "spectrum.h"

#include <gmock/gmock.h>

#include <algorithm>

using testing::ElementsAre;

namespace {

constexpr s16 HI = 32767;
constexpr s16 LO = -32767;

// With a rate of 1, pulse times and the edge are in samples.
std::vector<s16> train(const std::vector<PulseTimes>& pulses, f64 edge) {
    std::vector<s16> table(MpulseWaveLength(1, pulses));
    MpulseLevelGenerateWithEdge(table, 1, pulses, edge);
    return table;
}

TEST(MultiPulse, EveryPartBeginsWithItsEdge) {
    // The parts are 5, 5, 2 and 3 samples long. The 2-sample high part ends at 0, halfway up its
    // edge, yet the low part after it starts from HI.
    EXPECT_THAT(train({{5, 5}, {2, 3}}, 3.25),
                ElementsAre(LO, 0, 16383, HI, HI, HI, 16383, 0, -16383, LO, -16383, 0, HI, 16383, 0));
    EXPECT_THAT(train({{3, 3}}, 0), ElementsAre(LO, HI, HI, HI, LO, LO));
}

TEST(MultiPulse, LengthIsWhatTheRendererWrites) {
    // Nominally 245 + 100 samples, but both functions arrive at 344. If they rounded differently,
    // the table would have unwritten samples or lose some. The filler 7 marks where writing
    // stopped.
    const std::vector<PulseTimes> pulses = {{2450 * 1e-10, 1000 * 1e-10}};
    std::vector<s16> table(400, 7);
    MpulseLevelGenerateWithEdge(table, 1e9, pulses, 8e-9);
    EXPECT_EQ(MpulseWaveLength(1e9, pulses), 344u);
    EXPECT_EQ(std::ranges::find(table, 7) - table.begin(), 344);

    std::ranges::fill(table, 7);
    // The span ends inside the low part, and rendering must stop with it.
    MpulseLevelGenerateWithEdge(std::span(table).first(246), 1e9, pulses, 8e-9);
    EXPECT_EQ(std::ranges::count(table, 7), 400 - 246);
}

TEST(MultiPulse, ExtraPointsGoToTheFirstParts) {
    std::vector<s16> table(8);
    MpulseLevelGenerateWithNum(table, 1, std::vector<PulseTimes>{{1, 2}}, 2, 3);
    EXPECT_THAT(table, ElementsAre(LO, LO, HI, HI, HI, LO, LO, LO));
}

// Each tone is an on/off flag, a level in dB and a phase in hundredths of a degree.
const std::vector<ToneSetting> TWO_TONES = {{true, 0, 0}, {true, 0, 0}};

TEST(MultiTone, LengthIsWholeBasePeriods) {
    // One base period is 1e9 / 1e6 = 1000 samples, so 53'000 is 53 periods and 159'000 is that
    // three times over.
    const auto repeated = MToneWaveLengthGenrate(1e9, TWO_TONES, 0, 1'000'000, 1 << 27);
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->finalWaveSize, 53'000);
    EXPECT_EQ(repeated->waveSize, 159'000);
    EXPECT_FALSE(repeated->isSingleTone);

    // With room for 53'000 samples, the 159'000 are compressed by 3.
    const auto compressed = MToneWaveLengthGenrate(1e9, TWO_TONES, 0, 1'000'000, 53'000);
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed->compressRatio, 3);
    EXPECT_EQ(compressed->waveSize, 53'000);

    // The disabled first tone still takes its place, so the second is at 2e6 + 1e6 and its period
    // is 1e9 / 3e6 = 333.3 samples.
    const auto single =
        MToneWaveLengthGenrate(1e9, std::vector<ToneSetting>{{}, {true}}, 2'000'000, 1'000'000, 1 << 27);
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->isSingleTone);
    EXPECT_EQ(single->singleTonePre, 333);
    EXPECT_EQ(single->waveSize, 98'667); // 296 periods of 333.3 samples
}

TEST(MultiTone, RefusesWhatCannotBePlayed) {
    // In turn: a single tone, a step of zero, no tone enabled, and no samples.
    EXPECT_FALSE(MToneWaveLengthGenrate(1e9, std::span(TWO_TONES).first(1), 1, 1, 1000));
    EXPECT_FALSE(MToneWaveLengthGenrate(1e9, TWO_TONES, 1, 0, 1000));
    EXPECT_FALSE(MToneGenrateWithNum(1e9, std::vector<ToneSetting>(2), 1e6, 1e6, 1000));
    EXPECT_FALSE(MToneGenrateWithNum(1e9, TWO_TONES, 1e6, 1e6, 0));
}

TEST(MultiTone, AQuietSumKeepsItsLevel) {
    const auto wave = MToneGenrateWithNum(1000, std::vector<ToneSetting>{{}, {true, -20, 9000}}, 3, 2, 1000);
    ASSERT_TRUE(wave);
    // The divisor does not drop below 1, so a tone at -20 dB is not raised to full scale: 0.1 *
    // 32767 gives 3276.
    EXPECT_EQ(wave->voltRadio, 1.0);
    EXPECT_EQ(wave->samples[0], 3276);
    EXPECT_NEAR(degrees(component(wave->samples, 5)), 90, 0.01);
}

TEST(MultiTone, StaysCleanAfterManyTurns) {
    // 100 MHz and 100.001 MHz at 1.25 GSa/s, for a millisecond.
    const auto wave = MToneGenrateWithNum(1.25e15, TWO_TONES, 1e14, 1e9, 1'250'000);
    ASSERT_TRUE(wave);
    EXPECT_NEAR(wave->voltRadio, 2, 0.01);
    EXPECT_GT(signalToNoise(wave->samples, {100'000, 100'001}), 85);
}

TEST(MultiTone, CodesAreThoseOfThePlainSumInDouble) {
    constexpr f64 TWO_PI = 2 * std::numbers::pi;
    const std::vector<ToneSetting> tones = {{true, 0, 0}, {false, 0, 0}, {true, -3.5, 4500}, {true, -12, 27000}};
    const auto wave = MToneGenrateWithNum(1.25e15, tones, 3.3e13, 7e11, 50'000);
    ASSERT_TRUE(wave);

    std::vector<f64> sums(50'000);
    f64 time = 0;
    f64 peak = 0;
    for (f64& sum : sums) {
        for (const int k : {0, 2, 3}) {
            // The angle is reduced in double before it becomes a float, which could not resolve a
            // phase after many turns.
            const f64 angle = std::fma(TWO_PI * (3.3e13 + k * 7e11), time, TWO_PI * (tones[k].phase / 36000.0));
            sum = std::fma(std::pow(10, tones[k].power / 20), sinf(static_cast<f32>(std::fmod(angle, TWO_PI))), sum);
        }
        peak = std::max(peak, std::abs(sum));
        // Time is accumulated rather than computed as n / rate. The two round differently, and the
        // comparison below is exact.
        time += 1 / 1.25e15;
    }
    EXPECT_EQ(wave->voltRadio, peak);
    for (size_t n = 0; n < sums.size(); ++n)
        ASSERT_EQ(wave->samples[n], static_cast<s16>(32767.0 * sums[n] / peak)) << n;
}

} // namespace
