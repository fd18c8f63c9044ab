// Amplitude, offset, levels and unit. The service keeps open-circuit values; commands speak of those at the load.
#include "system/channel_checks.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

namespace {

using Voltage = ServiceTest;

TEST_F(Voltage, AmplitudeAndOffsetShareTheSwing) {
    // The swing reaches 10 V either way. An amplitude of 5 Vpp takes 2.5 V of it, so the offset
    // stops at 7.5 V.
    EXPECT_THAT(briefPanel(service.run("VOLT:OFFS 9")),
                ElementsAre("302 1 1292 2633 7.5", "203 1 1292 7.5 -7.5 7.5", "202 1 1292 7.5", "202 1 1298 0",
                            "203 1 1288 5 0.002 5", "202 1 1288 5", "202 1 1296 10", "202 1 1297 5"));
    service.run("VOLT:OFFS 3");
    // With the offset at 3 V, the amplitude can be at most 2 * (10 - 3) = 14 Vpp, and the low
    // level becomes 3 - 7 = -4 V.
    EXPECT_THAT(briefPanel(service.run("VOLT 20")),
                ElementsAre("202 1 1298 0", "202 1 1298 0", "302 1 1288 2703 14", "202 1 1288 14",
                            "203 1 1288 14 0.002 14", "202 1 1292 3", "203 1 1292 3 -3 3", "202 1 1296 10",
                            "202 1 1297 -4"));
    // Higher frequencies shrink the swing. At 101 MHz it is 5 V: the offset of 3 V stays and the
    // amplitude falls to 4 Vpp. At 251 MHz it is 2 V: the amplitude is at its minimum of 2 mV, so
    // the offset must yield as well, to 2 - 0.001 = 1.999 V.
    converse({
        answers("VOLT:OFFS? MIN", -3),
        answers("FREQ 101MHz;:VOLT?", 4), // the amplitude gives way first
        answers("VOLT:OFFS?", 3),
        answers("FREQ 251MHz;:VOLT?", 0.002),
        answers("VOLT:OFFS?", 1.999),
        answers("VOLT:OFFS DEF;:FUNC NOIS;:VOLT? MAX", 2),
        answers("FUNC DC;:VOLT:OFFS -11;OFFS?", -10),
    });
}

TEST_F(Voltage, TheCorrectedGainReachesTheChannelsOwnOutput) {
    // An uncalibrated output runs at 0.631 of the full scale 65535. Below the smallest analog range, 160.0001 mV, the
    // digital gain falls with the amplitude: to 0.31549 at 80 mV.
    const Lines small = service.run("SOUR4:VOLT 80mVpp").trace;
    // 0.31549 * 65535 is 20675, or 0x50c3. Below, 1 V needs no reduction, and 0.631 * 65535 gives
    // 41352, or 0xa188.
    EXPECT_THAT(startingWith(small, "W 4 080000"), ElementsAre("W 4 08000020 000050c3"));
    EXPECT_THAT(startingWith(small, "W 3"), IsEmpty());
    EXPECT_THAT(service.run("SOUR4:VOLT 1").trace, Contains("W 4 08000020 0000a188"));
}

TEST_F(Voltage, TextsAreReadAtTheLoadAndKeywordsAreNot) {
    // With a load of 50 ohms, half of the open-circuit value is seen. DEF therefore reads 2.5, not
    // 5, and MAX reads 10, while -500mV is taken at the load and reads -1 once the load is
    // infinite.
    converse({
        sets("VOLT", "100mVpp", 0.1),
        sets("VOLT", "M", 20),
        sets("VOLT", "mi", 0.002),
        refused("VOLT"),
        refused("VOLT 1X"),
        refused("VOLT 0DBM"),
        refused("VOLT? DEF"),
        refused("VOLT:OFFS 1VPP"),
        answers("VOLT 2;:OUTP:LOAD 50;:VOLT?", 1),
        sets("VOLT", "DEF", 2.5),
        answers("VOLT? MAX", 10),
        sets("VOLT:OFFS", "-500mV", -0.5),
        answers("OUTP:LOAD INF;:VOLT:OFFS?", -1),
        {"FUNC DC"},
        refused("VOLT 1"),
        {"VOLT MAX"},
    });
}

TEST_F(Voltage, AUnitInTheTextBecomesTheChannels) {
    // The high level shows the peak behind each unit: 1 Vrms is 1.414 V for a sine and 1.732 V for
    // a ramp. The change from square to ramp keeps the Vrms value and lets the peak grow. DBM
    // needs a finite load, and an arbitrary wave knows only VPP.
    converse({
        {"OUTP:LOAD 50;:VOLT 1VRMS;:VOLT?;:VOLT:UNIT?", "+9.999999000000000E-01;VRMS"},
        answers("VOLT:HIGH?", 1.4142136),
        {"VOLT 10DBM;:VOLT:UNIT?", "DBM"},
        answers("VOLT:HIGH?", 1), // 10 mW into 50 ohms
        answers("VOLT:UNIT VPP;:VOLT?", 2),
        answers("FUNC SQU;:VOLT 1VRMS;:FUNC RAMP;:VOLT:HIGH?", 1.7320508),
        {"FUNC ARB;:VOLT:UNIT?", "VPP"},
        refused("VOLT 1VRMS"),
        refused("VOLT:UNIT VRMS"),
        {"FUNC SIN;:OUTP:LOAD INF"},
        refused("VOLT:UNIT DBM"),
        refused("VOLT:UNIT MVPP"),
        {"VOLT:UNIT", std::nullopt, {-109, -109}},
    });
}

TEST_F(Voltage, AChangeOfUnitShowsTheSameAmplitudeAnew) {
    service.run("FUNC SQU");
    const Outcome changed = service.run("VOLT:UNIT vrms");
    // The rms value of a square is half its peak-to-peak value, so 5, 0.002 and 20 become 2.5,
    // 0.001 and 10.
    EXPECT_THAT(briefPanel(changed), ElementsAre("202 1 1298 2", "203 1 1288 2.5 0.001 10", "202 1 1288 2.5"));
    // The signal itself is unchanged, so nothing is written to the cards.
    EXPECT_THAT(changed.trace, IsEmpty());
    EXPECT_THAT(service.run("VOLT:UNIT VRMS").panel, IsEmpty());
}

TEST_F(Voltage, APowerSurvivesAVisitToDc) {
    service.run("OUTP:LOAD 50;:VOLT -30DBM;:FUNC DC;:FUNC SIN");
    // -30 dBm is 1 microwatt, about 20 mVpp into 50 ohms. The tolerance allows for the conversions
    // there and back.
    EXPECT_NEAR(std::stod(service.ask("VOLT?")), -30, 0.001);
}

TEST_F(Voltage, LevelsSetAmplitudeAndOffset) {
    // One level moves while the other stays: high 3.5 over low -2.5 gives 6 Vpp around 0.5 V. A
    // low level of 4 would pass the high one, so it stops 2 mV below it, at 3.498.
    converse({
        sets("VOLT:HIGH", "3.5", 3.5),
        answers("VOLT?", 6),
        answers("VOLT:OFFS?", 0.5),
        sets("VOLT:LOW", "4", 3.498),
        sets("VOLT:LOW", "DEF", -2.5),
        answers("VOLT:HIGH? MIN", -2.498),
        refused("VOLT:LOW"),
        refused("VOLT:HIGH? DEF"),
        answers("FREQ 200MHz;:VOLT:LOW 0;:OUTP:LOAD 50;:VOLT:HIGH? MAX", 2.5),
        answers("APPL:NOIS 1,0.5;:VOLT:LOW? MIN", -0.75),
        answers("MODE BURS;:VOLT:HIGH? MAX", 0.75),
    });
}

TEST_F(Voltage, LevelsDescribeTheOutputAfterItsLimitsHaveClampedThem) {
    service.run("SYST:MODE HBW");
    service.run("APPL:SIN 1000,1");
    // The high-bandwidth output has 2 Vpp and ±0.2 V at its load.
    EXPECT_THAT(briefPanel(service.run("VOLT:HIGH 4"), "202"), IsSupersetOf({"202 1 1296 1.2", "202 1 1297 -0.8"}));
    // The limits win over the level asked for: an offset of 0.2 V plus and minus half of 2 Vpp
    // gives 1.2 and -0.8 V.
    converse({answers("VOLT:HIGH?", 1.2), answers("VOLT:LOW?", -0.8), answers("FUNC:SQU:TRAN:TIME? MIN", 0.35e-9)});
}

TEST_F(Voltage, TheFirstChannelOfAnIqPairSetsOnlyLevelsAndThoseOfBoth) {
    service.run("FUNC:ADV:IQ:STAT ON");
    const std::string amplitude = service.ask("VOLT?");
    // Amplitude and offset are ignored without an error, so the old amplitude is asked for first
    // to compare with.
    converse({{"VOLT 3;:VOLT:OFFS 0.5;:VOLT?", amplitude}, answers("VOLT:OFFS?", 0)});
    EXPECT_THAT(service.run("SOUR3:VOLT:HIGH 1").panel, ElementsAre("301 2898"));
    converse({sets("VOLT:HIGH", "0.9", 0.9), answers("SOUR3:VOLT:HIGH?", 0.9)});
}

TEST_F(Voltage, SquareCoefficientsNeedANumber) {
    // Reading stops at the first character that is not part of the number, so 1.25x counts as
    // 1.25. The offset is cut toward zero, from -7.9 to -7. Values that are not finite are
    // refused.
    converse({
        {"VOLT:SQU:ENL 1.25x;ENL?", "1.250000"},
        {"VOLT:SQU:OFFS -7.9;OFFS?", "-7"},
        refused("VOLT:SQU:ENL nan"),
        refused("VOLT:SQU:ENL 1e999"),
        refused("VOLT:SQU:OFFS FOO"),
        {"VOLT:SQU:ENL?;OFFS?", "1.250000;-7"},
    });
}

} // namespace
