/*
 * Checks the analog output path on a simulated register bus: gain choice, offsets, attenuators,
 * connectors, NCO and slow peripherals. A STEP pairs a driver call with the writes it must cause,
 * in order; a STEP without writes demands that there are none. The driver remembers settings such
 * as the connector or the DDS mode, so steps within a test depend on earlier ones. Chip registers
 * are reached indirectly, through a data word and a strobed address word, and expectChipWrites
 * compares them as register and value.
 */
#include "device/device_test.h"

#include "fgen/dev/Mapped/Peripheral/dev_peripheral.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_dac38j82.h"

#include <map>
#include <numeric>

using support::TraceLines;

namespace {

constexpr u32 RELAYS = 0x04800500, SMB = 0x0480050C, OFFSET_DAC = 0x04800300, GAIN_STAGE = 0x04800400;
// Frequencies count in millionths of a hertz, so this is one unit above; without the final 1 it is
// exactly 500 MHz, which does not count as above.
constexpr s64 ABOVE_500_MHZ = 500'000'000'000'001;

/// Coarse code, fine code and high range; -1 where nothing was chosen.
using Gain = std::tuple<int, int, bool>;

// The outputs start at -1 and false, so a call that chooses nothing, as for a negative amplitude,
// shows in the result.
Gain gainFor(s64 amplitude, s64 offset, bool limitLink) {
    Gain gain{-1, -1, false};
    Dev_GetAmpGainChange(CARD, 0, amplitude, offset, limitLink, std::get<0>(gain), std::get<1>(gain),
                         std::get<2>(gain));
    return gain;
}

// Consecutive values let each entry tell its own position: 0x197 from a list that starts at 0x190
// is entry 7.
Values countingFrom(u32 first, size_t count) {
    Values values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

TEST_F(DeviceTest, FixedThresholdsChooseTheGain) {
    // Fine steps lie 1 dB apart below the upper bound of a coarse range. Under 40'000'000 the
    // first lies at 35'650'037.5, so 35'650'038 keeps step 0 and 35'650'037 takes step 1. With the
    // limit link, 32'000 is a tenth of 320'000, hence step 20. An amplitude above 40'000'000 or a
    // large offset of either sign selects the high range.
    const struct {
        bool differential, limitLink;
        s64 amplitude, offset;
        Gain gain;
    } cases[] = {
        {false, false, 1'000, 0, {2, 13, false}},
        {false, false, 8'000'000, 0, {2, 0, false}},
        {false, false, 8'000'001, 0, {1, 13, false}},
        {false, false, 35'650'038, 0, {1, 0, false}},
        {false, false, 35'650'037, 0, {1, 1, false}},
        {false, false, 40'000'001, 0, {0, 13, true}},
        {false, false, 1'000, -30'000'000, {3, 14, true}},
        {false, true, 320'001, 0, {3, 13, false}},
        {false, true, 320'000, 0, {4, 0, false}},
        {false, true, 32'000, 0, {4, 20, false}},
        {false, true, 10'120, 0, {4, 29, false}},
        {false, true, 0, 0, {4, 30, false}},
        {false, true, 284'525, 30'000'000, {3, 14, true}},
        {false, true, 160'000, 30'000'000, {3, 20, true}},
        {false, true, -1, 0, {-1, -1, false}},
        {true, false, 3'573'468, 0, {1, 21, false}},
        {true, false, 3'573'469, 0, {1, 20, false}},
        {true, false, 40'000'001, 0, {0, 13, true}},
    };
    for (const auto& row : cases) {
        Dev_SetSmbEn(CARD, 0, row.differential);
        EXPECT_EQ(gainFor(row.amplitude, row.offset, row.limitLink), row.gain) << row.amplitude;
    }
}

TEST_F(DeviceTest, CalibratedMapsChooseTheGainOfTheLimitLink) {
    // A row holds lower bound, upper bound, kind, coarse and fine code. Kind 0 serves the low
    // range, 1 the high range caused by the offset and 2 the one caused by the amplitude. The
    // upper bound belongs to the row and the lower does not, so amplitude 0 misses every row and
    // gets 1 and 3.
    const s64 map[] = {0,      100,        0, 4, 10, /**/ 0, 100,        1, 3, 11,
                       /**/ 0, 90'000'000, 1, 2, 12, /**/ 0, 90'000'000, 2, 0, 13};
    Dev_SetAmplGainBoundMap(CARD, 0, map, 200);
    EXPECT_EQ(gainFor(100, 0, true), Gain(4, 10, false));
    EXPECT_EQ(gainFor(100, 30'000'000, true), Gain(3, 11, true));
    EXPECT_EQ(gainFor(50'000'000, 0, true), Gain(0, 13, true));
    EXPECT_EQ(gainFor(0, 0, true), Gain(1, 3, false));
    // Without the limit link the map is passed over and the fixed thresholds answer.
    EXPECT_EQ(gainFor(100, 0, false), Gain(2, 13, false));

    Dev_SetSmbEn(CARD, 0, true);
    EXPECT_EQ(gainFor(100, 0, true), Gain(1, 21, false));
    Dev_SetAmplGainBoundMapDiff(CARD, 0, map, 4);
    // The differential lookup ignores the kind: the offset sets the high range, yet the first row
    // supplies the codes.
    EXPECT_EQ(gainFor(100, 30'000'000, true), Gain(4, 10, true));
    Dev_SetAmplGainBoundMapDiff(CARD, 0, map, -1);
    EXPECT_EQ(gainFor(100, 0, true), Gain(5, 3, false));
}

TEST_F(DeviceTest, TheNcoHasItsOwnGainsWhileItMakesTheCarrier) {
    // An amplitude of 1'000 otherwise gives coarse 2 and fine 13, so coarse 1 and fine 0 reveal
    // the NCO's gains.
    const auto ncoIsOn = [] { return gainFor(1'000, 0, false) == Gain(1, 0, false); };
    Dev_SetInitFreq(CARD, 0, ABOVE_500_MHZ, false);
    EXPECT_FALSE(ncoIsOn()) << "not in DDS mode";
    Dev_SetWguMode(CARD, 0, true);
    Dev_SetInitFreq(CARD, 0, ABOVE_500_MHZ, false);
    EXPECT_TRUE(ncoIsOn());
    expectChipWrites(KAVEL, {STEP(Dev_SetPShiftAmpl(CARD, 0, 0, false), {0x28, 0xCA0}, {0x29, 0x760}, {0x2A, 0xCC0}),
                             STEP(Dev_SetPShiftAmpl(CARD, 0, 15, false))});

    Dev_SetWguMode(CARD, 0, false);
    EXPECT_FALSE(ncoIsOn());
    // Returning to DDS mode is enough, because the frequency set earlier still counts.
    Dev_SetWguMode(CARD, 0, true);
    EXPECT_TRUE(ncoIsOn());
    Dev_SetInitFreq(CARD, 0, ABOVE_500_MHZ - 1, false);
    EXPECT_FALSE(ncoIsOn());
}

TEST_F(DeviceTest, OffsetsBecomeCodesThatStopAtTheRails) {
    // Codes centre on 0x8888 and stop at 0 and 0xFFFF; INT64_MAX checks that nothing wraps on the
    // way. The amplitude matters too: at 50'000'000 an offset moves the code far less than at 0.
    const struct {
        s64 amplitude, offset;
        u32 code;
    } cases[] = {{0, 0, 0x8888},          {50'000'000, 0, 0x8888}, {50'000'000, 10'000'000, 0x90AC},
                 {0, 21'735'000, 0xFFFF}, {0, 22'000'000, 0xFFFF}, {0, -25'000'000, 0},
                 {0, INT64_MAX, 0xFFFF}};
    for (const auto& row : cases) {
        Dev_SetOffset(CARD, 1, row.amplitude, 0, row.offset);
        // Bit 16 selects channel 1; bit 31 goes up with the code and down again to strobe it.
        EXPECT_EQ(trace.takeValues(BUS, OFFSET_DAC), (Values{0, 0x80010000 | row.code, 0x10000 | row.code}))
            << row.offset;
    }
}

TEST_F(DeviceTest, TheCoarseGainSwitchesTheStageBeforeTheAttenuators) {
    // The register number is written with bit 29 set and then clear, which makes the chip take the
    // data word written just before.
    const Write strobe{KAVEL, 0x20000006}, rest{KAVEL, 6};
    expectWrites({
        STEP(Dev_SetLShiftAmpl(CARD, 0, 0, false), {GAIN_STAGE, 0x80000008}, {GAIN_STAGE, 8}, {KAVEL + 4, 0x1E4},
             strobe, rest),
        STEP(Dev_SetLShiftAmpl(CARD, 0, 2, false), {GAIN_STAGE, 0x80000000}, {GAIN_STAGE, 0}, {KAVEL + 4, 0x5E4},
             strobe, rest),
        STEP(Dev_SetLShiftAmpl(CARD, 0, 2, true), {GAIN_STAGE, 0x80000008}, {GAIN_STAGE, 8}, {KAVEL + 4, 0x3E4}, strobe,
             rest),
        STEP(Dev_SetLShiftAmpl(CARD, 0, 4, true)),
        STEP(Dev_SetLShiftAmpl(CARD, 0, 5, false)),
        STEP(Dev_SetLShiftAmpl(CARD, 0, -1, false)),
    });
}

TEST_F(DeviceTest, EveryFineStepTakesOneDecibelOff) {
    // Each map turns one stage's register value into decibels. The three add up to 5 at step 0 and
    // -24 at step 29, and step 30 drops further to -28. A value missing from a map makes at()
    // throw and fails the test.
    const std::map<u32, int> first{{0xE20, 0}, {0xC20, -2}, {0xA20, -4}};
    const std::map<u32, int> second{{0x760, 3}, {0x660, 2}, {0x720, 0}, {0x620, -1}, {0x560, -7}, {0x520, -10}};
    const std::map<u32, int> third{{0xC40, 6}, {0xCC0, 0}, {0xD40, -6}, {0x8C0, -10}, {0x940, -16}};
    const auto stage = [](unsigned number) { return simulation::chipRegister(BUS, KAVEL, number); };
    for (int step = 0; step <= 30; ++step) {
        Dev_SetPShiftAmpl(CARD, 0, step, false);
        EXPECT_EQ(first.at(stage(0x28)) + second.at(stage(0x29)) + third.at(stage(0x2A)), step < 30 ? 5 - step : -28);
    }
    Dev_SetSmbEn(CARD, 0, true);
    expectWrites({STEP(Dev_SetPShiftAmpl(CARD, 0, -1, true)), STEP(Dev_SetPShiftAmpl(CARD, 0, 31, true))});
}

TEST_F(DeviceTest, CalibrationSuppliesTheOffsetsOfTheFineSteps) {
    const Values stages = countingFrom(0xC0, 21);
    const Values registers = countingFrom(0x190, 16);
    // Nothing is written when the last argument is false or when the register list is short of 16
    // values.
    expectWrites({STEP(Dev_SetKavelAfePara(CARD, 0, stages, registers, {}, false)),
                  STEP(Dev_SetKavelAfePara(CARD, 0, stages, std::span(registers).first(15), {}, true))});
    Dev_SetKavelAfePara(CARD, 0, stages, registers, {}, true);
    EXPECT_EQ(simulation::chipRegister(BUS, KAVEL, 0x30), 0x192);

    // The low digits show which entry was used: 0xE03 carries the 3 of stage entry 0xC3. Register
    // 0x30 takes entry 7 for step 5 and is not written again while unchanged. The limit link sets
    // bit 8 in 0x25 and clears it in 0x27, and in both directions the clearing write goes first.
    expectChipWrites(KAVEL, {
                                STEP(Dev_SetPShiftAmpl(CARD, 0, 5, false), {0x28, 0xE03}, {0x29, 0x70A}, {0x2A, 0xCD0},
                                     {0x30, 0x197}),
                                STEP(Dev_SetPShiftAmpl(CARD, 0, 5, false), {0x28, 0xE03}, {0x29, 0x70A}, {0x2A, 0xCD0}),
                                STEP(Dev_SetPShiftAmpl(CARD, 0, 7, true), {0x27, 0x091}, {0x25, 0x190}, {0x28, 0xD04},
                                     {0x29, 0x70A}, {0x2A, 0xCD0}, {0x30, 0x199}),
                                STEP(Dev_SetPShiftAmpl(CARD, 0, 22, false), {0x25, 0x090}, {0x27, 0x191}, {0x28, 0xE03},
                                     {0x29, 0x60C}, {0x2A, 0x954}),
                            });
}

TEST_F(DeviceTest, TheDifferentialOutputTakesItsGainFromThePowerAmplifier) {
    Dev_SetLinkKavelPaPara(CARD, 0, countingFrom(200, 40));
    // The list holds 23 pairs, so 45 values are refused. Step 3 uses pair 21 - 3 = 18, entries 36
    // and 37, while the limit link's list runs upwards and gives entries 6 and 7. Step 22 lies
    // beyond its 20 pairs and gets the default values. With the NCO running, the last pair of the
    // main list applies.
    expectChipWrites(PA, {
                             STEP(Dev_SetKavelPaPara(CARD, 0, countingFrom(100, 45))),
                             STEP(Dev_SetKavelPaPara(CARD, 0, countingFrom(100, 46)), {0, 142}, {1, 143}),
                             STEP(Dev_SetPShiftAmpl(CARD, 0, 3, false), {0, 0x0120}, {1, 0x8020}),
                             STEP(Dev_SetSmbEn(CARD, 0, true)),
                             STEP(Dev_SetPShiftAmpl(CARD, 0, 3, false), {0, 136}, {1, 137}),
                             STEP(Dev_SetPShiftAmpl(CARD, 0, 3, false)),
                             STEP(Dev_SetPShiftAmpl(CARD, 0, 3, true), {0, 206}, {1, 207}),
                             STEP(Dev_SetPShiftAmpl(CARD, 0, 22, true), {0, 0x0120}, {1, 0x8020}),
                             STEP(Dev_SetWguMode(CARD, 0, true)),
                             STEP(Dev_SetInitFreq(CARD, 0, ABOVE_500_MHZ, false)),
                             STEP(Dev_SetPShiftAmpl(CARD, 0, 20, true), {0, 144}, {1, 145}),
                         });
}

TEST_F(DeviceTest, TheLimitBitIsOnOnlyWithTheLimitLinkAndWithoutAPulse) {
    Dev_SetPulseEn(CARD, 0, true);
    Dev_SetPShiftAmpl(CARD, 0, 0, true);
    EXPECT_EQ(simulation::registerValue(BUS, 0x08000030), 1U);
    EXPECT_EQ(trace.takeValues(BUS, 0x2181807C), Values{});
    Dev_SetPulseEn(CARD, 0, false);
    Dev_SetPShiftAmpl(CARD, 0, 0, false);
    // The 2 comes from ending the pulse while the limit link is still in use, the 0 from leaving
    // the link.
    EXPECT_EQ(trace.takeValues(BUS, 0x2181807C), (Values{2, 0}));
}

TEST_F(DeviceTest, ChipAccessesArePacedAndReadBack) {
    u32 value = 0;
    // The register number keeps seven bits, 0xA5 becoming 0x25, and the data sixteen.
    Dev_KavelAfeWrite(CARD, 1, 0xA5, 0x12345);
    Dev_KavelAfeRead(CARD, 1, 0x25, value);
    EXPECT_EQ(value, 0x2345U);
    EXPECT_EQ(trace.take(), (TraceLines{"W 3 0480060c 00002345", "P 100", "W 3 04800608 20000025", "P 100",
                                        "W 3 04800608 00000025", "P 100", "W 3 04800608 a0000025", "P 100",
                                        "W 3 04800608 80000025", "P 100", "P 50", "P 100"}));
    Dev_KavelPaWrite(CARD, 0, 2, 7);
    EXPECT_EQ(trace.take(),
              (TraceLines{"W 3 04800614 00000007", "W 3 04800610 20000002", "W 3 04800610 00000002", "P 50"}));

    // With the register stuck at 0 the chip does not report that it is done, so the write gives up
    // after 450 polls.
    simulation::forceRegister(BUS, PA, 0);
    Dev_KavelPaWrite(CARD, 0, 2, 7);
    EXPECT_THAT(trace.take(), testing::Contains("P 1").Times(450));
}

TEST_F(DeviceTest, OnlyOneOfAChannelsConnectorsIsOn) {
    // Relay bits 0 and 1 belong to channels 0 and 1, as do SMB bits 0 and 3. Switching channel 0
    // on with SMB selected sets its SMB bit and leaves its relay bit clear. The other card starts
    // from its own state, so its relay word is 1.
    expectWrites({
        STEP(Dev_SetOuptEn(CARD, 1, true), {RELAYS, 2}),
        STEP(Dev_SetSmbEn(CARD, 0, true), {SMB, 0}),
        STEP(Dev_SetOuptEn(CARD, 0, true), {SMB, 1}, {RELAYS, 2}),
        STEP(Dev_SetPseudoDiffEn(CARD, 1, true), {SMB, 9}),
        STEP(Dev_SetSmbEn(CARD, 0, false), {SMB, 8}),
        STEP(Dev_SetOuptEn(CARD, 0, true), {RELAYS, 3}),
        STEP(Dev_SetOuptEn(DEV_CARD4, 0, true), {RELAYS, 1}),
        STEP(Dev_SetSyncPol(CARD, 0, true), {0x04800E18, 2}),
        STEP(Dev_SetChanOutputMode(CARD, 1, 11), {0x08000018, 0x30000}),
        STEP(Dev_SetIdleValue(CARD, 1, -2), {0x0800003C, 0xFFFE0000}),
    });
}

TEST_F(DeviceTest, InIqModeBothChannelsRunTogether) {
    Dev_SetDacIQEn(CARD, true);
    // Switching one channel off writes nothing while IQ mode lasts; leaving the mode stops both.
    // The amplitude 50'000 is capped at 0x7FFF.
    expectWrites({
        STEP(Dev_SetWguEn(CARD, 1, true), {0x20000004, 1}, {0x24000004, 1}),
        STEP(Dev_SetWguEn(CARD, 1, false)),
        STEP(Dev_SetFpgaAmpl(CARD, 1, 50'000), {0x08000020, 0x7FFF}, {0x0800001C, 0x7FFF}, {0x08000020, 0x7FFF}),
        STEP(Dev_SetDacIQEn(CARD, false), {0x20000004, 0}, {0x24000004, 0}, {DAC + 4, 0x2082}, {DAC, 0x20000002},
             {DAC, 2}),
        STEP(Dev_SetWguEn(CARD, 1, true), {0x24000004, 1}),
    });
}

TEST_F(DeviceTest, NcoSettingsEndWithTheSyncStrobe) {
    const Write low{0x1F, 0x9980}, high{0x1F, 0x9982};
    // The 48-bit word is 0.04 × 2^48, the ratio of 100'000'000 to 2'500'000'000, with the lowest
    // sixteen bits first.
    const Write f0{0x14, 0xD70A}, f1{0x15, 0x70A3}, f2{0x16, 0x0A3D};
    expectChipWrites(DAC, {
                              STEP(Dev_SetNcoFreq(CARD, 100'000'000), f0, f1, f2, {0x12, 0}, low, high, low),
                              STEP(Dev_SetNcoEn(CARD, true), {0x2F, 5}, {0x02, 0x20F2}, low, high, low),
                              STEP(Dev_SetNcoEn(CARD, false), {0x2F, 4}, {0x02, 0x2082}),
                              STEP(Dev_initNcoOutp(CARD), {2, 0x20D0}, {2, 0x20D0}, f0, f1, f2, f0, f1, f2, {0x17, 0},
                                   {0x18, 0}, {0x19, 0}, {0x17, 0}, {0x18, 0}, {0x19, 0}, {0x12, 0}, {0x12, 0},
                                   {0x13, 0}, {0x13, 0}, low, high, low),
                          });
}

TEST_F(DeviceTest, SlowControlsKeepTheirFields) {
    constexpr u32 TAPS = 0x04800E14, XADC = 0x04800A00, OSTREL = 0x04800700;
    u32 ostrel = 0;
    simulation::forceRegister(BUS, OSTREL + 4, 0xBEEF0000);
    // Values are cut to their field and the neighbours kept, so 0x1AB stores 0xAB. Bit 31 stays
    // set until the enable call clears it. Duty cycles scale to 4095: 50 percent is 2047, placed
    // from bit 1 upwards, with bit 0 as the strobe.
    expectWrites({
        STEP(DevPeri_SetSyncGlobDlyTap(CARD, 0x1234), {TAPS, 0x92340000}),
        STEP(DevPeri_SetSyncRearDlyTap(CARD, 0x1AB), {TAPS, 0x9234AB00}),
        STEP(DevPeri_SetSync204BDlyTap(CARD, 0x1CD), {TAPS, 0x9234ABCD}),
        STEP(DevPeri_SetSyncDlyTapEn(CARD), {TAPS, 0x1234ABCD}),
        STEP(DevPeri_SetXadcPwmDuty(CARD, 1, 100.0), {XADC, 0x01FFE001}, {XADC, 0x01FFE000}),
        STEP(DevPeri_SetXadcPwmDuty(CARD, 0, 50.0), {XADC, 0x01FFEFFF}, {XADC, 0x01FFEFFE}),
        STEP(DevPeri_SetFreqCaliPwmDuty(CARD, 0x12345, 0x6789A), {0x04800E00, 0x789A2345}),
        STEP(DevPeri_OstrelWrite(CARD, 0xD5, 0x12345), {OSTREL + 4, 0x2345}, {OSTREL, 0x20000055}, {OSTREL, 0x55}),
        STEP(DevPeri_OstrelRead(CARD, 0x55, ostrel), {OSTREL, 0xA0000055}, {OSTREL, 0x80000055}),
    });
    EXPECT_EQ(ostrel, 0xBEEFU);

    const Write low{0x1F, 0x9980}, high{0x1F, 0x9982};
    expectChipWrites(
        DAC, {
                 STEP(Devperi_SetDacQMCgain(CARD, 0x1234, 0x5678), {0x0C, 0x1234}, {0x0D, 0x0678}, low, high, low),
                 STEP(Devperi_SetConstantValue(CARD, 0x2345), {0x30, 0x2345}),
                 STEP(Devperi_SetDacOutputEn(CARD, false), {0x03, 0xF300}),
                 STEP(Devperi_SetDacIQEn(CARD, true), {0x02, 0x20F2}, low, high, low),
             });
}

TEST_F(DeviceTest, StatusWordsAreDecoded) {
    double vint = 0;
    double temperature = 0;
    Dev_GetFPGASubVintTemp(CARD, vint, temperature);
    EXPECT_NEAR(vint, 0.9998, 1e-4);
    EXPECT_NEAR(temperature, 34.45, 0.01);

    // Each half holds a signed 12-bit sample: 0x123 is 291 and 0x800 is -2048.
    simulation::forceRegister(BUS, 0x04800008, 0x08001123);
    int samples[2] = {};
    Dev_GetXadcData(CARD, 0, samples[0]);
    Dev_GetXadcData(CARD, 1, samples[1]);
    EXPECT_THAT(samples, testing::ElementsAre(291, -2048));

    simulation::forceRegister(BUS, 0x04800528, 0x00030004);
    bool faults[4] = {};
    Dev_GetOxpState(CARD, 0, faults[0], faults[1]);
    Dev_GetOxpState(CARD, 1, faults[2], faults[3]);
    EXPECT_THAT(faults, testing::ElementsAre(false, true, true, false));
    expectWrites({STEP(Dev_SetStateClr(CARD, 1), {0x04800528, 0x000B0004}, {0x04800528, 0x00030004})});
}

TEST_F(DeviceTest, TheMainBoardsDacsTakeTheirCodes) {
    // Codes are shifted left by two and bit 15 marks the second one, so 1 becomes 0x8004.
    expectWrites({STEP(Dev_FgenCalFreq(CARD, 0x3FF, 1), {0x0400012C, 0xFFC}, {0x04000128, 1}, {0x04000128, 0},
                       {0x0400012C, 0x8004}, {0x04000128, 1}, {0x04000128, 0})});

    u32 levels[2] = {};
    Dev_FgenTrigLevel(0x1FFF);
    Dev_GetExtTriggerLevel(levels[0]);
    Dev_FgenTrigLevel(0x2000);
    Dev_GetExtTriggerLevel(levels[1]);
    EXPECT_THAT(levels, testing::ElementsAre(1U, 0U));
}

} // namespace
