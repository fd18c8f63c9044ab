/*
 * Checks the calibrations of the links between main board and cards, the DDR taps and the phase of
 * cards and channels, then the whole bring-up. The simulation supplies link errors, measurements
 * and stuck registers, and the tests compare the trace of writes and pauses with exact sequences,
 * because the order is part of the procedure. Several tests hold a register at a value that keeps
 * a wait from completing, to show that the polling is bounded.
 */
#include "device/device_test.h"

#include "fgen/dev/Mapped/Calibration/phase_calibration.h"
#include "fgen/dev/Mapped/Calibration/ppu_calibration.h"

#include <algorithm>
#include <set>

using support::TraceLines;
using support::writeLine;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr char READ[] = "P 50"; ///< all that the trace shows of a register read

// A set bit is a good tap. The sum needs 64 bits because 2 << 31 does not fit in 32; taps 3 to 9
// give 1024 - 8 = 0x3F8.
constexpr u32 goodTaps(int first, int last) {
    return static_cast<u32>((u64{2} << last) - (u64{1} << first));
}

TEST(LinkWindow, TheFirstWideEnoughRunOfGoodTapsWins) {
    // Seven good taps in a row are enough and six are not; the centre is the middle rounded down,
    // (5 + 20) / 2 = 12. A run that reaches tap 31 passes with three, but tap 31 alone does not.
    // The function takes the errors, hence the inversion below.
    const struct {
        u32 good;
        std::optional<u32> centre;
    } cases[] = {{goodTaps(0, 31), 15},
                 {goodTaps(3, 9), 6},
                 {goodTaps(3, 8), std::nullopt},
                 {goodTaps(29, 31), 29},
                 {goodTaps(0, 0) | goodTaps(5, 20), 12},
                 {goodTaps(0, 6) | goodTaps(10, 31), 3},
                 {goodTaps(31, 31), std::nullopt},
                 {0, std::nullopt}};
    for (const auto& row : cases)
        EXPECT_EQ(centreOfWindow(~row.good), row.centre) << std::hex << row.good;
}

TEST_F(DeviceTest, LinksAreResetAndGetTheCentreOfTheirWindow) {
    simulation::setLinkErrorTaps(BUS, ~goodTaps(3, 9));
    Dev_FgenPPUInit(CARD);

    // The main board's ends go into reset before the card's, and the card's ends come out first.
    const Writes all = writes();
    // clang-format off
    EXPECT_EQ(Writes(all.begin(), all.begin() + 26), (Writes{
        {0x14000058, 1}, {0x14000058, 0},
        {0x04007800, 6}, {0x0400780C, 0}, {0x04007810, 0}, {0x14000000, 6}, {0x1400000C, 0}, {0x14000010, 0},
        {0x14000000, 0}, {0x04007800, 0},
        {0x04008800, 4}, {0x0400880C, 0}, {0x04008810, 0}, {0x04007800, 4}, {0x0400780C, 0}, {0x04007810, 0},
        {0x14000000, 4}, {0x1400000C, 0}, {0x14000010, 0}, {0x18000000, 4}, {0x1800000C, 0}, {0x18000010, 0},
        {0x14000000, 0}, {0x18000000, 0}, {0x04008800, 0}, {0x04007800, 0}}));
    // clang-format on
    EXPECT_EQ(
        Writes(all.end() - 6, all.end()),
        (Writes{{0x18000004, 6}, {0x18000008, 1}, {0x18000000, 0}, {0x18000000, 1}, {0x18000008, 0}, {0x1800000C, 1}}));
    u32 data = 0;
    u32 command = 0;
    Dev_MainPpuSelbtest(CARD, data, command);
    EXPECT_EQ((Values{data, command, simulation::registerValue(BUS, 0x14000030)}), (Values{3, 3, 3}));
}

TEST_F(DeviceTest, ALinkScanKeepsItsOrderAndItsPauses) {
    TraceLines expected;
    const auto append = [&](const TraceLines& lines) { expected.insert(expected.end(), lines.begin(), lines.end()); };
    const auto card = [](u32 offset, u32 value) { return writeLine(BUS, 0x18000000 + offset, value); };
    const auto loadTap = [&](u32 tap) { append({card(4, tap), card(8, 255), card(0, 0), "P 1", card(0, 1)}); };

    loadTap(0);
    for (const u32 end : {0x04007800, 0x04008800})
        append({writeLine(0, end + 0x10, 1), READ, "P 1000", writeLine(0, end + 0x10, 0), writeLine(0, end + 0xC, 1)});
    append({card(0x10, 1), READ, READ, READ, "P 1000", card(0x10, 0)});
    for (u32 tap = 0; tap < 32; ++tap) {
        loadTap(tap);
        append({"P 10000", READ, READ});
    }
    // Taps 5 to 20 are good, so the final load uses 12. Register 8 gets 1 here, where the scan
    // wrote 255.
    append({card(4, 12), "P 1", card(8, 1), card(0, 0), "P 1", card(0, 1), "P 1", card(8, 0)});
    append({"P 1000", READ, card(0xC, 1)});

    simulation::setLinkErrorTaps(BUS, ~goodTaps(5, 20));
    EXPECT_TRUE(ppu_calibration(CARD, 0x18000000));
    EXPECT_EQ(trace.take(), expected);
}

TEST_F(DeviceTest, ALinkThatFailsIsLoggedAndStaysUncalibrated) {
    simulation::setLinkErrorTaps(BUS, simulation::LINK_NEVER_LOCKS);
    // This keeps the command link from being ready, so the data link alone is scanned: 32 taps
    // with one long pause each.
    simulation::forceRegister(BUS, 0x18000024, 0);
    const std::string log = logOf([] { Dev_FgenPPUInit(CARD); });

    EXPECT_THAT(log, HasSubstr("data link failed"));
    EXPECT_THAT(log, HasSubstr("command link failed"));
    EXPECT_THAT(trace.take(), Contains("P 10000").Times(32)) << "the link that is not ready is not scanned";
    EXPECT_THAT(logOf([] { Dev_SubcardPpuSelbtest(CARD); }), HasSubstr("子卡2: PPU数据通道校准失败\n"));
}

TEST_F(DeviceTest, ALostPllLockCalibratesTheLinksAndResetsTheCounter) {
    u32 count = 9;
    expectWrites({STEP(Dev_GetPllUnlockCount(CARD, count))});
    EXPECT_EQ(count, 0U);

    simulation::forceRegister(BUS, 0x04000138, 3);
    Dev_GetPllUnlockCount(CARD, count);
    EXPECT_EQ(count, 3U);
    const Writes all = writes();
    ASSERT_GT(all.size(), 4U);
    // The links are calibrated before the counter gets its reset pulse; 0x1800000C is the last
    // write of that calibration.
    EXPECT_EQ(Writes(all.end() - 4, all.end()),
              (Writes{{0x1800000C, 1}, {0x0400013C, 0}, {0x0400013C, 1}, {0x0400013C, 0}}));
}

TEST_F(DeviceTest, DdrTapsAreReadAndRestoredUnderReset) {
    for (u32 i = 0; i < 9; ++i)
        simulation::forceRegister(BUS, 0x0C000030 + 4 * i, i + 1);
    TDevDDRCalStru taps;
    Dev_GetDdrSkipTap(CARD, 0, true, taps);
    // Two neighbouring registers form one value, the low word first: 2, then 3 in the upper half.
    EXPECT_EQ(taps.po_stg3_taps, 0x3'0000'0002U);

    // The reset bit 0x20000 is set before the nine taps go in and cleared after the last, so they
    // are in place when the reset ends.
    expectWrites({STEP(Dev_FgenDDRInit(CARD, taps), {0x0C00002C, 0x20000}, {0x0C000000, 1}, {0x0C000004, 2},
                       {0x0C000008, 3}, {0x0C00000C, 4}, {0x0C000010, 5}, {0x0C000014, 6}, {0x0C000018, 7},
                       {0x0C00001C, 8}, {0x0C000020, 9}, {0x0C000028, 0}, {0x0C00002C, 0}),
                  STEP(Dev_SetDdrCalRst(CARD, true), {0x0C00002C, 0x60000})});
    Dev_FgenDDRInit(CARD, taps);
    EXPECT_THAT(trace.take(), Contains("P 800").Times(1));
    // With the status stuck at 0 the wait ends after ten polls instead of one.
    simulation::forceRegister(BUS, 0x0C00002C, 0);
    Dev_FgenDDRInit(CARD, taps);
    EXPECT_THAT(trace.take(), Contains("P 800").Times(10));
}

class PhaseTest : public DeviceTest {
protected:
    /// Every slot measures 2 × 800 − 600 = 1000 ps.
    PhaseTest() { simulation::forceRegister(0, 0x04005014, 600 << 16 | 2); }

    using Delays = std::array<s32, 4>;
};

TEST_F(PhaseTest, CardsAreDelayedToMatchTheLatest) {
    // A slot's delay is the largest total minus its own, a total being measurement, fixed path
    // share and correction. Uncorrected totals are 1000, 1933, 2437 and 1049. Adding 2000 to slot
    // 0 makes it the latest at 3000, so slot 1 waits 3000 - 1933 = 1067. With two cards slots 0
    // and 1 count as 0 whatever their corrections, and with one card nothing is delayed. The last
    // row shows that sums and differences saturate at the s32 limits.
    const struct {
        u32 cards;
        Delays corrections, delays;
    } cases[] = {{4, {}, {1437, 504, 0, 1388}},
                 {4, {2000, 0, 0, -49}, {0, 1067, 563, 2000}},
                 {2, {5, 5, 0, 0}, {2437, 2437, 0, 1388}},
                 {1, {}, {}},
                 {4, {INT32_MAX, INT32_MIN, 0, 0}, {0, INT32_MAX, INT32_MAX - 2437, INT32_MAX - 1049}}};
    for (const auto& row : cases) {
        Dev_FgenCalPhase(row.cards, row.corrections);
        EXPECT_EQ(GetTimeDly(), row.delays);
    }
}

TEST_F(PhaseTest, TheRestOfADelayGoesToTheDacOrRoundsUp) {
    // A coarse step is 800 ps. 1349 is one step with 549 over, which the DAC takes as code 7; 1350
    // leaves 550 and becomes two steps.
    const struct {
        s32 delay;
        u32 coarse, code;
    } cases[] = {{24, 0, 0}, {25, 0, 1}, {174, 0, 3}, {175, 0, 5}, {1349, 1, 7}, {1350, 2, 0}};
    for (const auto& row : cases) {
        // This card's total is 2437 and slot 3's is 1049, so the correction leaves this card short
        // of slot 3 by exactly the wanted delay.
        Dev_FgenCalPhase(2, Delays{0, 0, -1388 - row.delay, 0});
        EXPECT_EQ(simulation::registerValue(BUS, 0x20000030), row.coarse) << row.delay;
        EXPECT_EQ(simulation::registerValue(BUS, 0x24000030), row.coarse) << row.delay;
        // Multiplying by 9 repeats the code in two adjacent three-bit fields.
        EXPECT_EQ(simulation::chipRegister(BUS, DAC, 0x75), row.code * 9) << row.delay;
    }
}

TEST_F(PhaseTest, TheSyncUnitMeasuresEachSlotAndReturnsToTriggers) {
    std::array<u32, 4> fine{};
    Dev_FgenCalPhase_v2(4, fine);
    // These are the delays of the other method without whole 800 ps steps: 1437 becomes 637 and
    // 1388 becomes 588.
    EXPECT_EQ(fine, (std::array<u32, 4>{637, 504, 0, 588}));
    // Slot n is selected by 8 + 2n, written before and after its measurement; the final write has
    // bit 0 set as well, giving 15.
    EXPECT_EQ(trace.takeValues(0, 0x04005010), (Values{0, 8, 8, 10, 10, 12, 12, 14, 15}));

    Dev_SetMarkSignalEn(CARD, 0, true);
    trace.clear();
    Dev_FgenCalPhase(4, Delays{});
    // The measurement runs on the calibration's own copy; the routing that the outputs were given comes back after.
    EXPECT_EQ(trace.takeValues(BUS, 0x04800B00), (Values{0xB30, 0x330, 0x334}));
}

TEST_F(PhaseTest, AnAverageThatNeverGetsValidIsUsedAfterTenPolls) {
    // The average is read and used even though its flag stays 0, so the delays equal those of a
    // normal run after ten polls for each slot.
    simulation::forceRegister(0, 0x04005018, 0);
    Dev_FgenCalPhase(4, Delays{});
    EXPECT_EQ(GetTimeDly(), (Delays{1437, 504, 0, 1388}));

    TraceLines secondSlot{writeLine(0, 0x04005010, 10), "P 1000", writeLine(0, 0x04005000, 2),
                          writeLine(0, 0x04005000, 0)};
    for (int poll = 0; poll < 10; ++poll)
        secondSlot.insert(secondSlot.end(), {READ, "P 10000"});
    secondSlot.insert(secondSlot.end(), {READ, READ, writeLine(0, 0x04005010, 10)});
    const TraceLines lines = trace.take();
    EXPECT_FALSE(std::ranges::search(lines, secondSlot).empty());
}

TEST_F(PhaseTest, SkewIsSplitIntoCoarseStepsAndAnAdvance) {
    // Skew becomes whole 800 ps steps less an advance: 650 is one step more with an advance of
    // 150. Advances up to 300 are exact and larger ones become 350. A skew of 250 past a step
    // gives the same settings as the step itself, and so does -550, which is -800 + 250.
    const struct {
        int fine;
        u32 coarse, advance, code;
    } cases[] = {{0, 2, 0, 1},      {250, 2, 0, 1},   {251, 3, 350, 7}, {500, 3, 300, 7},
                 {650, 3, 150, 3},  {649, 3, 151, 5}, {-1, 2, 1, 1},    {-300, 2, 300, 7},
                 {-301, 2, 350, 7}, {-550, 1, 0, 1},  {800, 3, 0, 1},   {-800, 1, 0, 1}};
    for (const auto& row : cases) {
        Dev_SetChannDelay(CARD, 1, 2, row.fine, 0, 0);
        EXPECT_EQ(simulation::registerValue(BUS, 0x24000030), row.advance << 10 | row.coarse) << row.fine;
        EXPECT_EQ(simulation::chipRegister(BUS, DAC, 0x75), 0x20 | row.code) << row.fine;
    }

    Dev_FgenCalPhase(2, Delays{0, 0, -2388, 0}); // 1000 ps for this card
    // 2 × 800 + 600 plus the card's 1000 is 3200, four steps with no advance. Register 0x38 gets
    // the card's 1000 alone, as one step and 200.
    expectWrites({STEP(Dev_SetChannDelay(CARD, 0, 2, 600, 0, 0), {0x20000030, 4}, {0x20000038, 200 << 10 | 1},
                       {DAC + 4, 0x09}, {DAC, 0x20000075}, {DAC, 0x75})});
}

TEST_F(ClosedDeviceTest, BringUpStartsEveryPartOfTheCardInOrder) {
    Dev_FgenInit(CARD);
    Writes all = writes();

    const Writes dac = toChip(DAC, all);
    ASSERT_EQ(dac.size(), 111U + 5);
    // Starting from every address and erasing those written pins down which registers the bring-up
    // leaves untouched.
    std::set<u32> skipped;
    for (u32 address = 0; address <= 0x7D; ++address)
        skipped.insert(address);
    for (const Write& write : dac)
        skipped.erase(write.address);
    EXPECT_EQ(skipped, (std::set<u32>{0x1C, 0x1D, 0x21, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x35, 0x36, 0x37,
                                      0x38, 0x39, 0x3A, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x5D, 0x62, 0x63}));
    EXPECT_EQ((Writes{dac[13], dac[38], dac[53], dac[71], dac[101], dac[105]}),
              (Writes{{0x0D, 0x0400}, {0x2F, 0x0004}, {0x4A, 0xFF3E}, {0x5C, 0x1133}, {0x7D, 0}, {0x4C, 0x1307}}));
    // Register 3, which switches the outputs on, has to come last.
    EXPECT_EQ(Writes(dac.end() - 6, dac.end()),
              (Writes{{0x00, 0x0118}, {0x4A, 0xFF20}, {0x4A, 0xFF3E}, {0x4A, 0xFF3F}, {0x4A, 0xFF21}, {0x03, 0xF301}}));
    const Writes link = toChip(0x0800000C, all);
    ASSERT_EQ(link.size(), 18U);
    EXPECT_EQ((Writes{link[9], link[12], link[17]}), (Writes{{0x400, 4}, {0x40C, 7}, {0x004, 1}}));
    EXPECT_EQ(toChip(KAVEL + 8, all), (Writes{{0x20, 0},
                                              {0x21, 0x88},
                                              {0x22, 0},
                                              {0x25, 0xC0},
                                              {0x26, 0x8000},
                                              {0x27, 0x1C0},
                                              {0x28, 0xE20},
                                              {0x29, 0x720},
                                              {0x2A, 0xCC0},
                                              {0x2B, 0xC000},
                                              {0x2C, 0x403B},
                                              {0x2D, 0x53E},
                                              {0x2E, 0},
                                              {0x2F, 0x103},
                                              {0x30, 0x8000},
                                              {0x06, 0x1E4},
                                              {0x07, 0}}));
    EXPECT_EQ(toChip(PA + 8, all), (Writes{{0, 0x0120}, {1, 0x8020}, {2, 0x3E00}, {3, 0xB400}}));

    // The chips behind these pages were compared above, so their writes are taken out and the
    // order of the directly addressed registers remains. How the groups interleave is not checked.
    std::erase_if(all, [](const Write& write) {
        const u32 page = write.address >> 8;
        return page == DAC >> 8 || page == KAVEL >> 8 || page == 0x080000;
    });
    // clang-format off
    EXPECT_EQ(all, (Writes{
        {0x04005010, 0}, {0x04005020, 1}, {0x04000150, 0x80000000}, {0x04000150, 0}, {0x04000114, 0xB},
        {0x04000124, 1}, {0x20000000, 0x40}, {0x24000000, 0x40}, {0x0400013C, 0}, {0x0400013C, 1}, {0x0400013C, 0},
        {0x04800200, 1}, {0x04800200, 0}, {0x04800E04, 1}, {0x04800E00, 0x1B581B58},
        {0x21818048, 0x7FFF}, {0x2181804C, 0}, {0x21000010, 3160}, {0x21000014, 3000},
        {0x04800528, 8}, {0x04800528, 0}, {0x20000048, 24}, {0x04800A00, 0x667}, {0x04800A00, 0x666},
        {0x25818048, 0x7FFF}, {0x2581804C, 0}, {0x25000010, 3160}, {0x25000014, 3000},
        {0x04800528, 0x80000}, {0x04800528, 0}, {0x24000048, 24}, {0x04800A00, 0x666667}, {0x04800A00, 0x666666},
        {0x04800A04, 0x1000},
        {0x04000134, 0}, {0x04000144, 0}, {0x04000130, 5}, {0x04000140, 0xE2DE}, {0x04000144, 1},
        {0x04800508, 2}, {0x04800508, 3}}));
    // clang-format on

    Dev_FgenInit(DEV_CARD4);
    all = writes();
    // The main board's own set-up is not repeated for a second card. Each card clears its bit in
    // 0x04000114: 0xB lacks bit 2, and 0x3 lacks bit 3 as well.
    EXPECT_EQ(Writes(all.begin(), all.begin() + 3),
              (Writes{{0x04000150, 0x80000000}, {0x04000150, 0}, {0x04000114, 0x3}}));
}

TEST_F(ClosedDeviceTest, TheMainBoardSelfTestsEachCardOfTheProbesMask) {
    Dev_FgenInit(DEV_CARD3);
    Dev_FgenInit(DEV_CARD4);
    trace.clear();
    // The mask counts from the last card: bit 0 is card 3 in the log and bit 1 is card 2.
    const std::string log = logOf([] { Dev_MainBoardInit(0b0011); });

    EXPECT_EQ(writes(), (Writes{{0x04005010, 1}, {0x04005040, 240}, {0x04005044, 0}, {0x04005044, 1}}));
    for (const char* line : {"等待时间为：0ms\n", "主板的通道2: PPU数据通道校准成功\n", "子卡2: DDR校准成功\n",
                             "子卡3: PPU数据通道校准成功\n"})
        EXPECT_THAT(log, HasSubstr(line));
    EXPECT_THAT(log, Not(HasSubstr("失败")));
}

TEST_F(ClosedDeviceTest, ACardThatHasGoneFailsItsSelfTests) {
    Dev_FgenInit(CARD);
    // The card disappears after a complete bring-up, so the self-tests are what notices it.
    simulation::setCardPresent(BUS, false);
    const std::string log = logOf([] { Dev_MainBoardInit(0b0010); });
    EXPECT_THAT(log, HasSubstr("子卡2: PPU数据通道校准失败\n"));
    EXPECT_THAT(log, HasSubstr("子卡2: DDR校准失败\n"));
}

TEST_F(DeviceTest, ACarryChainThatNeverCompletesIsGivenUp) {
    simulation::forceRegister(0, 0x04005020, 1);
    EXPECT_THAT(logOf([] { Dev_MainBoardInit(0b0010); }), HasSubstr("但是校准失败"));
    const TraceLines lines = trace.take();
    EXPECT_THAT(lines, Contains("P 10000").Times(1000));
    // A start in which the chain completes does not write this register, so the write belongs to
    // giving up.
    EXPECT_THAT(lines, Contains("W 0 04005038 00000001"));
}

} // namespace
