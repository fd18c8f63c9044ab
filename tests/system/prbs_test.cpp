/*
 * Sends pseudo-random bit settings to the service and checks its replies, the front panel's lines
 * and the writes in the trace. The rate bounds the edge, so a new rate can change both. Settings
 * persist between messages, so each step relies on those before it.
 */
#include "system/service_test.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const std::string PRBS = ":FUNC:ADV:PRBS:";

using Prbs = ServiceTest;

TEST_F(Prbs, SettingsAreStoredAndAnswered) {
    converse({
        {PRBS + "RATE?", "+1.000000000000000E+06"},
        {PRBS + "EDGE 1;EDGE?", "+8.000000000000000E-07"},
        {PRBS + "RATE 10ksa/s;RATE?", "+1.000000000000000E+04"},
        refused(PRBS + "RATE 10KBPS"),
        {PRBS + "RATE 0;RATE?", "+1.000000000000000E-06"},
        {PRBS + "RATE? MAX", "+3.000000000000000E+08"},
        refused(PRBS + "RATE? DEF"),
        {PRBS + "EDGE 1;EDGE?", "+1.000000000000000E-06"},
        refused(PRBS + "EDGE MIN"),
        {PRBS + "EDGE? MIN", "+2.000000000000000E-09"},
        {PRBS + "TYPE?", "PRBS3"},
        {PRBS + "TYPE prbs32;TYPE?", "PRBS32"},
        refused(PRBS + "TYPE PRBS2"),
        refused(PRBS + "TYPE PRBS07"),
    });
}

TEST_F(Prbs, AFasterRateShortensTheEdge) {
    service.run(PRBS + "STAT ON;EDGE 10ns");
    const Outcome outcome = service.run(PRBS + "RATE 1e9");
    // The rate stops at 300 Mbit/s, where a bit lasts 3.33 ns; 0.8 of that is 2.67 ns, so the 10
    // ns edge drops to 2.6 ns.
    EXPECT_THAT(outcome.panel,
                ElementsAre("302 1 1432 2641 +3.000000000000000E+08", "202 1 1432 +3.000000000000000E+08",
                            "302 1 1433 2803 +2.600000000000000E-09", "202 1 1433 +2.600000000000000E-09"));
    EXPECT_EQ(lastWrite(outcome, "3 21000024"), "00000ce4"); // 2.6 ns / 0.8, to the nearest 100 ps
    // A slower rate does not bring the old edge back, so no edge line follows.
    EXPECT_THAT(service.run(PRBS + "RATE 1e6").panel, ElementsAre("202 1 1432 +1.000000000000000E+06"));
}

// The control word is the rate in µbit/s from bit 7, the number of stages from bit 1, and the enable bit.
TEST_F(Prbs, TheBitGeneratorRunsOnlyWhileSelectedAndLeavesOtherKindsAlone) {
    service.run("SOUR3:FUNC:ADV:PATT:STAT ON");
    const Outcome unselected = service.run("SOUR3" + PRBS + "RATE 1;TYPE PRBS7;EDGE 8ns");
    EXPECT_THAT(unselected.trace, IsEmpty());
    EXPECT_THAT(unselected.panel, Contains("202 3 1430 7"));

    const Outcome on = service.run("SOUR3" + PRBS + "STAT ON");
    // 1 bit/s is 1000000 µbit/s, hex f4240, which shifted by 7 bits gives 7a12000; 7 stages add e
    // and the enable bit adds 1.
    EXPECT_EQ(lastWrite(on, "3 25000020"), "07a1200f");
    EXPECT_EQ(lastWrite(on, "3 25000024"), "00002710");
    EXPECT_EQ(lastWrite(service.run("SOUR3" + PRBS + "TYPE PRBS9"), "3 25000020"), "07a12013");
    EXPECT_EQ(lastWrite(service.run("SOUR3:FUNC:ADV:PATT:STAT ON"), "3 25000020"), "07a12012");
}

} // namespace
