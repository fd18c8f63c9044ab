/*
 * Checks the multi-tone commands through the replies, the panel lines and the trace of card
 * writes. The number of tones, the lowest frequency and the spacing limit one another, while
 * state, power and phase belong to single tones. A changed setting is stored and reported straight
 * away, and the last test shows that the card waits for APPL.
 */
#include "system/service_test.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

const std::string MTON = ":FUNC:ADV:MTON:";

using MultiTone = ServiceTest;

// The highest tone, LOW + (NUMB − 1) × SPAC, may reach 500 MHz but not pass it, and the setting
// being changed is the one that gives way. Four tones 1 MHz apart allow a LOW of 497 MHz. From 400
// MHz, four tones allow a spacing of 100 / 3 MHz, and a spacing of 50 MHz allows three tones, so
// NUMB 9 becomes 3.
TEST_F(MultiTone, TheCombStaysBelow500MHz) {
    converse({
        refused(MTON + "LOW 2MHz"),
        refused(MTON + "APPL"),
        {MTON + "NUMB 1e30;NUMB?", "16"},
        refused(MTON + "NUMB MIN"),
        {MTON + "NUMB?", "16"},
        {MTON + "NUMB 4;LOW? max", "+4.970000000000000E+08"},
        refused(MTON + "LOW? HIGH"),
        {MTON + "SRAT?", "1.250000E+09"},
        {MTON + "STAT ON;LOW 400MHz;SPAC MAX;SPAC?", "+3.333333333333300E+07"},
        {MTON + "NUMB 2;SPAC 50MHz;NUMB 9;NUMB?", "3"},
        {MTON + "LOW MAX;LOW?", "+4.000000000000000E+08"},
        {MTON + "LOW 1;LOW?", "+1.000000000000000E+03"},
        refused(MTON + "SPAC 1V"),
    });
}

// A tone number may lie above the current count, as tone 16 does with three tones in use. Lowering
// the count forgets the tones dropped: after NUMB 2 and NUMB 3, tone 3 is on again at power 0,
// while tones 1 and 2 keep their values.
TEST_F(MultiTone, EachToneHasItsStatePowerAndPhase) {
    converse({
        refused(MTON + "TONE:POW 1,-3"),
        {MTON + "STAT ON;NUMB 3;TONE:STAT 3,off;STAT? ALL", "1,1,0"},
        {MTON + "TONE:STAT max,0;STAT? 16", "0"},
        refused(MTON + "TONE:STAT? all"),
        refused(MTON + "TONE:STAT? max"),
        refused(MTON + "TONE:STAT 17,ON"),
        refused(MTON + "TONE:STAT 1"),
        {MTON + "TONE:POW 1,-1.001;POW? 1", "-1.001000000000000E+00"},
        refused(MTON + "TONE:POW 1,abc"),
        {MTON + "TONE:POW 3,-1e30;POW? all", "-1.001000,0.000000,-20.000000"},
        {MTON + "TONE:POW? 1,MIN", "-2.000000000000000E+01"},
        {MTON + "TONE:PHAS 2,45.5;PHAS? 2,other", "+4.550000000000000E+01"},
        {MTON + "TONE:PHAS 3,MAX;PHAS? ALL", "0.000000,45.500000,360.000000"},
        refused(MTON + "TONE:PHAS 2,45DEG"),
        refused(MTON + "TONE:PHAS? 0"),
        {MTON + "NUMB 2;NUMB 3;TONE:POW? ALL", "-1.001000,0.000000,0.000000"},
        {MTON + "TONE:STAT? ALL", "1,1,1"},
    });
}

TEST_F(MultiTone, ChangesAreReportedAndReachTheCardOnlyWithTheApply) {
    service.run(MTON + "STAT ON");
    // The power is raised to the lower limit of -20, and the panel gets both the notice and the
    // corrected value.
    const Outcome power = service.run(MTON + "TONE:POW 2,-25");
    EXPECT_THAT(power.panel, ElementsAre("201 1 1844 0", "302 1 1805 2818 2 -2.000000000000000E+01",
                                         "202 1 1805 2 -2.000000000000000E+01"));
    EXPECT_THAT(power.trace, IsEmpty());
    EXPECT_THAT(service.run(MTON + "NUMB 3").panel,
                ElementsAre("202 1 1804 2 1", "202 1 1805 2 -2.000000000000000E+01",
                            testing::StartsWith("202 1 1806 2"), "202 1 1804 3 1", testing::StartsWith("202 1 1805 3"),
                            testing::StartsWith("202 1 1806 3"), "202 1 1744 3"));

    // One tone has to stay on, so the request to switch off the last one brings a warning and a
    // line that shows tone 2 as on. It is not an error.
    const Outcome last = service.run(MTON + "TONE:STAT 1,OFF;STAT 3,OFF;STAT 2,OFF");
    EXPECT_THAT(last.panel, ElementsAre("202 1 1804 1 0", "202 1 1804 3 0", "301 2925", "202 1 1804 2 1"));
    EXPECT_THAT(last.errors, IsEmpty());

    const Outcome applied = service.run(MTON + "APPL");
    EXPECT_THAT(applied.panel, Contains("201 1 1844 1"));
    EXPECT_THAT(startingWith(applied.panel, "301"), ElementsAre("301 2822"));
    EXPECT_THAT(startingWith(applied.trace, "D 3 21008000"), SizeIs(1));
}

} // namespace
