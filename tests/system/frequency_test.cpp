// Carrier frequency, period and phase, and the frequencies of a sweep. The default model's sine ends at 350 MHz.
#include "system/channel_checks.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

namespace {

using Carrier = ServiceTest;
using SweepRange = ServiceTest;

// The carrier word is written as two registers, the low 32 bits at ..28 and the high bits at ..2c.
// 1 MHz gives 0x1a36e2eb1c4, so 6e2eb1c4 and 000001a3.
TEST_F(Carrier, EachChannelWritesItsWordToItsOwnCardAndOutput) {
    // trunc(f / 1.25 GHz × (2^51 - 1)): 1 801 439 850 948 for 1 MHz, 1 801 439 850 for 1 kHz.
    const struct {
        // `block` is completed by the last two address digits. Channels 1 and 3 share bus 3, 2 and
        // 4 share bus 4, and `otherBus` must stay silent.
        std::string channel, block, otherBus;
    } channels[] = {
        {"1", "W 3 218180", "W 4"}, {"2", "W 4 218180", "W 3"}, {"3", "W 3 258180", "W 4"}, {"4", "W 4 258180", "W 3"}};
    for (const auto& [channel, block, otherBus] : channels) {
        const Lines trace = service.run("SOUR" + channel + ":FREQ 1MHz").trace;
        EXPECT_THAT(trace, IsSupersetOf({block + "28 6e2eb1c4", block + "2c 000001a3"}));
        EXPECT_THAT(startingWith(trace, otherBus), IsEmpty());
    }
    // The word of 1 kHz fits 32 bits, yet the zero high word must be written too: the loop left
    // 1a3 there for 1 MHz.
    EXPECT_THAT(service.run("SOUR2:PER 1ms").trace, IsSupersetOf({"W 4 21818028 6b5fca6a", "W 4 2181802c 00000000"}));
    // Channel 4 still holds the 1 MHz of the loop, so the new period of channel 2 did not touch
    // its neighbour on the card.
    converse({{"SOUR2:FREQ?", "+1.000000000000000E+03"}, {"SOUR4:FREQ?", "+1.000000000000000E+06"}});
}

// A 203 line carries the value, its minimum and its maximum. At 350 MHz the period of 2.857 ns is
// reported rounded up, as 2.9e-09.
TEST_F(Carrier, AClampedFrequencyIsReportedWithAllThatItNarrows) {
    EXPECT_THAT(briefPanel(service.run("SOUR2:FREQ 1GHz")),
                ElementsAre("203 2 1286 350000000 1e-06 350000000", "302 2 1286 2663 350000000", "202 2 1286 350000000",
                            "202 2 1287 2.9e-09", "302 2 1288 2703 4", "203 2 1288 4 0.002 4", "202 2 1288 4",
                            "202 2 1298 0", "203 2 1292 0 0 0", "202 2 1292 0", "202 2 1296 2", "202 2 1297 -2"));
    const Lines period = briefPanel(service.run("PER 1e7"));
    // Only the first four lines matter here. The `std::min` keeps the end iterator in range when
    // fewer arrive, so the matcher fails instead of reading past the end.
    EXPECT_THAT(Lines(period.begin(), period.begin() + std::min<size_t>(period.size(), 4)),
                ElementsAre("302 1 1287 2665 1000000", "202 1 1287 1000000", "203 1 1287 1000000 2.9e-09 1000000",
                            "202 1 1286 1e-06"));
}

// The rows build on each other: `PER? XYZ` answers 1 ms because `FREQ DEF` stored 1 kHz and the
// refused rows after it changed nothing. In `1mHz` the m counts as mega, and -5 is raised to the
// minimum.
TEST_F(Carrier, TakesNumbersWithUnitsAndKeywords) {
    converse({
        sets("FREQ", "2.5khz", 2500),
        sets("FREQ", "1mHz", 1e6),
        sets("FREQ", "min", 1e-6),
        sets("FREQ", "-5", 1e-6),
        sets("FREQ", "1e3-", 1e-3), // a sign within the exponent is its sign
        sets("FREQ", "2e-3+", 2000),
        sets("PER", "5e2s-", 5e-2),
        refused("FREQ 1e3Hz+"),
        sets("FREQ", "MAXIMUM", 350e6),
        sets("FREQ", "DEF", 1e3),
        refused("FREQ"),
        refused("FREQ MAXI"),
        refused("FREQ 1V"),
        answers("FREQ? DEF", 1e3),
        answers("PER? XYZ", 1e-3),
        {"PER? MAX", "+1.0000000000000000E+06"}, // all 17 digits of the count
        sets("PER", "MIN", 2.9e-9),
        answers("PER MAX;:FREQ?", 1e-6),
        sets("FUNC:PULS:PER", "3ms", 3e-3),
        answers("FREQ?", 333.333334), // rounded up
        sets("FUNC:SQU:PER", "DEF", 1e-3),
        refused("PER 1HZ"),
    });
}

// Each row starts from the carrier the previous one left. The burst row stores 2.5 MHz for the
// ramp, while `FREQ? MAX` goes on answering 5 MHz. With harmonics up to order 3 the limit is 350
// MHz / 3.
TEST_F(Carrier, LimitsFollowTheWaveformAndTheMode) {
    converse({
        answers("FREQ MAX;:FUNC SQU;:FREQ?", 120e6),
        answers("FUNC:SQU:TRAN ON;:FREQ? MAX", 170e6),
        answers("FUNC ARB;:FREQ?", 100e6),
        answers("FUNC RAMP;:FREQ?", 5e6),
        answers("PER? MIN", 200e-9),
        answers("MODE BURS;:FREQ?", 2.5e6),
        answers("FREQ? MAX", 5e6),
        sets("FREQ", "MIN", 126e-6),
        answers("MODE CONT;:FUNC HARM;:FREQ?", 1e-3),
        answers("FREQ? MAX", 175e6),
        sets("PER", "MAX", 1000),
        answers("HARM:ORD 3;:FREQ 1e9;:FREQ?", 116'666'666.666),
        answers("FUNC PULS;:MODE MOD;:FREQ 1e9;:FREQ?", 25e6),
        sets("PER", "1ns", 8.4e-9),
    });
}

TEST_F(Carrier, IsCheckedOnAChangeOfWaveformByTheChannelsOwnDisplayUnit) {
    // The display unit is set for channel 1 alone. The same ramp limit is therefore reported as a
    // period of 200 ns there and as 5 MHz on channel 2.
    service.run("DISP:UNIT:RATE PER;:FREQ MAX;:SOUR2:FREQ MAX");
    EXPECT_THAT(briefPanel(service.run("SOUR1:FUNC RAMP"), "302"), ElementsAre("302 1 1287 2658 2e-07"));
    EXPECT_THAT(briefPanel(service.run("SOUR2:FUNC RAMP"), "302"), ElementsAre("302 2 1286 2657 5000000"));
}

TEST_F(Carrier, TheSettingsOfTheModeAreCheckedAgain) {
    service.run("FREQ 1MHz;:FM:STAT ON;:FM:DEV 500kHz");
    // The deviation ends 1 µHz below the new 1 kHz carrier. The burst's internal period is raised
    // to 4 µs more than the carrier's period of 1 s.
    converse({answers("PER 1ms;:FM:DEV?", 999.999999), answers("MODE BURS;:FREQ 1;:BURS:INT:PER?", 1.000004)});
}

TEST_F(Carrier, ANewPeriodRebuildsTheCompensationOfFsk) {
    service.run("FSK:STAT ON");
    // The first change must load the table; the identical second one must not, as nothing it is
    // built from has changed.
    EXPECT_NE(lastLoad(service.run("PER 10ns"), "3 21820000"), "");
    EXPECT_EQ(lastLoad(service.run("PER 10ns"), "3 21820000"), "");
}

TEST_F(Carrier, ANewFrequencyRebuildsTheCompensationOfASweep) {
    service.run("MODE SWE");
    EXPECT_NE(lastLoad(service.run("FREQ 2000"), "3 21820000"), "");
    EXPECT_EQ(lastLoad(service.run("FREQ 2000"), "3 21820000"), "");
}

TEST_F(Carrier, PhaseStaysWithinATurnAndIsZeroWhereItHasNoMeaning) {
    // trunc(phase / 360° × 16384), signed.
    EXPECT_THAT(service.run("SOUR3:PHAS -90").trace, Contains("W 3 25818038 fffff000"));
    // 1K is read as 1000 and held to 360, with the warning ahead of the stored value.
    EXPECT_THAT(briefPanel(service.run("PHAS 1K")), ElementsAre("302 1 1299 2639 360", "202 1 1299 360"));
    converse({
        sets("PHAS", "12.345", 12.34),
        refused("PHAS 90DEG"),
        refused("PHAS? DEF"),
        answers("PHAS? MIN", -360),
        sets("PHAS", "MAX", 360),
        answers("FUNC HARM;:PHAS 10;:PHAS?", 0),
        answers("FUNC SIN;:MODE BURS;:PHAS 10;:PHAS?", 0),
    });
}

// Start 100 Hz and stop 1 kHz give centre 550 and span 900. The widest span is 2 × (550 -
// 0.000001) = 1099.999998, and the lowest centre is 450 + 0.000001. A start above the stop makes
// the span negative, and a new centre keeps it: 5000 with -2000 stops at 4000.
TEST_F(SweepRange, TheFourFrequenciesFollowEachOther) {
    converse({
        answers("FREQ:SPAN? MAX", 1099.999998),
        answers("FREQ:SPAN? MIN", -1099.999998),
        answers("FREQ:CENT? MIN", 450.000001),
        answers("FREQ:CENT? MAX", 350e6 - 450),
        sets("FREQ:STAR", "3kHz", 3000),
        answers("FREQ:SPAN?", -2000),
        answers("FREQ:CENT? FOO", 2000),
        answers("FREQ:CENT 5000;STOP?", 4000),
        answers("FREQ:SPAN DEF;STAR?", 4550),
        sets("FREQ:CENT", "1", 450.000001),
        sets("FREQ:STOP", "MAX", 350e6),
        sets("FREQ:STOP", "DEF", 1000),
        sets("FREQ:STAR", "DEF", 100),
        refused("FREQ:STOP 1V"),
        answers("FUNC HARM;:FREQ:STAR? MAX", 175e6),
        answers("FREQ:CENT? MAX", 350e6 - 450),
    });
}

TEST_F(SweepRange, NoEndIsStoredOutsideTheWaveformsRange) {
    // The span is still 99 999 900 Hz when the centre moves to 1 MHz, so both ends overshoot the
    // ramp's range and are cut to 1 µHz and 5 MHz.
    converse({
        answers("FREQ:STOP 100MHz;:FUNC RAMP;:FREQ:CENT 1MHz;STAR?", 1e-6),
        answers("FREQ:STOP?", 5e6),
        answers("FREQ:SPAN?", 4'999'999.999999),
        // An odd span, whose upper half is the larger one.
        answers("FREQ:SPAN 0.000003;CENT 4999999.999999;STOP?", 5e6),
    });
}

} // namespace
