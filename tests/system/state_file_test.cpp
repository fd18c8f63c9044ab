// What a state file holds, which files a recall refuses, and what it restores.
#include "system/service_test.h"

#include "platform/crc32.h"

#include <iomanip>
#include <map>
#include <random>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// The keys of a channel with one sequence item, two pulses and two tones, each followed by a line feed. The files
/// that users hold have these keys in this order.
constexpr size_t CHANNEL_KEY_COUNT = 257;
constexpr std::uint32_t CHANNEL_KEYS_CRC = 0xeba15c85;

// `*SAV 1` writes this file and `*RCL 1` reads it, so tests can swap its text between the two
// commands.
constexpr auto SLOT_1 = "/tarvo/data/STATE_1.sta";
constexpr auto DEFAULT_FILE = "/tarvo/data/default.sta";

std::uint32_t crcOf(std::string_view text) {
    return platform::crc32(std::as_bytes(std::span(text)));
}

Lines linesOf(std::string text) {
    return support::takeLinesOf(text);
}

// A line without " = " comes back whole, because `find` then gives npos. The hash line is one, as
// it has a colon, so callers must match it by its beginning.
std::string keyOf(const std::string& line) {
    return line.substr(0, line.find(" = "));
}

/// With the right hash on its second line.
std::string rehashed(std::string text) {
    // The hash covers the whole file except its own line. That line is cut out with its line feed,
    // the rest is hashed, and the new line goes in at the same place.
    const size_t start = text.find('\n') + 1;
    text.erase(start, text.find('\n', start) + 1 - start);
    std::ostringstream line;
    // The hash always has eight lower-case digits, so 0x1a2b is written as 00001a2b.
    line << "File Hash :" << std::hex << std::setw(8) << std::setfill('0') << crcOf(text) << '\n';
    return text.insert(start, line.str());
}

/// Replaces the rest of the last line that begins with `start`, which is thus one of the last channel.
std::string withValue(std::string text, const std::string& start, const std::string& value) {
    // The line feed ahead of `start` ties the match to the beginning of a line, so "Frequency
    // Value = " can't hit a longer key that merely ends that way. The first line of the file has
    // no line feed before it: `rfind` gives npos, and adding 1 wraps to 0, which is where that
    // line starts.
    const size_t line = text.rfind('\n' + start) + 1;
    // Position 0 is also what a missing key gives, so this check tells a real first line from a
    // key that isn't there.
    EXPECT_TRUE(text.compare(line, start.size(), start) == 0) << start;
    const size_t position = line + start.size();
    return text.replace(position, text.find('\n', position) - position, value);
}

// Both helpers work on slot 1. Each call of either one overwrites the file that the previous call
// left there.
class StateFile : public ServiceTest {
protected:
    std::string saved() {
        converse({{"*SAV 1"}});
        return service.root().read(SLOT_1);
    }

    // Writes the text as it is, without mending its hash. Callers that want to get past the hash
    // check must pass it through `rehashed` first.
    Outcome recall(const std::string& text) {
        service.root().write(SLOT_1, text);
        return service.run("*RCL 1");
    }
};

TEST_F(StateFile, HasItsHeaderItsHashAndItsKeysInOrder) {
    service.run("SOUR2:FREQ 2000;VOLT 1");
    const std::string text = saved();
    // Working the hash out anew must give back the same text, which proves both the stored value
    // and the form of its line.
    EXPECT_EQ(text, rehashed(text));
    const Lines lines = linesOf(text);
    // Index from zero of the first key of channel 1, whose heading is at index 12. Each channel
    // takes its 257 keys, a heading and one more line, so the file has 12 + 4 * 259 = 1048 lines.
    constexpr size_t FIRST_KEY = 13;
    ASSERT_EQ(lines.size(), FIRST_KEY - 1 + 4 * (CHANNEL_KEY_COUNT + 2));
    EXPECT_THAT(lines[0], testing::StartsWith("Version ="));
    EXPECT_EQ(lines[2], "Model :WX3512");
    EXPECT_THAT(Lines(&lines[5], &lines[FIRST_KEY]),
                ElementsAre("", "Utility Setting", "CLK Src = 0", testing::StartsWith("Beeper State = "),
                            "Print Screen Format = 1", "Output Type = 0", "", "Channel1 Setting"));
    std::string keys;
    for (size_t i = 0; i < CHANNEL_KEY_COUNT; ++i)
        keys += keyOf(lines[FIRST_KEY + i]) + '\n';
    // One checksum pins the names and the order of the keys. The values are left out, and a
    // mismatch prints the whole list.
    EXPECT_EQ(crcOf(keys), CHANNEL_KEYS_CRC) << keys;
    // Values are stored as whole numbers of small units. 2000 Hz is 2000000000 millionths of a
    // hertz, its period of 500 µs is 5000000 units of 100 ps, and 1 V is 10000000 units of 0.1 µV.
    EXPECT_THAT(text, HasSubstr("\n\nChannel2 Setting\nFunction Mode = 0\nBase Waveform = 0\n"
                                "Frequency Value = 2000000000\nPeriod Value = 5000000\nFrequency Unit = 0\n"
                                "Voltage Amplitude Value = 10000000\n"));
}

TEST_F(StateFile, ARefusedFileChangesNothingAndStaysAsItIs) {
    service.run("SYST:BEEP:STAT OFF");
    const std::string good = saved();
    // The running state now differs from `good` in the utility section and in a channel. A refused
    // file that was applied even in part would therefore show in the next save.
    service.run("SYST:BEEP:STAT ON;:FREQ 2000");
    const std::string before = saved();

    // The hash is made right again, so that the refusal must come from the value itself and not
    // from the hash check.
    const auto forged = [&](const std::string& key, const std::string& value) {
        return rehashed(withValue(good, key + " = ", value));
    };
    // Every refusal gives error -200, but an empty file, one of junk bytes and one of another
    // version bring no message to the panel.
    const Lines silence;
    const Lines damaged{"301 2457"};
    // Rows without `rehashed` or `forged` fail on their hash or on their missing part. "Sweep
    // Time" with "r = 1" yields the key "Sweep Timer", and "Sequence Item1" becomes "Sequence
    // Item1x", so both test the names of keys. The last row is refused by the mode in force: the
    // same Output Type is accepted further down, once SYST:MODE HBW has been sent.
    const std::pair<std::string, Lines> cases[] = {
        {"", silence},
        {std::string(5000, '\xff'), silence},
        {rehashed("Version =0.0" + good.substr(good.find('\n'))), silence},
        {withValue(good, "Frequency Value = ", "1000000001"), damaged},
        {withValue(good, "File Hash :", ""), damaged},
        {good.substr(0, good.size() / 2), damaged},
        {rehashed(withValue(good, "Model :", "WX3511")), damaged},
        {rehashed(good.substr(0, good.find("Channel4"))), damaged},
        {rehashed(withValue(good, "Sweep Time", "r = 1")), damaged},
        {rehashed(withValue(good, "Sequence Item1", "x ArbPath = ")), damaged},
        {forged("Frequency Value", "0"), damaged},
        {forged("Period Value", "99999999999999999999"), damaged},
        {forged("Phase Value", "1x"), damaged},
        {forged("Function Mode", "5"), damaged},
        {forged("Base Waveform", "16000"), damaged},
        {forged("Standard Harmonic Order", "1"), damaged},
        {forged("Standard Harmonic Order", "21"), damaged},
        {forged("Sequence Item Count", "513"), damaged},
        {forged("MultiPulse Num", "31"), damaged},
        {forged("MultiTone Num", "17"), damaged},
        {forged("SyncTrack ReferenceChan", "5"), damaged},
        {forged("Output Type", "1"), {"202 301 1503 0", "202 301 1503 100", "301 2993"}},
    };
    for (const auto& [text, panel] : cases) {
        SCOPED_TRACE(&text - &cases[0].first);
        const Outcome outcome = recall(text);
        EXPECT_THAT(outcome.errors, ElementsAre(-200));
        EXPECT_EQ(outcome.panel, panel);
        // A refused file must not cause a single register write.
        EXPECT_EQ(startingWith(outcome.trace, "W"), Lines{});
        // This has to come before the next check, because `saved` overwrites slot 1. Comparing
        // inside EXPECT_TRUE also keeps whole files out of the failure message.
        EXPECT_TRUE(service.root().read(SLOT_1) == text);
        EXPECT_TRUE(saved() == before);
    }
}

TEST_F(StateFile, TheVersionAndTheModelAreReadUpToTheirNextSeparator) {
    service.run("FREQ 2000");
    const std::string good = saved();
    // The version is taken from a file just saved, so the test goes on working when the version
    // changes.
    const std::string version = linesOf(good)[0].substr(std::string("Version =").size());
    const auto withHeader = [&](const std::string& start, const std::string& value) {
        return rehashed(withValue(good, start, value));
    };
    struct Case {
        std::string text;
        bool applied;
        Lines warnings = {};
    };
    // What follows a second separator is ignored, while everything before it counts. "junk" right
    // after the version, or a blank after the model, therefore makes a different value, and a
    // leading separator makes an empty one.
    const Case cases[] = {
        {withHeader("Version =", version + "=junk"), true},
        {withHeader("Version =", version + "="), true},
        {withHeader("Model :", "WX3512:junk"), true},
        {withHeader("Model :", "WX3512:"), true},
        {withHeader("Version =", version + "junk"), false},
        {withHeader("Version =", "=" + version), false},
        {withHeader("Model :", "WX3512 :"), false, {"301 2457"}},
        {withHeader("Model :", ":WX3512"), false, {"301 2457"}},
    };
    for (const auto& [text, applied, warnings] : cases) {
        // Only the header lines are shown on failure, since that is where the cases differ.
        SCOPED_TRACE(text.substr(0, text.find("\nInstrument")));
        // The files hold 2000 Hz, so starting from 1000 Hz shows whether the recall was applied.
        service.run("FREQ 1000");
        const Outcome outcome = recall(text);
        EXPECT_EQ(outcome.errors, applied ? std::vector<int>{} : std::vector{-200});
        // A recall that is applied also sends other lines to the panel, hence the filter.
        EXPECT_EQ(startingWith(outcome.panel, "301 "), warnings);
        converse({{"FREQ?", applied ? "+2.000000000000000E+03" : "+1.000000000000000E+03"}});
    }
}

// As a key line is read, the white space that follows its line feed is passed over, and a blank of its key or around
// its `=` stands for any run of white space, line feeds too; a section's heading is read as a whole line, so its first
// key must follow it at once.
TEST_F(StateFile, WhiteSpaceAroundAKeyIsPassedOver) {
    // The edits below change the last match in the file, which lies in channel 4, so that is the
    // channel to set and to query.
    service.run("SOUR4:FREQ 2500");
    const std::string good = saved();
    // A `from` that isn't in the file makes `replace` throw std::out_of_range, so a case can't
    // pass by having changed nothing.
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        return rehashed(text.replace(text.rfind(from), from.size(), to));
    };
    // The run of white space may be empty, which is why "FrequencyValue" is accepted. A missing
    // value is refused: the line feed after `=` is passed over, and the next key line then stands
    // where the number should be.
    const std::pair<std::string, bool> cases[] = {
        {edited("\nFrequency Value = ", "\n  Frequency Value = "), true},
        {edited("\nFrequency Value = ", "\n\nFrequency Value = "), true},
        {edited("\nFrequency Value = ", "\n \t\n\n\tFrequency Value = "), true},
        {edited("\nFrequency Value = 2500000000\n", "\nFrequency\t Value=2500000000 \n"), true},
        {edited("\nFrequency Value = ", "\nFrequencyValue = "), true},
        {edited("\nFrequency Value = ", "\nFrequency\n Value\n=\n\n\t"), true},
        {edited("\nFrequency Value = 2500000000\n", "\nFrequency Value =\n2500000000\n"), true},
        {edited("\nFrequency Value = 2500000000\n", "\nFrequency Value =\n"), false},
        {edited("\n\nChannel4 Setting\n", "\n\n \n\n  Channel4 Setting\n"), true},
        {edited("Channel4 Setting\nFunction Mode = ", "Channel4 Setting\n Function Mode = "), false},
        {edited("Channel4 Setting\nFunction Mode = ", "Channel4 Setting\n\nFunction Mode = "), false},
    };
    for (const auto& [text, applied] : cases) {
        SCOPED_TRACE(&text - &cases[0].first);
        service.run("SOUR4:FREQ 1000");
        EXPECT_EQ(recall(text).errors, applied ? std::vector<int>{} : std::vector{-200});
        converse({{"SOUR4:FREQ?", applied ? "+2.500000000000000E+03" : "+1.000000000000000E+03"}});
    }
    // A file loaded by its path, not from a numbered slot, is read with the same tolerance.
    service.root().write("/data/UserData/blank.sta", cases[0].first);
    service.run("SOUR4:FREQ 1000");
    converse({{"MMEM:LOAD:STAT INT:/blank.sta;:SOUR4:FREQ?", "+2.500000000000000E+03"}});
}

TEST_F(StateFile, ARefusedDefaultIsRebuiltFromTheFactoryStateNotFromTheRunningOne) {
    const std::string original = service.root().read(DEFAULT_FILE);
    // With 2000 Hz running, a default rebuilt from the running state would differ from the
    // original and would answer 2000 instead of 1000.
    service.run("FREQ 2000");
    // The hash is left as it was, so it no longer fits the changed phase and `*RST` refuses the
    // file.
    service.root().write(DEFAULT_FILE, withValue(original, "Phase Value = ", "1"));
    const Lines panel = service.run("*RST").panel;
    EXPECT_THAT(panel, testing::IsSupersetOf({"301 2457", "202 301 1482 1"}));
    converse({{"FREQ?", "+1.000000000000000E+03"}});
    EXPECT_TRUE(service.root().read(DEFAULT_FILE) == original);
}

TEST_F(StateFile, ARecallReportsEachValueInItsForm) {
    // All the changes go into one file. `withValue` doesn't look at the hash, so mending it once
    // at the end is enough.
    std::string text = saved();
    for (const auto& [key, value] : std::initializer_list<std::pair<std::string, const char*>>{
             {"User Harmonic Combine", "6"},
             {"3st Harmonic Phase Value", " +4500 "},
             {"AM Modulation Depth", "500000"}, // beyond the setter's limit
             {"ASK Modulation Source", "1"},
             {"Burst N Cycle", "-1"},
             {"Sweep Mark State", "-7"},
             {"Output Trig Polarity", "1"},
             {"Pattern Data Hex", "A5"},
             {"Pattern Data Type", "1"},
             {"Pattern Data Bin", "INT:/two words.txt"},
             {"SyncTrack ReferenceChan", "3"},
         })
        text = withValue(text, key + " = ", value);
    // The key becomes "MultiPulse Item27 LWidth". The file is still accepted, and the panel line
    // expected for it carries that 27. Its 60000 units of 100 ps are the 6 µs reported there.
    text = withValue(text, "MultiPulse Item2", "7 LWidth = 60000"); // the place identifies a line, not its number
    const Outcome outcome = recall(rehashed(text));
    EXPECT_EQ(outcome.panel.front(), "202 301 1503 0");
    EXPECT_EQ(outcome.panel.back(), "202 301 1503 100");
    // The stored numbers are scaled for the panel: 4500 hundredths give 45 degrees, and 500000
    // thousandths give a depth of 500. The harmonic mask 6 is 2 + 4, so places 1 and 2, counted
    // from zero, are 1 after the fixed X.
    for (const char* line :
         {"202 4 1315 X1100000000000000000", "202 4 1318 3 45.000000", "202 4 1328 +5.000000000000000E+02",
          "202 4 1348 1", "202 104 1372 1", "202 104 1538 50", "202 104 1554 2", "201 4 1845 0", "202 4 1786 A5",
          "202 4 1792 INT:/two words.txt", "202 701 1801 2", "202 4 1558 2", "202 104 1537 0", "201 4 1286 1",
          "202 4 1453 27 +6.000000000000000E-06"})
        EXPECT_THAT(outcome.panel, Contains(line));
    EXPECT_THAT(outcome.trace, Contains("P 700000").Times(4));
}

TEST_F(StateFile, ARecallEndsWithOutputsSyncAndTrackingOffAndTheLoadForced) {
    // All three switches are on when the state is saved, so the recall itself must turn them off.
    // Setting channel 2 on its own at the end shows that it no longer tracks.
    converse({
        {"OUTP1:LOAD 50;SYNC ON;:SOUR2:TRAC ON;:OUTP1 ON;*SAV 1;*RCL 1"},
        {"OUTP1?", "0 "},
        {"OUTP1:SYNC?", "0 "},
        {"SOUR2:FREQ 2000;FREQ?", "+2.000000000000000E+03"},
    });
    // Only the load setting is forced, to -1. The 50 ohms entered before stay in their own key.
    EXPECT_THAT(saved(), HasSubstr("Output Load = -1\nOutput Load Value = 50\n"));
}

TEST_F(StateFile, AResetOpensTheRelayOfAFastSquare) {
    service.run("FUNC SQU;:FUNC:SQU:TRAN ON;:OUTP ON");
    // The register writes of a plain OUTP OFF serve as the pattern for what the reset must do
    // first.
    const Lines disconnecting = startingWith(service.run("OUTP OFF").trace, "W");
    // Without any writes here the last comparison would hold for every reset.
    ASSERT_FALSE(disconnecting.empty());
    // The output must be on again, or the reset would have nothing to disconnect.
    service.run("OUTP ON");
    const Lines reset = startingWith(service.run("*RST").trace, "W");
    // The reset may write more registers afterwards, so only its beginning is compared.
    EXPECT_EQ(Lines(reset.begin(), reset.begin() + std::ssize(disconnecting)), disconnecting);
}

/// The last value that a trace gives to each register of the generators on the card of channel 1.
std::map<std::string, std::string> generatorRegisters(const Lines& trace) {
    std::map<std::string, std::string> values;
    // The last blank parts the address from the value, and a later write to the same address
    // replaces the earlier one.
    for (const std::string& write : startingWith(trace, "W 3 2"))
        values[write.substr(0, write.rfind(' '))] = write.substr(write.rfind(' ') + 1);
    return values;
}

TEST_F(StateFile, ARecallProgramsTheTablesAndRegistersThatTheCommandsDid) {
    // 41 numbers, eight to a line. Each of the first 40 has a semicolon after it, also at the end
    // of a line, and the last has neither a semicolon nor a line feed.
    std::string values;
    for (int i = 0; i < 40; ++i)
        values += std::to_string(i) + (i % 8 == 7 ? ";\n" : ";");
    service.root().write("/data/UserData/w.txt", values + "40");

    for (const std::string commands : {
             "FUNC RAMP;:FUNC:RAMP:SYMM 20;:FREQ 2e5;VOLT 2;PHAS 30",
             "FUNC HARM;:HARM:ORD 5",
             "FUNC SQU;:BURS:STAT ON;NCYC 5;:OUTP:IDLE TOP;:TRIG1:SOUR TIM;TIM 3",
             "SWE:STAT ON;SPAC LOG",
             "AM:STAT ON;DEPT 30;INT:FUNC TRI",
             "FM:STAT ON;:FM 20",
             "FSK:STAT ON",
             "ASK:STAT ON",
             "FUNC PULS;:PWM:STAT ON",
             "FUNC:ADV:ARB:STAT ON;LOAD RAMP;SRAT 5e6",
             "FUNC:ADV:SEQ:STAT ON;ADD;ITEM:WAVE 1,RAMP;:FUNC:ADV:SEQ:APPL",
             "FUNC:ADV:ARB:STAT ON;LOAD INT:/w.txt,SEMICOLON,VOLTAGE",
             "FUNC:ADV:SEQ:STAT ON;ITEM:WAVE 1,INT:/w.txt,SEMICOLON,VOLTAGE;:FUNC:ADV:SEQ:APPL",
             "FUNC:ADV:PRBS:STAT ON;RATE 3e6",
             "FUNC:ADV:MPUL:STAT ON;NUMB 3;APPL",
             "FUNC:ADV:MTON:STAT ON;NUMB 3;APPL",
             "FUNC:ADV:PATT:STAT ON;UID 0110;APPL",
             "FUNC:ADV:IQ:STAT ON;APPL",
         }) {
        SCOPED_TRACE(commands);
        // The leading `*RST` frees each case from the settings of the one before.
        const Outcome setUp = service.run("*RST;:" + commands);
        ASSERT_EQ(setUp.errors, std::vector<int>{});
        service.run("*SAV 1");
        // After the restart, what the trace shows must come from the file and not from tables or
        // registers still set up by the commands.
        service.restart();
        const Lines recalled = service.run("*RCL 1").trace;

        // The last "D" line of the set-up is the one that counts, as the reset and the
        // intermediate commands may cause earlier ones. Each list of commands must produce at
        // least one, since `back` needs it.
        EXPECT_THAT(startingWith(recalled, "D"), Contains(startingWith(setUp.trace, "D").back()));
        auto expected = generatorRegisters(setUp.trace);
        // Once erased, these two registers are accepted below with whatever value the recall gives
        // them.
        if (commands.find("PRBS") == std::string::npos) { // its edge time, which stopping it writes
            expected.erase("W 3 21000024");
            expected.erase("W 3 25000024");
        }
        // The loop runs over the registers that the recall wrote. For an address that the set-up
        // didn't write, `try_emplace` puts in the recalled value itself, so the comparison holds.
        for (const auto& [address, value] : generatorRegisters(recalled))
            EXPECT_EQ(value, expected.try_emplace(address, value).first->second) << address;
    }
}

TEST_F(StateFile, AHighBandwidthRecallLowersOnlyTheAmplitudesAboveFourVolts) {
    service.run("HARM:ORD:AMPL 1");
    // Output Type 1 is accepted only in the mode that the next command sets, so the file is made
    // first and the mode switched before the recall.
    const std::string text = rehashed(withValue(saved(), "Output Type = ", "1"));
    service.run("SYST:MODE HBW");
    // In the saved file 4 V is 40000000. The 1 V amplitude must stay at 10000000, and no channel
    // may keep its 5 V. The load is forced to 50 here, not to -1.
    EXPECT_EQ(recall(text).errors, std::vector<int>{});
    EXPECT_THAT(saved(),
                testing::AllOf(HasSubstr("User Harmonic Order Ampl = 10000000\n"),
                               HasSubstr("2st Harmonic Amplitude Value = 40000000\n"), HasSubstr("Output Load = 50\n"),
                               testing::Not(HasSubstr("Voltage Amplitude Value = 50000000"))));
}

TEST_F(StateFile, TheMilliUnitsThatOnlyAFileCanHoldAreAnsweredInVolts) {
    // The RMS value of a square is half its peak-to-peak value, so 5 V must read as 2.5 V in the
    // second query.
    service.run("SOUR4:FUNC SQU");
    const std::string text = saved();
    recall(rehashed(withValue(text, "Amplitude Unit = ", "1")));
    converse({{"SOUR4:VOLT:UNIT?;:SOUR4:VOLT?", "VPP;+5.000000000000000E+00"}});
    recall(rehashed(withValue(text, "Amplitude Unit = ", "3")));
    converse({{"SOUR4:VOLT:UNIT?;:SOUR4:VOLT?", "VRMS;+2.500000000000000E+00"}});
}

// ---- Random states

/// '#' stands for a channel, and a list in braces for one of its entries.
constexpr std::string_view RANDOM_COMMANDS[] = {
    "SOUR#:FUNC {SIN|SQU|RAMP|PULS|NOIS|HARM|DC}",
    "SOUR#:FREQ {MIN|0.37|1234.5|4e6|9e7|MAX}",
    "SOUR#:VOLT{|:OFFS|:HIGH|:LOW} {-3|0.01|0.7|2|9}",
    "SOUR#:VOLT:UNIT {VPP|VRMS}",
    "SOUR#:PHAS {-360|12.34|200}",
    "SOUR#:FUNC:{SQU:DCYC|RAMP:SYMM|PULS:DCYC} {0|12.3|80|100}",
    "SOUR#:FUNC:SQU:TRAN {ON|OFF}",
    "SOUR#:FUNC:PULS:{WIDT|TRAN:LEAD|TRAN:TRA} {1e-9|3e-7|1e-4}",
    "SOUR#:HARM:{ORD|ORD:AMPL|ORD:PHAS} {3|7|20}",
    "SOUR#:HARM:COMB:{AMPL|PHAS} {2|9|20},{0.5|3}",
    "SOUR#:{AM|FM|PM|ASK|FSK|PSK|PWM|SUM|SWE|BURS}:STAT {ON|ON|OFF}",
    "SOUR#:{AM|FM|PM|PWM|SUM}:INT:{FREQ 3|FREQ 2e5|FUNC SQU|FUNC NOIS}",
    "SOUR#:{ASK|FSK|PSK}:{INT:RATE 77|POL NEG|SOUR EXT|PORT REAR}",
    "SOUR#:{AM|FM|PM:DEV|ASK:AMPL|FSK:FREQ|PSK:PHAS|SUM:AMPL|PWM:DEV:DCYC} {0|3|110}",
    "SOUR#:FREQ:{STAR|STOP|CENT|SPAN} {MIN|40|3e6|MAX}",
    "SOUR#:SWE:{TIME|RTIM|HTIM|HTIM:STAR|STEP} {0|3|900}",
    "SOUR#:SWE:SPAC {LIN|LOG|STEP}",
    "SOUR#:BURS:{NCYC 9|NCYC INF|PHAS 30|INT:PER 2|MODE GAT|MODE TRIG|GATE:POL INV}",
    "TRIG#:{SOUR EXT|SOUR BUS|SOUR TIM|TIM 3|DEL 1e-3|SLOP NEG|COUN 5}",
    "OUTP#:{POL INV|SYNC:POL INV|TRIG ON|TRIG:SLOP NEG|IDLE TOP|IDLE 1234|STAT ON}",
    "SOUR#:{FREQ|VOLT|PHAS}:COUP{ ON|:MODE RAT|:RAT 0.5|:OFFS 1}",
    "SOUR#:FUNC:ADV:{SEQ|MPUL|MTON|IQ|PRBS|PATT|ARB}:STAT ON",
    "SOUR#:FUNC:ADV:SEQ:{ADD|ADD|SRAT 2e6|TIM 3|ITEM:WAVE 1,RAMP|ITEM:PER 2,7|ITEM:LENG 1,100|ITEM:WAIT 1,MAN}",
    "SOUR#:FUNC:ADV:MPUL:{NUMB 5|HWID 2,1e-6|LWID 1,2e-6|DEL 1e-3|IDLE TOP}",
    "SOUR#:FUNC:ADV:MTON:{NUMB 4|LOW 2e6|SPAC 3e6|TONE:POW 2,-3|TONE:PHAS 1,45}",
    "SOUR#:FUNC:ADV:IQ:{SIGN:LENG 200|SIGN:RATE 2e6|SOUR:TYPE QPSK|SOUR:OVER 8|SOUR:ALPH 0.5}",
    "SOUR#:FUNC:ADV:{PRBS:RATE 3e6|PRBS:TYPE PRBS9|PATT:RATE 1e6|PATT:UID 0110|ARB:SRAT 5e6|ARB:LOAD SQU}",
    "DISP:UNIT:{RATE PER|VOLT HIGH|PULS DUTY|SWE CENT}",
};

// The generator is used directly with `%` and without a distribution, whose results may differ
// between libraries. A seed thus gives the same commands everywhere.
std::string randomCommand(std::mt19937& random) {
    std::string command(RANDOM_COMMANDS[random() % std::size(RANDOM_COMMANDS)]);
    // One draw serves every '#' of a command, giving a channel from 1 to 4.
    std::ranges::replace(command, '#', static_cast<char>('1' + random() % 4));
    // The search starts afresh after each replacement and ends when no brace is left. Lists can't
    // be nested, because the first closing brace is taken as the end.
    for (size_t open = 0; (open = command.find('{')) != std::string::npos;) {
        const size_t length = command.find('}') + 1 - open;
        std::istringstream list(command.substr(open + 1, length - 2));
        Lines choices;
        // An empty first entry counts, so "VOLT{|:OFFS|:HIGH|:LOW}" gives plain VOLT one time in
        // four. A repeated entry is drawn more often: "{ON|ON|OFF}" switches on two times in
        // three.
        for (std::string choice; std::getline(list, choice, '|');)
            choices.push_back(choice);
        command.replace(open, length, choices[random() % choices.size()]);
    }
    return command;
}

/// Whether a recall may turn the line `before` into `after`.
bool isForced(const std::string& before, const std::string& after) {
    const std::string key = keyOf(before);
    // The limits are worked out anew for the forced load.
    if (key.starts_with("File Hash") || key.ends_with("Max Value") || key.ends_with("Min Value"))
        return true;
    // Reads from the last blank on, so "Output Load = -1" gives -1. It throws on text that isn't a
    // number and is therefore used only for keys with numeric values.
    const auto valueOf = [](const std::string& line) { return std::stoll(line.substr(line.rfind(' '))); };
    // The amplitude may only go down. A rise would be a real difference.
    if (key == "ASK Hop Amplitude") // checked against the forced load, though ASK is off
        return valueOf(after) < valueOf(before);
    // An odd amplitude of 7 units has halves of 3.5, so either level may come back one unit away.
    if (key == "Voltage High Level Value" || key == "Voltage Low Level Value") // half of an odd amplitude
        return std::abs(valueOf(after) - valueOf(before)) <= 1;
    if (key.ends_with("Apply State")) // the selected generator is loaded
        return valueOf(after) == 1;
    return after == "Output Load = -1" || after == "Burst Idle Level Type = 4"; // the latter for noise
}

TEST_F(StateFile, RandomStatesComeBackAsTheyWereSaved) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        service.run("*RST");
        // Errors are ignored on purpose here: many random settings contradict each other, and a
        // refused command just leaves the state as it is.
        for (int i = 0; i < 120; ++i)
            service.run(randomCommand(random));
        const Lines first = linesOf(saved());
        // The reset clears the random state, so what the second save holds must have come through
        // the file.
        converse({{"*RST;*RCL 1"}});
        const Lines second = linesOf(saved());

        // The loop below indexes both lists by the first one's size, so a difference in length has
        // to end the test here.
        ASSERT_EQ(first.size(), second.size()) << "seed " << seed;
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_TRUE(first[i] == second[i] || isForced(first[i], second[i]))
                << "seed " << seed << ", line " << i << ": " << first[i] << " became " << second[i];
    }
}

} // namespace
