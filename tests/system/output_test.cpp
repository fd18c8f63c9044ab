// A channel's relay, load and signal path, and the connector that carries its sync or trigger output.
#include "support/setup_record.h"
#include "system/channel_checks.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Registers of the card that carries channels 1 and 3.
const std::string RELAYS = "3 04800500"; // a bit for each channel
// Spelled as the trace spells a write: one digit for the bus, a space and eight hexadecimal
// digits. writesTo compares exactly as many characters as RELAYS has, so a register written in
// another length would never match.
const std::string DIFFERENTIAL_RELAYS = "3 0480050c";
const std::string GENERATOR = "3 20000004";
// With bit 2 set, the sync output reads 00000004 and the trigger output 00000007; 00000000 leaves
// the connector off.
const std::string CONNECTOR = "3 21818068"; // bit 2 on; below it 0 for sync, 3 for the trigger output
const std::string CONNECTOR_POLARITY = "3 04800e18";

/// The writes to these registers in their order, as "register value".
Lines writesTo(const Outcome& outcome, const Lines& registers) {
    Lines writes;
    for (const std::string& line : startingWith(outcome.trace, "W ")) {
        // In "W 3 04800500 00000001" the ten characters after "W " are the key; what is kept is "3
        // 04800500 00000001". Writes to different registers stay interleaved as they happened, so
        // a test can check which came first.
        if (std::ranges::count(registers, line.substr(2, RELAYS.size())) != 0)
            writes.push_back(line.substr(2));
    }
    return writes;
}

using Output = ServiceTest;

// The order of the writes is the point: relay before generator when switching on, generator before
// relay when switching off. ElementsAre would fail on a swapped pair or an extra write.
TEST_F(Output, TheRelayMovesOnlyWhileTheGeneratorRests) {
    const Outcome on = service.run("OUTP ON");
    EXPECT_THAT(writesTo(on, {RELAYS, GENERATOR}), ElementsAre(RELAYS + " 00000001", GENERATOR + " 00000001"));
    EXPECT_THAT(on.panel, ElementsAre("202 101 1537 1"));
    EXPECT_THAT(service.run("OUTP ON").panel, ElementsAre("202 101 1537 1"));
    // Both channels share the register, so a write must carry the other channel's bit too: 3 is
    // channels 1 and 3 together, and the 2 that is left after OUTP OFF keeps channel 3 closed.
    EXPECT_EQ(lastWrite(service.run("OUTP3:STAT 1"), RELAYS), "00000003");
    EXPECT_THAT(writesTo(service.run("OUTP OFF"), {RELAYS, GENERATOR}),
                ElementsAre(GENERATOR + " 00000000", RELAYS + " 00000002"));
}

// Channels 1 and 3 are on beforehand, so ALL ON must leave bus 3 alone and close the two relays on
// bus 4, again with one bit each.
TEST_F(Output, AllSwitchesOnlyTheOutputsThatDiffer) {
    service.run("OUTP1 ON;:OUTP3 ON");
    const Outcome all = service.run("ALL ON");
    EXPECT_THAT(startingWith(all.trace, "W 3"), IsEmpty());
    EXPECT_EQ(lastWrite(all, "4 04800500"), "00000003");
    EXPECT_THAT(all.panel, Contains("202 104 1537 1"));
    converse({{"OUTP4?", "1 "}, {"ALL OFF;:OUTP1?", "0 "}, refused("ALL 2")});
}

// Here the two relay bits belong to one output and move one after the other: bit 1 closes first
// (2, then 3) and bit 0 opens first (2, then 0). A load of 75 or INF ends as 50.
TEST_F(Output, TheAmplifiedTypeSwitchesBothHalvesAndDrivesOnlyFiftyOhms) {
    service.run("SYST:MODE AMP");
    EXPECT_THAT(writesTo(service.run("OUTP ON"), {RELAYS}), ElementsAre(RELAYS + " 00000002", RELAYS + " 00000003"));
    EXPECT_THAT(writesTo(service.run("OUTP OFF"), {RELAYS}), ElementsAre(RELAYS + " 00000002", RELAYS + " 00000000"));
    converse({sets("OUTP:LOAD", "75", 50), sets("OUTP:LOAD", "INF", 50)});
}

// The entries run in order on one service, so what one sets the next ones see: after MAX the skew
// is 200 ns, and the refused SOON must leave it there. A query such as POL? after a semicolon
// continues at the level of the command before it.
TEST_F(Output, RepliesAndRefusals) {
    converse({
        {"OUTP:LOAD?", "9.9E+37"},
        sets("OUTP:LOAD", "DEF", 50),
        sets("OUTP:LOAD", "-1", 1), // not high impedance
        answers("OUTP:LOAD? MAX", 10'000),
        refused("OUTP:LOAD 50X"),
        refused("OUTP:LOAD INF,50"),
        refused("OUTP:LOAD? DEF"),
        sets("OUTP:SKEW:TIME", "MAX", 200e-9),
        refused("OUTP:SKEW:TIME SOON"),
        answers("OUTP:SKEW:TIME?", 200e-9),
        answers("OUTP:SKEW:TIME? DEF", 0),
        {"OUTP:POL inverted;POL?", "INV "},
        {"OUTP:SYNC:POL?", "NORM "},
        {"OUTP:TRIG:SLOP NEG;SLOP?", "NEG "},
        {"OUTP:DEB?", "1 "},
        {"OUTP:DIFF?", "0 "},
        refused("OUTP"),
        refused("OUTP5 ON"),
        refused("OUTP0:TRIG ON"),
        {"OUTP0:TRIG?"},
        {"OUTP101:TRIG?"}, // 201 is a trigger service
    });
}

// The new load halves the voltages: 5 V and an offset of 1 V at high impedance become 2.5 V and
// 0.5 V at 50 ohms. High and low follow as 0.5 + 1.25 = 1.75 and 0.5 - 1.25 = -0.75, and the
// offset may reach 5 - 1.25 = 3.75.
TEST_F(Output, AChangeOfLoadShowsEveryVoltageAnew) {
    service.run("VOLT:OFFS 1");
    EXPECT_THAT(briefPanel(service.run("OUTP:LOAD 50")),
                ElementsAre("202 1 1288 2.5", "203 1 1288 2.5 0.001 9", "202 1 1298 0", "202 1 1292 0.5",
                            "203 1 1292 0.5 -3.75 3.75", "202 1 1296 1.75", "202 1 1297 -0.75", "202 101 1538 50"));
    // A load out of range is not refused but moved to the nearest limit, 1 or 10000, and the
    // message carries the value that was taken.
    EXPECT_EQ(service.run("OUTP:LOAD 0").panel.back(), "302 101 1538 2634 1");
    EXPECT_EQ(service.run("OUTP:LOAD 10001").panel.back(), "302 101 1538 2635 10000");

    // Chosen at 50 ohms, where power has a meaning; the change to INF must then give up dBm.
    service.run("OUTP:LOAD 50;:VOLT:UNIT DBM");
    const Lines highZ = briefPanel(service.run("OUTP:LOAD INF"));
    EXPECT_EQ(highZ.front(), "202 1 1288 5");
    EXPECT_THAT(highZ, Contains("202 1 1298 0")); // there is no power into high impedance
    // Compared as a number, so the test does not depend on how the panel message spells 9.9e37.
    EXPECT_DOUBLE_EQ(std::stod(highZ.back().substr(highZ.back().rfind(' '))), 9.9e37);
}

TEST_F(Output, PolarityAndSkewReachTheirRegisters) {
    const Outcome inverted = service.run("OUTP2:POL INV");
    EXPECT_THAT(inverted.trace, ElementsAre("W 4 08000018 00000001"));
    EXPECT_THAT(inverted.panel, ElementsAre("202 102 1545 1"));

    // Steps of 0.8 ns, in ten bits.
    EXPECT_EQ(lastWrite(service.run("OUTP:SKEW:TIME 1.6ns"), "3 20000030"), "00000002");
    // The value is first limited to -200 ns, which is -250 steps; in ten bits that is 1024 - 250 =
    // 774, or 306 in hexadecimal.
    const Outcome early = service.run("OUTP:SKEW:TIME -200.1ns");
    EXPECT_EQ(lastWrite(early, "3 20000030"), "00000306");
    EXPECT_THAT(briefPanel(early),
                ElementsAre("302 101 1849 2970 -200", "203 101 1849 -200 -200 200", "202 101 1849 -200"));
}

TEST_F(Output, OnlyASignalWithAPeriodOfItsOwnHasASyncOutput) {
    // Several entries differ in one setting alone: AM keeps its sync output until its source
    // becomes external, and a burst until its mode becomes gated.
    const std::pair<std::string, bool> SIGNALS[] = {
        {"FUNC RAMP", true},
        {"FUNC NOIS", false},
        {"FUNC DC", false},
        {"FUNC HARM", false},
        {"AM:STAT ON", true},
        {"AM:STAT ON;SOUR EXT", false},
        {"FM:STAT ON;INT:FUNC NOIS", false},
        {"FSK:STAT ON;SOUR EXT", false},
        {"SUM:STAT ON;INT:FUNC NOIS", false},
        {"BURS:STAT ON", true},
        {"BURS:STAT ON;MODE GAT", false},
        {"SWE:STAT ON;:TRIG:SOUR EXT", false},
    };
    for (const auto& [signal, hasSync] : SIGNALS) {
        SCOPED_TRACE(signal);
        // The reset keeps a modulation, burst or sweep of one entry from deciding the result of
        // the next.
        converse({{"*RST"}, {signal}});
        const Outcome outcome = service.run("OUTP:SYNC ON;SYNC?");
        EXPECT_THAT(outcome.replies, ElementsAre(hasSync ? "1 " : "0 "));
        EXPECT_EQ(startingWith(outcome.panel, "301"), hasSync ? Lines{} : Lines{"301 2337"});
        // A refusal still writes the connector, with 0, so no earlier routing stays behind.
        EXPECT_EQ(lastWrite(outcome, CONNECTOR), hasSync ? "00000004" : "00000000");
    }
}

TEST_F(Output, ARefusedTriggerOutputMakesThePanelsSwitchFallBack) {
    const std::pair<std::string, std::string> REFUSALS[] = {
        {"FUNC SIN", "301 2764"}, {"BURS:STAT ON;MODE GAT", "301 2484"}, {"SWE:STAT ON;:TRIG:SOUR EXT", "301 2483"}};
    // No reset lies between the cases: the sweep is switched on after the gated burst and must
    // still give its own warning.
    for (const auto& [signal, warning] : REFUSALS) {
        service.run(signal);
        const Outcome outcome = service.run("OUTP:TRIG ON;TRIG?");
        // The panel is sent 1 and then 0, so a switch that already moved on the user's touch
        // returns to off. The empty trace shows that the connector was not touched.
        EXPECT_THAT(outcome.panel, ElementsAre(warning, "202 101 1553 1", "202 101 1553 0"));
        EXPECT_THAT(outcome.replies, ElementsAre("0 "));
        EXPECT_THAT(outcome.trace, IsEmpty());
    }
}

TEST_F(Output, SyncAndTriggerOutputDisplaceEachOtherWithTheirOwnPolarities) {
    // A sweep is used because the plain sine would have its trigger output refused.
    service.run("SWE:STAT ON;:OUTP:SYNC ON");
    EXPECT_THAT(service.run("OUTP:TRIG:SLOP NEG").panel, ElementsAre("202 101 1554 2"));

    const Outcome trigger = service.run("OUTP:TRIG ON");
    EXPECT_THAT(trigger.panel, ElementsAre("202 101 1540 0", "202 101 1553 1"));
    // The output that gives way is reported off before the new one is reported on. The connector
    // changes from 4 to 7 and takes the trigger's negative slope along as polarity 2.
    EXPECT_EQ(lastWrite(trigger, CONNECTOR), "00000007");
    EXPECT_EQ(lastWrite(trigger, CONNECTOR_POLARITY), "00000002"); // set while the trigger output was off

    const Outcome sync = service.run("OUTP:SYNC ON");
    EXPECT_THAT(sync.panel, ElementsAre("202 101 1553 0", "202 101 1540 1"));
    EXPECT_EQ(lastWrite(sync, CONNECTOR), "00000004");
    // Back to 0, since the sync output's own polarity is still normal; the trigger's slope must
    // not leak into it.
    EXPECT_EQ(lastWrite(sync, CONNECTOR_POLARITY), "00000000");
    EXPECT_EQ(lastWrite(service.run("OUTP:SYNC:POL INV"), CONNECTOR_POLARITY), "00000002");
}

// The normal relay opens and the differential one closes. The path brings a load of 50 ohms, so 1
// V becomes 0.5 V and the offset drops to 0. Asking for it again writes nothing, and leaving it
// closes the normal relay again, for the output was on throughout.
TEST_F(Output, TheDifferentialPathTakesOverALiveSignalWithoutOffset) {
    service.run("VOLT 1;:VOLT:OFFS 0.5;:OUTP ON");
    const Outcome on = service.run("OUTP:DIFF ON");
    EXPECT_EQ(lastWrite(on, RELAYS), "00000000");
    EXPECT_EQ(lastWrite(on, DIFFERENTIAL_RELAYS), "00000001");
    EXPECT_EQ(on.panel.back(), "202 101 1546 1");
    converse({answers("OUTP:LOAD?", 50), answers("VOLT:OFFS?", 0), answers("VOLT?", 0.5)});
    EXPECT_THAT(service.run("OUTP:DIFF ON").trace, IsEmpty());

    const Outcome off = service.run("OUTP:DIFF OFF");
    EXPECT_EQ(lastWrite(off, RELAYS), "00000001");
    EXPECT_EQ(lastWrite(off, DIFFERENTIAL_RELAYS), "00000000");
}

// The signal spans 1 V around 0.5 V, so its lowest point is 0 V. 00008001 is -32767 as a signed
// 16-bit code, that lowest point; code 0 would rest at the middle, 0.5 V.
TEST_F(Output, DebounceHoldsTheIdleLevelAtZeroVoltsWhileTheRelayMoves) {
    const std::string idleLevel = "3 0800003c";
    service.run("VOLT 1;:VOLT:OFFS 0.5");
    EXPECT_THAT(service.run("OUTP:DEB ON").panel, ElementsAre("202 101 1902 1"));
    EXPECT_EQ(lastWrite(service.run("OUTP ON"), idleLevel), "00008001"); // the signal's lowest point
    EXPECT_EQ(lastWrite(service.run("OUTP:DEB OFF;:OUTP OFF"), idleLevel), "00000000");
}

// Channel 2 follows channel 1: a polarity of its own is refused with a warning and the load
// arrives from channel 1, while its relay still obeys OUTP2.
TEST_F(Output, AFollowerKeepsItsSettingsButNotItsRelay) {
    service.run("SOUR2:TRAC ON");
    EXPECT_THAT(service.run("OUTP2:POL INV").panel, ElementsAre("301 2763"));
    converse({{"OUTP2:POL?", "NORM "}, answers("OUTP1:LOAD 75;:OUTP2:LOAD?", 75), {"OUTP2 ON;:OUTP2?", "1 "}});
}

/// The high-bandwidth output of a unit that reaches 1 GHz. It uses the differential path.
class NcoBand : public testing::Test {
protected:
    // The member service is constructed before this body runs, although it is declared below, so
    // the mode is sent to a service that exists.
    NcoBand() { service.run("SYST:MODE HBW"); }

    RunningService service{{.prepare = [](const support::TempRoot& root) {
        support::writeSetupText(root, "TARVO TECHNOLOGIES,WX3712,WX35170400011,2025-02-14,1000000000000000,"
                                      "300000000000000,5000000000000,120000000000000,100000000000000,"
                                      "175000000000000,1,1000,,2,1250000000000000,false,2000,-2000\n");
    }}};
};

// Entering and leaving the band each open and close the differential relay once, and writesTo
// would show an extra move. The panel gets no message for the output's switch, so it goes on
// showing the output as on.
TEST_F(NcoBand, ALiveOutputIsTakenOffSilentlyToEnterAndToLeaveIt) {
    const Lines offAndOn{DIFFERENTIAL_RELAYS + " 00000000", DIFFERENTIAL_RELAYS + " 00000001"};
    service.run("VOLT 0.1;:OUTP:DEB ON;:OUTP ON");

    const Outcome up = service.run("FREQ 600MHz");
    EXPECT_THAT(up.panel, testing::IsSupersetOf({"301 3000", "202 101 1902 0"}));
    EXPECT_THAT(startingWith(up.panel, "202 101 1537"), IsEmpty());
    EXPECT_EQ(writesTo(up, {DIFFERENTIAL_RELAYS}), offAndOn);
    EXPECT_EQ(lastWrite(up, "3 0800001c"), "0000ffff"); // the NCO's own code sets the amplitude

    // Debounce was switched off on entry and cannot return while the band is active: switching it
    // on gives the warning and 0 again.
    EXPECT_THAT(service.run("OUTP:DEB OFF").panel, ElementsAre("202 101 1902 0"));
    EXPECT_THAT(service.run("OUTP:DEB ON").panel, ElementsAre("301 3000", "202 101 1902 0"));

    const Outcome down = service.run("FREQ 10MHz");
    EXPECT_EQ(writesTo(down, {DIFFERENTIAL_RELAYS}), offAndOn);
    EXPECT_EQ(lastWrite(down, "3 0800001c"), "0000a188");
}

// FREQ 1kHz comes first in each round, so that the second round enters the band anew instead of
// starting in it.
TEST_F(NcoBand, NoisePlaysPastIt) {
    const std::string dacData = "3 04800104";
    for (const std::string output : {"OFF", "ON"}) {
        service.run("FREQ 1kHz;:FUNC NOIS;:OUTP " + output);
        const Outcome up = service.run("FREQ 600MHz");
        EXPECT_EQ(lastWrite(up, dacData), "00002082") << "the mixer is off; output " << output;
        EXPECT_THAT(writesTo(up, {"3 0800001c"}), IsEmpty()) << "the digital gain stays; output " << output;
    }
}

TEST_F(NcoBand, AFastSquareLeavesItAtItsOwnAmplitude) {
    const std::string frontEndData = "3 04800604";
    service.run("VOLT 0.5;:FUNC SQU;:FUNC:SQU:TRAN ON");
    // Leaving the square for a sine at the same 0.5 V records the usual gains, to be compared with
    // those written later.
    const Lines standardGains = writesTo(service.run("FUNC SIN"), {frontEndData});
    // Without this check an empty list would make the superset comparison below pass for nothing.
    ASSERT_THAT(standardGains, testing::Not(IsEmpty()));

    service.run("FREQ 600MHz");
    const Outcome square = service.run("FUNC SQU");
    EXPECT_THAT(writesTo(square, {frontEndData}), testing::IsSupersetOf(standardGains));
    EXPECT_EQ(lastWrite(square, "3 08000030"), "00000001"); // it ends on the square's own path
}

} // namespace
