/*
 * Tests the reading of numbers from text into scaled integers and the conversion of floating point
 * to integers. The strict readers, str2ll and str2ll_Volt, take a whole text with multiplier and
 * unit or refuse it; the leading readers take the number in front and ignore what follows. Tables
 * give each text with its expected value, and an empty optional stands for a refusal.
 */
#include "include/type/units.h"
#include "misc/leading_number.h"
#include "misc/unit_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr s64 HIGHEST = std::numeric_limits<s64>::max();
constexpr s64 LOWEST = std::numeric_limits<s64>::min();
constexpr std::optional<s64> REFUSED;

// The ratio is the number of steps in one unit: 1.5kHz gives 1,500,000,000, so FREQ_RATIO is a
// million per hertz. The letter m depends on the unit, a million for a frequency and a thousandth
// for a time. In 1e-1+2 the last sign counts and the digits join, which makes the exponent 12.
TEST(NumberText, ReadsMultipliersUnitsAndExponents) {
    const struct {
        std::string text;
        s64 ratio;
        TApiValUnitType unit;
        std::optional<s64> expected;
    } cases[] = {
        {"1.5kHz", FREQ_RATIO, UNIT_FREQ, 1'500'000'000},
        {"5 kHz", FREQ_RATIO, UNIT_FREQ, 5'000'000'000},
        {"5m", 1, UNIT_FREQ, 5'000'000},
        {"5mhz", 1, UNIT_FREQ, 5'000'000},
        {"5ms", TIME_RATIO, UNIT_TIME, 50'000'000},
        {"2GSa/s", 1, UNIT_S_RATE, 2'000'000'000},
        {"-2.5e-3", TIME_RATIO, UNIT_TIME, -25'000'000},
        // A sign within the exponent sets its sign; a minus may follow the unit that ended it, a plus may not.
        {"1e3-", FREQ_RATIO, UNIT_FREQ, 1'000},
        {"1e-3+", FREQ_RATIO, UNIT_FREQ, 1'000'000'000},
        {"1e-1+2", 1, UNIT_NULL, 1'000'000'000'000},
        {"1e3Hz-", FREQ_RATIO, UNIT_FREQ, 1'000},
        {"1e3Hz+", FREQ_RATIO, UNIT_FREQ, REFUSED},
        {"1e3 +", FREQ_RATIO, UNIT_FREQ, REFUSED},
        {".5", 100, UNIT_NULL, 50},
        {"5.", 100, UNIT_NULL, 500},
        {"1.2.3", 100, UNIT_NULL, 123},
        {"1.23456789", 1000, UNIT_NULL, 1234},
        // Digits are shifted first and dropped once.
        {"1500e-3", 100, UNIT_NULL, 150},
        {"20000e-12", TIME_RATIO, UNIT_TIME, 200},
        {"0.0001e12", FREQ_RATIO, UNIT_FREQ, 100'000'000'000'000},
        {"1e-20", FREQ_RATIO, UNIT_FREQ, 0},
        {"0e9999", FREQ_RATIO, UNIT_FREQ, 0},
        {"1e11", FREQ_RATIO, UNIT_FREQ, 100'000'000'000'000'000},
        {"1e12", FREQ_RATIO, UNIT_FREQ, HIGHEST},
        {"9500000000000", FREQ_RATIO, UNIT_FREQ, HIGHEST},
        {"-1G", TIME_RATIO, UNIT_TIME, LOWEST},
        {"1V", FREQ_RATIO, UNIT_FREQ, REFUSED},
        {"90deg", 100, UNIT_NULL, REFUSED},
    };
    for (const auto& c : cases) {
        // The 77 must survive a refusal, so callers keep their old value when the text is bad.
        s64 value = 77;
        EXPECT_EQ(str2ll(c.text, c.ratio, value, c.unit), c.expected ? 0 : -1) << c.text;
        EXPECT_EQ(value, c.expected.value_or(77)) << c.text;
    }
}

// A sign behind the unit is refused in 1kHz-, although the table above takes it in 1e3Hz-, where
// the unit ends an exponent. The leading reader accepts -.5, this one does not.
TEST(NumberText, RefusesWhatIsNoNumber) {
    s64 value = 0;
    for (const char* text :
         {"", "+", ".", "-.5", "MAX", "1.E3", "1E", "1e+", "1e1.5", "1e12345", "5 5", "5kHz ", "1-2", "1kHz-"})
        EXPECT_EQ(str2ll(text, 1, value, UNIT_FREQ), -1) << text;
    // A text of 33 digits is refused and not saturated.
    EXPECT_EQ(str2ll(std::string(33, '1'), 1, value, UNIT_FREQ), -1);
}

TEST(NumberText, VoltagesKnowNoMegaAndNameTheirUnit) {
    s64 value = 0;
    std::string unit = "kept";
    // A bare number leaves the unit text alone. Once letters follow, it is rewritten: in capitals
    // if a unit is named, empty if there is only a multiplier.
    ASSERT_EQ(str2ll_Volt("2", 1000, value, UNIT_VPP, &unit), 0);
    EXPECT_EQ(unit, "kept");
    ASSERT_EQ(str2ll_Volt("100MVrms", 1000, value, UNIT_VPP, &unit), 0);
    // M means a thousandth here: 100 times 0.001 times the ratio 1000 is 100.
    EXPECT_EQ(std::pair(value, unit), std::pair(s64{100}, std::string("VRMS")));
    ASSERT_EQ(str2ll_Volt("7M", 1000, value, UNIT_VPP, &unit), 0);
    EXPECT_EQ(std::pair(value, unit), std::pair(s64{7}, std::string()));
}

// The digits are scaled as decimals. In binary floating point 0.29 times 100 falls just below 29
// and would be cut to 28. Further digits are dropped towards zero, and the k of 12kHz ends the
// number without multiplying it.
TEST(NumberText, ALeadingNumberIsExactInItsUnit) {
    const std::pair<const char*, std::optional<s64>> cases[] = {
        {"0.29", 29},     {" -10.559", -1055}, {"12kHz", 1200},    {"1.5e1", 1500},
        {"-.5", -50},     {"3e", 300},         {"1e400", HIGHEST}, {"-1e99999999999", LOWEST},
        {"abc", REFUSED}, {"nan", REFUSED},    {"-.e1", REFUSED},  {"", REFUSED},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(leadingNumber(text, 100), expected) << text;
    // Saturates, where keeping the low 32 bits would give 1.
    EXPECT_EQ(leadingInteger<s32>("4294967297"), 2147483647);
    EXPECT_EQ(leadingReal("-2.5e-1V"), -0.25);
    EXPECT_FALSE(leadingReal("1e999"));
}

// In C++ a cast from a floating-point value outside the integer's range is undefined, so these
// limits have to be applied before the cast. A fraction is cut towards zero, and a NaN gives 0.
TEST(NumberText, FloatingPointSaturatesAlikeOnEveryProcessor) {
    EXPECT_EQ(toInteger<s64>(9.3e18), HIGHEST);
    EXPECT_EQ(toInteger<s32>(2147483648.0F), 2147483647);
    EXPECT_EQ(toInteger<s16>(-1.9), -1);
    EXPECT_EQ(toInteger<u32>(-1.0), 0U);
    EXPECT_EQ(toInteger<s64>(std::nan("")), 0);
}

} // namespace
