/*
 * Checks the I/Q modulation, which plays on outputs 1 and 3 as a pair but is set through channel 1
 * alone. Settings are stored first, with rate, length, type and centre narrowing one another, and
 * reported for both channels. The apply then builds the samples and loads both outputs. Steps
 * within a test share one service, so later expectations rest on earlier settings.
 */
#include "system/service_test.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

namespace {

const std::string IQ = ":FUNC:ADV:IQ:";

using IqModulation = ServiceTest;

TEST_F(IqModulation, SettingsTakeBareNumbersAndBeginningsOfKeywords) {
    // A lone m means the minimum when setting, but is refused in a query. Likewise R picks RECT,
    // and ROOT needs RO. Excess digits are cut, not rounded: -10.55 becomes -10.5.
    converse({
        {IQ + "SIGN:LENG 1e3;LENG?", "+1.000000000000000E+03"},
        {IQ + "SIGN:LENG m;LENG?", "+1.000000000000000E+01"},
        {IQ + "SIGN:LENG? maximum", "+2.000000000000000E+07"},
        refused(IQ + "SIGN:LENG 1000BIT"),
        refused(IQ + "SIGN:LENG MINIMUMS"),
        refused(IQ + "SIGN:LENG? M"),
        {IQ + "SIGN:RATE 1e30;RATE?", "+1.000000000000000E+08"},
        {IQ + "SIGN:CTYP ALL;CTYP?", "ALL0"},
        {IQ + "SIGN:CTYP prbs1;CTYP?", "PRBS11"},
        {IQ + "SOUR:TYPE 12;TYPE?", "128QAM"},
        refused(IQ + "SOUR:TYPE 2FSK"),
        {IQ + "SOUR:CTYP dgra;CTYP?", "DGR"},
        {IQ + "SOUR:FILT RO;FILT?", "ROOT"},
        {IQ + "SOUR:FILT R;FILT?", "RECT"},
        {IQ + "SOUR:ALPH 0.29;ALPH?", "+2.900000000000000E-01"},
        {IQ + "POW -10.55;POW?", "-1.050000000000000E+01"},
        {IQ + "POW? MIN", "-5.600000000000000E+01"},
        refused(IQ + "POW"),
        {IQ + "SIGN:CENT 10MHz;CENT? DEF", "+1.000000000000000E+08"},
        {IQ + "STAT ON;SIGN:CENT 10.0000019MHz;CENT? DEF", "+1.000000100000000E+07"},
    });
}

// Channel 3 answers the panel with the settings of channel 1, hence the 2000 stored by the first
// row. Channel 7 stays silent.
TEST_F(IqModulation, OnlyTheFrontPanelMayAskTheQChannelAndNobodySetsIt) {
    converse({{IQ + "SIGN:RATE 2000"},
              refused("SOUR3" + IQ + "SIGN:RATE 1000"),
              refused("SOUR3" + IQ + "SIGN:RATE?"),
              refused("SOUR3" + IQ + "APPL")});
    EXPECT_THAT(service.runFromPanel("SOUR3" + IQ + "SIGN:RATE?").replies, ElementsAre("+2.000000000000000E+03"));
    EXPECT_THAT(service.runFromPanel(IQ + "STAT ON;:SOUR3" + IQ + "STAT?").replies, ElementsAre("1"));
    for (const char* query : {"SIGN:RATE?", "STAT?"})
        EXPECT_THAT(service.runFromPanel("SOUR7" + IQ + query).replies, IsEmpty()) << query;
}

// The steps accumulate. The final request for 16 is held to 3 because rate and length are still at
// their maxima.
TEST_F(IqModulation, TheOversamplingGivesWayToTheRateAndTheLength) {
    service.run(IQ + "SOUR:OVER MAX");
    EXPECT_THAT(service.run(IQ + "SIGN:RATE MAX").panel, ElementsAre("301 2929", "202 1 1742 12", "202 3 1742 12",
                                                                     "202 1 1743 100000000", "202 3 1743 100000000"));
    EXPECT_THAT(service.run(IQ + "SIGN:LENG 3e7").panel,
                ElementsAre("302 1 1814 2828 +2.000000000000000E+07", "202 1 1742 1", "202 3 1742 1",
                            "202 1 1814 20000000", "202 3 1814 20000000"));
    EXPECT_THAT(service.run(IQ + "SOUR:TYPE 8PSK").panel, ElementsAre("301 2928", "202 1 1737 2", "202 3 1737 2"));
    EXPECT_EQ(service.ask(IQ + "SOUR:OVER 16;OVER?"), "+3.000000000000000E+00");
}

// The power limit falls as the centre rises, from 23.9 to 17.9, 10 and 5.5 dBm. At the end, -10
// dBm is 0.1 mW, or 70.7 mV RMS into 50 Ω, which is 0.2 V peak to peak.
TEST_F(IqModulation, TheCentreLimitsThePowerWhichSetsBothAmplitudes) {
    converse({
        {IQ + "STAT ON;POW MAX;POW?", "+2.390000000000000E+01"},
        {IQ + "SIGN:CENT 250MHz;" + IQ + "POW?", "+1.790000000000000E+01"},
    });
    EXPECT_THAT(service.run(IQ + "SIGN:CENT 300MHz").panel,
                IsSupersetOf({"202 1 1413 +3.000000000000000E+08", "202 3 1413 +3.000000000000000E+08",
                              "302 1 1861 2945 +1.000000000000000E+01"}));
    converse({
        {IQ + "SIGN:CENT MAX;" + IQ + "POW?", "+5.500000000000000E+00"},
        {IQ + "POW -10"},
    });
    // The pair drives 50 Ω, where -10 dBm are 0.2 V.
    for (const char* query : {"SOUR1:VOLT?", "SOUR3:VOLT?"})
        EXPECT_NEAR(std::stod(service.ask(query)), 0.2, 1e-4) << query;
}

TEST_F(IqModulation, TheApplyLoadsBothOutputsAndSetsTheVoltagesAgainOnlyForANewClassOfModulation) {
    EXPECT_THAT(service.run(IQ + "APPL").panel, IsEmpty());
    service.run(IQ + "SOUR:TYPE QPSK;" + IQ + "STAT ON");
    EXPECT_THAT(service.run(IQ + "SOUR:TYPE 16QAM").panel, Contains("201 1 1846 0"));

    // The exact list proves that no voltage line (1288) is sent from QPSK to 16QAM, whereas 32QAM
    // below brings one.
    const Outcome sameClass = service.run(IQ + "APPL");
    EXPECT_THAT(sameClass.panel, ElementsAre("202 1 1410 1", "201 1 1846 1", "301 2846", "202 1 1410 0"));
    for (const char* download : {"D 3 21008000", "D 3 80000000", "D 3 25008000", "D 3 84000000"})
        EXPECT_THAT(startingWith(sameClass.trace, download), Not(IsEmpty())) << download;
    EXPECT_THAT(startingWith(service.run(IQ + "SOUR:TYPE 32QAM;" + IQ + "APPL").panel, "20"),
                Contains(testing::HasSubstr(" 3 1288 ")));
}

} // namespace
