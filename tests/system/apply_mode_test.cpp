// The commands that change many things at once, APPLy and MODE, and the raw access to a card's chips.
#include "system/channel_checks.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

namespace {

using Apply = ServiceTest;
using Mode = ServiceTest;
using Registers = ServiceTest;

/// The message, and what APPLy? answers after it.
Step gives(const std::string& message, const std::string& name, std::initializer_list<double> numbers) {
    // Builds the reply in the form APPLy? uses: the name and the numbers in one pair of quotes,
    // each number with its sign and 15 decimals. So 5 becomes ",+5.000000000000000E+00", 23
    // characters, which fits the buffer.
    std::string reply = "\"" + name;
    for (const double number : numbers) {
        char text[32];
        std::snprintf(text, sizeof text, ",%+.15E", number);
        reply += text;
    }
    // The colon before APPL? goes back to the root, since a message such as "MODE BURS;:BURS:PHAS
    // 25" ends inside another path.
    return {message + ";:APPL?", reply + "\""};
}

/// The busy sign and the output's switch of channel 1, in their order.
Lines switching(const Outcome& outcome) {
    // Panel lines other than these two are dropped, so a test compares just the order of the
    // events. Both prefixes end in a space, so the last character belongs to the value: "202 1
    // 1732 1" is "busy", and any value not ending in 1 is "done" or "off".
    Lines events;
    for (const std::string& line : outcome.panel) {
        if (line.starts_with("202 1 1732 "))
            events.push_back(line.ends_with("1") ? "busy" : "done");
        else if (line.starts_with("202 101 1537 "))
            events.push_back(line.ends_with("1") ? "on" : "off");
    }
    return events;
}

// The four positions are frequency, amplitude, offset and phase. One that a shape does not use is
// not even parsed, so DC takes "x,y" and noise takes "z", and both answer 0 there. DC also leaves
// the stored frequency alone, which is why FREQ? still gives the 2000 of the pulse.
TEST_F(Apply, SetsEachShapeFromItsOwnPositions) {
    // Values out of range are limited, not refused. The offset reaches 10 less half the amplitude:
    // an amplitude of 20 leaves 0, and 5 leaves 7.5, so -9 becomes -7.5. Digits beyond the sixth
    // decimal are cut, not rounded: 1.2345678 gives 1.234567. In a burst the fourth number is the
    // burst's phase.
    converse({
        {"APPL?",
         "\"SIN,+1.000000000000000E+03,+5.000000000000000E+00,+0.000000000000000E+00,+0.000000000000000E+00\""},
        gives("APPL:PULS 2kHz,1.005,-0.25,2.01", "PULS", {2000, 1.005, -0.25, 2.01}),
        gives("APPL:DC x,y,3", "DC", {0, 0, 3, 0}),
        answers("FREQ?", 2000),
        gives("APPL:NOIS 5000,1.2345678,MAX,z", "NOIS", {0, 1.234567, 0.382716, 0}),
        gives("APPL:RAMP MAX,MAX,MAX,MIN", "RAMP", {5e6, 20, 0, -360}),
        gives("APPL:RAMP", "RAMP", {1000, 5, 0, 0}),
        answers("FUNC:RAMP:SYMM?", 99.9),
        answers("APPL:TRI;:FUNC:RAMP:SYMM?", 50),
        answers("FUNC:SQU:DCYC 10;:APPL:SQU;:FUNC:SQU:DCYC?", 50),
        gives("APPL:ARB MIN,DEF,-9", "ARB", {1e-6, 5, -7.5, 0}),
        gives("OUTP:LOAD 50;:APPL:SQU 1000,2VRMS,1", "SQU", {1000, 2, 1, 0}),
        {"VOLT:UNIT?", "VRMS"},
        gives("MODE BURS;:BURS:PHAS 25", "SQU", {1000, 2, 1, 25}),
        {"APPL:SIN;:MODE?", "CONT "},
    });
}

// APPLy works step by step and undoes nothing. The bad unit DBM comes after the sweep has ended
// but before the shape changes; the bad 1XHZ comes after the shape has changed; the bad 3DEG
// leaves frequency, amplitude and offset set. *CLS changes no setting, so the APPL? behind it
// shows what the refusal left.
TEST_F(Apply, ARefusedParameterLeavesTheEarlierStepsDone) {
    converse({
        {"MODE SWE"},
        refused("APPL:SQU 2000,1DBM"),
        {"MODE?;FUNC?", "CONT ;SIN"},
        refused("APPL:SQU 1XHZ,1"),
        gives("*CLS", "SQU", {1000, 5, 0, 0}),
        refused("APPL:RAMP 2000,1,2,3DEG"),
        gives("*CLS", "RAMP", {2000, 1, 2, 0}),
    });
}

TEST_F(Apply, ASquareEndsFastTransitionWithTheOutputOff) {
    service.run("FUNC SQU;:FUNC:SQU:TRAN ON;TRAN:TIME MAX;:OUTP ON");
    const Outcome applied = service.run("APPL:SQU");
    EXPECT_THAT(switching(applied), ElementsAre("busy", "off", "on", "done"));
    EXPECT_THAT(applied.trace, Contains("P 1000000"));
    converse({{"FUNC:SQU:TRAN?", "0 "}, answers("FUNC:SQU:TRAN:TIME?", 0.8e-9)});
}

// For an advanced kind the first number is that kind's own rate, as the 2e6 given to the PRBS
// shows. APPLy on channel 1 ends the pair and gives channel 3 back the sweep it had before; on
// channel 3 it is turned away with a notice.
TEST_F(Apply, TellsTheAdvancedKindsAndReleasesAnIqPair) {
    converse({
        gives("SOUR3:MODE SWE;:SOUR1:FUNC:ADV:MPUL:STAT ON", "MPUL", {1e9, 5, 0, 0}),
        gives("FUNC:ADV:TYPE PRBS;PRBS:RATE 2e6", "PRBS", {2e6, 5, 0, 0}),
        gives("FUNC:ADV:TYPE IQ", "IQ", {1e6, 0, 0, 0}),
    });
    EXPECT_THAT(service.run("SOUR3:APPL:SIN").panel, ElementsAre("301 2898"));
    converse({{"APPL:SIN;:MODE?;:SOUR3:MODE?", "CONT ;SWE "}});
}

TEST_F(Mode, TakesItsKeywordsAndRefusesWhatTheWaveformCannotPlay) {
    converse({
        {"MODE modulation;MODE?", "MOD "},
        {"MODE SWEEP;MODE?", "SWE "},
        refused("MODE TEST"),
        refused("MODE"),
        {"MODE CONT;:FUNC NOIS;:MODE BURST;MODE?;:BURS:MODE?", "BURS ;GAT "},
    });
    // A waveform that cannot play the current mode ends the mode, whereas a mode that the current
    // waveform cannot play is not entered.
    EXPECT_THAT(service.run("FUNC DC").panel, IsSupersetOf({"301 2358", "202 1 1281 0"}));
    EXPECT_THAT(startingWith(service.run("MODE MOD").panel, "301"), ElementsAre("301 2364"));
    converse({{"MODE?", "CONT "}});
    EXPECT_THAT(service.runFromPanel("SOUR7:MODE SWE;:SOUR301:MODE SWE").panel, IsEmpty());
}

TEST_F(Mode, ARefusedEntryEndsTheOldMode) {
    // modu_ctrl: bit 0 switches modulation on, bit 2 chooses PWM.
    const auto control = [](const Outcome& outcome) {
        // The last write is what the register holds. The value starts at 13, behind "W 3 21818070
        // ". Without a write the result is -1, which has bit 0 set, so the check for modulation
        // switched off fails too.
        const Lines writes = startingWith(outcome.trace, "W 3 21818070");
        return writes.empty() ? -1 : std::stoi(writes.back().substr(13), nullptr, 16);
    };
    EXPECT_EQ(control(service.run("FUNC PULS;:MODE MOD")), 0b101);
    // The pulse cannot be swept, but the modulation has already ended by then: the answer is CONT,
    // not MOD.
    const Outcome refusal = service.run("MODE SWE;MODE?");
    EXPECT_THAT(refusal.replies, ElementsAre("CONT "));
    EXPECT_THAT(refusal.panel, Contains("301 2375"));
    EXPECT_EQ(control(refusal) & 1, 0);
}

TEST_F(Mode, AFollowersRefusedEntryKeepsItsSignalPath) {
    service.run("SOUR3:TRAC ON");
    service.run("SOUR3:MODE ADV");
    const Outcome refusal = service.run("SOUR3:MODE CONT;MODE?");
    EXPECT_THAT(refusal.replies, ElementsAre("ADV "));
    // wgu_work_mode: bit 3 chooses the DDS.
    for (const std::string& write : startingWith(refusal.trace, "W 3 24000000"))
        EXPECT_EQ(std::stoi(write.substr(13), nullptr, 16) & 0b1000, 0) << write;
}

TEST_F(Mode, TheOutputIsOffWhileTheSignalPathChanges) {
    const struct {
        const char* before;
        const char* mode;
        Lines events;
    } cases[] = {
        {"OUTP ON", "MOD", {"on", "done"}},
        {"VOLT:UNIT VRMS", "ADV", {"busy", "off", "off", "off", "done"}},
        {"OUTP ON", "SWE", {"busy", "off", "off", "off", "done", "on", "done"}},
        {"MODE ADV;:OUTP ON", "CONT", {"busy", "off", "off", "off", "done"}},
        {"FUNC SQU;:FUNC:SQU:TRAN ON", "BURS", {"busy", "done"}},
        {"MODE CONT;:FUNC:SQU:TRAN ON;:OUTP ON", "MOD", {"off", "busy", "on", "done"}},
    };
    // The cases share one service, so each starts from the mode and output that the one before it
    // left. Leaving or entering ADV ends with the output off, which is why later cases switch it
    // on again.
    for (const auto& c : cases) {
        service.run(c.before);
        EXPECT_EQ(switching(service.run(std::string("MODE ") + c.mode)), c.events) << c.before << " to " << c.mode;
    }
    // The VRMS set in the second case was given up on entering ADV and does not return with CONT.
    converse({{"VOLT:UNIT?", "VPP"}});
}

// The first step stores IQ as channel 1's kind and then leaves the mode, so a plain MODE ADV forms
// the pair again. That switches channel 3's output off and sets its load from INF to 50.
TEST_F(Mode, TheAdvancedModeFormsAndReleasesTheIqPair) {
    converse({
        {"MODE ADV;:FUNC:ADV:TYPE IQ;:MODE CONT;:SOUR3:MODE BURS;:OUTP3:LOAD INF;:OUTP3 ON"},
        {"MODE ADV;:SOUR3:MODE?;:SOUR3:FUNC:ADV:TYPE?;:OUTP3?", "ADV ;IQ;0 "},
        answers("OUTP3:LOAD?", 50),
    });
    EXPECT_THAT(service.run("SOUR3:MODE CONT").panel, ElementsAre("301 2898"));
    converse({{"MODE MOD;:SOUR3:MODE?;:SOUR3:FUNC:ADV:TYPE?", "BURS ;ARB"}});
}

// The high byte of the address is the page. Most expected prefixes stop one digit short of a full
// address, so they match a group of bridge registers and not a single one.
TEST_F(Registers, ThePageChoosesTheChipAndTheChannelItsBridge) {
    const struct {
        const char* message;
        const char* bridge;
    } cases[] = {
        {"SOUR1:REG 0xFE12,0x00FF", "W 3 0480060"},
        {"SOUR4:REG 0xff12,0xAB", "W 4 0480061"},
        {"SOUR2:REG 0xFC05,0x1", "W 4 0480010"},
        {"SOUR3:REG 0xFD00,0x8000", "W 3 04800300"},
    };
    for (const auto& c : cases) {
        const Lines writes = startingWith(service.run(c.message).trace, "W");
        EXPECT_THAT(writes, testing::AllOf(Not(IsEmpty()), testing::Each(testing::StartsWith(c.bridge)))) << c.message;
    }
    // Values are answered in decimal, 0xAB as 171, and a query also takes a decimal address: 65298
    // is 0xFF12.
    converse({{"SOUR1:REG? 0xFE12", "255"}, {"SOUR4:REG? 65298", "171"}});
}

// A value needs its 0x, and 0x needs digits after it. Page 0x12 is no chip, and page 0xFC can be
// written, as above, but not read.
TEST_F(Registers, NothingIsWrittenForATextThatIsNoAddressOrValue) {
    for (const char* message :
         {"REG 0xFE12,0xZZ", "REG 0xFE12,5", "REG 0x,0x1", "REG 0x1205,0x1", "REG? 0xFC05", "REG? X"}) {
        const Outcome outcome = service.run(message);
        EXPECT_THAT(outcome.errors, ElementsAre(-109)) << message;
        EXPECT_THAT(outcome.trace, IsEmpty()) << message;
    }
}

} // namespace
