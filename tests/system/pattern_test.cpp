/*
 * Sends pattern commands to a running service and checks its replies, panel messages, error codes
 * and downloads to the card. A setting is stored first and waits; an apply then codes the data,
 * writes the coded bits to a text file and downloads the samples. Tests therefore set, apply, and
 * read either that file or the trace. Data comes from typed-in text or from an imported file, and
 * the selected source decides which commands are accepted. Steps within a test share one service,
 * so many of them rely on what earlier steps left behind.
 */
#include "platform/crc32.h"
#include "system/reference_pages.h"
#include "system/service_test.h"

#include <cstdio>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

// The leading colon restarts at the root of the command tree, so this can follow a semicolon or a
// channel, as in SOUR2:FUNC:ADV:PATT:RATE?.
const std::string PATT = ":FUNC:ADV:PATT:";

class Pattern : public ServiceTest {
protected:
    // Without a channel prefix this switches the pattern on for channel 1; channel 2 stays without
    // it, which some tests rely on.
    void SetUp() override { service.run(PATT + "STAT ON"); }

    // The prefix is put before the first command alone; later ones after a semicolon continue at
    // the level reached, so "RATE 5;DATA HEX,XY" stays within the pattern commands.
    Outcome run(const std::string& commands) { return service.run(PATT + commands); }
    Lines warningsOf(const std::string& commands) { return startingWith(run(commands).panel, "301"); }

    /// The bits that an apply plays, or its warnings when it fails.
    std::string applied() {
        // 301 2850 is the message of a successful apply. With any other list, even an empty one,
        // the bits file may still hold an earlier pattern, so the messages are returned as text
        // and a comparison with bits fails showing them.
        const Lines warnings = warningsOf("APPL");
        if (warnings != Lines{"301 2850"})
            return testing::PrintToString(warnings);
        const std::string bits = service.root().read("/data/PatternData/bitFile1.txt");
        // Only the first line counts; if there is no line break, find returns npos and substr
        // gives the whole text.
        return bits.substr(0, bits.find('\n'));
    }

    // The commands reach this folder as INT:/, so "a.txt" here is INT:/a.txt there.
    void writeFile(const std::string& name, std::string_view content) {
        service.root().write("/data/UserData/" + name, content);
    }
};

// Fields separated by commas are joined, and a change of notation shows the same data anew:
// 1010,011 is 1010011, which as 0101 0011 reads 53 in hexadecimal. Choosing KDC data switches B4B5
// off again.
TEST_F(Pattern, SettingsAreStoredAndAnswered) {
    converse({
        {PATT + "RATE?", "9.600000E+03"},
        {PATT + "RATE 1.5e6kHz;RATE?", "1.500000E+06"},
        {PATT + "RATE 1e30;RATE?", "3.000000E+08"},
        {PATT + "RATE MAX;RATE?", "1.000000E-06"},
        {PATT + "ENC:TYPE manchester;TYPE?", "MANC "},
        refused(PATT + "ENC:TYPE MANCH"),
        refused(PATT + "ENC:TYPE"),
        {PATT + "DATA BIN,1010,011;DATA?", "1010011 "},
        {PATT + "UID:TYPE HEX;" + PATT + "DATA?", "53 "},
        {PATT + "UID a,5;DATA?", "a5 "},
        {PATT + "B4B5:STAT ON;STAT?", "1"},
        {PATT + "DATA kdcode,K28.5,d21.5;DATA?", "K28.5,d21.5 "},
        {PATT + "DATA:TYPE?", "KDC "},
        {PATT + "B4B5:STAT?", "0"},
        refused(PATT + "DATA OCT,17"),
        {PATT + "B8B10:STAT 1;STAT?", "1"},
        {PATT + "B8B10:DISP?", "POS "},
        {PATT + "B8B10:DISP NEGATIVE;DISP?", "NEG "},
        {PATT + "SOUR?", "PATT "},
        {PATT + "SOUR FILE;SOUR?", "FILE "},
        {PATT + "FILE:PATH?", "INT:/ "},
        {PATT + "FILE:TYPE?", "EMPTY "},
        {"SOUR2" + PATT + "RATE?", "9.600000E+03"},
    });
}

TEST_F(Pattern, ACommandThatThePresentStateForbidsSaysWhy) {
    // The order matters: the last case, UID 1, is refused because the case before it left the
    // source at FILE.
    const struct {
        std::string message;
        const char* warning;
    } cases[] = {
        {"SOUR2" + PATT + "RATE 1", "301 2794"},
        {"SOUR2" + PATT + "APPL", "301 2794"},
        {PATT + "B4B5:STAT ON", "301 2792"},
        {PATT + "B8B10:STAT ON", "301 2792"},
        {"SOUR2" + PATT + "B8B10:DISP NEG", "301 2796"},
        {PATT + "FILE:PATH INT:/a.txt", "301 2795"},
        {PATT + "SOUR FILE;DATA BIN,1", "301 2795"},
        {PATT + "UID 1", "301 2795"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = service.run(c.message);
        EXPECT_THAT(startingWith(outcome.panel, "301"), ElementsAre(c.warning)) << c.message;
        EXPECT_THAT(outcome.errors, ElementsAre(-109)) << c.message;
    }
    // A missing parameter on channel 2 gives no panel message, although the pattern is off there.
    EXPECT_THAT(service.run("SOUR2" + PATT + "ENC:TYPE").panel, IsEmpty());
}

// The preset's name follows from the levels: CMOS5.0 is answered as TTL, and raising or lowering
// the high level alone turns the name into CMOS3.3 at 3.3 V and USER at 3.2 V. USER is an answer,
// not a choice.
TEST_F(Pattern, PresetsSetTheLevelsAndLevelsNameThePreset) {
    const std::string type = PATT + "VOLT:TYPE";
    converse({
        {type + "?", "USER "},
        {type + " pecl;TYPE?", "PECL "},
        {type + " ECL;:VOLT:LOW?", "-5.200000000000000E+00"},
        {"VOLT:HIGH?", "+0.000000000000000E+00"},
        {type + " PECL;:VOLT:LOW?", "+1.600000000000000E+00"},
        {"VOLT:HIGH?", "+2.400000000000000E+00"},
        {type + " CMOS5.0;TYPE?", "TTL "},
        {"VOLT:HIGH 3.3;" + type + "?", "CMOS3.3 "},
        {"VOLT:HIGH 3.2;" + type + "?", "USER "},
        refused(type + " USER"),
    });
}

TEST_F(Pattern, ASettingWaitsForTheApply) {
    // 4e8 is limited to 3e8 and reported. Message 1847 goes to 1 while a setting waits for the
    // apply and back to 0 once it has run; until then nothing reaches the card.
    const Outcome set = run("RATE 4e8");
    EXPECT_THAT(set.panel, ElementsAre("201 1 1847 1", "302 1 1785 2790 +3.000000000000000E+08",
                                       "202 1 1785 +3.000000000000000E+08"));
    EXPECT_THAT(set.trace, IsEmpty());

    // 16 * 4 = 64 samples become 72, and with the six header words 78 words, which are the 156
    // bytes of the second download.
    const Outcome apply = run("APPL");
    EXPECT_THAT(apply.panel, ElementsAre("202 1 1410 1", "201 1 1847 0", "301 2850", "202 1 1410 0"));
    // Sixteen bits of four samples, padded to 72, behind six header words.
    EXPECT_THAT(startingWith(apply.trace, "D"),
                ElementsAre(StartsWith("D 3 21008000 16 "), StartsWith("D 3 80000000 156 ")));
}

/// A download as the trace shows it: the bus, the first address, the bytes and their CRC-32.
std::string downloadLine(std::uint32_t address, const std::vector<std::uint16_t>& words) {
    std::vector<std::byte> bytes;
    // Low byte first, whatever the byte order of the machine that runs the test, because the CRC
    // depends on it.
    for (const std::uint16_t word : words)
        bytes.insert(bytes.end(), {std::byte(word & 0xFF), std::byte(word >> 8)});
    // The longest possible line has 42 characters, so nothing is cut off.
    char line[64];
    std::snprintf(line, sizeof line, "D 3 %08x %zu %08x", address, bytes.size(), platform::crc32(bytes));
    return line;
}

TEST_F(Pattern, TheCardReceivesOneLoopingSegmentOfTheCodedBitsOnEitherOutput) {
    // A single 1 is doubled to sixteen bits, each of four samples at 300 Mbit/s, at 99 % of full scale.
    for (const std::uint16_t output : {0, 1}) {
        const std::string channel = output == 0 ? "SOUR1" : "SOUR3";
        service.run(channel + PATT + "STAT ON;DATA BIN,1;RATE 3e8");
        // The second output's memory lies 0x04000000 higher: its descriptor goes to 25008000 and
        // its block to 84000000.
        const std::uint32_t outputOffset = output * 0x04000000u;
        // 64 << 10 is 0x10000, of which the cast keeps the low sixteen bits, none of them set; the
        // 1 in the next word is its upper half. The second word thus holds just the output number,
        // 0 or 0x0100.
        const std::vector<std::uint16_t> descriptor{
            0, static_cast<std::uint16_t>(64 << 10 | output << 8), 1, 0, 2, 0, 0, 0};
        std::vector<std::uint16_t> block{0, 0xBC47, 0, static_cast<std::uint16_t>(output << 8), 78, 0};
        // 0.99 * 32767 = 32439.33, cut to 32439, once for each of the 64 samples.
        block.insert(block.end(), 64, 32439);
        // Six header words and 64 samples make 70; resize adds eight zero words, which reach the
        // 78 that the header names.
        block.resize(78);
        EXPECT_THAT(startingWith(service.run(channel + PATT + "APPL").trace, "D"),
                    ElementsAre(downloadLine(0x21008000 + outputOffset, descriptor),
                                downloadLine(0x80000000 + outputOffset, block)))
            << channel;
    }
}

// Short data is doubled until it is long enough: 101 becomes twelve bits, 5 (0101) sixteen.
// Doubling comes before the coding, as K28.5 shows: its two 8B/10B halves differ because the
// disparity alternates, and DISP NEG swaps them. The symbols are kept apart from the digits, so
// UID:TYPE BIN at the end plays a5 again.
TEST_F(Pattern, TypedInDataIsCodedAsItsNotationAndSwitchesSay) {
    const struct {
        const char* commands;
        const char* bits;
    } steps[] = {
        {"DATA BIN,101", "101101101101"},
        {"UID:TYPE HEX", "101101101101"},
        {"UID 5", "0101010101010101"},
        {"UID a5;B4B5:STAT ON", "10110010111011001011"},
        {"UID:TYPE HEX", "10110010111011001011"},
        {"UID:TYPE BIN", "1010010110100101"},
        {"DATA KDC,K28.5", "1011110010111100"},
        {"B8B10:STAT ON", "11000001010011111010"},
        {"B8B10:DISP NEG", "00111110101100000101"},
        {"UID:TYPE BIN", "1010010110100101"},
    };
    for (const auto& step : steps) {
        run(step.commands);
        EXPECT_EQ(applied(), step.bits) << "after " << step.commands;
    }
    // Hexadecimal chosen again keeps the 4B/5B groups, as the reference says beside both settings.
    EXPECT_THAT(pages::noteOf("[SOURce<n>:]FUNCtion:ADVance:PATTern:UIData:TYPE"),
                HasSubstr("hexadecimal chosen again while B4B5:STATe is ON plays the 4B/5B groups of the data still"));
    // The reference's wording is tested beside the behaviour, so a change to either has to be made
    // in both.
    EXPECT_THAT(pages::noteOf("[SOURce<n>:]FUNCtion:ADVance:PATTern:B4B5:STATe"),
                HasSubstr("also after UIData:TYPE chooses it again"));
}

// Data that is too long or absent is refused and the former twelve bits still play. A bad symbol
// is different: D32.0 gives a warning but no error, the panel shows the text as typed, the query
// answers other symbols, and the apply fails.
TEST_F(Pattern, RefusedDataIsNotStoredAndBadCharactersLeaveNothingToPlay) {
    run("DATA BIN,110011001100");
    EXPECT_THAT(warningsOf("UID " + std::string(4001, '1')), ElementsAre("301 2791"));
    EXPECT_THAT(warningsOf("DATA BIN"), ElementsAre("301 2797"));
    EXPECT_EQ(applied(), "110011001100");

    run("UID:TYPE KDC");
    const Outcome outcome = run("UID K28.5,D32.0");
    EXPECT_THAT(outcome.panel, ElementsAre("301 2792", "202 1 1786 K28.5,D32.0"));
    EXPECT_THAT(outcome.errors, IsEmpty());
    EXPECT_EQ(service.ask(PATT + "DATA?"), "D0.0,D1.0,D2.0 ");
    EXPECT_THAT(warningsOf("APPL"), ElementsAre("301 2943"));
}

// XY is no hexadecimal data, so selecting the pattern again fails at first; it then succeeds with
// the defaults, which is why the success message 2850 comes last. The output ends off, the pattern
// on.
TEST_F(Pattern, OneThatCannotBeBuiltWhenItIsSelectedSwitchesOffAndReturnsToTheDefaults) {
    service.run("OUTP ON;" + PATT + "RATE 5;DATA HEX,XY");
    EXPECT_THAT(warningsOf("STAT ON"), ElementsAre("301 2943", "301 2927", "301 2850"));
    converse({{"OUTP?", "0 "}, {PATT + "RATE?", "9.600000E+03"}, {PATT + "DATA?", "0 "}, {PATT + "STAT?", "1"}});
}

TEST_F(Pattern, AFileIsImportedAgainWhenItsCodingChanges) {
    const std::string longName = std::string(120, 'n') + ".txt";
    writeFile(longName, "H0F,A0");
    writeFile("Symbols.txt", "SK28.5");
    run("DATA BIN,00010000;SOUR FILE;FILE:PATH INT:\\" + longName);
    EXPECT_EQ(service.ask(PATT + "FILE:PATH?"), "INT:/" + longName + " ");
    EXPECT_EQ(applied(), "0000111110100000");
    // No new path is given, yet the file's digits are coded anew: 0, F, A, 0 become 11110, 11101,
    // 10110, 11110.
    run("B4B5:STAT ON");
    EXPECT_EQ(applied(), "11110111011011011110");

    run("SOUR PATT;B4B5:STAT OFF;STAT ON");
    // The typed-in 00010000 outlived the file and is doubled to sixteen bits.
    EXPECT_EQ(applied(), "0001000000010000");

    run("SOUR FILE");
    EXPECT_THAT(run("FILE:PATH INT:/Symbols.txt").panel,
                ElementsAre("202 1 1410 1", "202 1 1793 2", "202 1 1789 0", "301 2809", "202 1 1792 INT:/Symbols.txt",
                            "202 1 1410 0"));
    run("B8B10:STAT ON");
    EXPECT_EQ(applied(), "11000001010011111010");
}

// One kind codes the whole file, the last one named. In "B01,H1" the 01 is therefore read as two
// hexadecimal digits, giving 00000001 0001. In "H12,BC" the B is a kind letter, not a digit, and
// the C left over is no binary digit, so the import fails.
TEST_F(Pattern, AFieldThatBeginsWithAKindLetterSwitchesTheKindAndTheLastKindCodesEveryField) {
    const struct {
        const char* content;
        Lines warnings;
        std::string bits;
    } cases[] = {
        {"b0101,1100", {}, "0101110001011100"},
        {"B01,H1", {}, "000000010001"},
        {"H12,BC", {"301 2792"}, testing::PrintToString(Lines{"301 2799"})},
        // Symbols to be played come after the other fields, twice; and not at all once the kind is another.
        {"BK28.5,SK28.5", {}, "101111001011110010111100"},
        {"SK28.5,H0F", {}, "0000111100001111"},
    };
    // The path is accepted only while the source is FILE.
    run("SOUR FILE");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile("kinds.txt", c.content);
        // The path stays the same in each case; setting it again must read the new content.
        EXPECT_EQ(warningsOf("FILE:PATH INT:/kinds.txt"), c.warnings);
        EXPECT_EQ(applied(), c.bits);
    }
}

TEST_F(Pattern, EachFieldThatNamesTheKindIsReportedButNoFloodOfThem) {
    std::string flood;
    // Fields of three characters up to 30,000 make 10,000 of them, ten times the number that may
    // be reported.
    while (flood.size() < 30'000)
        flood += "B1,";
    run("SOUR FILE");
    for (const auto& [content, reports] : {std::pair<std::string, size_t>{"H10,B1,h2", 3}, {flood, 1000}}) {
        writeFile("kinds.txt", content);
        EXPECT_EQ(startingWith(run("FILE:PATH INT:/kinds.txt").panel, "202 1 1793").size(), reports);
    }
}

TEST_F(Pattern, ARecallImportsTheSavedFileAgainAndNeverPlaysAnother) {
    writeFile("saved.txt", "H0F,A0");
    writeFile("other.txt", "B1");
    run("SOUR FILE;FILE:PATH INT:/saved.txt");
    run("B4B5:STAT ON");
    const Lines saved = startingWith(run("APPL").trace, "D");
    // An empty list would be contained in any trace, and the comparison after the recall would
    // prove nothing.
    ASSERT_FALSE(saved.empty());
    service.run("*SAV 1");

    // Another file is selected before the restart, so the recall has to bring back the saved path
    // and its 4B/5B setting itself.
    run("FILE:PATH INT:/other.txt");
    service.restart();
    EXPECT_THAT(service.run("*RCL 1").trace, testing::IsSupersetOf(saved));
    EXPECT_EQ(applied(), "11110111011011011110");

    run("FILE:PATH INT:/other.txt");
    // With the saved file gone, the recall must warn and must not play other.txt, which was
    // imported last; a later apply fails in the same way.
    service.run("MMEM:DEL INT:/saved.txt");
    EXPECT_THAT(service.run("*RCL 1").panel, testing::AllOf(Contains("301 2799"), testing::Not(Contains("301 2850"))));
    EXPECT_THAT(warningsOf("APPL"), ElementsAre("301 2799"));
}

// good.txt is imported before each refused path, so there is a predecessor that could be played by
// mistake. Afterwards nothing waits for an apply, and an apply warns and sends nothing to the
// card.
TEST_F(Pattern, ARefusedFileSaysWhyAndItsPredecessorIsNotPlayed) {
    writeFile("good.txt", "B1");
    writeFile("upper.TXT", "B1");
    writeFile("short.txt", "B");
    writeFile("plain.txt", "0101");
    writeFile("bad.txt", "H12,3G");
    // One letter and 0xC00000 commas: one byte more than 12 MiB.
    writeFile("long.txt", "S" + std::string(0xC00000, ','));
    // This file exists, so INT:/../outside.txt is refused for where it lies, with the same
    // warnings as a missing file.
    service.root().write("/data/outside.txt", "B1");
    const struct {
        const char* path;
        Lines warnings;
    } cases[] = {
        {"USB:/", {"301 2798"}},
        {"INT:/upper.TXT", {"301 2798"}},
        {"INT:/missing.txt", {"301 2799", "301 2798"}},
        {"INT:/../outside.txt", {"301 2799", "301 2798"}},
        {"INT:/short.txt", {"301 2897"}},
        {"INT:/plain.txt", {"301 2924"}},
        {"INT:/bad.txt", {"301 2792"}},
        {"INT:/long.txt", {"301 2967"}},
    };
    run("SOUR FILE");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_THAT(warningsOf("FILE:PATH INT:/good.txt"), IsEmpty());
        const Outcome outcome = run(std::string("FILE:PATH ") + c.path);
        EXPECT_EQ(startingWith(outcome.panel, "301"), c.warnings);
        EXPECT_THAT(outcome.panel, Contains("201 1 1847 0"));

        const Outcome apply = run("APPL");
        EXPECT_THAT(startingWith(apply.panel, "301"), ElementsAre("301 2799"));
        EXPECT_THAT(apply.trace, IsEmpty());
    }
}

} // namespace
