/*
 * Drives the command service with SCPI messages and checks what modulation makes of them: the
 * answers, the panel notices, and the register writes and table downloads in the trace. Messages
 * sent through the fixture's run() or changesBy() also update its picture of the registers, which
 * word(), pair() and rate() read afterwards. Settings persist from one message to the next within
 * a test, so the rows of a table and the steps of a test depend on their order.
 */
#include "system/mode_test.h"

#include <set>

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::StartsWith;

namespace {

using Modulation = ModeTest;

// The types whose modulating wave has a selectable shape under INT:FUNC.
const std::string WAVE_TYPES[] = {"AM", "FM", "PM", "PWM", "SUM"};
// The types that hop between two states; the tests use PORT and POL with these alone.
const std::string KEY_TYPES[] = {"ASK", "FSK", "PSK"};

// Modulation goes off first so that the carrier is chosen in plain mode: a pulse for PWM, a sine
// for the rest. The message ends under the type's own header, so a caller can append ";DEPT 50"
// and have it read as that type's setting.
std::string switchOn(const std::string& type) {
    return (type == "PWM" ? ":MOD OFF;:FUNC PULS;:" : ":MOD OFF;:FUNC SIN;:") + type + ":STAT ON";
}

/// The writes to the analog front end, which sets the output's level.
std::string outputStage(const Outcome& outcome) {
    // The writes are joined into one string, each closed by a newline, so that EndsWith can
    // compare a whole sequence of final writes, not just the last one.
    std::string writes;
    for (const std::string& line : startingWith(outcome.trace, "W 3 048006"))
        writes += line + "\n";
    return writes;
}

// The stored values are compared as text with 15 decimals, so the expected ones are built as a
// count times the resolution. For PM's 0.29 the product 0.29 * 100 falls just below 29 in floating
// point; cutting it off would store 28 hundredths.
TEST_F(Modulation, AmountsAreReadExactlyAndClampedWithANotice) {
    expectClamps({
        {":AM:DEPT", "50abc", "+5.000000000000000E+01 ", {}},
        {":AM", "1e12", "+1.200000000000000E+02 ", {"1328 2542"}},
        {":AM", "-1", "+0.000000000000000E+00 ", {"1328 2541"}},
        {":FM", "2kHz", real(999'999'999 * 1e-6), {"1334 2588"}},
        {":FM", "DEF", real(100), {}},
        {":PM:DEV", "0.29", real(29 * 0.01), {}},
        {":PM:DEV", "400", real(360), {"1339 2639"}},
        {":SUM:AMPL", "12.34", real(123 * 0.1), {}},
        {":SUM:AMPL", "101", real(100), {"1345 2673"}},
        {":ASK:AMPL", "1VPP", real(1), {}},
        {":ASK:AMPL", "0", "+2.000000000000000E-03", {"1349 2558"}},
        {":FSK:FREQ", "400e6", real(350e6), {"1354 2589"}},
        {":FSK:FREQ", "DEF", real(100), {}},
        {":PSK:PHAS", "45.5", real(45.5), {}},
        {":PSK:PHAS", "42949673", real(360), {"1359 2592"}}, // 2^32 + 4 hundredths
        {":AM:INT:FREQ", "0", real(0.002), {"1330 2630"}},
        {":FM:INT:FREQ", "2e6", real(1e6), {"1335 2631"}},
        {":PM:INT:FREQ", "12kHz", real(12e3) + " ", {}},
        {":PWM:INT:FREQ", "MAX", real(1e6), {}},
        {":SUM:INT:FREQ", "MAX", real(1e6), {"1344 2671"}},
        {":ASK:INT:RATE", "MIN", real(0.002), {}},
        {":FSK:INT:RATE", "2e6", real(1e6), {"1355 2592"}},
        {":PSK:INT:RATE", "0", real(0.002), {"1360 2591"}},
    });
}

// The peak must stay within the output's range. At 19 V of 20 V, SUM has (20 - 19) / 19 = 5.26 %
// left, cut to 52 tenths, and AM with DSSC on reaches 20 / 19 = 105.263 %. The ramp's frequency
// ends at 2.5 MHz: a 2 MHz carrier leaves 500 kHz of deviation, a 4 MHz carrier none, so FM 100 is
// stored as 0.
TEST_F(Modulation, LimitsFollowTheCarrier) {
    converse({
        {":VOLT 19;:AM? MAX", real(110'526 * 0.001) + " "}, // of 20 V: (2 * 20 - 19) / 19
        {":AM:DSSC ON;DSSC?", "1 "},
        {":AM MAX;:AM?", real(105'263 * 0.001) + " "},
        {":SUM:AMPL? MAX", real(52 * 0.1)},
        {":PM:DEV? FOO", real(90)},
        {":OUTP:LOAD 50;:ASK:AMPL?", real(1)},
        {":ASK:AMPL? MAX", real(10)},
        {":FSK:FREQ? MIN", real(1e-6)},
        {":VOLT 1;:FUNC RAMP;:FREQ 2e6;:FM? MAX", real(500e3)},
        {":FSK:FREQ? MAX", real(2.5e6)},
        {":FREQ 4e6;:FM? MAX", real(0)},
        {":FM 100;:FM?", real(0)},
    });
}

// A refusal is exactly one error -109, with no reply, no panel line and no trace.
TEST_F(Modulation, BadInputChangesNothing) {
    expectRefusedWithoutEffect({
        ":AM:DEPT DEF",    ":AM:DEPT abc",      ":PM:DEV nan",       ":PSK:PHAS MINI",
        ":SUM:AMPL x",     ":PWM:DEV:DCYC x",   ":FM abc",           ":FM",
        ":ASK:AMPL FOO",   ":ASK:INT:RATE DEF", ":AM:INT:FUNC PULS", ":AM:INT:FUNC:ARB SIN",
        ":FSK:POL UP",     ":AM:STAT ONN",      ":FM:STAT",          ":MOD 2",
        ":MOD:TYPE ASKEY", ":MOD:TYPE PWM",     ":PWM:STAT OFF",     ":SUM:SOUR INT",
        ":SUM:AMPL? FOO",  ":ASK:AMPL? DEF",
    });
    // The clamp test sets these same frequencies and rates with success. Here an external source
    // or a noise shape leaves them without a meaning, so they are refused like malformed input.
    run(":AM:SOUR EXT;:FM:INT:FUNC NOIS;:SUM:INT:FUNC NOIS;:PSK:SOUR EXT;:BURS:STAT ON");
    expectRefusedWithoutEffect({":AM:INT:FREQ 1", ":AM:INT:FUNC SIN", ":FM:INT:FREQ 1", ":SUM:INT:FREQ 1",
                                ":PSK:INT:RATE 1", ":SUM:INT:FUNC SIN"});
    // Unlike the commands above, these raise no refusal but still have no effect: the port stays
    // FRON after REAR. SUM answers a source although setting one is refused.
    converse({{":AM:DEPT"}, {":FSK:PORT REAR;PORT?", "FRON"}, {":SUM:SOUR?", "INT"}});
}

// The amounts are fractions of the register's full scale: PM's 45 degrees are 1/8 turn, so 2^48 /
// 8 = 2^45, and PSK's 90 degrees are a quarter of 16383. ASK's level is negative, hence the two's
// complement below 2^32.
TEST_F(Modulation, EachTypeArrivesInTheRegistersAndLeavesThemAgain) {
    struct Row {
        std::string type;
        std::string settings;
        std::uint32_t control;
        Register amountRegister;
        double amount;
    };
    // In the control words bit 0 is the enable and one bit from 2 to 9 names the type: 0x009 is
    // the enable with AM's bit 3. FSK's 0x8081 also has bit 15, from POL NEG.
    const Row rows[] = {
        {"AM", "DEPT 50;INT:FREQ 200", 0x009, SWING, 32767 * 0.5 / 2},
        {"FM", "DEV 500;INT:FREQ 200", 0x011, DEVIATION, std::ldexp(500 / 1.25e9, 49)},
        {"PM", "DEV 45;INT:FREQ 200", 0x021, DEVIATION, std::ldexp(45.0 / 360, 48)},
        {"PWM", "DEV 125us;INT:FREQ 200", 0x005, DEVIATION, std::ldexp(0.125, 49)},
        {"SUM", "AMPL 25;INT:FREQ 200", 0x201, SUM_RATIO, 65535 * 0.5 / 1.25},
        {"ASK", "AMPL 2.5;INT:RATE 200", 0x041, HOP_LEVEL, std::ldexp(1, 32) - 32767 * 0.5},
        {"FSK", "FREQ 3kHz;POL NEG;INT:RATE 200", 0x8081, HOP_FREQUENCY, std::ldexp(3000 / 1.25e9, 51)},
        {"PSK", "PHAS 90;INT:RATE 200", 0x101, HOP_PHASE, 16383 / 4.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        run(switchOn(row.type) + ";" + row.settings);
        converse({{":MOD?", "1"}, {":MOD:TYPE?", row.type}, {":" + row.type + ":STAT?", "1"}});
        EXPECT_EQ(word(MODULATOR), row.control);
        EXPECT_NEAR(rate(RATE), 200, 1e-6);
        // These two amounts span two registers. PM's 2^45 would read as 0 from the low word alone.
        const bool wide = row.amountRegister == DEVIATION || row.amountRegister == HOP_FREQUENCY;
        EXPECT_NEAR(static_cast<double>(wide ? pair(row.amountRegister) : word(row.amountRegister)), row.amount, 2);

        run(":" + row.type + ":STAT OFF");
        converse({{":MOD?", "0"}, {":" + row.type + ":STAT?", "0"}});
        // The mask covers the enable, the source, the type and the sweep, but not bit 15, which
        // POL NEG set in FSK's row.
        EXPECT_EQ(word(MODULATOR) & 0x7ff, 0u);
        EXPECT_EQ(word(SWING), 0u);
    }
}

TEST_F(Modulation, OneTypeReplacesAnotherAndThePanelFollows) {
    run(":AM:STAT ON");
    EXPECT_THAT(run(":FM:STAT ON").panel, IsSupersetOf({"202 1 1325 1", "202 1 1334 +1.000000000000000E+02",
                                                        "202 1 1335 +1.000000000000000E+02"}));
    // 0x011 holds FM's bit and no longer AM's 0x008; two types never play together here.
    EXPECT_EQ(word(MODULATOR), 0x011u);
    // AM has already been replaced, so switching it off must not end the FM that plays.
    EXPECT_THAT(changesBy(":AM:STAT OFF"), IsEmpty());
    converse({{":AM:STAT?", "0"}, {":MOD?", "1"}});

    EXPECT_THAT(run(":MOD:TYPE psk").panel, Contains("202 1 1325 6"));
    EXPECT_EQ(word(MODULATOR), 0x101u);
    EXPECT_EQ(run(":MOD OFF").panel.back(), "202 1 1282 0");
    // MOD ON without a type resumes the one selected last, here PSK.
    run(":MOD ON");
    EXPECT_EQ(word(MODULATOR), 0x101u);

    // A pulse carrier takes PWM only: AM:STAT ON leaves the mode off, MOD:TYPE AM is refused, and
    // MOD ON picks PWM although PSK was the last type.
    run(":MOD OFF;:FUNC PULS;:AM:STAT ON");
    converse({{":MOD?", "0"}, refused(":MOD:TYPE AM"), {":MOD ON;:MOD:TYPE?", "PWM"}});
}

// SUM:STAT OFF ends whatever mode the channel is in, even one that has nothing to do with SUM. The
// other types' STAT OFF does not act like this: AM's leaves a playing FM alone.
TEST_F(Modulation, SumOffReturnsToContinuousFromEveryMode) {
    struct Row {
        std::string start;
        std::string mode;
    };
    const Row rows[] = {
        {":FM:STAT ON", "MOD "},          {":SUM:STAT ON", "MOD "},   {":FUNC PULS;:PWM:STAT ON", "MOD "},
        {":SWE:STAT ON", "SWE "},         {":BURS:STAT ON", "BURS "}, {":FUNC:ADV:MPUL:STAT ON", "ADV "},
        {":FUNC:ADV:IQ:STAT ON", "ADV "}, // the pair is parted, and channel 3 leaves the advanced mode too
    };
    run(":OUTP ON");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        // Each row starts again from a continuous sine, because the row before may have left a
        // pulse carrier.
        run(":MODE CONT;:FUNC SIN;" + row.start);
        converse({{":MODE?", row.mode}});
        run(":SUM:STAT OFF");
        converse({{":MODE?", "CONT "}, {":MOD?", "0"}, {":SUM:STAT?", "0"}, {":SOUR3:MODE?", "CONT "}});
        EXPECT_EQ(word(MODULATOR), 0u);
        EXPECT_EQ(word(BURST_CONTROL) & 0x2, 0u);
    }
    EXPECT_THAT(changesBy(":SUM:STAT OFF"), IsEmpty()) << "in continuous mode";
}

// Setting a peak frequency sends the carrier to the driver again, even when the type concerned
// does not play, but must not write that type's own amount register.
TEST_F(Modulation, APeakFrequencySetsTheAmplitudeAgainWhetherItsTypePlaysOrNot) {
    struct Row {
        std::string start;
        std::string setting;
        Register othersRegister; ///< of the type that plays, or would play
        bool loadsTable;
    };
    // The values rise from row to row (500, 600, 700 and 5000, 6000, 7000), so no row repeats a
    // setting that is already stored.
    const Row rows[] = {
        {":FM:STAT ON", ":FSK:FREQ 5000", HOP_FREQUENCY, true}, // the hop frequency is part of the table's key
        {":FSK:STAT ON", ":FM 500", DEVIATION, true},
        {":MOD OFF", ":FM 600", DEVIATION, false},
        {":MOD OFF", ":FSK:FREQ 6000", HOP_FREQUENCY, false},
        {":MOD:TYPE FM", ":FM 700", DEVIATION, true}, // FM's flag is on outside the mode
        {":MOD:TYPE FSK", ":FSK:FREQ 7000", HOP_FREQUENCY, true},
    };
    run(":OUTP ON");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setting + " after " + row.start);
        run(row.start);
        Lines trace;
        // A memory counts as changed when the CRC of its download differs. Each() also accepts an
        // empty list, which is what the rows that load no table give.
        EXPECT_THAT(changesBy(row.setting, &trace), Each(StartsWith("21820000="))) << "only the table may change";
        // The carrier is rewritten with its old value, which changesBy() does not report, so the
        // trace itself is searched.
        EXPECT_TRUE(writes(trace, CARRIER) && writes(trace, POINT_LOSE)) << "the carrier goes to the driver";
        EXPECT_FALSE(writes(trace, row.othersRegister));
        EXPECT_EQ(startingWith(trace, "D 3 21820000").empty(), !row.loadsTable);
        EXPECT_THAT(startingWith(trace, "D 3 21810000"), IsEmpty()) << "the modulating table";
    }
}

TEST_F(Modulation, TheCarrierFrequencyRebuildsTheFlatnessTableOfATypeSelectedOutsideTheMode) {
    struct Row {
        std::string type;
        bool loadsTable;
    };
    const Row rows[] = {{"FM", true}, {"FSK", true}, {"AM", false}}; // AM's selection switches FSK's flag off
    run(":OUTP ON");
    // Counts up before use, giving 2, 3 and 4 kHz, so each type meets a frequency that is new to
    // the channel.
    int kilohertz = 1;
    for (const auto& [type, loadsTable] : rows) {
        SCOPED_TRACE(type);
        run(":MOD:TYPE " + type);
        const std::string frequency = ":FREQ " + std::to_string(++kilohertz) + "kHz";
        // loadsWhileStanding() also fails the test if the table is loaded between a start and the
        // next stop of the generator.
        EXPECT_EQ(loadsWhileStanding(run(frequency).trace), loadsTable);
        EXPECT_EQ(loadsWhileStanding(run(frequency).trace), false) << "the same frequency again";
        converse({{":MOD?", "0"}});
        EXPECT_EQ(word(MODULATOR), 0u);
    }
}

// A download's line ends in the CRC of its data, so 25 combinations of type and shape must leave
// just 5 different lines: the table depends on the shape, not on the type.
TEST_F(Modulation, EveryShapeLoadsATableOfItsOwn) {
    std::set<std::string> tables;
    for (const std::string& type : WAVE_TYPES) {
        run(switchOn(type));
        for (const std::string shape : {"SQU", "TRI", "RAMP", "NRAM", "SIN"}) {
            const Outcome outcome = run(":" + type + ":INT:FUNC " + shape + ";FUNC?");
            EXPECT_THAT(outcome.replies, ElementsAre(shape));
            const Lines downloads = startingWith(outcome.trace, "D 3");
            ASSERT_THAT(downloads, Not(IsEmpty())) << type << " " << shape;
            tables.insert(downloads.front());
        }
        // Noise is checked by bit 14 of the modulator's control word, not by a table.
        run(":" + type + ":INT:FUNC NOIS");
        EXPECT_TRUE(word(MODULATOR) & 0x4000) << type;
    }
    EXPECT_EQ(tables.size(), 5u);
    run(":MOD OFF");
    EXPECT_EQ(word(MODULATOR), 0u);
}

// While the type is off, a wave's name is ignored without an error and the query still answers
// SINC. It takes effect once the type is on with the ARB shape.
TEST_F(Modulation, ALibraryWaveIsTakenOnlyWhileItModulates) {
    service.root().installWaveLibrary();
    for (const std::string& type : WAVE_TYPES) {
        SCOPED_TRACE(type);
        const std::string arb = ":" + type + ":INT:FUNC:ARB";
        converse({{arb + " DUALTONE;ARB?", "SINC"}});
        run(switchOn(type) + ";INT:FUNC ARB");
        // Only one register or memory may end up with new content.
        EXPECT_THAT(changesBy(arb + " GAUSSIAN"), testing::SizeIs(1));
        // Names are matched without regard to case and answered in capitals.
        const Outcome outcome = run(arb + " dualtone");
        EXPECT_THAT(startingWith(outcome.trace, "D 3"), Not(IsEmpty()));
        EXPECT_THAT(outcome.panel, ElementsAre(EndsWith(" 39")));
        expectRefusedWithoutEffect({arb + " ARB"});
        converse({{arb + "?", "DUALTONE"}});
    }
}

// SUM is left out, as its source cannot be set. With the sync output on, choosing EXT must raise
// warning 2337, and bit 1 of the control word shows the external input.
TEST_F(Modulation, AnExternalSourceTakesTheSyncConnector) {
    for (const std::string type : {"AM", "FM", "PM", "PWM", "ASK", "FSK", "PSK"}) {
        SCOPED_TRACE(type);
        run(switchOn(type) + ";:OUTP:SYNC ON");
        EXPECT_THAT(noticesOf(":" + type + ":SOUR EXT"), ElementsAre("2337"));
        EXPECT_TRUE(word(MODULATOR) & 0x2);
        converse({{":" + type + ":SOUR?", "EXT"}});
        run(":MOD OFF");
    }
    // Nothing here sets the source back from the EXT of the first loop. Bit 16 does not come from
    // POL NEG alone: FSK with an internal source and NEG reads 0x8081.
    for (const std::string& type : KEY_TYPES) {
        run(switchOn(type) + ";PORT REAR;POL NEG");
        converse({{":" + type + ":PORT?", "REAR"}, {":" + type + ":POL?", "NEG"}});
        EXPECT_TRUE(word(MODULATOR) & 0x10000) << type;
    }
}

TEST_F(Modulation, SelectingATypeOutsideTheModeEnablesNothing) {
    // The type's flag goes on, so its flatness table is loaded, while the modulator stays off.
    for (const std::string type : {"FM", "FSK"}) {
        const Lines trace = run(":MOD:TYPE " + type).trace;
        EXPECT_THAT(startingWith(trace, "D 3 21820000"), Not(IsEmpty())) << type << ": flatness table";
        EXPECT_THAT(startingWith(trace, "D 3 21810000"), IsEmpty()) << type << ": modulating table";
        EXPECT_EQ(word(MODULATOR), 0u) << type;
    }
    run(":MOD:TYPE FM");
    // FM answers 1 while the mode is off, but PSK selected in the same way answers 0.
    converse({{":FM:STAT?", "1"}, {":MOD?", "0"}, {":MOD:TYPE PSK;:PSK:STAT?", "0"}});

    // The flatness table that the mode needs is loaded already.
    const Lines entry = run(":MOD:TYPE FM;:MOD ON").trace;
    EXPECT_THAT(startingWith(entry, "D 3 21820000"), IsEmpty()) << "flatness table";
    EXPECT_THAT(startingWith(entry, "D 3 21810000"), Not(IsEmpty())) << "modulating table";
    EXPECT_EQ(word(MODULATOR), 0x011u);
    // Selecting PWM keeps the carrier's phase of 90 degrees; only entering the mode sets it to 0.
    converse({{":MOD OFF;:FUNC PULS;:PHAS 90;:MOD:TYPE PWM;:PHAS?", real(90)}, {":MOD ON;:PHAS?", real(0)}});

    // With a noise carrier AM's flag goes on, yet the mode is not entered and the modulator stays
    // off.
    run(":MOD OFF;:FUNC NOIS;:AM:STAT ON");
    converse({{":AM:STAT?", "1"}, {":MOD?", "0"}});
    EXPECT_EQ(word(MODULATOR), 0u);
}

// A playing channel must be stopped before its type changes and started again as the last step.
TEST_F(Modulation, ATypeIsSelectedWhileAPlayingChannelStands) {
    run(":OUTP ON");
    EXPECT_EQ(firstAndLast(run(":MOD:TYPE FM").trace), (Lines{GENERATOR_STOPS, GENERATOR_STARTS}))
        << "in continuous mode";
    const Lines again = run(":MOD:TYPE FM").trace;
    EXPECT_THAT(again, Not(Contains(GENERATOR_STOPS))) << "the same type";
    // The same type again gives no stop, only the start. If the trace is a single line,
    // firstAndLast() returns it twice.
    EXPECT_EQ(firstAndLast(again), (Lines{GENERATOR_STARTS, GENERATOR_STARTS})) << "the same type";

    run(":MOD ON");
    EXPECT_EQ(firstAndLast(run(":MOD:TYPE PM").trace), (Lines{GENERATOR_STOPS, GENERATOR_STARTS}));

    run(":OUTP OFF");
    EXPECT_THAT(startingWith(run(":MOD:TYPE AM").trace, "W 3 20000004"), IsEmpty()) << "a channel that stands";
}

TEST_F(Modulation, TheOutputStageIsSetForThePeakAndRestoredAfterwards) {
    // Starting at 4 V makes both following steps, to 6 V and back, real changes, which gives a
    // reference sequence for each level.
    run(":OUTP ON;:VOLT 4");
    const std::string six = outputStage(run(":VOLT 6"));
    const std::string four = outputStage(run(":VOLT 4"));
    ASSERT_NE(six, four);
    // SUM adds half of the 4 V.
    for (const std::string start : {":SUM:STAT ON", ":ASK:AMPL 6;STAT ON"}) {
        EXPECT_THAT(outputStage(run(start)), EndsWith(six)) << start;
        EXPECT_THAT(outputStage(run(":MOD OFF")), EndsWith(four)) << start;
    }
}

// Widths count in 0.1 ns and duties in hundredths of a percent. In the 1 ms period 7 % is 70 us,
// or 700'000 counts. Channel 2's 100 us period must limit its own deviation and not channel 1's.
TEST_F(Modulation, PwmDeviationFitsTheChannelsOwnPulse) {
    run(":FUNC PULS;:SOUR2:FUNC PULS;:SOUR2:FREQ 10kHz");
    expectClamps({
        {":PWM:DEV", "MAX", real(4'998'936 * 1e-10), {"1365 2655"}},
        {":PWM:DEV:DCYC", "42949673", real(4998 * 0.01), {"1366 2653"}},
        {":PWM:DEV:DCYC", "-3", real(0), {"1366 2652"}},
        {":PWM:DEV:DCYC", "7", real(700 * 0.01), {}},
    });
    // The 50 ns deviation is 0.005 % of the period, half a duty step, so deriving the width from
    // the stored duty would lose it. It must survive both STAT ON and selecting the type again.
    converse({
        {":PWM:DEV?", real(700'000 * 1e-10)},
        {":SOUR2:PWM:DEV? MAX", real(499'836 * 1e-10)},
        {":PWM:DEV? MAX", real(4'998'936 * 1e-10)},
        {":PWM:DEV:DCYC? MAX", real(4998 * 0.01)},
        // Less than the duty's resolution: it survives only as the held width.
        {":FUNC:PULS:WIDT 500us;:PWM:DEV 50ns;STAT ON;DEV?", real(500 * 1e-10)},
        {":MOD:TYPE PWM;:PWM:DEV?", real(500 * 1e-10)},
    });
}

// Channel 3 is the pair's second half and may not change mode by itself; each attempt gives notice
// 2898. Ending the mode through channel 1 does release it.
TEST_F(Modulation, TheSecondChannelOfAnIqPairKeepsItsMode) {
    run(":FUNC:ADV:IQ:STAT ON");
    for (const std::string header : {"MOD", "AM:STAT", "PWM:STAT", "SUM:STAT", "SWE:STAT", "BURS:STAT"})
        EXPECT_THAT(noticesOf(":SOUR3:" + header + " ON"), ElementsAre("2898")) << header;
    EXPECT_THAT(noticesOf(":SOUR3:SUM:STAT OFF"), ElementsAre("2898")) << "which would end any mode";
    converse({{":SOUR3:MODE?", "ADV "}});
}

// Neither settings nor queries for channel 7 may give an error, a reply or a trace; the panel's
// lines are not checked.
TEST_F(Modulation, AChannelThatDoesNotExistIsSilent) {
    for (const std::string command :
         {"AM:STAT ON", "FM?", "SUM:AMPL?", "PM:INT:FUNC:ARB?", "SWE:TIME?", "BURS:NCYC 2"}) {
        const Outcome outcome = service.runFromPanel(":SOUR7:" + command);
        EXPECT_THAT(outcome.errors, IsEmpty()) << command;
        for (const Lines& effects : {outcome.replies, outcome.trace})
            EXPECT_THAT(effects, IsEmpty()) << command;
    }
}

} // namespace
