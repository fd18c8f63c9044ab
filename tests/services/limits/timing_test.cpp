/*
 * Checks the range tests, the conversions between frequency, period, width and duty, and the
 * limits that follow for square, ramp and pulse. Times count in 0.1 ns, frequencies in µHz and
 * duties in 0.01 %. Where a period is too short for a shape, its limits fall together on one value
 * instead of crossing.
 */
#include "fgen/api/source/timing.h"

#include <gtest/gtest.h>

namespace {

constexpr s64 MHZ = 1'000'000'000'000;

TEST(RangeCheck, TheOrderOfTestsDecidesOnlyBetweenCrossedLimits) {
    EXPECT_FALSE(checkValue(10, {0, 10}).clamped());
    EXPECT_EQ(checkValue(11, {0, 10}).status, API_VERIFY_ERROR_UP_LIMIT);
    EXPECT_EQ(checkValue(-1, {0, 10}).status, API_VERIFY_ERROR_LOW_LIMIT);

    s32 upperFirst = 5;
    s32 lowerFirst = 5;
    // With crossed limits the first test wins: 5 is above 3 here, and below 7 in verifyRange.
    verifyPara(upperFirst, {7, 3});
    verifyRange(lowerFirst, {7, 3});
    EXPECT_EQ(upperFirst, 3);
    EXPECT_EQ(lowerFirst, 7);
}

TEST(Timing, ConversionsRoundAsAsked) {
    // Periods round up: 28.57 becomes 29 and 83.3 becomes 84.
    EXPECT_EQ(periodOf(350 * MHZ), 29);
    EXPECT_EQ(periodOf(120 * MHZ), 84);
    EXPECT_EQ(per2Freq(3, Rounding::Up), 3'333'333'333'333'334);
    EXPECT_EQ(per2Freq(3), 3'333'333'333'333'333);
    EXPECT_EQ(verifyPulseWidth2Duty(3, 7, Rounding::Nearest), 4286);
    EXPECT_EQ(verifyPulseWidth2Duty(3, 7), 4285);
    EXPECT_EQ(veriPulseDuty2Width(3333, 100, Rounding::Up), 34);
    EXPECT_EQ(pulseDutyOf(1'000'000, MHZ / 1000), 1000);
}

TEST(Timing, DutyAndSymmetryNarrowWithFrequency) {
    EXPECT_EQ(squareDutyLimits(1), (ValueRange{1, 9999}));
    // The shortest width, 42, is 0.42 % of a period of 10'000, and 42 % of the 100 at 100 MHz.
    EXPECT_EQ(squareDutyLimits(MHZ), (ValueRange{42, 9958}));
    EXPECT_EQ(squareDutyLimits(100 * MHZ), (ValueRange{4200, 5800}));
    EXPECT_EQ(rampSymmetryLimits(1), (ValueRange{1, 999}));
    EXPECT_EQ(rampSymmetryLimits(MHZ), (ValueRange{20, 980}));
}

TEST(Timing, ShapesStayPossibleUnderAFastSine) {
    EXPECT_EQ(squareDutyLimits(350 * MHZ), (ValueRange{9999, 9999}));
    EXPECT_EQ(rampSymmetryLimits(350 * MHZ), (ValueRange{500, 500}));
    EXPECT_EQ(PulseTiming(29, true).widthLimits(14, 14), (ValueRange{42, 42}));
    EXPECT_EQ(pulseDutyOf(42, 350 * MHZ), 9999);
}

TEST(PulseTiming, WidthLimitsDependOnWhatIsHeld) {
    constexpr s64 MILLISECOND = 10'000'000;
    EXPECT_EQ(PulseTiming(MILLISECOND, true).widthLimits(14, 14), (ValueRange{42, MILLISECOND - 42}));
    // With false the duty sets the limits: 0.01 % of 10'000'000 is 1'000.
    EXPECT_EQ(PulseTiming(MILLISECOND, false).widthLimits(14, 14), (ValueRange{1'000, 9'999'000}));
    // (800 + 800) / 1.6 + 24 = 1'024, and two edges of 14 give 41.5, rounded up to 42.
    EXPECT_EQ(PulseTiming(MILLISECOND, true).widthLimits(800, 800), (ValueRange{1'024, MILLISECOND - 1'024}));
}

TEST(PulseTiming, EdgesAndDeviationFitIntoTheShorterPart) {
    const PulseTiming timing(10'000, true);
    EXPECT_EQ(timing.edgeLimits(1'000, 16), (ValueRange{14, 1'545})); // (1000 - 10 - 24) × 1.6
    EXPECT_EQ(timing.edgeLimits(9'000, 16), (ValueRange{14, 1'545}));
    EXPECT_EQ(timing.edgeLimits(42, 1'000), (ValueRange{14, 14}));
    EXPECT_EQ(timing.deviationRoom(1'000, 14, 14), 958);
    // These edges need a width of 1'024, so nothing is left, and the room stops at 0.
    EXPECT_EQ(timing.deviationRoom(1'000, 800, 800), 0);

    const PulseTiming slowest(periodOf(1), true);
    EXPECT_EQ(slowest.edgeLimits(periodOf(2), 14), (ValueRange{232'831, 10'000'000'000}));
}

} // namespace
