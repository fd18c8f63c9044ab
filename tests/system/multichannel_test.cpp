// Channels that act together: coupling, tracking, copying, the halves of an amplified output, and phase alignment.
#include "support/setup_record.h"
#include "system/channel_checks.h"

#include <random>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

using Coupling = ServiceTest;
using Tracking = ServiceTest;
using Copying = ServiceTest;
using Alignment = ServiceTest;

// Start of the trace line that shows an alignment. It is matched as a prefix, so the value written
// does not matter.
const std::string ALIGNMENT = "W 0 04005048";

// The prefix 30 takes in both the 301 warnings and the 302 notices that carry a channel and a
// value, and leaves out the 201 and 202 state lines.
Lines notices(const Outcome& outcome) {
    return briefPanel(outcome, "30");
}

RunningService withCards(int positions, const std::string& slots) {
    // The lambda copies the number of positions, so it does not depend on this function's
    // parameters still existing when it is called.
    return RunningService({.settings = {{"HARROWMERE_CARDS", slots}},
                           .prepare = [=](const auto& root) { support::writeSetupRecord(root, positions); }});
}

/// What the registers and sample memories hold, by bus and address.
class Boards {
public:
    // Later writes replace earlier ones, so the map holds the last value of each place. That is
    // only the present state if every trace since the start is passed in, in order.
    void record(const Lines& trace) {
        // A place is a bus digit, a space and eight hexadecimal digits. The sizeof counts the
        // closing null character as well, hence the 1 taken off, which leaves 10.
        constexpr size_t PLACE_LENGTH = sizeof "3 21800000" - 1;
        for (const std::string& line : trace) {
            // Lines that begin with P are skipped. In the others the place begins after one letter
            // and a space, and the rest of the line is the value, kept as text with its leading
            // space because it is only compared.
            if (line[0] != 'P')
                m_values[line.substr(2, PLACE_LENGTH)] = line.substr(2 + PLACE_LENGTH);
        }
    }

    // A place that was never written gives an empty string, so two unwritten places count as
    // equal.
    std::string at(const std::string& place) const { return m_values.contains(place) ? m_values.at(place) : ""; }

    /// The tables and DDS registers of the generator at `base`, such as "3 21", by the rest of their address.
    std::map<std::string, std::string> generator(const std::string& base) const {
        // Cutting off the base makes generators comparable: 3 21818028 and 4 21818028 both become
        // 818028. A register written on one side only then shows up as a difference between the
        // maps.
        std::map<std::string, std::string> values;
        for (const auto& [place, value] : m_values) {
            if (place.starts_with(base + "8"))
                values[place.substr(base.size())] = value;
        }
        values.erase("818064"); // the trigger's control, which a channel that has never had a trigger leaves unwritten
        return values;
    }

private:
    std::map<std::string, std::string> m_values;
};

// ---- Coupling

TEST_F(Coupling, WorksInBothDirectionsByOffsetAndByRatio) {
    // Setting the reference must give `follows` on channel 2, and setting channel 2 to `own` must
    // give `implies` on channel 1. With an offset of 1 kHz, 2 kHz on channel 1 gives 3 kHz on
    // channel 2, and 10 kHz on channel 2 gives 9 kHz on channel 1.
    const struct {
        std::string quantity;
        std::string coupling;
        double reference, follows;
        double own, implies;
    } cases[] = {
        {"FREQ", "MODE OFFS;OFFS 1kHz", 2e3, 3e3, 10e3, 9e3}, {"FREQ", "MODE RAT;RAT 3", 2e3, 6e3, 9e3, 3e3},
        {"VOLT", "MODE OFFS;OFFS -500mVpp", 2, 1.5, 4, 4.5},  {"VOLT", "MODE RAT;RAT 0.5", 3, 1.5, 4, 8},
        {"PHAS", "MODE OFFS;OFFS 90", 10, 100, 45, -45},      {"PHAS", "MODE RAT;RAT 2", 30, 60, -90, -45},
    };
    for (const auto& c : cases) {
        const std::string first = ":SOUR1:" + c.quantity;
        const std::string second = ":SOUR2:" + c.quantity;
        // The reset comes first because the coupling of the case before would still act. The last
        // row shows that an uncoupled channel 2 keeps its own value when channel 1 moves.
        converse({{"*RST"},
                  {second + ":COUP:" + c.coupling + ";STAT ON;STAT?", "1"},
                  answers(first + " " + std::to_string(c.reference) + ";" + second + "?", c.follows),
                  answers(second + " " + std::to_string(c.own) + ";" + first + "?", c.implies),
                  answers(second + ":COUP OFF;" + first + " 1;" + second + "?", c.own)});
    }
}

TEST_F(Coupling, ProgramsTheCoupledCardAndThenAligns) {
    service.run("SOUR2:FREQ:COUP:MODE RAT;RAT 2;STAT ON");
    // The word for 4 MHz is taken from channel 1's card. With a ratio of 2, a reference of 2 MHz
    // has to put the same word on channel 2's card, so the test needs no knowledge of how a
    // frequency is encoded.
    const std::string word = lastWrite(service.run("SOUR1:FREQ 4e6"), "3 21818028");
    const Outcome outcome = service.run("SOUR1:FREQ 2e6");
    EXPECT_EQ(lastWrite(outcome, "4 21818028"), word);
    EXPECT_THAT(startingWith(outcome.trace, ALIGNMENT), Not(IsEmpty()));
    EXPECT_THAT(briefPanel(outcome), IsSupersetOf({"202 2 1286 4000000", "202 2 1571 1", "202 4 1571 0"}));
}

TEST_F(Coupling, KeepsTheReferenceWhereEveryChannelCanFollow) {
    // The coupled channel's limit holds back the reference: 350 MHz − 100 MHz = 250 MHz, and 20 V
    // / 2 = 10 V.
    converse(
        {{"SOUR2:FREQ:COUP:OFFS 100e6;STAT ON"}, sets("SOUR1:FREQ", "300e6", 250e6), answers("SOUR2:FREQ?", 350e6)});
    converse({{"*RST"}, {"SOUR2:VOLT:COUP:MODE RAT;RAT 2;STAT ON"}, sets("SOUR1:VOLT", "15", 10)});

    // Phase ends at 360 degrees, so with an offset of 90 the reference stops at 270. An offset of
    // 720 then pulls it down to -360, the only value from which channel 2 still lands on 360.
    service.run("SOUR2:PHAS:COUP:OFFS 90;STAT ON");
    EXPECT_THAT(notices(service.run("SOUR1:PHAS 300")), ElementsAre("302 1 1299 2639 270"));
    converse({answers("SOUR2:PHAS?", 360), answers("SOUR2:PHAS:COUP:OFFS 720;:SOUR1:PHAS?", -360)});
}

// An offset or ratio, or a coupling switched on, that the reference's value would carry past the coupled channel's
// limit moves the reference: the frequency silently, the amplitude with a notice on the reference.
TEST_F(Coupling, AnOffsetOrRatioOutOfReachMovesTheReference) {
    const struct {
        std::string setup, message;
        double reference, coupled;
        Lines referenceNotices;
    } cases[] = {
        {"", "SOUR2:FREQ:COUP ON;COUP:OFFS 349.9999e6", 100, 350e6, {}},
        {"SOUR2:FREQ:COUP:OFFS 349.9999e6", "SOUR2:FREQ:COUP ON", 100, 350e6, {}},
        {"SOUR1:FREQ 1e6;:SOUR2:FREQ:COUP:MODE RAT;RAT 1000", "SOUR2:FREQ:COUP ON", 350e3, 350e6, {}},
        {"SOUR1:FREQ 1e6;:SOUR2:FREQ:COUP:MODE RAT;RAT 100;STAT ON", "SOUR2:FREQ:COUP:RAT 500", 700e3, 350e6, {}},
        {"", "SOUR2:VOLT:COUP:MODE RAT;RAT 10;STAT ON", 2, 20, {"302 1 1288 2703 +2.000000000000000E+00"}},
        {"SOUR2:VOLT:COUP ON", "SOUR2:VOLT:COUP:OFFS 19", 1, 20, {"302 1 1288 2703 +1.000000000000000E+00"}},
    };
    // The expected reference is the limit worked backwards: 350 MHz / 500 = 700 kHz for the ratio,
    // and 20 V − 19 V = 1 V for the offset.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        service.run("*RST");
        if (!c.setup.empty())
            converse({{c.setup}});
        const Outcome outcome = service.run(c.message);
        EXPECT_THAT(outcome.errors, IsEmpty());
        // Only notices on channel 1 are compared, so the empty lists in the frequency rows prove
        // that the reference moved without one.
        EXPECT_EQ(startingWith(outcome.panel, "302 1 "), c.referenceNotices);
        const std::string quantity = c.message.find("VOLT") != std::string::npos ? "VOLT" : "FREQ";
        converse({answers("SOUR1:" + quantity + "?", c.reference), answers("SOUR2:" + quantity + "?", c.coupled)});
    }
}

// A number out of range is stored at the nearest limit and reported with a notice, while a
// parameter that is no number is refused and leaves the stored value alone.
TEST_F(Coupling, ClampsItsSettingsAndRefusesBadOnes) {
    const struct {
        std::string header, parameter, notice;
        double stored;
    } cases[] = {
        {"FREQ:COUP:RAT", "0", "1573 2575 0.001", 0.001},   {"FREQ:COUP:RAT", "2000", "1573 2576 1000", 1000},
        {"VOLT:COUP:RAT", "2000", "1568 2572 1000", 1000},  {"VOLT:COUP:OFFS", "-30", "1569 2573 -19.998", -19.998},
        {"PHAS:COUP:RAT", "0", "1577 2580 0.01", 0.01},     {"PHAS:COUP:RAT", "200", "1577 2581 100", 100},
        {"PHAS:COUP:OFFS", "-800", "1578 2579 -720", -720},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(notices(service.run("SOUR2:" + c.header + " " + c.parameter)), ElementsAre("302 2 " + c.notice));
        converse({refused("SOUR2:" + c.header + " X"), answers("SOUR2:" + c.header + "?", c.stored)});
    }
    // The amplitude limits depend on the output type. The offset stops at 3.2 in HBW and at 39.996
    // in AMP, twice the 19.998 seen above, and HBW lifts the smallest ratio to 0.2.
    converse({refused("SOUR2:VOLT:COUP:OFFS 1VRMS"),
              refused("SOUR2:FREQ:COUP:MODE SUM"),
              refused("SOUR2:PHAS:COUP"),
              {"SOUR2:FREQ:COUP:OFFS -1e9;OFFS?", "-3.499999999999990E+08"},
              {"SYST:MODE HBW"},
              sets("SOUR2:VOLT:COUP:OFFS", "9", 3.2),
              sets("SOUR2:VOLT:COUP:RAT", "0.1", 0.2),
              {"SYST:MODE AMP"},
              sets("SOUR2:VOLT:COUP:OFFS", "99", 39.996)});
}

TEST_F(Coupling, IsRefusedWhereItCannotExist) {
    const std::pair<std::string, std::string> obstacles[] = {
        {"SOUR1:FUNC PULS", "301 2973"}, {"SOUR2:FUNC DC", "301 2973"},   {"SOUR1:MODE SWE", "301 2973"},
        {"SOUR2:TRAC ON", "301 2973"},   {"SYNC:BUND CH2,0", "301 2973"}, {"SYNC:BENC CH2", "301 2973"},
        {"SOUR1:FUNC NOIS", "301 2433"}, {"SOUR2:FUNC ARB", "301 2433"},
    };
    for (const auto& [obstacle, warning] : obstacles) {
        // Each obstacle starts from a reset, and the colon after the semicolon returns to the root
        // of the command tree, so the obstacle's header is read in full.
        service.run("*RST;:" + obstacle);
        const Outcome outcome = service.run("SOUR2:FREQ:COUP ON;:SOUR2:FREQ:COUP?");
        // After the warning the panel is told that the coupling is off. Without that line it could
        // go on showing the state that was asked for.
        EXPECT_THAT(outcome.panel, ElementsAre(warning, "202 2 1571 0")) << obstacle;
        EXPECT_THAT(outcome.replies, ElementsAre("0")) << obstacle;
    }
}

TEST_F(Coupling, EndsWithAWarningWhenItCanNoLongerHold) {
    const struct {
        std::string change;
        Lines warnings;
        bool flagsConflict;
        std::string left; ///< frequency, amplitude, phase
    } cases[] = {
        {"SOUR1:MODE BURS", {"301 2429"}, false, "0;0;0"},
        {"SOUR1:FUNC DC", {"301 2429"}, false, "0;0;0"},
        {"SOUR2:FUNC PULS", {"301 2429"}, true, "0;0;0"},
        {"SOUR2:TRAC ON", {"301 2429"}, false, "0;0;0"},
        {"SOUR1:FUNC NOIS", {"301 2433"}, false, "0;1;0"},
        {"SOUR2:FUNC ARB", {"301 2433"}, true, "0;1;0"},
        {"SOUR2:FREQ:COUP:OFFS 1e7;:SOUR2:FUNC RAMP", {"301 2949"}, false, "0;1;1"},
    };
    // All three couplings are switched on before the change, so the answers show which of them it
    // ends. Noise and arbitrary waveforms end frequency and phase but leave amplitude coupled, and
    // the ramp with its 10 MHz offset ends the frequency alone.
    for (const auto& c : cases) {
        service.run("*RST;:SOUR2:FREQ:COUP ON;:SOUR2:VOLT:COUP ON;:SOUR2:PHAS:COUP ON");
        const Outcome outcome = service.run(c.change);
        EXPECT_EQ(briefPanel(outcome, "301"), c.warnings) << c.change;
        // The bool becomes the expected number of lines, 0 or 1, so a conflict line that is
        // repeated or not wanted fails as well.
        EXPECT_EQ(startingWith(outcome.panel, "201 701 1863 1").size(), size_t{c.flagsConflict}) << c.change;
        EXPECT_EQ(service.ask("SOUR2:FREQ:COUP?;:SOUR2:VOLT:COUP?;:SOUR2:PHAS:COUP?"), c.left) << c.change;
    }
}

TEST_F(Coupling, OfTwoThatExcludeEachOtherTheLowerChannelStays) {
    // Channel 3 sits 200 MHz below the reference and needs it above 200 MHz. Channel 2 sits 200
    // MHz above and needs it at 150 MHz or less to stay within 350 MHz. No reference serves both,
    // so channel 3's coupling ends and channel 1 goes to 150 MHz.
    service.run("SOUR3:FREQ:COUP:OFFS -200e6;STAT ON;:SOUR2:FREQ:COUP:OFFS 200e6");
    EXPECT_THAT(briefPanel(service.run("SOUR2:FREQ:COUP ON"), "301"), ElementsAre("301 2949"));
    converse({{"SOUR2:FREQ:COUP?;:SOUR3:FREQ:COUP?", "1;0"}, answers("SOUR1:FREQ?", 150e6)});
}

// ---- Tracking

TEST_F(Tracking, TakesOverTheReferenceAndRefusesOwnSettingsUntilItEnds) {
    converse({{"SOUR1:APPL:RAMP 3e3,2;:SOUR2:TRAC ON;TRAC?;FUNC?", "ON ;RAMP"}, answers("SOUR2:FREQ?", 3e3)});
    // One setting each for frequency, modulation, output and trigger. A refusal shows as a single
    // warning and leaves the card untouched.
    for (const char* setting : {"SOUR2:FREQ 5", "SOUR2:AM 5", "OUTP2:LOAD 50", "TRIG2:DEL 1e-3"}) {
        const Outcome outcome = service.run(setting);
        EXPECT_THAT(outcome.panel, ElementsAre("301 2763")) << setting;
        EXPECT_THAT(outcome.trace, IsEmpty()) << setting;
    }

    const Outcome followed = service.run("SOUR1:FREQ 4e3");
    EXPECT_THAT(briefPanel(followed), Contains("202 2 1286 4000"));
    // The alignment has to be the last write, after the new frequency is on both cards.
    EXPECT_TRUE(followed.trace.back().starts_with(ALIGNMENT));

    // Channel 3 does not track and keeps its 1 kHz. An inverted follower takes the opposite of the
    // reference's polarity, so inverting channel 1 brings channel 2 back to NORM. The output
    // switch is not followed. When tracking ends, channel 2 keeps the 4 kHz it had last and can be
    // set again.
    converse({answers("SOUR3:FREQ?", 1e3),
              {"SOUR2:TRAC INV;TRAC?;:OUTP2:POL?", "INV ;INV "},
              {"OUTP1:POL INV;:OUTP2:POL?", "NORM "},
              {"OUTP1 ON;:OUTP2?", "0 "},
              refused("SOUR2:TRAC MAYBE"),
              answers("SOUR2:TRAC OFF;:SOUR1:FREQ 7;:SOUR2:FREQ?", 4e3),
              sets("SOUR2:FREQ", "5", 5)});
}

TEST_F(Tracking, FollowsWhatASettingChangesOnTheWay) {
    service.run("SOUR2:TRAC ON");
    const std::pair<std::string, std::string> cases[] = {
        {"SOUR1:ASK:AMPL 8;:SOUR1:FUNC NOIS;:OUTP1:LOAD 50", "ASK:AMPL?"},
        {"SOUR1:APPL:SIN 350e6,4;:SOUR1:FUNC HARM", "VOLT?"},
    };
    // The follower is compared with the reference instead of a fixed number, because what counts
    // is that values altered as a side effect of a waveform or load change are passed on too.
    for (const auto& [setting, query] : cases) {
        service.run(setting);
        EXPECT_EQ(service.ask("SOUR2:" + query), service.ask("SOUR1:" + query)) << setting;
    }
}

TEST_F(Tracking, DoesNotGoWithAdvancedWaveforms) {
    service.run("SOUR2:TRAC ON");
    // Starting IQ on the reference ends the tracking of channel 2, with a warning.
    EXPECT_THAT(service.run("SOUR1:FUNC:ADV:IQ:STAT ON").panel, IsSupersetOf({"301 2755", "202 2 1558 2"}));
    // Channel 3 is now the second half of channel 1's IQ pair, so it can neither start to track
    // nor be the target of a copy.
    for (const char* onQChannel : {"SOUR3:TRAC ON", "SOUR2:PAR:COPY CH3"})
        EXPECT_THAT(service.run(onQChannel).panel, ElementsAre("301 2898")) << onQChannel;

    // Either channel of a pair ends it by starting to track.
    converse({{"*RST;:SOUR2:FUNC:ADV:IQ:STAT ON"},
              {"SOUR2:TRAC ON;MODE?;:SOUR4:MODE?", "CONT ;CONT "},
              {"*RST;:SOUR4:TRAC ON;:SYNC:BUND CH4,OFF;:SOUR2:FUNC:ADV:IQ:STAT ON"},
              {"SYNC:BUND CH4,ON;:SOUR2:MODE?;:SOUR4:MODE?", "CONT ;CONT "}});
}

/// Settings of every group. None turns a sync output on, which the halves of an amplified output do not share.
std::string anySetting(std::mt19937& random) {
    // The headers name no channel, so they act on channel 1, which the callers then compare with
    // another channel. The list is static and built once.
    static const Lines SETTINGS = {
        "FUNC SIN",         "FUNC SQU",         "FUNC RAMP",        "FUNC PULS",
        "FUNC NOIS",        "FUNC HARM",        "FUNC ARB",         "FUNC:ARB GAUSS",
        "APPL:SIN 2e6,1",   "APPL:RAMP 50,3",   "FREQ 12.5e3",      "FREQ 90e6",
        "VOLT 0.9",         "VOLT MAX",         "VOLT:OFFS 0.2",    "PHAS 33",
        "FUNC:SQU:DCYC 20", "FUNC:RAMP:SYMM 9", "FUNC:PULS:DCYC 7", "HARM:ORD 3",
        "MODE CONT",        "AM:STAT ON",       "FM:STAT ON",       "PM:STAT ON",
        "FSK:STAT ON",      "PSK:STAT ON",      "SUM:STAT ON",      "AM 40",
        "AM:INT:FUNC NOIS", "FM 800",           "FM:INT:FUNC ARB",  "PM:INT:FREQ 7e3",
        "FSK:FREQ 3e6",     "PSK:POL NEG",      "SWE:STAT ON",      "SWE:SPAC LOG",
        "SWE:TIME 0.3",     "FREQ:STOP 2e6",    "BURS:STAT ON",     "BURS:NCYC 12",
        "BURS:PHAS 45",     "OUTP:IDLE TOP",    "OUTP:LOAD 50",     "OUTP:POL INV",
        "TRIG:SOUR EXT",    "TRIG:SOUR IMM",    "TRIG:SLOP NEG",    "TRIG:DEL 2e-6",
    };
    // The C++ standard fixes the numbers that mt19937 yields but not those of its distributions.
    // Taking the remainder keeps the sequence the same with every standard library.
    return SETTINGS[random() % SETTINGS.size()];
}

// Asks one channel for a wide choice of its settings and returns the replies in a fixed order, so
// two channels can be compared as lists. The channel number goes into each header, and in the last
// query into both OUTP and TRIG.
Lines settingsOf(RunningService& service, const std::string& channel) {
    Lines replies;
    for (const char* query : {"MODE?;APPL?;PER?", "FUNC:SQU:DCYC?", "FUNC:RAMP:SYMM?", "FUNC:PULS:WIDT?", "FUNC:ARB?",
                              "HARM:ORD?", "MOD:TYPE?", "AM?", "AM:INT:FUNC?", "FM?", "PM:INT:FREQ?", "FSK:FREQ?",
                              "PSK:POL?", "SWE:SPAC?;TIME?", "FREQ:STOP?", "BURS:NCYC?;PHAS?;INT:PER?"})
        replies.push_back(service.ask("SOUR" + channel + ":" + query));
    replies.push_back(service.ask("OUTP" + channel + ":LOAD?;POL?;IDLE?;:TRIG" + channel + ":SOUR?;SLOP?;DEL?"));
    return replies;
}

// The parameter is the output type that is passed to SYST:MODE.
class Follower : public ServiceTest, public testing::WithParamInterface<const char*> {};

TEST_P(Follower, AnswersAndPlaysAsTheReferenceAfterAnySettings) {
    const std::string outputType = GetParam();
    Boards boards;
    // What was written before the first command is recorded too. Otherwise registers set only at
    // the start would be missing from the comparison.
    boards.record(service.takeTrace());
    boards.record(service.run("SYST:MODE " + outputType + ";:ALL ON;:SOUR2:TRAC ON").trace);

    // The first letter of the output type is the seed, so S, H and A each have a sequence of their
    // own that is the same on every run.
    std::mt19937 random(static_cast<unsigned>(outputType.front()));
    std::string history;
    for (int step = 0; step < 120; ++step) {
        const std::string setting = anySetting(random);
        history += setting + "\n";
        boards.record(service.run(setting).trace);
        EXPECT_EQ(settingsOf(service, "2"), settingsOf(service, "1"));
        // Channel 1 plays from bus 3 and channel 2 from bus 4, and their generators must match
        // register for register after each step, not just in what the queries answer.
        EXPECT_EQ(boards.generator("4 21"), boards.generator("3 21"));
        EXPECT_EQ(boards.at("4 0800001c"), boards.at("3 0800001c")) << "the digital gain";
        // An amplified channel uses two generators on its card, at 21 and at 25, so all four must
        // agree with the first.
        if (outputType == "AMP") {
            EXPECT_EQ(boards.generator("3 25"), boards.generator("3 21"));
            EXPECT_EQ(boards.generator("4 25"), boards.generator("3 21"));
        }
        // The expectations above let a step finish, so all its differences are printed. This check
        // then ends the run at the first failing step, with the commands that led there, before
        // later steps bury the cause.
        ASSERT_FALSE(HasFailure()) << "after\n" << history;
    }
}

INSTANTIATE_TEST_SUITE_P(OutputTypes, Follower, testing::Values("SND", "HBW", "AMP"));

// ---- Copying

TEST_F(Copying, CarriesEveryGroupOnceAndLeavesTheOutputAsItIs) {
    std::mt19937 random(1);
    // Nothing is reset between rounds, so each copy starts from a richer mix of settings and lands
    // on a channel that still holds the previous copy.
    for (int round = 0; round < 8; ++round) {
        for (int step = 0; step < 10; ++step)
            service.run(anySetting(random));
        converse({{"SOUR1:PAR:COPY ch4"}});
        EXPECT_EQ(settingsOf(service, "4"), settingsOf(service, "1")) << round;
    }
    // A copy happens once: channel 2 stays at 5 when channel 1 moves on to 6, and its output stays
    // off although channel 1's is on. Copying a channel onto itself is accepted and does nothing
    // to report.
    converse({{"*RST;:OUTP1 ON;:SOUR1:FREQ 5;PAR:COPY CH2;:OUTP2?", "0 "},
              answers("SOUR1:FREQ 6;:SOUR2:FREQ?", 5),
              {"SOUR1:PAR:COPY CH1"},
              refused("SOUR1:PAR:COPY CH5"),
              refused("SOUR1:PAR:COPY")});
}

TEST_F(Copying, LeavesAdvancedWaveformsBehind) {
    // The source goes on with its advanced waveform, while the target falls back to CONT but still
    // receives the 3 V. Channel 4 falls back with it, because the copy breaks up its IQ pair with
    // channel 2.
    converse({{"SOUR1:VOLT 3;FUNC:ADV:PRBS:STAT ON;:SOUR2:FUNC:ADV:IQ:STAT ON"},
              {"SOUR1:PAR:COPY CH2;:SOUR1:MODE?;:SOUR2:MODE?;:SOUR4:MODE?", "ADV ;CONT ;CONT "},
              answers("SOUR2:VOLT?", 3)});
}

TEST_F(Copying, OntoAFollowerLastsUntilTheReferenceChanges) {
    // A follower refuses settings of its own but accepts a copy, so channel 2 shows channel 3's
    // modulation until the reference next changes.
    converse({{"SOUR2:TRAC ON;:SOUR3:AM:STAT ON;:SOUR3:PAR:COPY CH2;:SOUR2:MODE?", "MOD "}});
    EXPECT_EQ(lastWrite(service.run("SOUR1:FREQ 5"), "4 21818070"), "00000000") << "the modulator is off again";
}

TEST(CopyingOnTheFastModel, LeadsNoisePastTheNco) {
    RunningService service({.prepare = [](const auto& root) {
        support::writeSetupText(root, "TARVO,WX3712,S1,2025-02-14,1000000000000000,300000000000000,5000000000000,"
                                      "120000000000000,100000000000000,175000000000000,1,1000,,2,1,false,1,-1\n");
    }});
    Boards boards;
    boards.record(service.takeTrace());
    boards.record(service.run("SYST:MODE HBW;:ALL ON;:FREQ 800e6;FUNC NOIS;PAR:COPY CH2").trace);
    // The frequency of 800 MHz is copied even though the channel plays noise.
    converse(service, {answers("SOUR2:FREQ?", 800e6)});
    EXPECT_EQ(boards.at("4 0800001c"), boards.at("3 0800001c")) << "the digital gain";
}

// ---- The amplified output

TEST(AmplifiedOutput, BothHalvesPlayAlikeInAndOutOfTheAdvancedKinds) {
    RunningService service;
    Boards boards;
    boards.record(service.takeTrace());
    boards.record(service.run("SYST:MODE AMP").trace);
    // The changes run one after another without a reset, so every kind is also entered from the
    // one before it, and the fourth and fifth switch from IQ to another kind within one message.
    for (const char* change :
         {"FUNC:ADV:MTON:STAT ON", "OUTP:POL INV", "FUNC:ADV:PRBS:STAT ON",
          "FUNC:ADV:IQ:STAT ON;:FUNC:ADV:MTON:STAT ON", "MODE CONT;FUNC:ADV:IQ:STAT ON;:FUNC:ADV:ARB:STAT ON"}) {
        boards.record(service.run(change).trace);
        const std::pair<const char*, const char*> alike[] = {
            {"3 20000000", "3 24000000"}, // DDS or sample playback
            {"3 0800001c", "3 08000020"}, // the digital gain
            {"3 80000000", "3 84000000"}, // the samples
        };
        for (const auto& [first, second] : alike)
            EXPECT_EQ(boards.at(second), boards.at(first)) << first << " after " << change;
    }
    // The modulator is checked after a pass through IQ and back out into the sweep, where a half
    // that was not set up again would differ from the other.
    boards.record(service.run("ASK:STAT ON;:FUNC:ADV:IQ:STAT ON;:MODE SWE").trace);
    EXPECT_EQ(boards.at("3 25818070"), boards.at("3 21818070")) << "the modulator";
}

TEST(AmplifiedOutput, TheSlopeIsSetOnTheHalfThatItIsGivenTo) {
    RunningService service;
    service.run("SYST:MODE AMP;:BURS:STAT ON;:TRIG:SOUR EXT");
    // Only the first half may be written. An empty result from lastWrite means that the trace has
    // no write to the second half's register.
    const Outcome outcome = service.run("TRIG:SLOP NEG");
    EXPECT_EQ(lastWrite(outcome, "3 20000008"), "00000002");
    EXPECT_EQ(lastWrite(outcome, "3 24000008"), "") << "the other half";
}

TEST(AmplifiedOutput, BothHalvesMoveWithACoupling) {
    RunningService service;
    service.run("SYST:MODE AMP;:SOUR2:FREQ:COUP:OFFS 1e6;STAT ON");
    // Setting channel 2 to 3 MHz moves channel 1 to 2 MHz, so both cards have to be written, each
    // in both halves. The last comparison makes sure that the two channels really differ, since
    // four equal words would satisfy the first two.
    const Outcome outcome = service.run("SOUR2:FREQ 3e6");
    EXPECT_EQ(lastWrite(outcome, "3 25818028"), lastWrite(outcome, "3 21818028"));
    EXPECT_EQ(lastWrite(outcome, "4 25818028"), lastWrite(outcome, "4 21818028"));
    EXPECT_NE(lastWrite(outcome, "4 21818028"), lastWrite(outcome, "3 21818028"));
}

// ---- The group

TEST_F(Alignment, IsRefusedWhileAMemberPlaysAnythingButAContinuousWave) {
    // A channel stands in the way only if it belongs to the group, has its output on and plays
    // something other than a continuous wave. Each of the first three rows lacks one of these
    // conditions and aligns with 301 2982. The others get a notice that names the channel.
    const std::pair<std::string, std::string> cases[] = {
        {"OUTP2 ON", "301 2982"},
        {"SOUR2:MODE MOD", "301 2982"},
        {"SOUR2:MODE MOD;:OUTP2 ON;:SYNC:BUND CH2,OFF", "301 2982"},
        {"SOUR2:MODE MOD;:OUTP2 ON", "302 2 1299 2983 2"},
        {"SOUR3:MODE BURS;:OUTP3 ON", "302 3 1299 2984 3"},
        {"SOUR4:FUNC:ADV ON;:OUTP4 ON", "302 4 1299 2985 4"},
    };
    for (const auto& [setup, line] : cases) {
        service.run("*RST;:" + setup);
        const Outcome outcome = service.run("PHAS:SYNC");
        EXPECT_THAT(outcome.panel, ElementsAre(line)) << setup;
        // The alignment must be written exactly when the success line appears, so a refusal that
        // still reaches the card fails here.
        EXPECT_EQ(startingWith(outcome.trace, ALIGNMENT).empty(), line != "301 2982") << setup;
    }
}

TEST(Group, OfOneCardAlwaysHasBothChannels) {
    RunningService service = withCards(1, "4");
    // With one card, channel 2 cannot leave the group and channel 3 does not exist. HBW leaves the
    // card a single channel: the reference returns to CH1 and commands that name CH2 are refused.
    converse(service, {{"SYNC:BUND CH2,OFF;BUND? CH2", "1 "},
                       refused("SYNC:BENC CH3"),
                       {"SYNC:BENC CH2;BENC?;BUND? CH1", "CH2 ;1 "},
                       answers("SOUR1:TRAC ON;:SOUR2:FREQ 5;:SOUR1:FREQ?", 5),
                       {"SYST:MODE HBW;:SYNC:BENC?", "CH1 "},
                       refused("SOUR1:PAR:COPY CH2"),
                       refused("DISP:FOC CH2"),
                       refused("FREQ:COUP?"),
                       {"VOLT:COUP?", "0"}});
}

TEST(Group, OfFourCardsIsFormedAnewAroundANewReference) {
    RunningService service = withCards(4, "1,2,3,4");
    // A new reference starts with an empty group, so channel 8 cannot track until it is added.
    // Afterwards channel 2 at 50 with an offset of 10 puts the reference, channel 7, at 40, and
    // channel 8 follows. Channel 1 is outside the group and keeps 1 kHz. In AMP a channel takes
    // both halves of a card, so four cards end at CH4.
    converse(service, {{"SYNC:BENC ch7;BENC?;BUND? CH1;BUND? CH7", "CH7 ;0 ;0 "},
                       {"SOUR8:TRAC ON;TRAC?", "OFF "},
                       refused("SYNC:BUND CH7,on"),
                       refused("SYNC:BUND CH7"),
                       {"SYNC:BUND? CH7", "1 "},
                       {"SYNC:BUND CH8,ON;BUND CH2,1;:SOUR8:TRAC ON;:SOUR2:FREQ:COUP:OFFS 10;STAT ON"},
                       answers("SOUR2:FREQ 50;:SOUR8:FREQ?", 40),
                       answers("SOUR1:FREQ?", 1e3),
                       {"SYST:MODE AMP"},
                       refused("SYNC:BENC CH5")});
}

} // namespace
