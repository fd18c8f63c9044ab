/*
 * Holds the sweep mode to what it answers, which notices it sends and what it writes to the card.
 * The tests send command messages through the fixture, then compare replies and notices, or read
 * back register words, rates and frequencies and pick lines out of the trace. Messages within one
 * test act on the same instrument state, so a later expectation often rests on an earlier setting.
 * Reordering the rows of a table can therefore change the values that they must show.
 */
#include "system/mode_test.h"

#include <set>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

using Sweep = ModeTest;

TEST_F(Sweep, TheStagesShareOneTimeBudget) {
    converse({
        {":SWE:TIME? MAX", "+7.999999000000000E+03"},
        {":SWE:HTIM? MAX", real(3600)},
        {":SWE:TIME? MIN", real(0.001)},
        {":TRIG:SOUR BUS;:SWE:TIME? MAX", real(250e3)},
        {":SWE:SPAC STEP;TIME? MAX", real(500)},
    });
    // The rows build on one another and on the step spacing chosen above, whose budget is 500 s.
    // After a sweep of 300 s and a return of 150 s, the start hold's MAX is 500 - 300 - 150 = 50
    // s.
    expectClamps({
        {":SWE:TIME", "0.00005", real(0.001), {"1373 2688"}},
        {":SWE:TIME", "600", real(500), {"2529", "1373 2689"}},
        {":SWE:TIME", "300", real(300), {}},
        {":SWE:RTIM", "150.00009", real(150), {}},
        {":SWE:HTIM:STAR", "MAX", real(50), {"2529", "1375 2687"}},
        {":SWE:HTIM", "-1", real(0), {"1376 2676"}},
        {":SWE:STEP", "1e10", real(1024), {"1371 2683"}},
        {":SWE:STEP", "-5", real(2), {"1371 2682"}},
        {":MARK:FREQ", "1", real(100), {"1377 2678"}},
        {":MARK:FREQ", "MAX", real(1000), {}},
    });
    expectRefusedWithoutEffect({":SWE:TIME abc", ":SWE:RTIM", ":SWE:SPAC LINE", ":SWE:STAT", ":SWE:STAT 2",
                                ":SWE:TIME? DEF", ":MARK:FREQ DEF", ":OUTP:SYNC:MODE MARK", ":SWE:STEP abc"});
}

TEST_F(Sweep, AnOverdrawnBudgetLeavesTheMinimum) {
    // The 9000 s are taken under the bus trigger, where the limit is 250000 s. Back on the
    // immediate trigger they exceed the budget, and the return time's maximum is then 0, not
    // negative.
    converse({
        {":TRIG:SOUR BUS;:SWE:TIME 9000;:TRIG:SOUR IMM;:SWE:RTIM? MAX", real(0)},
        {":SWE:RTIM 5;RTIM?", real(0)},
    });
    run(":TRIG:SOUR BUS;:SWE:STAT ON");
    // With the sweep running, the same change of source is refused and BUS stays.
    EXPECT_THAT(noticesOf(":TRIG:SOUR IMM"), ElementsAre("2512"));
    converse({{":TRIG:SOUR?", "BUS"}});
}

TEST_F(Sweep, TimesAndTablesArriveInTheCard) {
    std::set<Lines> tables;
    // Each distinct table trace becomes one member of the set, so a change that sent the same
    // table twice would leave the set too small.
    tables.insert(startingWith(run(":SWE:TIME 2;RTIM 0.5;HTIM:STAR 0.25;STOP 0.1;:SWE:STAT ON").trace, "D 3"));
    converse({{":SWE:STAT?", "1"}});
    EXPECT_EQ(word(MODULATOR), 0x3c00u); // the sweep, with all three further stages
    // The rates are reciprocals of the times: 1 / 2 s is 0.5, 1 / 0.25 s is 4.
    EXPECT_NEAR(rate(RATE), 0.5, 1e-6);
    EXPECT_NEAR(rate(RETURN_RATE), 2, 1e-6);
    EXPECT_NEAR(rate(START_HOLD_RATE), 4, 1e-6);
    EXPECT_NEAR(rate(STOP_HOLD_RATE), 10, 1e-6);
    EXPECT_NEAR(frequency(CARRIER), 550, 1e-5);
    // The four stages add up to 2 + 0.5 + 0.25 + 0.1 = 2.85 s, and the period is 1 ms longer.
    EXPECT_NEAR(triggerPeriod(), 2.851, 1e-8);

    for (const char* change : {":SWE:SPAC LOG", ":SWE:SPAC STEP", ":SWE:STEP 8", ":FREQ:STOP 2000"})
        tables.insert(startingWith(run(change).trace, "D 3"));
    EXPECT_EQ(tables.size(), 5u);
    // An absent table would count as one distinct member, which the size alone would not show.
    EXPECT_THAT(tables, Not(Contains(IsEmpty())));

    run(":SWE:STAT OFF");
    EXPECT_EQ(word(MODULATOR) & 0x7ff, 0u);
    EXPECT_NEAR(frequency(CARRIER), 1000, 1e-5);
}

TEST_F(Sweep, TheTriggerPeriodStaysTheSweepsCycle) {
    run(":SWE:TIME 300;RTIM 300;STAT ON");
    // Linear spacing allowed 600 s in all. Logarithmic spacing leaves 500 s, so the return time
    // gives way and falls to 200 s.
    EXPECT_THAT(noticesOf(":SWE:SPAC LOG"), ElementsAre("2481"));
    converse({{":SWE:RTIM?", real(200)}});
    for (const char* push : {":TRIG:DEL 0", ":BURS:INT:PER 2;:INIT:CONT ON", ":BURS:NCYC 5;:TRIG:DEL 0"}) {
        run(push);
        EXPECT_NEAR(triggerPeriod(), 500.001, 1e-8) << push;
    }
}

TEST_F(Sweep, TheMarkerStaysInsideTheTableAndEndsWithTheSweep) {
    run(":SWE:STAT ON;:OUTP:SYNC ON;:OUTP:SYNC:MODE MARK;:MARK:FREQ 550");
    converse({{":OUTP:SYNC:MODE?", "MARK "}, refused(":OUTP:SYNC:MODE")});
    // 550 Hz lies halfway between 100 and 1000 Hz: 0.5 * 1023 = 511.5, cut to entry 511.
    EXPECT_EQ(word(MARKER), 0x400u + 511);
    run(":SWE:SPAC STEP;STEP 8;:MARK:FREQ 1000");
    EXPECT_EQ(word(MARKER), 0x400u + 1023);
    run(":FREQ:STOP 100.000002");
    EXPECT_EQ(word(MARKER), 0x400u);

    run(":OUTP:SYNC OFF;:SWE:STAT OFF");
    converse({{":OUTP:SYNC:MODE?", "NORM "}, {":SWE:STAT ON;:TRIG:SOUR EXT"}, refused(":OUTP:SYNC:MODE NORM")});
}

TEST_F(Sweep, AnEndFrequencyIsStoredWhileAPlayingChannelStands) {
    run(":OUTP ON");
    EXPECT_EQ(run(":FREQ:STAR 200").trace, (Lines{GENERATOR_STOPS, GENERATOR_STARTS})) << "in continuous mode";

    run(":SWE:STAT ON");
    const Lines trace = run(":FREQ:STOP 5000").trace;
    EXPECT_THAT(startingWith(trace, "D 3"), Not(IsEmpty())) << "the sweep's tables";
    // The tables must lie between the stop and the start of the generator.
    EXPECT_EQ(firstAndLast(trace), (Lines{GENERATOR_STOPS, GENERATOR_STARTS}));

    run(":OUTP OFF");
    EXPECT_THAT(startingWith(run(":FREQ:STAR 300").trace, "W 3 20000004"), IsEmpty()) << "a channel that stands";
}

} // namespace
