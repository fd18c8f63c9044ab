// What the pages tell a script that reads the front-panel link: when the warnings of a load come, what a content fault
// queues, and how a text is carried.
#include "support/bytes.h"
#include "system/reference_pages.h"
#include "system/service_test.h"

using support::repeated;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using pages::meaningOf;
using pages::noteOf;

const std::string ARB = ":FUNC:ADV:ARB:";
// The heading under which the reference page keeps the note on this command, so it must match the
// page's spelling exactly.
const std::string_view ARB_LOAD = "[SOURce<n>:]FUNCtion:ADVance:ARB:LOAD";

// Scripts tell a good load from a bad one by these warnings, so the tests compare the service's
// output and the wording of the reference pages side by side. A change of either one alone fails.
class FrontPanelWarnings : public ServiceTest {
protected:
    // The commands reach this directory as `INT:/`: a file stored as wave.arb is loaded as
    // `INT:/wave.arb`.
    void store(const std::string& name, std::string_view content) {
        service.root().write("/data/UserData/" + name, content);
    }

    /// The warning lines of a message, which must queue no error.
    Lines warningsOf(const std::string& message) {
        // The check on errors does not end the test, so the warnings are still returned and
        // compared after it fails.
        const Outcome outcome = service.run(message);
        EXPECT_THAT(outcome.errors, IsEmpty()) << message;
        return startingWith(outcome.panel, "301");
    }
};

TEST_F(FrontPanelWarnings, ALoadIsConfirmedByTheAbsenceOfItsFailureWarningAndNotBy2844) {
    EXPECT_THAT(meaningOf(2844), HasSubstr("loads the last wave, or a sine, and sends it too, before any `ARB:LOAD`"));
    EXPECT_THAT(meaningOf(2891), HasSubstr("does not exist: nothing is loaded"));
    EXPECT_THAT(meaningOf(2890), HasSubstr("quoted"));
    EXPECT_THAT(noteOf(ARB_LOAD), HasSubstr("ARB:STATe ON, which loads the last wave or a sine and warns 2844"));
    EXPECT_THAT(noteOf(ARB_LOAD), HasSubstr("missing (2891)"));
    EXPECT_THAT(noteOf(ARB_LOAD), HasSubstr("a name in quotes (2890)"));
    store("wave.arb", std::string(2 * 240, 'x'));
    // The order matters. The first row must run before any load, to show that 2844 alone proves
    // nothing, and the last one needs the wave loaded just before it.
    const std::pair<std::string, Lines> loads[] = {
        {ARB + "STAT ON", {"301 2844"}}, // before any load of the script's own
        {ARB + "LOAD INT:/missing.arb", {"301 2891"}},
        {ARB + "LOAD \"INT:/wave.arb\"", {"301 2890"}},
        {ARB + "LOAD INT:/wave.arb", {"301 2844"}},
        {ARB + "STAT OFF;STAT ON", {"301 2844"}}, // the last wave again
    };
    for (const auto& [message, warnings] : loads)
        EXPECT_THAT(warningsOf(message), ElementsAreArray(warnings)) << message;
}

/// Whatever separator and kind it is given, a .csv file holds one value a line, in volts.
TEST_F(FrontPanelWarnings, ACsvFileIsReadOneVoltageALine) {
    std::string volts, codes, columns;
    // All three texts have the same shape, from -3 to 3 in steps of one. The codes are 1000 times
    // larger, and `columns` adds a constant second value that would spoil the shape if it were
    // read.
    for (int i = 0; i < 300; ++i) {
        volts += std::to_string((i % 7) - 3) + "\n";
        codes += std::to_string(1000 * ((i % 7) - 3)) + "\n";
        columns += std::to_string(1000 * ((i % 7) - 3)) + ",9000\n";
    }
    store("volts.txt", volts);
    store("codes.txt", codes);
    store("lines.csv", codes);
    store("columns.csv", columns);
    // A single line of 301 values. Read one value a line it yields just the 0.5, which is too
    // short for a wave.
    store("commas.csv", std::string("0.5") + repeated(",-0.5", 300) + "\n");
    store("semicolons.csv", std::string("0.5") + repeated(";-0.5", 300) + "\n");
    service.run(ARB + "STAT ON");
    // Returns the sample downloads of a load and checks on the way that it was confirmed by 2844
    // and nothing else.
    const auto samples = [&](const std::string& load) {
        const Outcome outcome = service.run(ARB + "LOAD " + load);
        EXPECT_THAT(outcome.errors, IsEmpty()) << load;
        EXPECT_THAT(startingWith(outcome.panel, "301"), ElementsAre("301 2844")) << load;
        return startingWith(outcome.trace, "D ");
    };
    const Lines asVolts = samples("INT:/volts.txt,ENT,VOL");
    // Without this, loads that send nothing would compare equal below and the test would pass for
    // no reason.
    ASSERT_THAT(asVolts, testing::Not(IsEmpty()));
    // Shows that the kind makes a difference for a .txt file. Only then does the equality of the
    // .csv loads prove that their kind is ignored.
    ASSERT_NE(samples("INT:/codes.txt,ENT,NORM"), asVolts); // the same shape in codes plays smaller
    for (const char* load :
         {"lines.csv", "lines.csv,ENT,NORM", "lines.csv,COMM,NORM", "lines.csv,SEM,VOL", "columns.csv,COMM,NORM"})
        EXPECT_EQ(samples(std::string("INT:/") + load), asVolts) << load; // a line's first value alone counts

    EXPECT_THAT(noteOf(ARB_LOAD), HasSubstr("a .csv file is read one value a line, in volts, so only the first value"));
    EXPECT_THAT(meaningOf(2896), HasSubstr("commas or semicolons"));
    for (const char* load : {"INT:/commas.csv,COMM,VOL", "INT:/semicolons.csv,SEM,NORM"}) {
        // The warning carries 32, the least number of points, and with no trace at all the wave
        // that was playing stays on the card.
        const Outcome outcome = service.run(ARB + "LOAD " + load);
        EXPECT_THAT(outcome.errors, IsEmpty()) << load;
        EXPECT_THAT(outcome.panel, testing::Contains("302 1 1857 2896 3.200000000000000e+01")) << load;
        EXPECT_THAT(outcome.trace, IsEmpty()) << load;
    }

    // The same file through MMEM:LOAD:DATA keeps its separator.
    EXPECT_THAT(noteOf("MMEMory:LOAD:DATA"), HasSubstr("a .csv file too is read with the separator and kind given"));
    // Here the separator is honoured, so the line that was too short above supplies all its values
    // and loads.
    const Outcome loaded = service.run("MMEM:LOAD:DATA 1,INT:/commas.csv,COMM,VOL");
    EXPECT_THAT(loaded.errors, IsEmpty());
    EXPECT_THAT(startingWith(loaded.panel, "301"), ElementsAre("301 2844"));
}

TEST_F(FrontPanelWarnings, AWaveOrACarrierOutsideItsLimitsQueuesAMassStorageError) {
    // 31 points are one too few and 32 are just enough. The last row leaves wave.arb behind for
    // the carrier test below.
    converse({
        {"MMEM:ARB:DATA:DAC short.arb,HEAD" + repeated(",100", 31), {}, {-250}},
        {"MMEM:ARB:DATA short.arb,HEAD" + repeated(",0.5", 31), {}, {-250}},
        {"MMEM:ARB:DATA:DAC wave.arb,HEAD" + repeated(",100", 32)},
    });
    // The refusal comes before anything is stored, so no partial file remains.
    EXPECT_FALSE(service.root().has("/data/UserData/short.arb"));
    // 32 points are enough for an arbitrary wave but not for a carrier, which is accepted below
    // with 16384 lines.
    const Outcome carrier = service.run("MMEM:LOAD:DATA 1,INT:/wave.arb");
    EXPECT_EQ(carrier.errors, std::vector{-250});
    EXPECT_THAT(startingWith(carrier.panel, "301"), ElementsAre("301 2947"));
    EXPECT_THAT(meaningOf(2947), HasSubstr("-250"));
    EXPECT_THAT(noteOf("MMEMory:LOAD:DATA"), HasSubstr("a file of another length queues -250 and warns 2947"));

    // A carrier that no longer fits when it is chosen again gives way to the sinc, without an error.
    std::string carrierLines;
    for (int i = 0; i < 16384; ++i)
        carrierLines += std::to_string(i % 100) + "\n";
    store("carrier.txt", carrierLines);
    converse({{"FUNC ARB;:MMEM:LOAD:DATA 1,INT:/carrier.txt;:FUNC:ARB?", "INT:/carrier.txt"}});
    // The file is replaced behind the service's back. Leaving for the sine and coming back makes
    // the service read it again and find two lines.
    store("carrier.txt", "1\n2\n");
    const Outcome again = service.run("FUNC SIN;:FUNC ARB;:FUNC:ARB?");
    EXPECT_THAT(again.errors, IsEmpty());
    EXPECT_THAT(again.replies, ElementsAre("SINC"));
    EXPECT_THAT(startingWith(again.panel, "301"), ElementsAre("301 2947"));
    EXPECT_THAT(meaningOf(2947), HasSubstr("the sinc plays instead, and no error is queued"));
}

/// A built and loaded wave is announced by every load of its kind, not by its APPLy alone.
TEST_F(FrontPanelWarnings, EverySwitchToAKindThatBuildsItsSamplesAnnouncesTheLoad) {
    const struct {
        std::string kind;
        int loaded;
    } KINDS[] = {{"SEQ", 2708}, {"MTON", 2822}, {"MPUL", 2823}, {"PATT", 2850}, {"IQ", 2846}};
    for (const auto& [kind, loaded] : KINDS) {
        SCOPED_TRACE(kind);
        const std::string line = "301 " + std::to_string(loaded);
        // Resets what the previous kind left on, so that each kind starts switched off.
        service.run("*RST");
        // The third message names no kind and relies on the one chosen by the first two. The
        // fourth saves the state while the kind is on, so the recall has to build and load it
        // again.
        const std::string loads[] = {":FUNC:ADV:" + kind + ":STAT ON", ":FUNC:ADV:" + kind + ":APPL",
                                     ":FUNC:ADV:STAT OFF;STAT ON", "*SAV 1;*RST;*RCL 1"};
        for (const std::string& message : loads)
            EXPECT_THAT(warningsOf(message), ElementsAre(line)) << message;
        EXPECT_THAT(meaningOf(loaded), HasSubstr(":APPLy`, "));
        EXPECT_THAT(meaningOf(loaded), HasSubstr("(its `STATe ON`, `FUNCtion:ADVance:STATe ON`, a recall)"));
    }
}

/// Warnings that answer more than their first cause.
TEST_F(FrontPanelWarnings, AWarningComesWhereItsMeaningSays) {
    const struct {
        std::string setup, message;
        int warning;
        std::vector<int> errors;
        std::string meaning;
    } CASES[] = {
        {"BURS:STAT ON;:TRIG:SOUR EXT", "OUTP:SYNC ON", 2337, {}, "a gated or externally triggered burst"},
        {"SOUR2:FUNC:ADV:IQ:STAT ON", "DISP:FOC CH4", 2898, {}, "a focus on it (`DISPlay:FOCus`"},
        {"FUNC:ADV:PATT:STAT ON", ":FUNC:ADV:PATT:B8B10:STAT ON", 2792, {-109}, "the coding stays off, and -109"},
    };
    for (const auto& [setup, message, warning, errors, meaning] : CASES) {
        // The setup runs as a message of its own, so its warnings do not mix with those of the
        // command under test. The entries carry no leading colon because it is added here.
        service.run("*RST;:" + setup);
        const Outcome outcome = service.run(message);
        EXPECT_THAT(startingWith(outcome.panel, "301"), ElementsAre("301 " + std::to_string(warning))) << message;
        EXPECT_EQ(outcome.errors, errors) << message;
        EXPECT_THAT(meaningOf(warning), HasSubstr(meaning)) << warning;
    }
}

/// The panel knows no escapes; the service keeps the text as it was sent.
TEST_F(FrontPanelWarnings, AQuoteInATextReachesThePanelAsAnApostrophe) {
    // The panel's text is delimited by double quotes, so one inside it would end it early.
    EXPECT_THAT(service.run("DISP:TEXT 'say \"hi\"'").panel, ElementsAre(testing::EndsWith(" say 'hi'")));
    EXPECT_EQ(service.ask("DISP:TEXT?"), "say \"hi\"");
}

} // namespace
