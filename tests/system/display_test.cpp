// The DISPlay and HCOPy commands.
#include "system/service_test.h"

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

namespace {

using Display = ServiceTest;

// OF is enough for OFF, while OFFLINE is refused. Brightness is cut to a whole number and held to
// 1 to 100, so 42.9 gives 42 and -5 gives 1. SYST:MODE HBW comes last because it takes away the
// view FOUR that was accepted before.
TEST_F(Display, KeepsItsSettingsWithinTheirLimits) {
    converse({
        {"DISP?;:DISP:BRIG?;VIEW?;:HCOP:SDUM:DATA:FORM?", "1;80;AUTO;PNG"},
        {"DISP OF;:DISP?", "0"},
        refused("DISP OFFLINE"),
        {"DISP:BRIG 42.9;BRIG?", "42"},
        {"DISP:BRIG 1e30;BRIG?;BRIG -5;BRIG?", "100;1"},
        {"DISP:BRIG MAXI;BRIG?;BRIG? MIN", "100;1"},
        refused("DISP:BRIG 50x"),
        refused("DISP:BRIG? DEF"),
        {"DISP:VIEW FOUR"},
        refused("DISP:VIEW EIGHT"),
        {"DISP:VIEW?", "FOUR"},
        {"HCOP:SDUM:DATA:FORM jpg;FORM?", "JPEG"},
        {"HCOP:SDUM:DATA?"}, // this host has no screen
        {"SYST:MODE HBW"},
        refused("DISP:VIEW FOUR"),
    });
    EXPECT_THAT(service.run("HCOP:SDUM:DATA:FORM BMP").panel, ElementsAre("202 400 1470 0"));
    EXPECT_THAT(service.run("DISP OFF").panel, IsEmpty());
}

// The quotes do not count towards the forty, and a comma inside them belongs to the text. The
// refused texts, the empty one among them, leave the old text standing until TEXT:CLE removes it.
TEST_F(Display, TakesAQuotedTextOfUpToFortyCharacters) {
    const std::string longest(40, 'x');
    converse({
        {"DISP:TEXT '" + longest + "';TEXT?", longest},
        {"DISP:TEXT \"Hello, World\""},
        {"DISP:TEXT '" + longest + "x'", {}, {-150, -109}},
        {"DISP:TEXT bare", {}, {-150, -109}},
        {"DISP:TEXT \"\"", {}, {-151, -109}},
        {"DISP:TEXT?", "Hello, World"},
        {"DISP:TEXT:CLE;:DISP:TEXT?", ""},
    });
}

TEST_F(Display, UnitsBelongToTheChannelInFocus) {
    // The second FOC CH2 finds the focus there already and tells the front panel nothing, hence a
    // single line.
    EXPECT_THAT(service.run("DISP:FOC CH2;FOC CH2").panel, ElementsAre("202 502 1585 2"));
    EXPECT_THAT(service.run("DISP:UNIT:RATE PERIOD;PULS WIDT;SWE CENTERSPAN;VOLT HIGH").panel,
                ElementsAre("202 2 1463 1", "202 2 1464 0", "202 2 1465 1", "202 2 1466 1"));
    converse({
        {"DISP:UNIT:RATE FOO", {}, {-141, -109}},
        refused("DISP:UNIT:VOLT"),
        refused("DISP:FOC CH5"),
        {"DISP:FOC?;UNIT:RATE?;PULS?;SWE?;VOLT?", "CH2;PER;WIDT;CENT;HIGH"},
        {"SYST:CHAN:CURR CH1;:DISP:FOC?;UNIT:RATE?;PULS?;SWE?;VOLT?", "CH1;FREQ;DUTY;STAR;AMPL"},
    });
}

TEST_F(Display, TheFocusGoesFromAQChannelToItsIChannel) {
    converse({{"SOUR2:FUNC:ADV:IQ:STAT ON"}});
    for (const std::string command : {"DISP:FOC", "SYST:CHAN:CURR"}) {
        // Channel 4 is the Q channel of channel 2, so asking for it focuses CH2. Going to CH3
        // first gives each command a move to report.
        converse({{command + " CH3;:DISP:FOC?", "CH3"}});
        EXPECT_THAT(service.run(command + " CH4").panel, ElementsAre(EndsWith("2898"), "202 502 1585 2"));
    }
}

} // namespace
