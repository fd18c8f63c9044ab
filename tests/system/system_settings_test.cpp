// The SYSTem commands that work on the utility service.
#include "platform/sockets.h"
#include "support/setup_record.h"
#include "support/vxi_calls.h"
#include "system/service_test.h"

#include <poll.h>

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

namespace {

using SystemSettings = ServiceTest;

// The closing query of all settings proves that none of the refused messages in between disturbed
// a stored value.
TEST_F(SystemSettings, AreStoredAndBadInputChangesNothing) {
    converse({
        {"SYST:BEEP:STAT?;:SYST:TOUC?;KLOC?;PST?;LANG?;KEY?", "1;1;0;DEF;ENGL;NO KEYSTROKES"},
        {"SYST:BEEP:STAT OFF;:SYST:TOUC 0;KLOC on;PST OPEN;LANG schinese;KEY X1;CHAN:CURR ch4"},
        refused("SYST:BEEP:STAT"),
        refused("SYST:TOUC 2"),
        refused("SYST:PST CLOSED"),
        refused("SYST:LANG FREN"),
        refused("SYST:KEY 39"),
        refused("SYST:CHAN:CURR CH5"),
        {"SYST:BEEP:STAT?;:SYST:TOUC?;KLOC?;PST?;LANG?;KEY?;CHAN:CURR?;NUMB?", "0;0;1;OPEN;SCH;[UNITX1,38];CH4;4"},
        {"SYST:KEY 0;KEY?", "[SINE,0]"},
    });
    // Key numbers run from 0 to 38, which makes SINE plus 38 further entries and explains why 39
    // is refused above.
    EXPECT_THAT(service.ask("SYST:KEY:CAT?"), MatchesRegex(R"(\[SINE,0\](,\[[A-Z0-9]+,[0-9]+\]){38})"));
    EXPECT_THAT(service.run("SYST:BEEP:STAT ON").panel, ElementsAre("202 502 1583 1"));
    EXPECT_THAT(service.ask("SYST:XADC?"), MatchesRegex("([-0-9.]+,){5}[-0-9.]+"));
    EXPECT_THAT(service.ask("SYST:FPG?"), MatchesRegex("([0-9A-F.]{17},){2}[0-9A-F.]{17}"));
}

// *IDN? shows three parts of the version until SYST:EMOD:STAT is on, then all five.
TEST_F(SystemSettings, IdentityOutlastsARestartOnlyThroughTheFactoryDate) {
    converse({
        {"SYST:VEND Acme;SER S1;SOFT 00.02.03.04.05;CALT 2030-01-01;*IDN?", "Acme,WX3512,S1,00.02.03"},
        {"SYST:EMOD:STAT ON;*IDN?", "Acme,WX3512,S1,00.02.03.04.05"},
    });
    // None of the values set so far was followed by a factory date, so the restart brings back
    // those of the setup record.
    service.restart();
    converse(
        {{"SYST:SER?;CALT?;SOFT?", "WX35170400011;2025-02-14;00.01.00.00.00"}, {"SYST:SER S2;CALT:FAC 2031-02-03"}});
    // This time CALT:FAC came after the serial number, and both survive.
    service.restart();
    converse({{"SYST:SER?;CALT?", "S2;2031-02-03"}});
}

// The setup record holds a field of 63 characters without a comma.
TEST_F(SystemSettings, AnIdentityTextThatTheSetupRecordCannotHoldIsRefusedWhole) {
    // Exactly the longest text that fits. The factory date in the next message stores it, so it is
    // already in the record that is read afterwards.
    const std::string longest(63, 'S');
    converse({{"SYST:SER " + longest + ";SER?", longest}, {"SYST:CALT:FAC 2026-01-02;:SYST:CALT?", "2026-01-02"}});
    const std::string record = support::readSetupText(service.root());
    // Each text breaks one limit: 64 characters, one more than fit, or a comma inside quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"SYST:SER " + longest + "9", "SYST:SER?"},  {"SYST:CALT " + std::string(64, '1'), "SYST:CALT?"},
        {"SYST:VEND \"A,B\"", "SYST:VEND?"},         {"SYST:MOD \"X,Y\"", "SYST:MOD?"},
        {"SYST:CALT:FAC \"2026,01\"", "SYST:CALT?"}, {"SYST:CALT:FAC " + std::string(64, '2'), "SYST:CALT?"},
    };
    for (const auto& [setting, query] : cases) {
        SCOPED_TRACE(setting);
        // The value is asked for anew in each round, so the check is that this setting changed
        // nothing, whatever the value was. The whole record is compared too, since a partly
        // written field could damage its neighbours.
        const std::string before = service.ask(query);
        converse({{setting, std::nullopt, {-150, -109}}, {query, before}});
        EXPECT_EQ(support::readSetupText(service.root()), record);
    }
    // The restart reads the record again and shows that the longest serial number is still whole
    // after all the refusals.
    service.restart();
    converse({{"*IDN?", "TARVO TECHNOLOGIES,WX3512," + longest + ",00.01.00"}, {"SYST:CALT?", "2026-01-02"}});
}

TEST_F(SystemSettings, TheClockTakesOnlyRealTimesAndIsNotTheMachines) {
    // 2024 is a leap year and 2023 is not, so 29 February exists only in the first. Month 257
    // would become 1 if it were cut to a byte, and the year 99999999999 does not fit 32 bits.
    converse({
        {"SYST:TIME 7,4,0;DATE 2024,2,29;DATE?", "2024-02-29"},
        {"SYST:DATE 2023,2,29;DATE 2024,13,1;DATE 2024,257,1;DATE 99999999999,1,1;DATE x,1,1"},
        {"SYST:TIME 24,0,0;TIME 1,60,0;TIME 1,0,-1"},
    });
    // The seconds are left open because the clock runs on while the test does.
    EXPECT_THAT(service.ask("SYST:DATE?;TIME?"), StartsWith("2024-02-29;07:04:"));
    service.restart();
    // The date that was set does not survive the restart.
    EXPECT_NE(service.ask("SYST:DATE?"), "2024-02-29");
}

TEST_F(SystemSettings, OnlyCheckedRequestsReachTheHost) {
    // Remembers the length of the log, so that lines from the start of the service are not
    // counted.
    const size_t logged = service.log().size();
    converse({
        {"SYST:FAN:CONT 101;CONT -1;CONT 5x;CONT $(reboot);CONT 60"},
        refused("SYST:SHUT 2"),
        refused("SYST:SHUT NO"),
        refused("SYST:SHUT"),
        {"SYST:SHUT 0;REST;*OPC?", "1"},
    });
    // The comparison is exact: of the five fan messages only 60 may leave a line, and a refused
    // SHUT must leave none.
    std::string log = service.log().substr(logged);
    EXPECT_THAT(startingWith(support::takeLinesOf(log), "Host:"),
                ElementsAre("Host: fan 60", "Host: power down, restart 0", "Host: restart"));
}

TEST_F(SystemSettings, TheTriggerLevelIsClampedAndProgrammedAlongItsLine) {
    // Picks the writes to the one register that takes the level's word. The default word e2de is
    // code 0x22de, or 8926, with the two top bits added.
    const auto written = [&](std::string_view message) {
        return startingWith(service.run(message).trace, "W 0 04000140");
    };
    // The chip's word is the code with bits 14 and 15 set. Uncalibrated, the default is the one of the bring-up.
    EXPECT_THAT(written("SYST:TRIG:LEV DEF"), ElementsAre(EndsWith("e2de")));
    converse({
        {"SYST:TRIG:LEV -500mVpp;LEV?", "-5.000000000000000E-01"},
        {"SYST:TRIG:LEV 9;LEV?", "+8.000000000000000E+00"},
        {"SYST:TRIG:LEV -1e6;LEV?", "-8.000000000000000E+00"},
        {"SYST:TRIG:LEV? DEF", "+1.650000000000000E+00"},
        refused("SYST:TRIG:LEV? 1"),
        refused("SYST:TRIG:LEV"),
    });

    // Written as raw bytes in the layout of the calibration file: a double and a 64-bit integer,
    // 16 bytes without padding. Changing a member's type or order changes the file.
    struct {
        double codesPerVolt = 2000;
        std::int64_t zeroCode = 8000;
    } line;
    service.root().write("/tarvo/data/cal_ext_dac_val.hex", {reinterpret_cast<const char*>(&line), sizeof line});
    // 2000 * 1 + 8000 is 10000, or 0x2710, and with bits 14 and 15 it becomes 0xe710.
    EXPECT_THAT(written("SYST:TRIG:LEV 1"), ElementsAre(EndsWith("e710"))); // 10000
    // At 8 V the line gives 24000, beyond 14 bits, so the code stops at 0x3fff.
    EXPECT_THAT(written("SYST:TRIG:LEV MAX"), ElementsAre(EndsWith("ffff")));
    // At -8 V the line gives -8000, and the code stops at 0.
    EXPECT_THAT(written("SYST:TRIG:LEV MIN"), ElementsAre(EndsWith("c000")));
}

TEST_F(SystemSettings, AChangeOfReferenceClockSwitchesTheOutputsOff) {
    converse({{"OUTP2 ON"}, refused("SYST:ROSC:SOUR AUTO")});
    const Outcome change = service.run("SYST:ROSC:SOUR EXT");
    // Fatal, because the lines below index into the list and would read past the end of a shorter
    // one.
    ASSERT_GE(change.panel.size(), 4U);
    // The same parameter goes to 1 first and back to 0 last, so it brackets the whole change.
    EXPECT_EQ(change.panel.front(), "202 1 1732 1");
    EXPECT_EQ(change.panel[1], "202 502 1594 1");
    EXPECT_EQ(change.panel.back(), "202 1 1732 0");
    EXPECT_THAT(startingWith(change.panel, "301"), ElementsAre(EndsWith("3002")));
    converse({{"SYST:ROSC:SOUR?", "EXT"}, {"OUTP2?", "0 "}});

    // Choosing the source that is already in use must not touch the cards.
    EXPECT_THAT(service.run("SYST:ROSC:SOUR EXT").trace, IsEmpty());
    const Outcome back = service.run("SYST:ROSC:SOUR INT");
    EXPECT_THAT(startingWith(back.panel, "301"), IsEmpty());
    EXPECT_THAT(back.trace, Contains(StartsWith("W 3")));
}

TEST_F(SystemSettings, TheOutputTypeResetsTheInstrumentAndOutlastsARestart) {
    converse({
        {"OUTP3 ON;:SOUR1:FREQ 5000;:SYST:CHAN:CURR CH3;:MMEM:MDIR \"INT:/sub\";CDIR \"INT:/sub\""},
        refused("SYST:MODE DIFF"),
        {"SYST:MODE HBW;MODE?;CHAN:NUMB?;CURR?", "HBW;2;CH1"},
        {"SOUR1:FREQ?", "+1.000000000000000E+03"},
        refused("SYST:CHAN:CURR CH3"),
    });
    EXPECT_THAT(service.ask("MMEM:CDIR?"), Not(HasSubstr("sub")));
    // CH3 can no longer be chosen by a command in this output type, so its output is asked about
    // through the panel's channel.
    EXPECT_EQ(service.runFromPanel("OUTP3?").replies, Lines{"0 "});
    EXPECT_EQ(service.root().read("/tarvo/data/output_type.ini"), "Output Type = 1\n");
    service.restart();
    converse({{"SYST:MODE?", "HBW"}, {"SYST:MODE AMP;MODE?", "AMP"}});

    // A type number that the service does not know leads to SND with four channels.
    service.root().write("/tarvo/data/output_type.ini", "Output Type = 7\n");
    service.restart();
    converse({{"SYST:MODE?;CHAN:NUMB?", "SND;4"}});
}

TEST_F(SystemSettings, RemoteControlLocksTheKeysAndGivesTheTimerBackAfterwards) {
    namespace vxi = support::vxi;
    converse({{"SOUR1:BURS:STAT ON"}, {"TRIG1:SOUR TIM"}});
    // Kept as the reference for the panel's answer before and after remote control.
    const std::string timer = service.ask("TRIG1:SOUR?");
    ASSERT_THAT(timer, StartsWith("TIM"));
    EXPECT_EQ(service.runFromPanel("TRIG1:SOUR?").replies, Lines{timer}) << "the raw socket is not remote control";

    support::ScpiClient client(service.vxiPort());
    client.sendBytes(vxi::createLink());
    // Four zero words serve only to work out how many bytes the reply to the link request has.
    const auto link = vxi::linkIn(client.readBytes(vxi::reply(vxi::encode({0, 0, 0, 0})).size()));
    const std::string message = "SYST:KLOC ON;KLOC?";
    // The 18 is the length of the message, which the write reply must confirm. Both replies are
    // expected in one piece, because both calls are sent together.
    const std::string replies = vxi::reply(vxi::encode({0, 18})) + vxi::readReply(4, "0\n");
    client.sendBytes(vxi::write(link, message) + vxi::read(link, 100));
    EXPECT_EQ(client.readBytes(replies.size()), replies);
    EXPECT_THAT(service.takePanelLines(), ElementsAre("202 502 1599 1"));

    // Once the VXI link has been used, the panel finds the immediate trigger in place of the
    // timer.
    EXPECT_THAT(service.runFromPanel("TRIG1:SOUR?").replies, ElementsAre(StartsWith("IMM")));
}

TEST(FactoryMode, NeedsThePasswordThatWasSet) {
    RunningService service({.settings = {{"HARROWMERE_FACTORY_PASSWORD", "Thirteen-char"}}});
    // Differs from the password in case alone, so the comparison must be exact.
    const Outcome wrong = service.run("SYST:FACT:ENT? THIRTEEN-CHAR");
    EXPECT_EQ(wrong.replies, Lines{"0"});
    EXPECT_THAT(wrong.panel, ElementsAre(EndsWith("2912")));
    const Outcome right = service.run("SYST:FACT:ENT? Thirteen-char");
    EXPECT_EQ(right.replies, Lines{"1"});
    EXPECT_THAT(right.panel, ElementsAre(EndsWith("2913")));
    // A text too long to be a password is not checked, and the query is not answered.
    converse(service,
             {{"SYST:FACT:ENT? Thirteen-chars", std::nullopt, {-150, -109}}, {"SYST:FACT:ENT? \"Thirteen\"", "0"}});
    EXPECT_THAT(service.run("SYST:FACT:EXIT").panel, ElementsAre("202 502 1831 1"));
    // Covers every attempt above, right and wrong: no text that was tried may appear in the log.
    EXPECT_THAT(service.log(), Not(HasSubstr("Thirteen")));

    RunningService unset;
    converse(unset, {{"SYST:FACT:ENT? \"\"", "0"}, {"SYST:FACT:ENT? Thirteen-char", "0"}});
}

TEST(Beeper, GetsOneBytePerBeepAndMayComeAndGo) {
    // Port 0 lets the system pick a free port. The listener must exist before the service starts,
    // since the port number is passed in its settings.
    const platform::Descriptor listener = platform::listenTcp(platform::LOOPBACK, 0);
    const auto accept = [&] {
        // Waits at most ten seconds for the service to connect.
        EXPECT_TRUE(platform::waitFor(listener, POLLIN, 10'000));
        return support::ScpiClient(platform::acceptPeer(listener));
    };
    RunningService service({.settings = {{"HARROWMERE_BEEPER_PORT", std::to_string(platform::localPort(listener))}}});
    converse(service, {{"SYST:BEEP"}, refused("SYST:BEEP 3"), {"SYST:BEEP:IMM 2"}});
    // A plain beep sends 10 and IMM 2 sends 2, while the refused 3 adds no byte. The client is a
    // temporary, so this connection ends here and the next beep has to open another.
    EXPECT_EQ(accept().readBytes(2), "\x0a\x02");

    converse(service, {{"SYST:BEEP 1;BEEP:STAT OFF"}});
    support::ScpiClient second = accept();
    EXPECT_EQ(second.readBytes(1), "\x01");
    EXPECT_THROW(second.readBytes(1), std::runtime_error) << "the link is closed";

    RunningService withoutBeeper;
    converse(withoutBeeper, {{"SYST:BEEP;*OPC?", "1"}});
}

TEST(SingleChannel, TakesAnyNameForTheFocus) {
    RunningService service({.settings = {{"HARROWMERE_CARDS", "4"}},
                            .prepare = [](const support::TempRoot& root) { support::writeSetupRecord(root, 1); }});
    // CH3 is refused at first. Under AMP it is accepted, yet the focus stays on CH1, the only
    // channel.
    converse(service, {refused("SYST:CHAN:CURR CH3"), {"SYST:MODE AMP;CHAN:CURR CH3;CURR?;NUMB?", "CH1;1"}});
}

} // namespace
