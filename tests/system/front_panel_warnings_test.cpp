// What the pages tell a script that reads the front-panel link: when the warnings of a load come, what a content fault
// queues, and how a text is carried.
#include "support/bytes.h"
#include "system/service_test.h"

using support::repeated;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

constexpr struct Listed {
    int number;
    std::string_view meaning;
} LISTED[] = {
#define UI_TEXT(enumerator, number, meaning) {number, meaning},
#include "io/client/ui_warnings.def"
#undef UI_TEXT
};

/// What the page of warnings says of one.
std::string meaningOf(int number) {
    const auto* listed = std::ranges::find(LISTED, number, &Listed::number);
    return listed == std::end(LISTED) ? "" : std::string(listed->meaning);
}

/// What the command reference notes of a command.
std::string noteOf(std::string_view path) {
    constexpr struct Row {
        std::string_view path, note;
    } ROWS[] = {
#define COMMAND(handler, path, count, channel, adapter, keywords, note, parameters, reply) {path, note},
#define SPECIAL COMMAND
#include "scpi/scpifunc/commands.def"
#undef COMMAND
#undef SPECIAL
    };
    const auto* row = std::ranges::find(ROWS, path, &Row::path);
    return row == std::end(ROWS) ? "" : std::string(row->note);
}

const std::string ARB = ":FUNC:ADV:ARB:";
const std::string_view ARB_LOAD = "[SOURce<n>:]FUNCtion:ADVance:ARB:LOAD";

class FrontPanelWarnings : public ServiceTest {
protected:
    void store(const std::string& name, std::string_view content) {
        service.root().write("/data/UserData/" + name, content);
    }

    /// The warning lines of a message, which must queue no error.
    Lines warningsOf(const std::string& message) {
        const Outcome outcome = service.run(message);
        EXPECT_THAT(outcome.errors, IsEmpty()) << message;
        return startingWith(outcome.panel, "301");
    }
};

TEST_F(FrontPanelWarnings, ALoadIsConfirmedByTheAbsenceOfItsFailureWarningAndNotBy2844) {
    EXPECT_THAT(meaningOf(2844), HasSubstr("`ARB:STATe ON` loads the last wave, or a sine, and sends it too"));
    EXPECT_THAT(meaningOf(2891), HasSubstr("does not exist: nothing is loaded"));
    EXPECT_THAT(meaningOf(2890), HasSubstr("quoted"));
    EXPECT_THAT(noteOf(ARB_LOAD), HasSubstr("ARB:STATe ON, which loads the last wave or a sine and warns 2844"));
    EXPECT_THAT(noteOf(ARB_LOAD), HasSubstr("missing (2891)"));
    EXPECT_THAT(noteOf(ARB_LOAD), HasSubstr("a name in quotes (2890)"));
    store("wave.arb", std::string(2 * 240, 'x'));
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
    std::string volts, codes;
    for (int i = 0; i < 300; ++i) {
        volts += std::to_string((i % 7) - 3) + "\n";
        codes += std::to_string(1000 * ((i % 7) - 3)) + "\n";
    }
    store("volts.txt", volts);
    store("codes.txt", codes);
    store("lines.csv", codes);
    store("commas.csv", std::string("0.5") + repeated(",-0.5", 300) + "\n");
    store("semicolons.csv", std::string("0.5") + repeated(";-0.5", 300) + "\n");
    service.run(ARB + "STAT ON");
    const auto samples = [&](const std::string& load) {
        const Outcome outcome = service.run(ARB + "LOAD " + load);
        EXPECT_THAT(outcome.errors, IsEmpty()) << load;
        EXPECT_THAT(startingWith(outcome.panel, "301"), ElementsAre("301 2844")) << load;
        return startingWith(outcome.trace, "D ");
    };
    const Lines asVolts = samples("INT:/volts.txt,ENT,VOL");
    ASSERT_THAT(asVolts, testing::Not(IsEmpty()));
    ASSERT_NE(samples("INT:/codes.txt,ENT,NORM"), asVolts); // the same shape in codes plays smaller
    for (const char* options : {"", ",ENT,NORM", ",COMM,NORM", ",SEM,VOL"})
        EXPECT_EQ(samples(std::string("INT:/lines.csv") + options), asVolts) << options;

    EXPECT_THAT(noteOf(ARB_LOAD), HasSubstr("a .csv file is read one value a line, in volts"));
    EXPECT_THAT(meaningOf(2896), HasSubstr("commas or semicolons"));
    for (const char* load : {"INT:/commas.csv,COMM,VOL", "INT:/semicolons.csv,SEM,NORM"}) {
        const Outcome outcome = service.run(ARB + "LOAD " + load);
        EXPECT_THAT(outcome.errors, IsEmpty()) << load;
        EXPECT_THAT(outcome.panel, testing::Contains("302 1 1857 2896 3.200000000000000e+01")) << load;
        EXPECT_THAT(outcome.trace, IsEmpty()) << load;
    }
}

TEST_F(FrontPanelWarnings, AWaveOrACarrierOutsideItsLimitsQueuesAMassStorageError) {
    converse({
        {"MMEM:ARB:DATA:DAC short.arb,HEAD" + repeated(",100", 31), {}, {-250}},
        {"MMEM:ARB:DATA short.arb,HEAD" + repeated(",0.5", 31), {}, {-250}},
        {"MMEM:ARB:DATA:DAC wave.arb,HEAD" + repeated(",100", 32)},
    });
    EXPECT_FALSE(service.root().has("/data/UserData/short.arb"));
    const Outcome carrier = service.run("MMEM:LOAD:DATA 1,INT:/wave.arb");
    EXPECT_EQ(carrier.errors, std::vector{-250});
    EXPECT_THAT(startingWith(carrier.panel, "301"), ElementsAre("301 2947"));
    EXPECT_THAT(meaningOf(2947), HasSubstr("-250"));
    EXPECT_THAT(noteOf("MMEMory:LOAD:DATA"), HasSubstr("a file of another length queues -250 and warns 2947"));
}

/// The panel knows no escapes; the service keeps the text as it was sent.
TEST_F(FrontPanelWarnings, AQuoteInATextReachesThePanelAsAnApostrophe) {
    EXPECT_THAT(service.run("DISP:TEXT 'say \"hi\"'").panel, ElementsAre(testing::EndsWith(" say 'hi'")));
    EXPECT_EQ(service.ask("DISP:TEXT?"), "say \"hi\"");
}

} // namespace
