// The shapes and their parameters: square, ramp, pulse, the built-in shapes and harmonics.
#include "system/channel_checks.h"

#include <filesystem>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::StartsWith;

namespace {

using Waveform = ServiceTest;
using Harmonics = ServiceTest;

TEST_F(Waveform, ShapesHaveExactlyTheirNames) {
    // The rows run in order and what they set carries over. FUNC? still answers DC after FUNC:ARB
    // has chosen GAUSS: choosing a built-in shape does not make it the carrier. The last row
    // leaves MODE ADV in force for the check below.
    converse({
        {"FUNC square;FUNC?", "SQU"},
        {"FUNC PULSE;FUNC?", "PULS"},
        {"FUNC NOIS;FUNC?", "NOIS"},
        {"FUNC HARMONIC;FUNC?", "HARM"},
        {"FUNC DC;FUNC?", "DC"},
        refused("FUNC SINE"),
        refused("FUNC ARBITRARY"),
        refused("FUNC"),
        {"FUNC:ARB?", "SINC"},
        {"FUNC:ARB gaussian;ARB?;:FUNC?", "GAUSS;DC"},
        refused("FUNC:ARB PHACUR"),
        refused("FUNC:ARB"),
        {"FUNC:ARB ARB;ARB?", ""},
        {"FUNC ARB;:FUNC:ARB?", "SINC"},
        {"MODE ADV;:FUNC:ARB TV;ARB?", "TV"},
    });
    const Outcome advanced = service.run("FUNC SIN");
    EXPECT_THAT(advanced.errors, ElementsAre(-109));
    EXPECT_THAT(advanced.panel, ElementsAre("202 1 1304 3"));
}

TEST_F(Waveform, ANewShapeReportsCarrierParametersVoltagesAndPhaseInTurn) {
    service.run("FREQ 200MHz");
    // A ramp goes no higher than 5 MHz, so the 200 MHz is lowered first, with a notice, and the
    // rest follows from the new value: the period is 2e-07 s, and the symmetry has 10 to 90 left.
    // With 5 V peak to peak the offset may reach 7.5 V, as its peak then lies at 10 V. ElementsAre
    // fixes the order of the rows as well.
    EXPECT_THAT(briefPanel(service.run("FUNC RAMP")),
                ElementsAre("203 1 1286 5000000 1e-06 5000000", "302 1 1286 2657 5000000",
                            "203 1 1287 2e-07 2e-07 1000000", "202 1 1286 5000000", "202 1 1287 2e-07", "202 1 1307 50",
                            "203 1 1307 50 10 90", "203 1 1288 5 0.002 20", "202 1 1288 5", "202 1 1298 0",
                            "203 1 1292 0 -7.5 7.5", "202 1 1292 0", "202 1 1296 2.5", "202 1 1297 -2.5",
                            "202 1 1304 2", "201 1 1299 1", "202 1 1299 0", "201 1 1388 1"));
}

TEST_F(Waveform, AShapeThatCannotBeReadLeavesThePlayingOne) {
    const std::string sinc = lastLoad(service.run("FUNC ARB"), CARRIER_TABLE);
    // Without this check an empty result would let the last comparison pass with no table loaded
    // at all.
    ASSERT_NE(sinc, "");
    // The file now ends in the middle of slot 3, NEGRAMP.
    std::filesystem::resize_file(service.root().onHost("/tarvo/data/ArbWaveData.dat"), 3 * 32768 + 1000);
    const Outcome unread = service.run("FUNC:ARB NEGRAMP;ARB?");
    EXPECT_THAT(unread.replies, ElementsAre("SINC"));
    // An empty result means that the carrier's table was not loaded again: the failed choice
    // changes neither the name nor what is playing.
    EXPECT_EQ(lastLoad(unread, CARRIER_TABLE), "");
    EXPECT_EQ(lastLoad(service.run("FUNC ARB"), CARRIER_TABLE), sinc);
}

TEST_F(Waveform, AUserFileThatHasGoneIsReplacedByTheSinc) {
    const std::string sinc = lastLoad(service.run("FUNC ARB"), CARRIER_TABLE);
    // Both bytes of every sample are equal, so the file is one constant level in either byte
    // order, and its table cannot be taken for the sinc's.
    service.root().write("/data/UserData/flat.arb", std::string(32768, '\x11'));
    ASSERT_NE(lastLoad(service.run("MMEM:LOAD:DATA 1,INT:\\flat.arb"), CARRIER_TABLE), "");
    EXPECT_THAT(service.ask("FUNC:ARB?"), testing::EndsWith("flat.arb"));

    // The file is removed while it is still the chosen shape, so the next selection is what finds
    // it gone.
    std::filesystem::remove(service.root().onHost("/data/UserData/flat.arb"));
    const Outcome gone = service.run("FUNC:ARB ARB;ARB?");
    EXPECT_THAT(gone.replies, ElementsAre("SINC"));
    EXPECT_THAT(gone.panel, IsSupersetOf({"301 2891", "202 1 1305 8"}));
    EXPECT_EQ(lastLoad(gone, CARRIER_TABLE), sinc);
}

TEST_F(Waveform, DutyAndSymmetryLeaveRoomForTheShortestEdges) {
    EXPECT_THAT(briefPanel(service.run("FUNC:SQU:DCYC 150")),
                ElementsAre("302 1 1306 2586 99.99", "202 1 1306 99.99", "203 1 1306 99.99 0.01 99.99"));
    // The limits depend on the frequency. At 1 MHz the period is 1000 ns, and a shortest width of
    // 4.2 ns makes 0.42 % the least duty and 99.58 % the greatest. The symmetry's limits there are
    // 2 and 98 %. A duty is cut to two decimals, not rounded: 12.349 becomes 12.34.
    converse({
        sets("FUNC:SQU:DCYC", "-30000000", 0.01),
        sets("FUNC:RAMP:SYMM", "-300000000", 0.1),
        sets("FUNC:PULS:DCYC", "-30000000", 0.01),
        sets("FUNC:PULS:DCYC", "1E12", 99.99),
        answers("FUNC SQU;:FREQ 1MHz;:FUNC:SQU:DCYC?", 0.42),
        sets("FUNC:SQU:DCYC", "MAX", 99.58),
        sets("FUNC:SQU:DCYC", "12.349", 12.34),
        refused("FUNC:SQU:DCYC? DEF"),
        refused("FUNC:SQU:DCYC 20PCT"),
        answers("FUNC:RAMP:SYMM? MIN", 2),
        sets("FUNC:RAMP:SYMM", "MAX", 98),
        sets("FUNC:RAMP:SYMM", "DEF", 50),
    });
}

TEST_F(Waveform, ParametersSetUnderAFastSineStayPossible) {
    // At 350 MHz a period is only 2.86 ns, shorter than the 4.2 ns minimum width, so limits worked
    // out from it would cross. Each setting must still end up at a usable value instead of an
    // error.
    converse({
        {"FREQ 350MHz"},
        sets("FUNC:SQU:DCYC", "50", 99.99),
        sets("FUNC:RAMP:SYMM", "30", 50),
        sets("FUNC:PULS:WIDT", "1us", 4.2e-9),
        answers("FUNC:PULS:WIDT? MAX", 4.2e-9),
    });
}

TEST_F(Waveform, ARampIsRebuiltWhenTheFrequencyNarrowsItsSymmetry) {
    const std::string at90 = lastLoad(service.run("FUNC RAMP;:FUNC:RAMP:SYMM 90"), CARRIER_TABLE);
    // 99.9 % is allowed at the first frequency, so the table differs from the one at 90 %.
    EXPECT_NE(lastLoad(service.run("FUNC:RAMP:SYMM 99.9"), CARRIER_TABLE), at90);
    // At 5 MHz the symmetry is held to 90 %, so the table must be the very one saved above.
    EXPECT_EQ(lastLoad(service.run("FREQ 5MHz"), CARRIER_TABLE), at90);
    // The symmetry stays at 90 after it was narrowed. Going down to 4 MHz does not bring back the
    // 99.9, so there is nothing to rebuild.
    EXPECT_EQ(lastLoad(service.run("FREQ 4MHz"), CARRIER_TABLE), "");
}

TEST_F(Waveform, FastTransitionFixesTheDutyAndNeedsAModeWithoutATable) {
    // While the transition is on, the duty of 20 set before it reads as 50, and setting even 50 is
    // refused. The time is kept within 0.8 and 1 ns. Burst mode switches the transition off and
    // refuses to turn it on, but accepts turning it off.
    converse({
        {"FUNC SQU;:FUNC:SQU:DCYC 20;TRAN ON;TRAN?", "1 "},
        answers("FUNC:SQU:DCYC?", 50),
        answers("FUNC:SQU:DCYC? MAX", 50),
        refused("FUNC:SQU:DCYC 50"),
        sets("FUNC:SQU:TRAN:TIME", "0.93ns", 0.93e-9),
        sets("FUNC:SQU:TRAN:TIME", "0.2ns", 0.8e-9),
        sets("FUNC:SQU:TRAN:TIME", "MAX", 1e-9),
        {"MODE BURS;:FUNC:SQU:TRAN?", "0 "},
        refused("FUNC:SQU:TRAN 1"),
        {"FUNC:SQU:TRAN 0"},
    });
}

TEST_F(Waveform, APulseIsProgrammedAsThresholdsAndSlopes) {
    service.run("SOUR4:FUNC PULS;:SOUR4:FUNC:PULS:TRAN:LEAD 1us");
    // 1 kHz, 50 %: the edges end at 0.00125 and 0.50125 of 2^36 - 1, with slopes of 0.78125 × 2^-26.
    EXPECT_THAT(service.run("SOUR4:FUNC:PULS:TRAN:TRA 1us").trace,
                IsSupersetOf({"W 4 25818080 6b5fca6a", "W 4 25818088 0087069a", "W 4 2581808c 00018fff",
                              "W 4 25818094 051eb851", "W 4 25818098 ffffffff", "W 4 2581809c 051eb851"}));
}

TEST_F(Waveform, APulsesWidthAndEdgesFitItsPeriod) {
    // At 1 kHz the greatest width is the period less 4.2 ns, 999.9958 us. At 10 MHz the period is
    // 100 ns, so the same 4.2 ns make the duty's limits 4.2 and 95.8 %. Setting the greatest duty
    // shortens the trailing edge from 73.1 ns to 1.4 ns: the edges give way to the width.
    converse({
        {"FUNC PULS"},
        answers("FUNC:PULS:WIDT? MAX", 999.9958e-6),
        answers("FUNC:PULS:TRAN:LEAD? MAX", 799.9947e-6),
        sets("FUNC:PULS:TRAN:LEAD", "DEF", 3e-9),
        answers("FUNC:PULS:TRAN:TRA? MAX", 799.9931e-6),
        answers("FUNC:PULS:TRAN:TRA? DEF", 3e-9),
        refused("FUNC:PULS:TRAN:LEAD? DEF"),
        answers("FREQ 10MHz;:FUNC:PULS:WIDT?", 50e-9),
        answers("FUNC:PULS:DCYC? MIN", 4.2),
        sets("FUNC:PULS:TRAN:TRA", "1", 73.1e-9),
        sets("FUNC:PULS:DCYC", "MAX", 95.8),
        answers("FUNC:PULS:TRAN:TRA?", 1.4e-9),
        answers("FUNC:PULS:DCYC DEF;PER 100;TRAN:LEAD? MIN", 2.4e-9),
        answers("FUNC:PULS:TRAN:LEAD? MAX", 1),
    });
}

TEST_F(Waveform, AClampedWidthIsReportedWithTheDutyAndEdgesThatItLeaves) {
    service.run("FUNC PULS;:FREQ 1MHz;:FUNC:PULS:HOLD WIDT");
    // The width of 1 ns is raised to 4.2 ns, which is 0.42 % of the 1 us period. Both edges then
    // have 1.4 ns as their only possible value, so their least and greatest are equal in the range
    // rows.
    EXPECT_THAT(briefPanel(service.run("FUNC:PULS:WIDT 1ns")),
                ElementsAre("302 1 1311 2650 4.2e-09", "202 1 1310 0.42", "203 1 1310 0.42 0.42 99.58",
                            "202 1 1308 1.4e-09", "202 1 1309 1.4e-09", "202 1 1308 1.4e-09",
                            "203 1 1308 1.4e-09 1.4e-09 1.4e-09", "202 1 1309 1.4e-09",
                            "203 1 1309 1.4e-09 1.4e-09 1.4e-09", "202 1 1311 4.2e-09",
                            "203 1 1311 4.2e-09 4.2e-09 9.958e-07", "202 1 1310 0.42"));
}

TEST_F(Waveform, APulseHoldsWhatWasSetLast) {
    // Holding the width keeps 250 us when the period halves to 500 us, so the duty becomes 50 %.
    // Setting the duty to 25 holds that instead, and back at 1 kHz it gives 250 us again. A
    // refused duty does not change what is held.
    converse({
        {"FUNC PULS;:FUNC:PULS:HOLD?", "DCYC"},
        {"FUNC:PULS:WIDT 250us;HOLD?", "WIDT"},
        {"FREQ 2kHz;:FUNC:PULS:DCYC?", "+5.000000000000000E+01 "},
        refused("FUNC:PULS:DCYC X"),
        {"FUNC:PULS:HOLD?", "WIDT"},
        {"FUNC:PULS:DCYC 25;HOLD?", "DCYC"},
        answers("FREQ 1kHz;:FUNC:PULS:WIDT?", 250e-6),
        refused("FUNC:PULS:HOLD WID"),
    });
    EXPECT_THAT(service.run("FUNC:PULS:HOLD WIDTH").panel, ElementsAre("202 1 1464 0"));
    // The width is held already, so the panel gets no row: it is told of changes only.
    EXPECT_THAT(service.run("FUNC:PULS:HOLD WIDT").panel, IsEmpty());
}

TEST_F(Harmonics, OneOrderHasItsAmplitudeAndPhase) {
    // An order is cut to a whole number and kept between 2 and 20, while a phase is rounded to two
    // decimals and kept between 0 and 360. A 50 ohm load halves the amplitude that was set without
    // it. The last two rows name sources 301 and 5 and expect neither an error nor a reply.
    converse({
        {"HARM?", "ORD"},
        sets("HARM:ORD", "2.9", 2),
        sets("HARM:ORD", "1e30", 20),
        answers("HARM:ORD? DEF", 2),
        refused("HARM:ORD FOO"),
        sets("HARM:ORD:AMPL", "MAX", 20),
        answers("OUTP:LOAD 50;:HARM:ORD:AMPL?", 10),
        answers("HARM:ORD:AMPL? MAX", 20),
        sets("HARM:ORD:AMPL", "100mVPP", 0.1),
        sets("HARM:ORD:PHAS", "12.345", 12.35),
        refused("HARM:ORD:PHAS INF"),
        refused("HARM:ORD:PHAS? FOO"),
        sets("HARM:ORD:PHAS", "-12.345", 0),
        sets("HARM:ORD:PHAS", "1e300", 360),
        {"SOUR301:HARM:ORD:PHAS 1"},
        {"SOUR5:HARM:ORD:AMPL?"},
    });
}

TEST_F(Harmonics, ANoticeGivesThePhaseLimitInWholeDegrees) {
    EXPECT_THAT(briefPanel(service.run("HARM:ORD:PHAS 400")), ElementsAre("302 1 1322 2602 360", "202 1 1322 360"));
}

TEST_F(Harmonics, ACombinationHasThemForEachHarmonic) {
    // The string has one place for each harmonic from the first to the 20th. The first place
    // always reads X, and a character such as the a counts as 0, so here orders 2 and 4 are on and
    // HARM:ORD? gives 4.
    converse({
        refused("HARM:COMB X1010000000000000000"),
        {"HARM:TYPE combine;:HARM:COMB 11a10000000000000000;COMB?", "X1010000000000000000"},
        answers("HARM:ORD?", 4),
        refused("HARM:COMB 1010"),
        answers("HARM:COMB:AMPL 3,1;AMPL? 3", 1),
        answers("HARM:COMB:AMPL? MAX,MIN", 0.002),
        refused("HARM:COMB:AMPL 21,1"),
        refused("HARM:COMB:AMPL MIN,1"),
        refused("HARM:COMB:AMPL 3"),
        answers("HARM:COMB:PHAS 2,123.45;PHAS? MIN", 123.45),
        refused("HARM:COMB:PHAS 2,FOO"),
        refused("HARM:COMB:PHAS? 1"),
    });
    const std::string amplitudes = service.ask("OUTP:LOAD 50;:HARM:COMB:AMPL? all");
    // The list starts at order 2. The 1 V set for order 3 reads as 0.5 V into 50 ohms, and 18
    // commas separate the 19 values of orders 2 to 20.
    EXPECT_THAT(amplitudes, StartsWith("2.500000E+00,5.000000E-01,2.500000E+00,"));
    EXPECT_EQ(std::ranges::count(amplitudes, ','), 18);
    // 123.45 has no exact form in single precision, and the nearest value prints as 123.449997.
    EXPECT_THAT(service.ask("HARM:COMB:PHAS? ALL"), StartsWith("123.449997,0.000000,"));
}

TEST_F(Harmonics, RescaledAmplitudesArePlayedAndLeaveTheOffsetAlone) {
    // The second harmonic lies at 300 MHz, where 4 V are left of both amplitudes' 5 V.
    const Outcome entered = service.run("FREQ 150MHz;:FUNC HARM");
    converse({answers("VOLT:OFFS?", 0), answers("HARM:ORD:AMPL?", 4), answers("VOLT?", 3.2)});
    // Setting the phase makes the service load the table once more from the amplitudes now in
    // force. If the table loaded on entry had been built before the rescaling, the two would
    // differ.
    EXPECT_EQ(lastLoad(entered, CARRIER_TABLE), lastLoad(service.run("HARM:ORD:PHAS 0"), CARRIER_TABLE));
}

TEST_F(Harmonics, AFollowerGetsTheRescaledAmplitudes) {
    // Source 2 follows source 1 before the change, so it has to receive the amplitudes as they are
    // after rescaling, not the ones that were asked for.
    service.run("SOUR2:TRAC ON;:SOUR1:FREQ 150MHz;:SOUR1:FUNC HARM");
    converse({answers("SOUR2:HARM:ORD:AMPL?", 4), answers("SOUR2:VOLT?", 3.2)});
}

TEST_F(Harmonics, RescalingNeverRaisesTheCarrier) {
    // The range shrinks to 10 V, which both amplitudes fit already.
    service.run("FUNC HARM;:VOLT 6;:HARM:ORD:AMPL 1");
    // Scaling up to fill the new range would give more than 6 V here, so an unchanged answer shows
    // that amplitudes which fit are left alone.
    converse({answers("FREQ 60MHz;:VOLT?", 6)});
}

} // namespace
