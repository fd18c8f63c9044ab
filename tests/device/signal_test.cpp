/*
 * Checks the register writes that the signal calls of a card make, from frequencies and modulation
 * to triggers, filters and the sequencer. Most tests pass STEP rows to expectWrites, which
 * compares the whole ordered list of writes of a call. The rows of a test drive one device in
 * turn, so a later row builds on the state that earlier ones left, and a row without writes
 * demands that the call makes none. Other checks read the trace or the simulated registers
 * directly.
 */
#include "device/device_test.h"

namespace {

// Frequencies are in microhertz, so 1250 MHz is 1.25e15 and needs 64 bits.
constexpr s64 KHZ = 1'000'000'000;
constexpr s64 MHZ = 1000 * KHZ;

// Base for channel 0. Channel 1 lies 0x04000000 higher, so 0x25818030 is its DDS + 0x30.
constexpr u32 DDS = 0x21818000;
constexpr u32 COMP = DDS + 0x48, DEV = DDS + 0x4C, DDS_MODE = DDS + 0x6C, MODU = DDS + 0x70, POINT_LOSE = DDS + 0x74;
constexpr u32 PULSE_EN = DDS + 0x78, SQUARE_EN = DDS + 0x7C, MARK_SIGN = DDS + 0x68, SYNC_DIV = DDS + 0xA0;
constexpr u32 SYNC_CTRL = 0x04800B00;

// A carrier word is f * 2^51 / 1250 MHz, cut to an integer and split into low and high halves: 1
// MHz gives 1'801'439'850'948, or 419 * 2^32 + 1'848'553'924. 1250 MHz would be 2^51 and is held
// at 2^51 - 1; a negative frequency becomes 0. Modulation rates use a scale eight times finer.
// With the flag set the words are 2^51 / 16384 and 2^51 / 4096. The square coefficient has ten
// fraction bits and wraps at 18 bits instead of saturating: 256.5 * 1024 is 0x40200, which leaves
// 0x200.
TEST_F(DeviceTest, ValuesBecomeDdsWords) {
    expectWrites({
        STEP(Dev_SetInitFreq(CARD, 0, MHZ, false), {DDS + 0x28, 1'848'553'924}, {DDS + 0x2C, 419}, {POINT_LOSE, 0}),
        STEP(Dev_SetInitFreq(CARD, 0, MHZ, true), {DDS + 0x28, 0}, {DDS + 0x2C, 32}, {POINT_LOSE, 0}),
        STEP(Dev_SetHopFreq(CARD, 1, 1250 * MHZ), {0x25818030, 0xFFFFFFFF}, {0x25818034, 0x7FFFF}),
        STEP(Dev_SetHopFreq(CARD, 0, -KHZ), {DDS + 0x30, 0}, {DDS + 0x34, 0}),
        STEP(Dev_SetModRate(CARD, 0, MHZ / 8, false), {DDS + 0x0C, 1'848'553'924}, {DDS + 0x10, 419}),
        STEP(Dev_SetModRate(CARD, 0, KHZ, true), {DDS + 0x0C, 0}, {DDS + 0x10, 128}),
        STEP(Dev_SetInitPhase(CARD, 0, -9000), {DDS + 0x38, 0xFFFFF000}),
        STEP(Dev_SetHopPhase(CARD, 0, 18000), {DDS + 0x3C, 8191}),
        STEP(Dev_SetHopPhase(CARD, 0, -9000), {DDS + 0x3C, 0}),
        STEP(Dev_SetInitAmpl(CARD, 0, 0), {DDS + 0x40, 0xFFFF8001}),
        STEP(Dev_SetHopAmpl(CARD, 0, 200'000), {DDS + 0x44, 0x7FFF}),
        STEP(Dev_SetFreqOffset(CARD, 0, 625 * MHZ / 2), {DDS + 0x50, 0xFFFFFFFF}, {DDS + 0x54, 0x7FFF}),
        STEP(Dev_SetPhasOffset(CARD, 0, -18000), {DDS + 0x50, 1}, {DDS + 0x54, 0x8000}),
        STEP(Dev_SetSquaCoef(CARD, 0, 255.75), {DDS + 0xA4, 0x3FF00}),
        STEP(Dev_SetSquaCoef(CARD, 0, 256.5), {DDS + 0xA4, 0x200}),
        STEP(Dev_SetSquaShift(CARD, 0, -2), {DDS + 0xA8, 0xFFFFFFFE}),
        STEP(Dev_SetNCycleNum(CARD, 0, 0x1'0000'0005), {DDS + 0x5C, 5}),
    });
}

// Up to full depth COMP stays at half scale and DEV is that times the depth. Beyond it both shrink
// so that their sum still fits: 32767 / 2.2 = 14894 and 1.2 times that is 17872. With the flag set
// COMP is 0 and DEV alone carries the depth, capped at 32767. A repeated depth writes nothing, but
// switching modulation off writes the pair even though PSK left the same values. Bit 0 of MODU is
// the enable and survives each change of mode.
TEST_F(DeviceTest, ModulationsKeepTheAmplitudePairInStep) {
    expectWrites({
        STEP(Dev_SetModDepth(CARD, 0, 50'000, false), {COMP, 16383}, {DEV, 8191}),
        STEP(Dev_SetModDepth(CARD, 0, 50'000, false)),
        STEP(Dev_SetModDepth(CARD, 0, 50'000, true), {COMP, 0}, {DEV, 16383}),
        STEP(Dev_SetModDepth(CARD, 0, 120'000, false), {COMP, 14894}, {DEV, 17872}),
        STEP(Dev_SetModDepth(CARD, 0, 120'000, true), {COMP, 0}, {DEV, 32767}),
        STEP(Dev_SetModuMode(CARD, 0, DEV_MODU_AM), {MODU, 0x008}),
        STEP(Dev_SetModuEn(CARD, 0, true), {MODU, 0x009}),
        STEP(Dev_SetModuMode(CARD, 0, DEV_MODU_FM), {COMP, 0x3FFF}, {DEV, 0x3FFF}, {MODU, 0x011}),
        STEP(Dev_SetModuMode(CARD, 0, DEV_MODU_FSK), {MODU, 0x081}),
        STEP(Dev_SetModuMode(CARD, 0, DEV_MODU_ASK), {COMP, 0x7FFF}, {DEV, 0x7FFF}, {MODU, 0x041}),
        STEP(Dev_SetSumRatio(CARD, 0, 500), {DDS + 0x58, 21823}, {COMP, 0}, {DEV, 5461}),
        STEP(Dev_SetModuMode(CARD, 0, DEV_MODU_SUM), {MODU, 0x201}),
        STEP(Dev_SetModuMode(CARD, 0, DEV_MODU_PSK), {COMP, 0x7FFF}, {DEV, 0}, {MODU, 0x101}),
        STEP(Dev_SetModuMode(CARD, 0, 9), {MODU, 0x001}),
        STEP(Dev_SetModuEn(CARD, 0, false), {COMP, 0x7FFF}, {DEV, 0}, {MODU, 0}),
    });
}

// The second row must leave 0x04800A04 alone, because channel 0 still uses the input.
TEST_F(DeviceTest, TheModulationInputRestsOnlyWhenNeitherChannelUsesIt) {
    expectWrites({
        STEP(Dev_SetExtModuEn(CARD, 0, true), {0x04800A04, 0x2000}, {MODU, 2}),
        STEP(Dev_SetExtModuEn(CARD, 1, false), {0x25818070, 0}),
        STEP(Dev_SetExtModuEn(CARD, 0, false), {0x04800A04, 0x1000}, {MODU, 0}),
    });
}

// Times count in 0.1 ms, so 10'000 is one second and gives the word for 1 Hz; time 0 gives the
// word 0. The hold and return times also own a bit in MODU, which is written only when that bit
// changes: a stop hold of 0 finds its bit already clear.
TEST_F(DeviceTest, SweepTimesBecomeRatesAndSegments) {
    constexpr u32 ONE_HERTZ = 14'411'518; // 2^51 / 156.25 MHz
    expectWrites({
        STEP(Dev_SetSweepTime(CARD, 0, 10'000), {DDS + 0x0C, ONE_HERTZ}, {DDS + 0x10, 0}),
        STEP(Dev_SetSweepTime(CARD, 0, 0), {DDS + 0x0C, 0}, {DDS + 0x10, 0}),
        STEP(Dev_SetStartHoldTime(CARD, 0, 10'000), {DDS + 0x04, ONE_HERTZ}, {DDS + 0x08, 0}, {MODU, 0x0800}),
        STEP(Dev_SetStopHoldTime(CARD, 0, 0), {DDS + 0x14, 0}, {DDS + 0x18, 0}),
        STEP(Dev_SetReturnTime(CARD, 0, 10'000), {DDS + 0x1C, ONE_HERTZ}, {DDS + 0x20, 0}, {MODU, 0x2800}),
        STEP(Dev_SetStartHoldTime(CARD, 0, 0), {DDS + 0x04, 0}, {DDS + 0x08, 0}, {MODU, 0x2000}),
        STEP(Dev_SetSweepEn(CARD, 0, true), {COMP, 0x3FFF}, {DEV, 0x3FFF}, {MODU, 0x2400}),
    });
}

TEST_F(DeviceTest, ABurstLosesAPointWhenThePeriodIsWholeClocks) {
    expectWrites({
        STEP(Dev_SetBurstEn(CARD, 0, true), {COMP, 0x7FFF}, {DEV, 0}, {DDS_MODE, 2}, {POINT_LOSE, 0}),
        STEP(Dev_SetBurstMode(CARD, 0, DEV_BURST_NCYCLE), {DDS_MODE, 6}),
        STEP(Dev_SetBurstMode(CARD, 0, 0), {DDS_MODE, 6}),
        STEP(Dev_SetBurstMode(CARD, 0, DEV_BURST_GATED), {DDS_MODE, 10}),
    });
    // Against a 1250 MHz clock, 100 MHz has a period of 12.5 clocks and keeps its point, while 125
    // MHz has exactly 10 and loses one. Frequency 0 has no period and counts as not whole. The
    // fifth value comes from switching the burst off.
    for (const s64 frequency : {100 * MHZ, 125 * MHZ, s64{0}, 125 * MHZ})
        Dev_SetInitFreq(CARD, 0, frequency, false);
    Dev_SetBurstEn(CARD, 0, false);
    EXPECT_EQ(trace.takeValues(BUS, POINT_LOSE), (Values{0, 1, 0, 1, 0}));
}

// The threshold is t / 8 - 8: 64 gives 0, and 8 * (2^44 + 5) gives 2^44 - 3, split into 0xFFFFFFFD
// and 0xFFF. The timer is stopped before its two halves change and started afterwards. Only the
// first change of trigger type writes 0x04005010. The delay is signed and counts in 64s, so -64
// fills both halves with ones.
TEST_F(DeviceTest, TriggerSettingsRestartTheTimerAndWakeTheSyncUnitOnce) {
    const Write off{0x2000002C, 0}, low{0x20000024, 0xFFFFFFFD}, high{0x20000028, 0xFFF}, on{0x2000002C, 1};
    expectWrites({
        STEP(Dev_SetInterTrigTh(CARD, 0, 64), off, {0x20000024, 0}, {0x20000028, 0}, on),
        STEP(Dev_SetInterTrigTh(CARD, 0, 8 * ((u64{1} << 44) + 5)), off, low, high, on),
        STEP(Dev_SetTrigType(CARD, 0, DEV_TRIG_EXT), {0x04005010, 1}, {DDS + 0x64, 0x20000}, off, low, high, on),
        STEP(Dev_SetTrigType(CARD, 0, DEV_TRIG_MAN), {DDS + 0x64, 0x10000}, off, low, high, on),
        STEP(Dev_SetMarkEn(CARD, 0, true), {DDS + 0x24, 0x400}),
        STEP(Dev_SetMarkLoca(CARD, 0, 1025), {DDS + 0x24, 0x401}, off, low, high, on),
        STEP(Dev_SetDelayCnt(CARD, 0, -64), {0x20000040, 0xFFFFFFFF}, {0x20000044, 0xFFFFFFFF}),
        STEP(Dev_SetTrigCont(CARD, 0, true), {0x20000010, 8}),
        STEP(Dev_SetTrigInit(CARD, 0), {0x20000010, 12}, {0x20000010, 8}),
        STEP(Dev_SetTrigManu(CARD, 1, 0), {0x2400004C, 1}, {0x2400004C, 0}),
        STEP(Dev_SetTrigManu(CARD, 1, 9), {0x0400500C, 1}, {0x0400500C, 0}),
    });
}

// DDS + 0x80 and 0x84 hold the carrier word of the frequency. 0x18FFF is 100 * 1024 - 1, and edges
// of 0 take the largest 18-bit value instead. A negative edge stops the call before its first
// write. Frequency 0 clears the eight registers and leaves PULSE_EN as it was.
TEST_F(DeviceTest, APulseBecomesThresholdsAndSlopes) {
    expectWrites({
        STEP(Dev_SetDutyOffset(CARD, 0, 1000), {DDS + 0x50, 0}, {DDS + 0x54, 0}),
        STEP(Dev_SetPulsWave(CARD, 0, 10'000, 10'000, KHZ, 5'000'000), {PULSE_EN, 2}, {DDS + 0x80, 0x6B5FCA6A},
             {DDS + 0x84, 0}, {DDS + 0x88, 0x87069A}, {DDS + 0x8C, 0x18FFF}, {DDS + 0x90, 0x18FFF},
             {DDS + 0x94, 0x051EB851}, {DDS + 0x98, 0xFFFFFFFF}, {DDS + 0x9C, 0x051EB851}),
        STEP(Dev_SetDutyOffset(CARD, 0, 2'500'000), {DDS + 0x50, 0xFFFFFFFF}, {DDS + 0x54, 0x7FFF}),
        STEP(Dev_SetPulsWave(CARD, 0, 0, 0, KHZ, 5'000'000), {PULSE_EN, 0}, {DDS + 0x80, 0x6B5FCA6A}, {DDS + 0x84, 0},
             {DDS + 0x88, 0x770000}, {DDS + 0x8C, 0x3FFFF}, {DDS + 0x90, 0x3FFFF}, {DDS + 0x94, 0xFFFFFFFF},
             {DDS + 0x98, 0xFFFFFFFF}, {DDS + 0x9C, 0}),
        STEP(Dev_SetPulsWave(CARD, 0, -1, 10'000, KHZ, 5'000'000)),
        STEP(Dev_SetPulsWave(CARD, 0, 10'000, -1, KHZ, 5'000'000)),
        STEP(Dev_SetPulsWave(CARD, 0, 10'000, 10'000, 0, 5'000'000), {DDS + 0x80, 0}, {DDS + 0x84, 0}, {DDS + 0x88, 0},
             {DDS + 0x8C, 0}, {DDS + 0x90, 0}, {DDS + 0x94, 0}, {DDS + 0x98, 0}, {DDS + 0x9C, 0}),
    });
}

// Bit 0x40 of SYNC_CTRL is set while the front end divides, and bit 0x10 while the marker signal
// is on. The square wave moves the divider to the front end, and the arbitrary wave brings it back
// to SYNC_DIV.
TEST_F(DeviceTest, TheSyncDividerMovesBetweenFpgaAndFrontEnd) {
    const Write data{KAVEL + 4, 0x103}, strobe{KAVEL, 0x2000002F}, rest{KAVEL, 0x2F};
    Dev_SetInitFreq(CARD, 0, 5 * MHZ, false);
    expectWrites({
        STEP(Dev_SetArbEn(CARD, 0, true)), // not remembered while the output is off
        STEP(Dev_SetMarkSignalEn(CARD, 0, true), {SYNC_DIV, 0}, {SYNC_CTRL, 0x334}, {MARK_SIGN, 4}),
        STEP(Dev_SetSquaEn(CARD, 0, true), data, strobe, rest, {SYNC_CTRL, 0x374}, {SQUARE_EN, 1}),
        STEP(Dev_SetPulseEn(CARD, 0, true), {PULSE_EN, 1}),
        STEP(Dev_SetArbEn(CARD, 0, true), {SYNC_DIV, 0}, {SYNC_CTRL, 0x334}),
        STEP(Dev_SetMarkSignalEn(CARD, 0, false), {SYNC_CTRL, 0x324}, {MARK_SIGN, 0}),
    });
    Dev_SetInitFreq(CARD, 0, 100 * MHZ, false);
    expectWrites({STEP(Dev_SetMarkSignalEn(CARD, 0, true), {SYNC_DIV, 2}, {SYNC_CTRL, 0x334}, {MARK_SIGN, 4})});
}

TEST_F(DeviceTest, TheSyncDividerFollowsTheFrequency) {
    Dev_SetMarkSignalEn(CARD, 0, true);
    // The second 30 MHz adds no write, so six calls give five values. One microhertz above 30 MHz
    // or 120 MHz is enough to move to the next setting.
    for (const s64 frequency : {5 * MHZ + 1, 30 * MHZ, 30 * MHZ, 30 * MHZ + 1, 120 * MHZ, 120 * MHZ + 1})
        Dev_SetInitFreq(CARD, 0, frequency, false);
    EXPECT_EQ(toChip(KAVEL, writes()),
              (Writes{{0x2F, 0x103}, {0x2F, 0x103}, {0x2F, 0x143}, {0x2F, 0x183}, {0x2F, 0x1C3}}));
}

TEST_F(DeviceTest, ASampleRateSetsUpTheWholeFilterUnit) {
    // 1.25 GHz / 1024, with an edge of a quarter of the sample period
    constexpr u32 SFU = 0x24800000;
    expectWrites(
        {STEP(Dev_SetSfuParam(CARD, 1, DEV_SFU_VSR_MODE_EN, DEV_SFU_VSR_STEP_FILTER, 1'220'703'125'000, 204'800, 0),
              {SFU, 0x0C}, {SFU + 0x08, 4}, {SFU + 0x10, 0}, {SFU + 0x14, 1 << 17}, {SFU + 0x18, 127},
              {SFU + 0x1C, 0x80004807}, {SFU + 0x20, 0}, {SFU + 0x24, 1 << 21}, {SFU + 0x2C, 0}, {SFU + 0x30, 1 << 24},
              {SFU + 0x34, 0}, {SFU + 0x38, 1 << 27}, {SFU + 0x40, 0x8000}, {SFU + 0x4C, 49152}, {SFU + 0x50, 32768},
              {SFU + 0x54, 3}, {SFU + 0x44, 1}, {SFU + 0x44, 0}, {SFU + 0x58, 0}, {SFU + 0x5C, 0})});
}

// With e the edge as a fraction of the sample period, 0x4C holds (1 - e) * 65536, and 0x50 / 65536
// * 2^(0x54) is 1 / e. At 100 MHz the edge of 1000 ps is raised to 1600, so e = 0.16: 55050, and
// 0.78125 * 8 = 6.25. An edge longer than the period counts as the whole period, hence 0 and 0.5 *
// 2 = 1.
TEST_F(DeviceTest, RatesAndEdgesAtTheirLimits) {
    const struct {
        int workMode, vsrMode;
        u64 rate, edge;
        Writes expected; ///< by offset in the unit
    } cases[] = {
        {0, 0, 1250 * MHZ, 5000, {{0x08, 1}, {0x18, 0}, {0x4C, 0}, {0x50, 32768}, {0x54, 1}}},
        {3, 3, 1250 * MHZ, 0, {{0x00, 0x9C}, {0x14, 1 << 26}, {0x4C, 65534}, {0x50, 32768}, {0x54, 16}}},
        {1, 0, 100 * MHZ, 1000, {{0x00, 6}, {0x08, 4}, {0x18, 7}, {0x4C, 55050}, {0x50, 51200}, {0x54, 3}}},
        {2, 2, KHZ, 0, {{0x00, 0x15}, {0x18, 0}, {0x1C, 0x80000000}, {0x58, 1'562'519}, {0x5C, 0x80000000}}},
        {0, 0, KHZ, 0, {{0x1C, 0x8000F3FF}, {0x58, 4'846'042}, {0x5C, 0x80000000}}},
        {0, 0, 2500 * MHZ, 0, {{0x08, 0}, {0x18, 0xFFFFFFFF}, {0x38, 0}}},
        {0, 0, 0, 0, {{0x08, 4}, {0x14, 0}}},
    };
    for (const auto& row : cases) {
        Dev_SetSfuParam(CARD, 0, row.workMode, row.vsrMode, row.rate, row.edge, 0);
        // Read here, within the loop, because the next row overwrites the same registers.
        for (const Write& write : row.expected)
            EXPECT_EQ(simulation::registerValue(BUS, 0x20800000 + write.address), write.value)
                << row.rate << " at " << write.address;
    }

    trace.clear();
    // With 0x48 held at 0 the delay test cannot finish. The call must still return, after 101
    // writes to 0x44 instead of the usual two.
    simulation::forceRegister(BUS, 0x20800048, 0);
    Dev_SetSfuParam(CARD, 0, 0, 0, MHZ, 0, 0);
    EXPECT_EQ(trace.takeValues(BUS, 0x20800044).size(), 101U) << "a delay test that never ends";
}

// Each call changes its own bits and keeps the others: 0x38 grows to 0x3F, then 0x2345 joins it
// from bit 8 up, the 17th bit of 0x12345 being dropped. Likewise 0x123 << 7, 7 << 1 and the enable
// bit make 0x918F. A forced jump raises bit 16 and lowers it again while the target stays in the
// low half.
TEST_F(DeviceTest, SequencerFieldsShareTheirRegisters) {
    expectWrites({
        STEP(Dev_SetSequenceAnalogOutput0ptions(CARD, 0, 1, 7), {0x2100000C, 0x38}),
        STEP(Dev_SetSequenceMarkerOutput0ptions(CARD, 0, 1, 7), {0x2100000C, 0x3F}),
        STEP(Dev_SetSequenceMarkerOutputFirstValue(CARD, 0, 0x12345), {0x2100000C, 0x23453F}),
        STEP(Dev_SetPRBSEnable(CARD, 1, true), {0x25000020, 1}),
        STEP(Dev_SetPRBSrateOrder(CARD, 1, 0x123, 7), {0x25000020, 0x918F}),
        STEP(Dev_SetSequenceCtrl(CARD, 0, 7, 3), {0x21000008, 7}),
        STEP(Dev_SetForceJump(CARD, 0, 0x1FFFF), {0x2100001C, 0x1FFFF}, {0x2100001C, 0xFFFF}),
    });
}

} // namespace
