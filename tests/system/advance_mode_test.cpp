// Entering and leaving the advanced mode, its kinds, and the IQ pair. Channels 1 and 3 share a card, as do 2 and 4.
#include "system/service_test.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::SizeIs;

namespace {

using AdvancedMode = ServiceTest;

// `rest` brings its own separator: a space before a parameter, "?" for a query, a colon before a
// subcommand. So advance(1, ":TYPE?") gives ":SOUR1:FUNC:ADV:TYPE?". The leading colon starts at
// the root, which lets results be joined with semicolons whatever path came before.
std::string advance(int channel, const std::string& rest) {
    return ":SOUR" + std::to_string(channel) + ":FUNC:ADV" + rest;
}

/// The descriptor lists that channel 1 was sent: one for each load.
Lines loadsOf(const Outcome& outcome) {
    return startingWith(outcome.trace, "D 3 21008000");
}

// The steps build on each other's state. TYPE is refused while the mode is off, and within the
// mode SEQ:STAT 1 chooses its kind just as TYPE does. PRBS:STAT OFF leaves SEQ on, because PRBS is
// not the current kind. After SEQ:STAT OFF the mode answers 0 while the type still answers SEQ.
TEST_F(AdvancedMode, TheKindIsChosenOnlyInsideTheModeAndKeptOutsideIt) {
    converse({
        {advance(1, "?"), "0"},
        {advance(1, ":TYPE?"), "ARB"},
        refused(advance(1, ":TYPE PRBS")),
        refused(advance(1, "")),
        refused(advance(1, " ONN")),
        {":OUTP1 ON;" + advance(1, " on;") + advance(1, "?;:OUTP1?"), "1;0 "},
        {advance(1, ":TYPE mtone;TYPE?;MTON:STAT?"), "MTON;1"},
        {advance(1, ":TYPE PATT;TYPE?;MTON:STAT?"), "PATT;0"},
        {advance(1, ":SEQ:STAT 1;") + advance(1, ":TYPE?"), "SEQ"},
        {advance(1, ":PRBS:STAT OFF;") + advance(1, ":SEQ:STAT?"), "1"},
        {advance(1, ":SEQ:STAT OFF;STAT?;") + advance(1, ":STAT?;TYPE?"), "0;0;SEQ"},
    });
    service.run(advance(1, " ON"));
    // The first ON enters with the stored SEQ, so this one finds the mode already on and has
    // nothing to tell the panel.
    EXPECT_THAT(service.run(advance(1, " ON")).panel, IsEmpty());
    // MTO is a cut-off form of the mtone taken above. It is refused after the busy sign has gone
    // up, so the sign has to come down again on the error path too.
    const Outcome unknown = service.run(advance(1, ":TYPE MTO"));
    EXPECT_THAT(unknown.panel, ElementsAre("202 1 1732 1", "202 1 1732 0"));
    EXPECT_THAT(unknown.errors, ElementsAre(-109));
}

TEST_F(AdvancedMode, EnteringLoadsTheKindOnceWhetherOrNotItWasStored) {
    for (const std::string kind : {"PRBS", "MPUL", "MTON", "PATT", "SEQ", "IQ", "ARB"}) {
        // The first entry names a kind that is not stored yet, the second names it once it is
        // stored, and the third enters with the stored kind alone.
        for (const std::string& entry : {":" + kind + ":STAT ON", ":" + kind + ":STAT ON", std::string(" ON")}) {
            EXPECT_THAT(loadsOf(service.run(advance(1, entry))), SizeIs(1)) << kind << entry;
            // STAT OFF takes the channel out of the mode, so that the next entry is a real one
            // again.
            converse({{advance(1, ":" + kind + ":STAT?;STAT OFF;STAT?"), "1;0"}});
        }
    }
}

TEST_F(AdvancedMode, EnteringEndsTrackingAndAnRmsUnit) {
    service.run(":SOUR1:VOLT:UNIT VRMS;:SOUR2:TRAC ON");
    const Outcome outcome = service.run(advance(1, " ON"));
    // The notice and the end of channel 2's tracking come ahead of everything else, and channel
    // 1's mode event, with 4 for the advanced mode, closes the list.
    EXPECT_THAT(Lines(outcome.panel.begin(), outcome.panel.begin() + 2), ElementsAre("301 2755", "202 2 1558 2"));
    EXPECT_THAT(outcome.panel, Contains("201 1 1541 0"));
    EXPECT_EQ(outcome.panel.back(), "202 1 1281 4");
    converse({{":SOUR1:VOLT:UNIT?;:SOUR2:TRAC?", "VPP;OFF "}});
}

TEST_F(AdvancedMode, TheQChannelOfAPairCannotBeSwitched) {
    converse({
        refused(advance(3, ":IQ:STAT ON")),
        {advance(1, ":IQ:STAT ON;STAT?;") + advance(3, ":STAT?;TYPE?"), "1;1;IQ"},
        refused(advance(3, ":IQ:STAT?")),
        {advance(2, "?"), "0"},
    });
    // FOO is no valid state, yet it gets the same notice and no error: the pair is checked before
    // the parameter is read.
    for (const char* change : {" OFF", ":TYPE ARB", ":SEQ:STAT ON", ":ARB:STAT FOO"}) {
        const Outcome outcome = service.run(advance(3, change));
        EXPECT_THAT(outcome.panel, ElementsAre("301 2898")) << change;
        EXPECT_THAT(outcome.errors, IsEmpty()) << change;
        EXPECT_THAT(outcome.trace, IsEmpty()) << change;
    }
}

// Both pairs are asked for twice in a row. The repeated request must not replace what was kept of
// channel 4, or the burst and the PRBS could not come back when channel 2 changes its kind.
TEST_F(AdvancedMode, AnotherKindHandsThePartnerBackWhatItPlayed) {
    service.run(":SOUR4:MODE BURS;" + advance(2, ":IQ:STAT ON;STAT ON"));
    const Outcome released = service.run(advance(2, ":SEQ:STAT ON"));
    EXPECT_THAT(released.panel, IsSupersetOf({"201 2 1541 1", "201 4 1541 1", "202 4 1281 3", "202 4 1398 0"}));
    converse({
        {advance(4, ":STAT?;TYPE?;:SOUR4:MODE?"), "0;ARB;BURS "},
        {advance(4, ":PRBS:STAT ON;") + advance(2, ":TYPE IQ;TYPE IQ;") + advance(4, ":TYPE?"), "IQ"},
        {advance(2, ":TYPE ARB;") + advance(4, ":PRBS:STAT?"), "1"},
    });
}

/// The download into a channel's sample memory ("D 3 21800000" for channel 1, "D 3 25800000" for channel 3), from its
/// byte count on; empty when there is none.
std::string downloadTo(const Outcome& outcome, const std::string& memory) {
    const Lines downloads = startingWith(outcome.trace, "D 3 " + memory);
    // The last download counts, as it is what stays in the memory. Its address is cut off because
    // it differs between channels whose samples are to be compared.
    return downloads.empty() ? "" : downloads.back().substr(("D 3 " + memory).size());
}

TEST_F(AdvancedMode, ReleasingAPairGivesBothChannelsTheWaveformOfTheIChannel) {
    struct Path {
        std::string form, release;
    };
    // The third path enters with a bare ON, so it depends on the kind IQ that the second one left
    // stored.
    for (const auto& [form, release] : {Path{advance(1, ":IQ:STAT ON"), advance(1, " OFF")},
                                        Path{advance(1, ":SEQ:STAT ON;") + advance(1, ":TYPE IQ"), advance(1, " OFF")},
                                        Path{advance(1, " ON"), advance(1, ":IQ:STAT OFF")}}) {
        // Channel 3 starts each round with a ramp and a PRBS of its own, so the square and the
        // mode 0 expected after the release cannot be left over from before.
        service.run(":SOUR1:FUNC SQU;:SOUR3:FUNC RAMP;" + advance(3, ":PRBS:STAT ON"));
        converse({{form + ";" + advance(3, ":STAT?;TYPE?"), "1;IQ"}});
        const Outcome released = service.run(release);
        converse({{advance(1, "?;") + advance(3, "?;:SOUR1:FUNC?;:SOUR3:FUNC?"), "0;0;SQU;SQU"}});

        // Channel 3 takes the square of channel 1 into its memory, and after its mode the amplitude of the pair again.
        EXPECT_NE(downloadTo(released, "21800000"), "") << release;
        EXPECT_EQ(downloadTo(released, "25800000"), downloadTo(released, "21800000")) << release;
        // Cutting the list at each find checks the order: the mode event is searched only after
        // the waveform type, and the amplitude only after the mode. An amplitude told earlier does
        // not count.
        Lines partner = startingWith(released.panel, "202 3 ");
        const auto type = std::find(partner.begin(), partner.end(), "202 3 1304 1");
        ASSERT_NE(type, partner.end()) << release;
        partner.erase(partner.begin(), type);
        const auto mode = std::find(partner.begin(), partner.end(), "202 3 1281 0");
        ASSERT_NE(mode, partner.end()) << release;
        EXPECT_THAT(Lines(mode, partner.end()), Contains("202 3 1288 +6.324560000000000E-01")) << release;
    }
}

TEST_F(AdvancedMode, BothOutputsOfAPairRunAtOneSampleRate) {
    // 1.25 GHz over the rate, rounded down to a power of two and at most 4, as for the default rate of the PRBS.
    const auto expectDividers = [&](const std::string& message, const std::string& divider) {
        const Lines trace = service.run(message).trace;
        for (const std::string output : {"W 4 20800008 ", "W 4 24800008 "}) {
            // Entering may write a divider more than once; the last write is the one that stays in
            // force.
            const Lines writes = startingWith(trace, output);
            ASSERT_THAT(writes, Not(IsEmpty())) << message;
            EXPECT_EQ(writes.back(), output + divider) << message;
        }
        EXPECT_THAT(startingWith(trace, "W 3 20800008"), IsEmpty()) << message;
    };
    service.run(advance(2, ":IQ:SIGN:RATE 100e6"));
    expectDividers(advance(2, ":IQ:STAT ON"), "00000002");
    expectDividers(advance(2, ":SEQ:SRAT 1e9"), "00000001");
    // The rate given through SEQ does not outlast the mode: entering again brings back the divider
    // of the first entry.
    service.run(advance(2, " OFF"));
    expectDividers(advance(2, " ON"), "00000002");
}

// Even the queries stay without a reply, and no form of the command may reach a card.
TEST_F(AdvancedMode, TheFrontPanelMayNameAChannelThatDoesNotExist) {
    for (const char* rest : {" ON", "?", ":TYPE IQ", ":PATT:STAT ON", ":IQ:STAT ON", ":ARB:LOAD SIN",
                             ":SEQ:ITEM:WAVE 1,SIN", ":SEQ:ITEM:GOTO? ALL", ":SEQ:APPL"}) {
        const Outcome outcome = service.runFromPanel(advance(5, rest));
        EXPECT_THAT(outcome.replies, IsEmpty()) << rest;
        EXPECT_THAT(outcome.trace, IsEmpty()) << rest;
    }
}

} // namespace
