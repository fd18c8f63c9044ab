/*
 * Checks how amplitudes and levels are converted for display and how an amplitude is carried over
 * to another wave type. Voltages count in 0.1 µV without a load, and a load leaves load / (load +
 * 50) of them. Shown values are rounded to a few digits, whereas the conversion between waves
 * truncates.
 */
#include "fgen/api/source/voltage/amplitude_units.h"

#include <gtest/gtest.h>

#include "include/type/units.h"

namespace {

TEST(ShownAmplitude, FollowsLoadCrestFactorAndUnit) {
    // A sine's 10'000'000 / 2√2 = 3'535'533 is shown with six digits as 3'535'530. Into 150 Ω the
    // pulse first drops to 7'500'000 and is then halved. One dBm counts 10'000'000, and 0 is shown
    // where no level can be worked out: at high impedance or without an amplitude.
    const struct {
        s64 vpp;
        s64 load;
        TBasicWaveTypeEnum wave;
        TAmplUnitEnum unit;
        s64 shown;
    } cases[] = {
        {50'000'000, LOAD_HIGH_Z, BASIC_WAVE_SIN, AMPL_UNIT_VPP, 50'000'000},
        {50'000'000, 50, BASIC_WAVE_SIN, AMPL_UNIT_mVPP, 25'000'000},
        {10'000'000, LOAD_HIGH_Z, BASIC_WAVE_SIN, AMPL_UNIT_VRMS, 3'535'530},
        {10'000'000, LOAD_HIGH_Z, BASIC_WAVE_RAMP, AMPL_UNIT_mVRMS, 2'886'750},
        {10'000'000, 150, BASIC_WAVE_PULSE, AMPL_UNIT_VRMS, 3'750'000},
        {10'000'000, LOAD_HIGH_Z, BASIC_WAVE_NOISE, AMPL_UNIT_VRMS, 1'901'140},
        {10'000'000, LOAD_HIGH_Z, BASIC_WAVE_HARM, AMPL_UNIT_VRMS, 10'000'000},
        {10'000'000, 50, BASIC_WAVE_SIN, AMPL_UNIT_DBM, -20'412'000}, // 0.625 mW
        {40'000'000, 50, BASIC_WAVE_SIN, AMPL_UNIT_DBM, 100'000'000}, // 10 mW
        {10'000'000, LOAD_HIGH_Z, BASIC_WAVE_SIN, AMPL_UNIT_DBM, 0},
        {0, 50, BASIC_WAVE_SIN, AMPL_UNIT_DBM, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(panel::vpp2ll(c.vpp, c.load, c.wave, c.unit), c.shown) << "case " << &c - cases;
}

TEST(ShownLevel, KeepsSixDigitsOrFiveAndTheSign) {
    // Positive values keep six digits and negative ones five. Halves go away from zero: -101 into
    // 50 Ω is -50.5 and becomes -51.
    const struct {
        s64 value;
        s64 load;
        s64 shown;
    } cases[] = {
        {12'345'678, LOAD_HIGH_Z, 12'345'700},
        {-12'345'678, LOAD_HIGH_Z, -12'346'000},
        {999'999, LOAD_HIGH_Z, 999'999},
        {1'000'004, LOAD_HIGH_Z, 1'000'000},
        {1'000'005, LOAD_HIGH_Z, 1'000'010},
        {-99'999, LOAD_HIGH_Z, -99'999},
        {-100'005, LOAD_HIGH_Z, -100'010},
        {101, 50, 51},
        {-101, 50, -51},
        {0, 50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(panel::vdc2ll(c.value, c.load), c.shown) << c.value;
}

TEST(AmplitudeForNewWave, KeepsTheRmsValueAndTruncatesEachStep) {
    const auto convert = [](s64 vpp, TBasicWaveTypeEnum from, TBasicWaveTypeEnum to) {
        return amplitudeForNewWave(vpp, AMPL_UNIT_VRMS, LOAD_HIGH_Z, from, to);
    };
    EXPECT_EQ(convert(40'000'000, BASIC_WAVE_SQU, BASIC_WAVE_SIN), 56'568'542);
    // The way back loses 2: 56'568'542 / 2√2 is cut to 19'999'999, and twice that is 39'999'998.
    EXPECT_EQ(convert(56'568'542, BASIC_WAVE_SIN, BASIC_WAVE_SQU), 39'999'998);
    EXPECT_EQ(convert(20'000'000, BASIC_WAVE_SQU, BASIC_WAVE_RAMP), 34'641'016);
    EXPECT_EQ(convert(20'000'000, BASIC_WAVE_SIN, BASIC_WAVE_ARB), 20'000'000);
    EXPECT_EQ(amplitudeForNewWave(123, AMPL_UNIT_VPP, 50, BASIC_WAVE_SQU, BASIC_WAVE_SIN), 123);
}

TEST(AmplitudeForNewWave, KeepsThePowerAndSurvivesDc) {
    const auto convert = [](s64 vpp, TBasicWaveTypeEnum from, TBasicWaveTypeEnum to) {
        return static_cast<f64>(amplitudeForNewWave(vpp, AMPL_UNIT_DBM, 50, from, to));
    };
    EXPECT_NEAR(convert(40'000'000, BASIC_WAVE_SIN, BASIC_WAVE_SQU), 28'284'271, 3);
    // With DC on either side the amplitude is passed through unchanged.
    EXPECT_EQ(convert(400'000, BASIC_WAVE_SIN, BASIC_WAVE_DC), 400'000); // -30 dBm
    EXPECT_EQ(convert(400'000, BASIC_WAVE_DC, BASIC_WAVE_SIN), 400'000);
}

} // namespace
