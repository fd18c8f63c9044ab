/*
 * Sends multi-pulse commands to a running service and checks the replies, the panel lines, the
 * error numbers and the trace of card writes. The fixture's service keeps its state within a test,
 * so each command builds on the ones before it. The tests move from stored values and their
 * limits, through the edge and timer that depend on the pulse widths, to the question of when a
 * change may reach the card.
 */
#include "system/service_test.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The colons at both ends let a header follow directly and a channel such as SOUR3 go in front.
const std::string MPUL = ":FUNC:ADV:MPUL:";
const std::string FIVE_US = "+5.000000000000000E-06";

using MultiPulse = ServiceTest;

// The rows share one state, so their order matters. NUMB drops a fraction, 3.9 giving 3, and takes
// ABC as 2. A low width of 1 s is cut to 150 µs. A third width can be set while the count is 2,
// but NUMB 3 puts it back to 5 µs. EDGE MAX follows the narrowest width, 0.64 × 1.5 µs = 0.96 µs,
// although EDGE? MAX still answers 1 µs.
TEST_F(MultiPulse, SettingsAreStoredAndAnswered) {
    converse({
        {MPUL + "NUMB 3.9;NUMB?", "3"},
        {MPUL + "NUMB 1e30;NUMB?", "30"},
        {MPUL + "NUMB ABC;NUMB?", "2"},
        {MPUL + "HWID 2,1.5us;HWID? 2", "+1.500000000000000E-06"},
        {MPUL + "LWID 1,1;LWID? 1", "+1.500000000000000E-04"},
        {MPUL + "HWID:ALL?", FIVE_US + ",+1.500000000000000E-06 "},
        {MPUL + "LWID:ALL?", "+1.500000000000000E-04," + FIVE_US + " "},
        {MPUL + "HWID 3,1us;HWID? 3", "+1.000000000000000E-06"},
        {MPUL + "NUMB 3;HWID? 3", FIVE_US},
        {MPUL + "HWID 31,1us"},
        {MPUL + "LWID? 0"},
        refused(MPUL + "HWID 1,MAX"),
        {MPUL + "DEL MIN;DEL?", FIVE_US},
        {MPUL + "DEL? DEFAULT", "+5.000000000000000E-01"},
        refused(MPUL + "DEL max"),
        refused(MPUL + "DEL? min"),
        {MPUL + "EDGE MAX;EDGE?", "+9.600000000000000E-07"},
        {MPUL + "EDGE? MAX", "+1.000000000000000E-06"},
        {MPUL + "TRIG:TIM MAX;TIM?", "+8.000000000000000E+03"},
        {MPUL + "TRIG:SOUR man;SOUR?", "MAN "},
        refused(MPUL + "TRIG:SOUR TIMER"),
        {MPUL + "TRIG:TTYP trailing;TTYP?", "TRA"},
        refused(MPUL + "IDLE TOP"),
        {MPUL + "IDLE?", "CENT "},
        {MPUL + "STAT ON;IDLE bottom;IDLE?", "BOTT "},
    });
}

TEST_F(MultiPulse, ANarrowerPulseShortensTheEdgeAndWaitsForTheApply) {
    const Outcome early = service.run(MPUL + "APPL");
    EXPECT_THAT(early.errors, ElementsAre(-109));
    EXPECT_THAT(early.panel, ElementsAre("202 1 1410 1", "202 1 1410 0"));

    // An edge of 1 µs fits the 5 µs widths, so the shortening below can only come from the
    // narrower pulse.
    service.run(MPUL + "EDGE 1us;STAT ON");
    // The width of 1 ns is raised to 20 ns, and the edge then has to fall to 0.64 × 20 ns = 12.8
    // ns. Both corrections are reported.
    const Outcome narrowed = service.run(MPUL + "LWID 2,1ns");
    EXPECT_THAT(narrowed.panel,
                ElementsAre("302 1 1453 2783 2 +2.000000000000000E-08", "201 1 1845 0",
                            "302 1 1454 2784 +1.280000000000000E-08", "202 1 1454 +1.280000000000000E-08",
                            "202 1 1453 2 +2.000000000000000E-08"));
    EXPECT_THAT(narrowed.trace, IsEmpty());
    EXPECT_THAT(service.run(MPUL + "APPL").panel, ElementsAre("202 1 1410 1", "202 1 1410 1", "201 1 1845 1",
                                                              "301 2823", "202 1 1410 0", "202 1 1410 0"));
}

// The train lasts the delay plus all widths: 5 µs + 2 × (5 + 5) µs = 25 µs, which is what a timer
// of 0 becomes. A longer train raises the timer only once the timer is the trigger source, hence
// 25 µs stays after NUMB 3 and turns into 35 µs with SOUR TIM.
TEST_F(MultiPulse, ATimerInUseOutlastsTheTrain) {
    converse({
        {MPUL + "DEL 5us;TRIG:TIM 0;TIM?", "+2.500000000000000E-05"},
        {MPUL + "NUMB 3;TRIG:TIM?", "+2.500000000000000E-05"},
        {MPUL + "TRIG:SOUR TIM;TIM?", "+3.500000000000000E-05"},
        {MPUL + "HWID 3,6us;TRIG:TIM?", "+3.600000000000000E-05"},
        {MPUL + "DEL 7us;TRIG:TIM?", "+3.800000000000000E-05"},
    });
    const std::string widths = FIVE_US + "," + FIVE_US + ",";
    // The new fourth pulse adds 10 µs to the train, so the timer moves from 38 µs to 48 µs.
    EXPECT_THAT(service.run(MPUL + "NUMB 4").panel,
                ElementsAre("202 1 1449 4", "202 1 1455 " + widths + "+6.000000000000000E-06," + FIVE_US,
                            "202 1 1456 " + widths + FIVE_US + "," + FIVE_US, "302 1 1819 2827 +4.800000000000000E-05",
                            "202 1 1819 +4.800000000000000E-05"));
}

TEST_F(MultiPulse, TheTriggerReachesTheCardAtOnceUnlessAnotherKindPlays) {
    service.run("SOUR3:FUNC:ADV:MTON:STAT ON");
    // Multi-tone plays on channel 3, so these settings are stored and reported to the panel but
    // write nothing.
    const Outcome unselected = service.run("SOUR3" + MPUL + "DEL 6us;TRIG:TIM 2ms;TTYP TRA;SOUR TIM");
    EXPECT_THAT(unselected.trace, IsEmpty());
    EXPECT_THAT(unselected.panel, Contains("202 3 1451 3"));

    service.run("SOUR3" + MPUL + "STAT ON");
    // The timer counts 0.8 ns, less 8; the delay 6.4 ns, after the 4.4 µs that pass anyway.
    EXPECT_EQ(lastWrite(service.run("SOUR3" + MPUL + "TRIG:TIM 1ms"), "3 24000024"), "001312c8");
    // The wait is (5 − 4.4) µs / 6.4 ns = 93.75, cut to 93, which is 5d in hexadecimal.
    EXPECT_EQ(lastWrite(service.run("SOUR3" + MPUL + "DEL 5us"), "3 24000040"), "0000005d");
    // The first point's code lies from bit 8 and the wait level from bit 3. A train that runs freely does not wait.
    EXPECT_EQ(lastWrite(service.run("SOUR3" + MPUL + "IDLE FPT"), "3 2500000c"), "00814808");
    EXPECT_EQ(lastWrite(service.run("SOUR3" + MPUL + "TRIG:SOUR OFF"), "3 2500000c"), "00814800");
}

TEST_F(MultiPulse, ABurstKeepsItsTriggerEvenWhenMultiPulseIsTheStoredKind) {
    // Switching on and off leaves multi-pulse as the stored advanced kind while the burst is what
    // plays.
    service.run(MPUL + "STAT ON;STAT OFF;:SOUR1:MODE BURS");
    EXPECT_THAT(service.run(MPUL + "DEL 6us;TRIG:TIM 2ms;TTYP TRA;SOUR TIM").trace, IsEmpty());
    EXPECT_EQ(lastWrite(service.run(MPUL + "STAT ON"), "3 20000024"), "00262598"); // 2 ms in 0.8 ns, less 8
}

} // namespace
