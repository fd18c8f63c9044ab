/*
 * Checks the arithmetic that bounds sweep, burst and modulation settings. The tests set the fields
 * of plain objects or call static functions, then compare the results with numbers worked out by
 * hand. Times come in two scales: sweep stages count 100 us, while cycle periods, burst periods
 * and delays count 100 ps.
 */
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/trigger/trigger.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Frequencies are whole microhertz, so a bare 125 below is 125 uHz.
constexpr s64 HZ = 1'000'000;
constexpr s64 SECOND = 10'000; // of a sweep
constexpr s64 VOLT = 10'000'000;

CApiSweep sweepOf(TSweepTypeEnum type, s64 time, s64 returnTime = 0, s64 startHold = 0, s64 stopHold = 0) {
    CApiSweep sweep;
    sweep.m_emSweepType = type;
    sweep.m_s64SweepTime = time;
    sweep.m_s64ReturnTime = returnTime;
    sweep.m_s64StartHold = startHold;
    sweep.m_s64StopHold = stopHold;
    return sweep;
}

// The maximum of one stage is the budget less the other stages. The linear sweep has 8000 s less 1
// ms on the internal trigger and 250'000 s on the bus; the logarithmic one has 500 s, so 500 - 10
// - 50 leaves 440 s. Where the others already exceed the budget, the sweep time keeps 1 ms and the
// return time 0.
TEST(SweepLimits, StagesShareOneBudget) {
    const struct {
        CApiSweep sweep;
        TTrigSourceEnum trigger;
        s64 timeMax;
        s64 returnMax;
    } cases[] = {
        {sweepOf(SWEEP_LINEAR, SECOND), TRIG_SOURCE_IMM, 79'999'990, 3600 * SECOND},
        {sweepOf(SWEEP_LINEAR, SECOND, 0, 5 * SECOND), TRIG_SOURCE_BUS, 249'995 * SECOND, 3600 * SECOND},
        {sweepOf(SWEEP_LOG, 300 * SECOND, 10 * SECOND, 50 * SECOND), TRIG_SOURCE_EXT, 440 * SECOND, 150 * SECOND},
        // Set up for the bus trigger, and far too long for the internal one.
        {sweepOf(SWEEP_LINEAR, 9000 * SECOND, 3600 * SECOND, 3600 * SECOND, 3600 * SECOND), TRIG_SOURCE_IMM, 10, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sweep.timeMaximum(CApiSweep::SWEEP_TIME, c.trigger), c.timeMax);
        EXPECT_EQ(c.sweep.timeMaximum(CApiSweep::RETURN_TIME, c.trigger), c.returnMax);
    }
    // 1 s and 2 s make 3 s, and 1 ms is added: 3.001 s in units of 100 ps.
    EXPECT_EQ(sweepOf(SWEEP_LINEAR, SECOND, 2 * SECOND).cyclePeriod(), 30'010'000'000);
}

TEST(SweepLimits, TrimmingCutsTheLaterStagesFirst) {
    std::array<s64, 4> times{300 * SECOND, 150 * SECOND, 70 * SECOND, 50 * SECOND};
    // The sum of 570 s is 70 s over the budget of 500 s. The last stage gives up its 50 s and the
    // third the other 20 s. True means that something was cut.
    EXPECT_TRUE(CApiSweep::verifySweepAllTime(times[0], times[1], times[2], times[3]));
    EXPECT_THAT(times, ElementsAre(300 * SECOND, 150 * SECOND, 50 * SECOND, 0));
    EXPECT_FALSE(CApiSweep::verifySweepAllTime(times[0], times[1], times[2], times[3]));
}

// Positions run from 0 to 1023. The first marker lies 400/900 of the way, and 1023 * 400 / 900 is
// cut to 454; the downward sweep gives 500/900 and 568. On the logarithmic scale 100 Hz is
// halfway, at 511. With four steps each takes 256 positions, so 512 is two steps in.
TEST(SweepLimits, MarkerStaysInsideTheTable) {
    const struct {
        TSweepTypeEnum type;
        s32 steps;
        s64 start, stop, marker, position;
    } cases[] = {
        {SWEEP_LINEAR, 2, 100 * HZ, 1000 * HZ, 500 * HZ, 454},
        {SWEEP_LINEAR, 2, 1000 * HZ, 100 * HZ, 500 * HZ, 568},
        {SWEEP_LINEAR, 2, 100 * HZ, 100 * HZ, 100 * HZ, 0},
        {SWEEP_LOG, 2, 10 * HZ, 1000 * HZ, 100 * HZ, 511},
        {SWEEP_STEP, 4, 1000 * HZ, 4000 * HZ, 2500 * HZ, 512},
        {SWEEP_STEP, 8, 100 * HZ, 1000 * HZ, 1000 * HZ, 1023}, // the rounded step width counts one step too many
        {SWEEP_STEP, 8, 100, 103, 102, 0},                     // steps of no width
    };
    for (const auto& c : cases) {
        CApiSweep sweep = sweepOf(c.type, SECOND);
        sweep.m_s32Step = c.steps;
        sweep.m_s64MKrFreq = c.marker;
        EXPECT_EQ(sweep.markerPosition(c.start, c.stop), c.position) << c.start << " to " << c.stop;
    }
}

// The minimum is the burst's length plus 4 us, and the maximum delay is what that leaves of the
// period, not below 0. At 3 MHz, 53 ticks of 64 units are 3392, and 40'000 more make 43'392.
TEST(BurstLimits, PeriodAndDelayFollowTheLength) {
    const struct {
        s64 cycles, frequency, periodMin, delayMax; // in a period of 10 ms
    } cases[] = {
        {1, 1000 * HZ, 10'040'000, 89'960'000},
        {1, 3'000'000 * HZ, 43'392, 99'956'608}, // 333.4 ns take 53 ticks
        {10, 1000 * HZ, 100'040'000, 0},
        {1'000'000, 1, 80'000'000'000'000, 0}, // 1e22 does not fit the type
    };
    for (const auto& c : cases) {
        CApiBurst burst;
        burst.m_s64BurstNcycles = c.cycles;
        EXPECT_EQ(CApiBurst::periodMinimum(burst.length(c.frequency)), c.periodMin);
        EXPECT_EQ(burst.delayMaximum(c.frequency, TRIG_SOURCE_IMM), c.delayMax);
        EXPECT_EQ(burst.delayMaximum(c.frequency, TRIG_SOURCE_BUS), 850'000'000'000);
    }
}

TEST(BurstLimits, InternalTriggerLimitsTheCycles) {
    EXPECT_EQ(CApiBurst::cyclesMaximum(1000 * HZ, TRIG_SOURCE_IMM), 1'000'000);
    // 8000 s at 100 Hz would hold 800'000 cycles, but the added 4 us costs one. At 125 uHz a
    // single cycle fills the 8000 s, and 1 is still allowed.
    EXPECT_EQ(CApiBurst::cyclesMaximum(100 * HZ, TRIG_SOURCE_IMM), 799'999);
    EXPECT_EQ(CApiBurst::cyclesMaximum(125, TRIG_SOURCE_IMM), 1);
    EXPECT_EQ(CApiBurst::cyclesMaximum(125, TRIG_SOURCE_EXT), 1'000'000);
}

// The deviation stops 1 uHz short of the carrier, or at the distance to the highest frequency if
// that is less. A carrier above the highest leaves 0.
TEST(ModulationLimits, FmDeviationKeepsTheCarrierInRange) {
    constexpr s64 HIGHEST = 2'500'000 * HZ;
    EXPECT_EQ(CApiFM::deviationMaximum(1000 * HZ, HIGHEST), 1000 * HZ - 1);
    EXPECT_EQ(CApiFM::deviationMaximum(2'000'000 * HZ, HIGHEST), 500'000 * HZ);
    EXPECT_EQ(CApiFM::deviationMaximum(4'000'000 * HZ, HIGHEST), 0);
}

TEST(ModulationLimits, PwmDutySurvivesItsConversionToAWidth) {
    EXPECT_EQ(CApiPWM::veriPulseDuty2Width(700, 10'000'000), 700'000);
    // Duty counts in 0.01 %, and the width is rounded up: 10'001 / 10'000 becomes 2.
    EXPECT_EQ(CApiPWM::veriPulseDuty2Width(1, 10'001), 2);
    for (const s64 period : {10'000'000, 30'000'000, 49'000'000, 3'333'334})
        for (s64 duty = 0; duty <= 5000; ++duty)
            ASSERT_EQ(CApiPWM::verifyPulseWidth2Duty(CApiPWM::veriPulseDuty2Width(duty, period), period), duty)
                << period;
}

TEST(ModulationLimits, OvermodulationRaisesThePeak) {
    CApiAM am;
    EXPECT_EQ(am.peakAmplitude(5 * VOLT), 5 * VOLT);
    am.m_s64AmDepth = 120'000;
    // A depth of 120 % gives 5 V * (1 + 1.2) / 2 = 5.5 V; with DSSC it is 5 V * 1.2 = 6 V.
    EXPECT_EQ(am.peakAmplitude(5 * VOLT), 55'000'000);
    am.m_bAmDSSC = true;
    EXPECT_EQ(am.peakAmplitude(5 * VOLT), 6 * VOLT);
}

TEST(ModulatingWave, LibrarySamplesAreDecimatedAndCentred) {
    // Twelve samples for three entries means that every fourth is taken, at 0, 4 and 8. The ones
    // between are filler that must not show.
    const std::array<u16, 12> samples{0, 1, 1, 1, 32767, 1, 1, 1, 65535, 1, 1, 1};
    std::array<s16, 3> table{};
    CApiMod::moduAmWaveDistill(table, samples);
    EXPECT_THAT(table, ElementsAre(-32766, 0, 32767));
}

} // namespace
