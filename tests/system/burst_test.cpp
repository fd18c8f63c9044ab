// Bursts, and the trigger that starts them.
#include "support/vxi_calls.h"
#include "system/mode_test.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Burst = ModeTest;
using Trigger = ModeTest;

const std::string CONTROL = "W 3 20000010 ";

// One cycle at 1 kHz lasts 1 ms and 4 µs must stay free, so a 10 ms period leaves 10 - 1 - 0.004 =
// 8.996 ms for the delay. At 100 Hz the longest period, 8000 s, holds 799,999 whole cycles beside
// those 4 µs.
TEST_F(Burst, PeriodAndDelayMakeRoomForTheCycles) {
    run(":BURS:STAT ON");
    converse({
        {":BURS:INT:PER? MIN", "+1.004000000000000E-03"},
        {":TRIG:DEL? MAX", "+8.996000000000000E-03"},
        {":FREQ 100;:BURS:NCYC? MAX", real(799'999)},
        {":FREQ 1000;:BURS:INT:PER 0.01"},
    });
    // The rows build on each other: twelve cycles outgrow the 10 ms period, so the period and the
    // delay give way, and 1 ms is then raised to 12.004 ms. 4294967297 is 2^32 + 1, which would
    // wrap to 1 in 32 bits.
    expectClamps({
        {":TRIG:DEL", "1", "+8.996000000000000E-03", {"1683 2695"}},
        {":BURS:NCYC", "12abc", real(12), {"1392 2696", "1683 2695"}},
        {":BURS:INT:PER", "1ms", "+1.200400000000000E-02", {"1392 2696"}},
        {":BURS:INT:PER", "9000", real(8000), {"1392 2697"}},
        {":BURS:NCYC", "1e30", real(1e6), {"1387 2563"}},
        {":BURS:NCYC", "-1", real(1), {"1387 2562"}},
        {":BURS:PHAS", "-400", real(-360), {"1388 2638"}},
        {":OUTP:IDLE", "4294967297", "65535", {"1550 2561"}},
    });
    // Under BUS the period no longer limits the delay, and a new period is not kept: the 8000 s
    // from above stay.
    converse({{":TRIG:SOUR BUS;DEL? MAX", real(85)}, {":BURS:INT:PER 1;PER?", real(8000)}});
}

// One cycle takes 10,000 s here, longer than the longest period of 8000 s, which by itself would
// leave room for none.
TEST_F(Burst, ACarrierTooSlowForOneCycleStillGetsOne) {
    converse({{":FREQ 0.0001;:BURS:NCYC? MAX", real(1)}, {":BURS:NCYC 5;NCYC?", real(1)}});
}

TEST_F(Burst, BadInputChangesNothing) {
    expectRefusedWithoutEffect({":BURS:PHAS 90", ":BURS:MODE INF", ":BURS:NCYC", ":BURS:INT:PER DEF", ":BURS:STAT 2",
                                ":BURS:GATE:POL POS", ":BURS:NCYC? DEF", ":OUTP:IDLE 40000V", ":OUTP:IDLE",
                                ":TRIG:SOUR INT", ":TRIG:DEL x", ":TRIG:TIM", ":TRIG:SLOP", ":INIT:CONT:ALL 2",
                                ":BURS:NCYC abc", ":BURS:NCYC DEF", ":TRIG:COUN abc"});
    converse({{":BURS:STAT"}, {":BURS:STAT?", "0"}});
}

TEST_F(Burst, CountedInfiniteAndGatedBurstsArriveInTheCard) {
    // PHAS must follow STAT ON, since it is refused while the burst is off. At 16,384 steps a turn
    // 90° is 4096, and 64 µs is 10,000 steps of 6.4 ns.
    run(":BURS:NCYC 7;INT:PER 20ms;:TRIG:DEL 64us;:BURS:STAT ON;PHAS 90");
    EXPECT_EQ(word(BURST_CONTROL), 0b0110u);
    EXPECT_EQ(word(BURST_CYCLES), 7u);
    EXPECT_EQ(word(START_PHASE), 4096u);
    EXPECT_EQ(word(TRIGGER_DELAY), 10'000u);
    EXPECT_NEAR(triggerPeriod(), 0.02, 1e-10);

    // An endless burst moves the source to BUS and then turns IMM down with the same notice. Bit 1
    // of the control word stays set, while bit 2 falls with the count.
    EXPECT_THAT(noticesOf(":BURS:NCYC INF"), Contains("2385"));
    EXPECT_EQ(word(BURST_CONTROL), 0b0010u);
    EXPECT_EQ(word(TRIGGER_TYPE) >> 16, 1u);
    EXPECT_THAT(noticesOf(":TRIG:SOUR IMM"), ElementsAre("2385"));
    converse({{":BURS:NCYC?", "9.9E+37"}, {":TRIG:SOUR?", "BUS"}});

    // The gate takes EXT as its source, which the later BUS does not replace, and the delay set
    // above is written as 0.
    run(":BURS:MODE GAT;GATE:POL INV;:INIT:CONT ON;:TRIG:SOUR BUS");
    converse({{":BURS:MODE?", "GAT "}, {":BURS:GATE:POL?", "INV"}, {":TRIG:SOUR?", "EXT"}});
    EXPECT_EQ(word(BURST_CONTROL), 0b1010u);
    EXPECT_EQ(word(TRIGGER_TYPE) >> 16, 2u);
    EXPECT_EQ(word(TRIGGER_EDGE), 2u);
    EXPECT_EQ(word(TRIGGER_DELAY), 0u);

    run(":BURS:STAT OFF");
    EXPECT_EQ(word(BURST_CONTROL) & 0b0010, 0u);
}

TEST_F(Burst, IdleLevels) {
    run(":BURS:STAT ON");
    const std::pair<std::string, int> levels[] = {{"TOP", 32767}, {"CENT", 0}, {"BOTT", -32768}, {"40000", 7232}};
    for (const auto& [level, code] : levels) {
        EXPECT_THAT(run(":OUTP:IDLE " + level + ";IDLE?").replies, ElementsAre(level));
        EXPECT_EQ(static_cast<int>(word(BURST_IDLE)), code) << level;
    }
    // FPT takes the level that the wave has at its start phase: a sine at 90° is at its top. For a
    // square it is not taken, and 100 stays.
    run(":OUTP:IDLE FPT;:BURS:PHAS 90");
    EXPECT_NEAR(word(BURST_IDLE), 32767, 2);
    converse({{":FUNC SQU;:OUTP:IDLE 100;IDLE FPT;IDLE?", "100"}});
}

TEST_F(Burst, AGateAndEndlessCyclesTakeTheTriggerInEveryMode) {
    const struct {
        std::string start;
        std::string count; ///< before the burst's setting; a sweep counts 1 of its own
    } modes[] = {{":SWE:STAT ON", "1"}, {":FUNC:ADV:MPUL:STAT ON", "5"}, {":FSK:STAT ON;SOUR EXT;PORT REAR", "5"}};
    for (const auto& [start, count] : modes) {
        SCOPED_TRACE(start);
        run("*RST;:INIT:CONT OFF;:TRIG:COUN 5;" + start);
        converse({{":TRIG:COUN?", count}, {":SOUR1:BURS:MODE GAT;:TRIG1:SOUR?", "EXT"}, {":TRIG:COUN?", "1"}});

        run("*RST;:INIT:CONT OFF;:TRIG:COUN 5;" + start);
        EXPECT_THAT(noticesOf(":BURS:NCYC INF"), Contains("2385"));
        converse({{":TRIG:SOUR?", "BUS"}, {":TRIG:COUN?", "1"}, {":BURS:NCYC?", "9.9E+37"}});
    }
}

TEST_F(Burst, SwitchingOnLeavesTheTriggerSourceAsItWasChosen) {
    // With the burst on, endless cycles would turn IMM down; chosen while the burst is off, it
    // survives STAT ON.
    converse({{":BURS:NCYC INF;:TRIG:SOUR?", "BUS"}, {":TRIG:SOUR IMM;:BURS:STAT ON;:TRIG:SOUR?", "IMM"}});
}

// 4294967298 is 2^32 + 2, so a count that wrapped would read back 2 and not the upper limit.
// Without a burst TIM is not taken as the source, and the slope stays POS until the source is EXT.
TEST_F(Trigger, SettingsAreClampedOrIgnored) {
    converse({
        {":TRIG:COUN 4294967298;COUN?", "1000000"},
        {":TRIG:COUN DEF;COUN?", "1"},
        {":TRIG:COUN 0;COUN?", "1"},
        {":TRIG:COUN 2.9;COUN?", "2"},
        {":TRIG:TIM MIN;TIM?", real(4e-6)},
        {":TRIG:TIM? MIN", real(4e-6)},
        {":TRIG:TIM? MAX", real(8000)},
        {":TRIG:SOUR TIM;SOUR?", "IMM"},
        {":TRIG:SLOP NEG;SLOP?", "POS"},
        {":TRIG:SOUR EXT;SLOP NEG;SLOP?", "NEG"},
        {":INIT:CONT?", "1 "},
        {":INIT:CONT:ALL OFF;:INIT4:CONT?", "0 "},
    });
}

TEST_F(Trigger, TheTimerKeepsItsPeriodWhileTheBurstChanges) {
    run(":BURS:STAT ON;:TRIG:SOUR TIM;TIM 0.5");
    EXPECT_NEAR(triggerPeriod(), 0.5, 1e-10);
    run(":BURS:NCYC 3;MODE TRIG;:INIT:CONT OFF;:TRIG:COUN 6");
    EXPECT_NEAR(triggerPeriod(), 0.5, 1e-10);
    EXPECT_EQ(word(TRIGGER_COUNT), 6u);
    // The timer's 0.5 s and the burst's own 10 ms take turns in one register; leaving TIM brings
    // the burst's back.
    run(":TRIG:SOUR IMM");
    EXPECT_NEAR(triggerPeriod(), 0.01, 1e-10);
}

TEST_F(Trigger, ASoftwareTriggerFiresOnlyWhatWaitsForIt) {
    // A software trigger shows as two writes, 1 and then 0, so an empty list means that no pulse
    // was sent.
    const auto manualPulses = [&](const char* message) { return startingWith(run(message).trace, "W 3 2000004c"); };
    EXPECT_THAT(manualPulses(":OUTP ON;:BURS:STAT ON;:TRIG"), IsEmpty());
    EXPECT_THAT(manualPulses(":TRIG:SOUR BUS;:TRIG"), ElementsAre("W 3 2000004c 00000001", "W 3 2000004c 00000000"));
    EXPECT_THAT(run("*TRG").trace, Contains(testing::HasSubstr(" 0400500c ")));
    EXPECT_THAT(noticesOf(":TRIG"), ElementsAre("2332"));
    EXPECT_THAT(manualPulses(":OUTP OFF;:TRIG"), IsEmpty());
    EXPECT_THAT(noticesOf(":TRIG"), ElementsAre("2376"));

    run(":FUNC:ADV:SEQ:STAT ON");
    EXPECT_THAT(noticesOf(":TRIG"), ElementsAre("2847"));
    run(":FUNC:ADV:MPUL:STAT ON");
    EXPECT_THAT(noticesOf(":TRIG"), ElementsAre("2848"));
}

TEST_F(Trigger, AbortWaitsForInitiateOnlyInTheLockedRemoteState) {
    // Over this connection ABOR rearms by itself: the control register takes 2 and ends at 0
    // without an INITiate.
    const Outcome rearmed = run(":BURS:STAT ON;:INIT:CONT OFF;:ABOR");
    EXPECT_THAT(rearmed.trace, Contains(CONTROL + "00000002"));
    EXPECT_THAT(rearmed.trace, Contains(testing::StartsWith("W 4 24000010"))) << "the last channel";
    EXPECT_EQ(word(TRIGGER_CONTROL), 0u);

    // Unlike a raw socket, VXI-11 locks the front panel.
    namespace vxi = support::vxi;
    support::ScpiClient client(service.vxiPort());
    client.sendBytes(vxi::createLink());
    const std::uint32_t link = vxi::linkIn(client.readBytes(vxi::reply(vxi::encode({0, 0, 0, 0})).size()));
    for (const char* initiate : {":INIT", ":INIT:ALL"}) {
        client.sendBytes(vxi::write(link, ":ABOR;*OPC?") + vxi::read(link, 100));
        // Reading the answer to *OPC? makes sure that ABOR has been carried out before the trace
        // is taken; a lone 2 there means that the channel still waits.
        client.readBytes((vxi::reply(vxi::encode({0, 0})) + vxi::readReply(4, "1\n")).size());
        EXPECT_THAT(startingWith(service.takeTrace(), CONTROL), ElementsAre(CONTROL + "00000002"));
        EXPECT_THAT(startingWith(run(initiate).trace, CONTROL), ElementsAre(CONTROL + "00000000"));
    }
}

} // namespace
