/*
 * Checks the basic, modulation, noise, dual-tone and harmonic shapes, and the conversions between
 * sample codings. A generator takes a SampleTable, which can view signed or unsigned 16-bit
 * samples, and writes codes to suit. The tests compare single codes where these are predictable,
 * and otherwise use the spectrum helpers to measure level, phase and noise. Signed codes run from
 * -32767 to 32767 and unsigned ones from 0 to 65535.
 */
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"

#include "spectrum.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using testing::Each;
using testing::ElementsAre;

namespace {

constexpr size_t CARRIER = 16384;

// Runs a generator on a table of the given coding. The filler 12345 makes a sample that was not
// written stand out.
template <class Code>
std::vector<Code> generated(size_t size, const std::function<void(SampleTable)>& generate) {
    std::vector<Code> table(size, 12345);
    generate(table);
    return table;
}

void sine(SampleTable table) {
    sineWaveGenerate(table);
}

void modSine(SampleTable table) {
    modSineWaveGenerate(table);
}

void noise(SampleTable table) {
    noiseWaveGenerate(table);
}

void dualTone(SampleTable table) {
    dualWaveGenerate(table);
}

// `symmetry` is the rising share of the period: 1 is an up ramp, 0 a down ramp and 0.5 a triangle.
// The wave starts in the middle of its rise, so an up ramp peaks at half the table and then drops
// to the bottom.
auto ramp(f64 symmetry) {
    return [=](SampleTable table) { rampWaveGenerate(table, symmetry); };
}

// The edge is given in the unit of `period` and scaled to the table: an edge of 1 in a period of 4
// takes 3 of 12 samples.
auto square(f64 duty, s64 edge = 0, s64 period = 0) {
    return [=](SampleTable table) { squareWaveGenerate(table, duty, edge, period); };
}

TEST(Shapes, HaveTheirCodesInBothCodings) {
    // Both codes are listed because neither follows from the other by a fixed offset: a signed 0
    // goes with 32767 for the sine and with 32768 for DC.
    struct Case {
        const char* name;
        std::function<void(SampleTable)> generate;
        size_t size;
        size_t index;
        int asSigned;
        int asUnsigned;
    };
    // clang-format off
    const Case cases[] = {
        {"sine",          sine,                    16384,     0,      0, 32767},
        {"sine",          sine,                    16384,  2048,  23169, 55937},
        {"sine",          modSine,                 16384, 12288, -32767,     0},
        {"square",        square(0.5),             16384,  8191,  32767, 65535},
        {"square",        square(0.5),             16384,  8192, -32767,     0},
        {"narrow square", square(0.0001),          16384,     0,  32767, 65535},
        {"narrow square", square(0.0001),          16384,     1, -32767,     0},
        {"triangle",      ramp(0.5),                4096,     1,     32, 32800},
        {"triangle",      ramp(0.5),                4096,  1023,  32767, 65535},
        {"triangle",      ramp(0.5),                4096,  1025,  32734, 65502},
        {"triangle",      ramp(0.5),                4096,  3072, -32767,     0},
        {"triangle",      ramp(0.5),                4096,  4095,    -31, 32736},
        {"up ramp",       ramp(1),                  4096,  2047,  32767, 65535},
        {"up ramp",       ramp(1),                  4096,  2048, -32767,     0},
        {"down ramp",     ramp(0),                  4096,     0,  32767, 65535},
        {"dc",            dcWaveGenerate,             16,    15,      0, 32768},
        {"mod square",    modSquareWaveGenerate,    4097,  2047,  32767, 65535},
        {"mod square",    modSquareWaveGenerate,    4097,  2048, -32767,     0},
        {"key square",    modSquareSKWaveGenerate,  4096,  2047, -32767,     0},
        {"key square",    modSquareSKWaveGenerate,  4096,  4095,  32767, 65535},
        {"mod triangle",  modTriangleWaveGenerate,  4096,  1024,  32767, 65535},
        {"mod triangle",  modTriangleWaveGenerate,  4096,  3072, -32767,     0},
        {"mod triangle",  modTriangleWaveGenerate,  4096,  4095,    -31, 32735},
        {"odd triangle",  modTriangleWaveGenerate,  1002,   751, -32767,     0},
        {"odd triangle",  modTriangleWaveGenerate,  1003,   752, -32767,     0},
        {"mod up ramp",   modUpRampWaveGenerate,       5,     1, -16383, 16383},
        {"mod down ramp", modDownRampWaveGenerate,     5,     1,  16383, 49151},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.index);
        EXPECT_EQ(generated<s16>(c.size, c.generate)[c.index], c.asSigned);
        EXPECT_EQ(generated<u16>(c.size, c.generate)[c.index], c.asUnsigned);
    }
}

TEST(Shapes, SineHasNoSpursAboveItsQuantisation) {
    const auto table = generated<s16>(CARRIER, sine);
    // An ideal 16-bit sine reaches about 98 dB, so this leaves roughly 2 dB for the generator's
    // own error.
    EXPECT_GT(signalToNoise(table, {1}), 96);
    for (size_t order = 2; order <= 9; ++order)
        EXPECT_LT(std::abs(component(table, order)), 0.33) << order; // -100 dBc
}

TEST(Shapes, SquareEdgesShortenTheHighRunAndStayInsideTheTable) {
    // The rise takes samples 0 to 2 and the fall samples 6 to 8, starting where the high half
    // ends. That leaves 3 to 5 as the run between the edges.
    EXPECT_THAT(generated<s16>(12, square(0.5, 1, 4)),
                ElementsAre(-32767, 0, 32767, 32767, 32767, 32767, 32767, 0, -32767, -32767, -32767, -32767));

    std::vector<u16> buffer(6, 7);
    // At full duty the fall would begin at sample 4, just past the span, so the two 7s must
    // remain.
    squareWaveGenerate(std::span(buffer).first(4), 1.0, 3, 4);
    EXPECT_THAT(buffer, ElementsAre(0, 32767, 65535, 65535, 7, 7));
}

TEST(Shapes, FallingRampNeverPassesTheBottom) {
    for (const f64 symmetry : {0.0, 0.001, 0.333, 0.999}) {
        EXPECT_GE(std::ranges::min(generated<s16>(CARRIER, ramp(symmetry))), -32767) << symmetry;
        const auto table = generated<u16>(CARRIER, ramp(symmetry));
        // The number of samples from the middle up to the peak at the start of the table; about as
        // many climb back from the bottom at its end. What lies between is the falling part.
        const auto rise = static_cast<size_t>(CARRIER / 2 * symmetry);
        // Read backwards, the fall must never decrease. In unsigned codes a step below 0 would
        // wrap to near 65535 and break the order, which a check of the minimum would miss.
        EXPECT_TRUE(std::is_sorted(table.rbegin() + rise, table.rend() - rise)) << symmetry;
    }
}

TEST(Noise, IsCentredFillsTheScaleAndHoldsEachValue) {
    // Noise holds each value for four samples. The two samples beyond the last full group of four
    // must repeat the value before them.
    const auto table = generated<s16>(CARRIER + 2, noise);
    EXPECT_EQ(std::ranges::min(table), -32767);
    EXPECT_EQ(std::ranges::max(table), 32767);

    f64 mean = 0;
    f64 power = 0;
    f64 neighbours = 0;
    for (size_t i = 0; i < CARRIER; ++i) {
        ASSERT_EQ(table[i], table[i - i % 4]) << i;
        mean += table[i] / f64{CARRIER};
        power += table[i] * table[i] / f64{CARRIER};
        // The next held value is four samples on; the index wraps at the end so that every sample
        // has a partner.
        neighbours += table[i] * table[(i + 4) % CARRIER] / f64{CARRIER};
    }
    EXPECT_NEAR(mean, 0, 3000);
    EXPECT_NEAR(std::sqrt(power), 11500, 2500);
    // The filter lifts the treble against the droop of the hold, so neighbouring values are anticorrelated.
    EXPECT_LT((neighbours - mean * mean) / (power - mean * mean), -0.1);
    EXPECT_THAT(std::span(table).last(2), Each(table[CARRIER - 1]));
}

TEST(Noise, WithoutSwingIsZero) {
    // Three samples hold no full group of four and seven hold just one. There is no spread between
    // values to scale to full range, and the result is zero.
    EXPECT_THAT(generated<s16>(3, noise), Each(0));
    EXPECT_THAT(generated<s16>(7, noise), Each(0));
}

TEST(DualTone, HasTwoEqualTonesAtFullScale) {
    const auto table = generated<s16>(CARRIER, dualTone);
    EXPECT_EQ(std::ranges::max(table), 32767);
    // 1.760173 is the maximum of sin(x) + sin(2x). Scaling that peak to 32767 leaves each tone an
    // amplitude of about 18616.
    EXPECT_NEAR(std::abs(component(table, 1)), 32767 / 1.760173, 1);
    EXPECT_NEAR(std::abs(component(table, 2)), 32767 / 1.760173, 1);
    EXPECT_GT(signalToNoise(table, {1, 2}), 90);
}

TEST(Harmonics, HaveTheirLevelsAndPhases) {
    // Harmonic k uses entry k - 1 here and bit k - 1 of the mask. The fundamental is the
    // exception: its amplitude is the separate 10'000'000 argument, not amps[0].
    std::vector<s64> amps(20, 1'000'000);
    std::vector<s64> phases(20, 0);
    amps[1] = 5'000'000;
    phases[1] = 9000;
    phases[19] = 31500;

    std::vector<s16> table(CARRIER);
    // Bit 20 would select a 21st harmonic, for which the arrays have no entry. It must add
    // nothing, which the signal-to-noise check below confirms.
    const s64 peak = harmCombineWaveGenerate(table, 1u << 20 | 1u << 19 | 0b11, 10'000'000, amps, phases);
    // The table is scaled to full range whatever the amplitudes, and the returned peak, in their
    // unit, undoes that. Taking 1e7 as one volt, this is the number of volts per code.
    const f64 volts = static_cast<f64>(peak) / 1e7 / 32767;
    EXPECT_NEAR(std::abs(component(table, 1)) * volts, 1.0, 1e-4);
    EXPECT_NEAR(std::abs(component(table, 2)) * volts, 0.5, 1e-4);
    EXPECT_NEAR(std::abs(component(table, 20)) * volts, 0.1, 1e-4);
    EXPECT_NEAR(degrees(component(table, 2)), 90, 0.01);
    EXPECT_NEAR(degrees(component(table, 20)), -45, 0.01);
    EXPECT_GT(signalToNoise(table, {1, 2, 20}), 85);

    // sin(x) + cos(2x) / 2 is -1.5 at 270°.
    EXPECT_NEAR(harmOrderWaveGenerate(table, 2, 10'000'000, 5'000'000, 9000), 15'000'000, 1);
    // Sample 12288 is three quarters of the table, or 270 degrees.
    EXPECT_EQ(table[12288], -32767);
}

TEST(Harmonics, WithoutAmplitudeAreZero) {
    std::vector<u16> table(64, 1);
    // The peak is zero, so there is nothing to scale by. An unsigned table is then filled with
    // code 0, not with mid-scale.
    EXPECT_EQ(harmOrderWaveGenerate(table, 2, 0, 0, 0), 0);
    EXPECT_THAT(table, Each(0));
}

TEST(Codings, Convert) {
    std::vector<s16> samples = {0, static_cast<s16>(0x8000), static_cast<s16>(0xFFFF)};
    // Converts in place, reading the bits as unsigned. The lowest code becomes -32767, not -32768,
    // which keeps the range symmetric.
    unsignedToSigned(samples);
    EXPECT_THAT(samples, ElementsAre(-32767, 0, 32767));
    compensateWaveData(samples, 0.999);
    EXPECT_THAT(samples, ElementsAre(-32734, 0, 32734));

    std::vector<u16> words = {0, 0x8000, 0xFFFF};
    // Unsigned samples are scaled from code 0, not from mid-scale: 32768 becomes 32735 and 65535
    // becomes 65469. The shift then takes 32768 off, modulo 65536, so the old middle ends up at
    // -33 and the top at 32701.
    compensateWaveData(words, 0.999);
    shiftWaveDatau32(words);
    EXPECT_THAT(words, ElementsAre(0x8000, static_cast<u16>(-33), 32701));
}

} // namespace
