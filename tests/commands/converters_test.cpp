/*
 * Pins down how command text becomes stored integers and how those become reply values. Voltages
 * count in units of 100 nV, so 1 V is 10'000'000, and are stored as open-circuit values: a load R
 * scales them by (R + 50) / R on the way in and back again on the way out. The tests run tables of
 * inputs, with a marker value to show that refused text leaves the output unchanged.
 */
#include "include/type/units.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr s64 MAXIMUM = 777;
constexpr s64 MINIMUM = -777;
constexpr s64 UNTOUCHED = 42;
constexpr s64 LARGEST = std::numeric_limits<s64>::max();

TEST(Converters, Amplitudes) {
    struct Case {
        const char* text;
        TBasicWaveTypeEnum wave;
        s64 load;
        s32 result;
        s64 value = UNTOUCHED;
        TAmplUnitEnum unit = AMPL_UNIT_VPP;
    };
    // Amplitudes are rounded before the load is applied: 12'345'678.51 becomes 12'345'679 and
    // doubles at 50 ohms, while an exact half goes down. 1e8 stops at 10,000 V. 10 dBm into 50
    // ohms is 2 Vpp at the load, so 4 V is stored. The limits serve only the words for them; other
    // values are not held within them.
    const Case cases[] = {
        {"1.234567850", BASIC_WAVE_SIN, LOAD_HIGH_Z, 0, 12'345'678},
        {"1.234567851", BASIC_WAVE_SIN, 50, 0, 24'691'358},
        {"100mVpp", BASIC_WAVE_ARB, 75, 0, 1'666'666},
        {"1e8", BASIC_WAVE_SIN, LOAD_HIGH_Z, 0, 100'000'000'000},
        {"1VRMS", BASIC_WAVE_SIN, LOAD_HIGH_Z, 0, 28'284'271, AMPL_UNIT_VRMS},
        {"1vrms", BASIC_WAVE_RAMP, LOAD_HIGH_Z, 0, 34'641'016, AMPL_UNIT_VRMS},
        {"1VRMS", BASIC_WAVE_NOISE, LOAD_HIGH_Z, 0, 52'600'000, AMPL_UNIT_VRMS},
        {"0DBM", BASIC_WAVE_SIN, 50, 0, 12'649'110, AMPL_UNIT_DBM},
        {"10DBM", BASIC_WAVE_SIN, 50, 0, 40'000'000, AMPL_UNIT_DBM},
        {"M", BASIC_WAVE_SIN, 50, 0, MAXIMUM},
        {"mini", BASIC_WAVE_SIN, 50, 0, MINIMUM},
        {"DEF", BASIC_WAVE_SIN, 50, 0, 50'000'000},
        {"", BASIC_WAVE_SIN, 50, 2},
        {"MAXIMUMS", BASIC_WAVE_SIN, 50, 2},
        {"M1", BASIC_WAVE_SIN, 50, -2},
        {"1VRMS", BASIC_WAVE_ARB, 50, 2},
        {"0DBM", BASIC_WAVE_SIN, LOAD_HIGH_Z, 2},
        {"1", BASIC_WAVE_DC, 50, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        s64 value = UNTOUCHED;
        TAmplUnitEnum unit = AMPL_UNIT_VPP;
        EXPECT_EQ(str2Vpp(each.text, MAXIMUM, MINIMUM, each.wave, each.load, unit, value), each.result);
        EXPECT_EQ(value, each.value);
        EXPECT_EQ(unit, each.unit);
    }

    s64 value = 0;
    TAmplUnitEnum channelUnit = AMPL_UNIT_mVRMS;
    // One volt RMS of a square wave is 2 Vpp: the channel's unit selects RMS but does not turn the
    // number into millivolts.
    str2Vpp("1", MAXIMUM, MINIMUM, BASIC_WAVE_SQU, LOAD_HIGH_Z, channelUnit, value);
    EXPECT_EQ(value, 20'000'000) << "a bare number is in the channel's unit";
}

TEST(Converters, OffsetsAndLevels) {
    struct Case {
        decltype(&str2Vdc) convert;
        const char* text;
        s64 load;
        s64 value;
    };
    // Offsets are scaled first and then lose their fraction, so 12'345'678.51 at 50 ohms gives
    // 24'691'357, one less than the amplitude. A zero load yields 0 instead of a division, and
    // huge values stop at a hundredth of the s64 range.
    const Case cases[] = {
        {str2Vdc, "1.234567851VDC", 50, 24'691'357},
        {str2Vdc, "-1.234567899", LOAD_HIGH_Z, -12'345'678},
        {str2Vdc, "1e8", 50, 2'000'000'000'000'000},
        {str2Vdc, "-9e9", 1, -LARGEST / 100},
        {str2Vdc, "1", 0, 0},
        {str2Vdc, "M1", 50, UNTOUCHED},
        {str2Vdc, "", 50, UNTOUCHED},
        {str2HLevel, "1VDC", 50, UNTOUCHED},
        {str2HLevel, "d", 50, 25'000'000},
        {str2LLevel, "DEFAULT", 50, -25'000'000},
    };
    for (const Case& each : cases) {
        s64 value = UNTOUCHED;
        EXPECT_EQ(each.convert(each.text, MAXIMUM, MINIMUM, each.load, value), each.value == UNTOUCHED ? 2 : 0)
            << each.text;
        EXPECT_EQ(value, each.value) << each.text;
    }
}

TEST(Converters, VoltagesForReplies) {
    // Halves round upwards: 2.5 becomes 3 and -2.5 becomes -2.
    EXPECT_EQ(vdc2ll(5, 50), 3);
    EXPECT_EQ(vdc2ll(-5, 50), -2);
    EXPECT_EQ(vpp2ll(50'000'000, LOAD_HIGH_Z, BASIC_WAVE_SIN, AMPL_UNIT_VRMS), 17'677'670);
    EXPECT_EQ(vpp2ll(50'000'000, 50, BASIC_WAVE_PULSE, AMPL_UNIT_mVRMS), 12'500'000);
    EXPECT_EQ(vpp2ll(50'000'000, 50, BASIC_WAVE_HARM, AMPL_UNIT_VRMS), 25'000'000);
    EXPECT_EQ(vpp2ll(40'000'000, 50, BASIC_WAVE_SIN, AMPL_UNIT_DBM), 100'000'000);
    EXPECT_EQ(vpp2ll(10'000'000, 50, BASIC_WAVE_SIN, AMPL_UNIT_DBM), -20'411'998);
    EXPECT_EQ(vpp2ll(10'000'000, LOAD_HIGH_Z, BASIC_WAVE_SIN, AMPL_UNIT_DBM), 0);
}

TEST(Converters, SampleRates) {
    // Rates count in millionths of a sample per second; fractions are cut off and overflow stops
    // at the s64 limits.
    const std::pair<const char*, s64> cases[] = {
        {"10kSa/s", 10'000'000'000}, {"2.5", 2'500'000},  {"7.9uSa/s", 7},         {"maximum", 1'250'000'000'000'000},
        {"1e30", LARGEST},           {"-1e30", -LARGEST}, {"10 kSa/s", UNTOUCHED}, {"MAXI", UNTOUCHED},
        {"nan", UNTOUCHED},          {"", UNTOUCHED},
    };
    for (const auto& [text, expected] : cases) {
        s64 rate = UNTOUCHED;
        EXPECT_EQ(scpiSRateConvert(text, rate), expected == UNTOUCHED ? 0xB0000 : 0) << text;
        EXPECT_EQ(rate, expected) << text;
    }
}

TEST(Converters, RecognisesBareNumbers) {
    for (const char* text : {"12", "-1.5", ".5", "1e-3", "+1E3"})
        EXPECT_TRUE(isNR1(text)) << text;
    // A sign needs a digit right after it, so "+.5" fails although ".5" passes.
    for (const char* text : {"", "+", "+.5", "1e", "e1", "1.x", "1.e5", "1.", "1kHz"})
        EXPECT_FALSE(isNR1(text)) << text;
}

} // namespace
