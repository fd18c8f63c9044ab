// Multi-pulse, multi-tone and IQ, from the channel source down to the samples that the card receives.
#include "fgen/api/source/advance/advance.h"
#include "services/advance/awg_fixture.h"
#include "wavegen/spectrum.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Frequencies count microhertz.
constexpr s64 MEGAHERTZ = 1'000'000'000'000;
// Times count steps of 100 ps.
constexpr s64 NANOSECOND = 10;

class BuiltGenerators : public AwgTest {
protected:
    static CApiSource& sourceOn(int output) { return source(output == 0 ? API_CH1 : API_CH3); }

    /// The memories of the card's first and second output.
    static std::array<support::AwgMemory, 2> takeBoth() {
        // Taking the downloads empties the capture, so it is done once and the result is split by
        // output.
        const auto downloads = simulation::takeDownloads();
        return {support::awgMemoryOf(downloads, BUS, 0), support::awgMemoryOf(downloads, BUS, 1)};
    }

    static s64 amplitudeOf(ApiChan channel) {
        s64 amplitude = 0;
        source(channel).ApiSourceVoltage_GetVoltage(amplitude);
        return amplitude;
    }
};

/// Runs of (count, code).
std::vector<s16> runs(std::initializer_list<std::pair<size_t, s16>> parts) {
    std::vector<s16> samples;
    for (const auto& [count, code] : parts)
        samples.insert(samples.end(), count, code);
    return samples;
}

TEST_F(BuiltGenerators, APulseTrainArrivesWithItsEdgesAndItsTriggerOnEitherOutput) {
    constexpr s16 TOP = 32734; // 99.9 % of full scale; an edge of 2 ns takes two samples
    for (const int output : {0, 1}) {
        CApiSource& channel = sourceOn(output);
        channel.ApiSourceAdvance_SetMPulseState(true);
        // The pulses last 20 + 30 ns and 20 + 40 ns, 110 ns together, which at one sample per
        // nanosecond makes 110 samples.
        for (const s64 pulse : {1, 2}) {
            channel.ApiSourceAdvance_SetMPulseHWidth(pulse, 20 * NANOSECOND);
            channel.ApiSourceAdvance_SetMPulseLWidth(pulse, (20 + 10 * pulse) * NANOSECOND);
        }
        channel.ApiSourceAdvance_SetMPulseTrigSour(MPulseTrigSourEnum::MANUAL);

        const support::AwgMemory memory = takeMemory(output);
        // An edge passes through one sample at 0, except for the first, which starts at the low
        // level. The first pulse is thus 1 + 20 + 1 + 28 = 50 samples and the second 1 + 20 + 1 +
        // 38 = 60; the last ten zeros fill the unit of 24 and are not played.
        EXPECT_EQ(memory.samples,
                  runs({{1, -TOP}, {20, TOP}, {1, 0}, {28, -TOP}, {1, 0}, {20, TOP}, {1, 0}, {38, -TOP}, {10, 0}}));
        // The length of 110 is split into 46 in word 1 and one 64 in word 2. Unlike in
        // loopDescriptor(), bit 14 of word 4 sets a loop count of 1, so the train plays once, and
        // word 6 carries the manual trigger.
        EXPECT_THAT(memory.descriptors, ElementsAre(0, (110 - 64) << 10 | output << 8, 1, 0, 0x4002, 0, 2 << 2, 0));
        EXPECT_EQ(memory.secondOutputBit, output == 1);
    }
}

TEST_F(BuiltGenerators, TonesArriveOnTheirGridWithTheirPowersAndPhasesOnEitherOutput) {
    // Five base periods of 22,083 samples, each with 53 cycles of the spacing; 1 MHz is nearest to 18 cycles.
    constexpr size_t LENGTH = 110'415;
    constexpr size_t FIRST = 5 * 18;
    // The third tone lies two spacings above the first, at 18 + 106 = 124 cycles per base period,
    // or 620 in the whole loop.
    constexpr size_t THIRD = 5 * (18 + 2 * 53);
    for (const int output : {0, 1}) {
        CApiSource& channel = sourceOn(output);
        channel.ApiSourceAdvance_SetMToneNum(3);
        channel.ApiSourceAdvance_SetMToneSpacingFreq(3 * MEGAHERTZ);
        channel.ApiSourceAdvance_SetMToneItemState(false, 2);
        // Powers count thousandths of a decibel and phases hundredths of a degree: this tone is 20
        // dB down, a tenth of the first one's amplitude, and 45 degrees ahead.
        channel.ApiSourceAdvance_SetMToneItemPower(-20'000, 3);
        channel.ApiSourceAdvance_SetMToneItemPhase(4'500, 3);
        channel.ApiSourceAdvance_SetMToneState(true);

        const support::AwgMemory memory = takeMemory(output);
        EXPECT_EQ(memory.descriptors, loopDescriptor(LENGTH, output));
        EXPECT_EQ(memory.secondOutputBit, output == 1);
        ASSERT_EQ(memory.samples.size(), LENGTH + 9);
        // Leaves out the nine padding samples, without which the loop holds whole cycles of both
        // tones, as the spectrum needs.
        const auto played = std::span(memory.samples).first(LENGTH);
        // The amplitudes 1 and 0.1 add up to a peak of 1.1, which is scaled to 99 % of full scale.
        // The first tone gets 1/1.1 of that and the third 0.1/1.1, which is 1/11.
        EXPECT_NEAR(std::abs(component(played, FIRST)), 0.99 * 32767 / 1.1, 20);
        EXPECT_NEAR(std::abs(component(played, THIRD)), 0.99 * 32767 / 11, 5);
        EXPECT_NEAR(degrees(component(played, THIRD)), 45, 0.01);
        EXPECT_GT(signalToNoise(played, {FIRST, THIRD}), 75);
        EXPECT_NEAR(channel.m_advance->m_MTone->getVoltRadio(), 1.1, 0.001);
    }
}

TEST_F(BuiltGenerators, ASingleToneKeepsItsFrequencyAndNoToneLoadsNothing) {
    // With tones 1 to 4 switched off, the fifth is the one left to play.
    source().ApiSourceAdvance_SetMToneNum(5);
    for (const s32 tone : {1, 2, 3, 4})
        source().ApiSourceAdvance_SetMToneItemState(false, tone);
    source().ApiSourceAdvance_SetMToneState(true);
    const support::AwgMemory memory = takeMemory(0);
    // 393 cycles would make 98,250 samples, just too few; 394 make 98,500.
    constexpr size_t CYCLES = 394; // of 250 samples at 5 MHz, the first count past 98,304 samples
    ASSERT_EQ(memory.descriptors, loopDescriptor(CYCLES * 250, 0));
    EXPECT_GT(signalToNoise(std::span(memory.samples).first(CYCLES * 250), {CYCLES}), 75);

    // Reducing the count to four removes the one tone that was on, so the apply has nothing to
    // build and must fail without a download.
    source().ApiSourceAdvance_SetMToneNum(4);
    EXPECT_EQ(source().ApiSourceAdvance_MToneApply(), API_ERROR);
    EXPECT_THAT(simulation::takeDownloads(), IsEmpty());
    EXPECT_FALSE(source().m_advance->m_MTone->m_bIsApply);
}

TEST_F(BuiltGenerators, BothHalvesOfAnAmplifiedChannelGetThePulsesTheirTriggerAndTheTones) {
    useOutputType(OUTPUT_TYPE_AMP);
    source().ApiSourceAdvance_SetMPulseTrigSour(MPulseTrigSourEnum::TIMER);
    for (const TApiAdvanceTypeEnum kind : {API_ADVANCETYPE_MTONE, API_ADVANCETYPE_MPULSE}) {
        // Drops what the settings so far or the previous kind have sent, so that the memories show
        // this kind alone.
        simulation::takeDownloads();
        source().ApiSourceAdvance_SetType(kind);
        const auto memory = takeBoth();
        EXPECT_EQ(memory[1].samples.size(), kind == API_ADVANCETYPE_MTONE ? 132'504u : 20'016u);
        EXPECT_EQ(memory[1].samples, memory[0].samples);
        // The descriptors match word for word here, whereas loopDescriptor() gives the two outputs
        // different words.
        EXPECT_EQ(memory[1].descriptors, memory[0].descriptors);
    }
    // Two seconds make 2,500,000,000 counts of 0.8 ns, which fits an unsigned 32-bit register but
    // not a signed one.
    source().ApiSourceAdvance_SetMPulseTriggerTimer(2'000'000'000 * NANOSECOND);
    constexpr u32 TRIGGER_TIMER = 0x20000024; // counts 0.8 ns, less 8
    for (const int output : {0, 1})
        EXPECT_EQ(simulation::registerValue(BUS, support::onOutput(output, TRIGGER_TIMER)), 2'500'000'000u - 8);
}

TEST_F(BuiltGenerators, TheDefaultIqSignalIsOneConstantSymbol) {
    source().ApiSourceAdvance_SetIQState(true);
    const auto memory = takeBoth();
    EXPECT_EQ(memory[0].samples, runs({{40'000, -22'936}, {8, 0}})); // BPSK's 1, at 70 % of full scale
    EXPECT_EQ(memory[1].samples, runs({{40'008, 0}}));
    for (const int output : {0, 1}) {
        EXPECT_EQ(memory[static_cast<size_t>(output)].descriptors, loopDescriptor(40'000, output));
        EXPECT_EQ(memory[static_cast<size_t>(output)].secondOutputBit, output == 1);
    }
}

TEST_F(BuiltGenerators, AShortIqPatternIsRepeatedAndDemodulatesToItsBits) {
    constexpr size_t SYMBOLS = 35; // the 71st bit fills no symbol
    // 35 symbols of 3 samples make 105, and 23 repetitions of those make a loop of 2,415 samples.
    constexpr size_t LENGTH = 23 * SYMBOLS * 3;
    source().ApiSourceAdvance_SetIQModType(IQ_MODTYPE_QPSK);
    source().ApiSourceAdvance_SetIQCodeType(IQ_CODETYPE_PRBS9);
    source().ApiSourceAdvance_SetIQEncodingType(IQ_ENCODINGTYPE_GRAY);
    source().ApiSourceAdvance_SetIQCodeLength(2 * SYMBOLS + 1);
    source().ApiSourceAdvance_SetIQOverSampleRate(3);
    source().ApiSourceAdvance_SetIQState(true);
    const auto memory = takeBoth();
    ASSERT_EQ(memory[0].descriptors, loopDescriptor(LENGTH, 0));
    ASSERT_EQ(memory[1].descriptors, loopDescriptor(LENGTH, 1));

    // The expected bits are generated here independently: a bit is the exclusive or of those nine
    // and four places before it. From this start, bits 9 to 11 are 0 and bit 12 is the next 1.
    std::vector<bool> bits{0, 0, 0, 0, 0, 0, 0, 0, 1};
    while (bits.size() < 2 * SYMBOLS)
        bits.push_back(bits[bits.size() - 9] != bits[bits.size() - 4]);
    // Under Gray coding the first bit of a symbol is the sign of Q and the second that of I.
    constexpr f64 LEVEL = 0.7 * 32767 / std::numbers::sqrt2;
    for (size_t n = 0; n < LENGTH; ++n) {
        // Sample 0 belongs to symbol 25, and symbol 0 begins at sample 30. Adding SYMBOLS before
        // the subtraction keeps the unsigned value from wrapping.
        const size_t symbol = (n / 3 + SYMBOLS - 10) % SYMBOLS; // the loop begins with its last ten symbols
        ASSERT_NEAR(memory[0].samples[n], bits[2 * symbol + 1] ? -LEVEL : LEVEL, 2) << n;
        ASSERT_NEAR(memory[1].samples[n], bits[2 * symbol] ? -LEVEL : LEVEL, 2) << n;
    }
}

TEST_F(BuiltGenerators, IqLoadsNothingWhileOffOnASecondChannelOrWithoutAConstellation) {
    // IQ is still off, which counts as success although nothing is loaded.
    EXPECT_EQ(source().ApiSourceAdvance_SetIQApply(), API_OK);
    EXPECT_THAT(simulation::takeDownloads(), IsEmpty());

    for (const int output : {0, 1})
        sourceOn(output).ApiSourceAdvance_SetIQState(true);
    source().ApiSourceAdvance_SetIQModType(IQ_MODTYPE_4FSK);
    // Drops what switching IQ on has sent, so that the check below sees the two applies alone.
    simulation::takeDownloads();
    // Both channels hold IQ, but the loading belongs to channel 1: channel 3 reports success
    // without doing anything, and channel 1 reports the missing constellation.
    EXPECT_EQ(source(API_CH3).ApiSourceAdvance_SetIQApply(), API_OK);
    EXPECT_EQ(source().ApiSourceAdvance_SetIQApply(), API_ERROR);
    EXPECT_THAT(simulation::takeDownloads(), IsEmpty());
}

TEST_F(BuiltGenerators, OnlyTheIChannelsPowerDrivesTheAmplitudes) {
    for (const int output : {0, 1})
        sourceOn(output).ApiSourceAdvance_SetIQState(true);
    source().ApiSourceAdvance_SetIQPower(-100);
    // Must leave both amplitudes at the -10 dBm set on channel 1; powers count tenths of a dBm.
    source(API_CH3).ApiSourceAdvance_SetIQPower(100);
    for (const ApiChan channel : {API_CH1, API_CH3})
        EXPECT_NEAR(CApiIQMod::Vpp_to_dBm(static_cast<f64>(amplitudeOf(channel)) * 1e-7 / 2), -10, 0.001);

    useOutputType(OUTPUT_TYPE_HBW);
    // On this output type the power is held between -3.9 and 10 dBm, so -100 is stored as -39 and
    // 200 as 100.
    std::vector<s64> stored;
    for (const s64 power : {-100, 200}) {
        source().ApiSourceAdvance_SetIQPower(power);
        source().ApiSourceAdvance_GetIQPower(stored.emplace_back());
    }
    EXPECT_THAT(stored, ElementsAre(-39, 100));
}

} // namespace
