/*
 * Checks the arithmetic that ties a channel's value to its reference by an offset or a ratio:
 * follow() leads from the reference to the channel, implied() back, and reach() and feasible()
 * tell what the channel's own limits leave.
 */
#include "fgen/api/multichannel/coupling.h"

#include <gtest/gtest.h>

namespace {

using enum Coupled;

constexpr s64 MHZ = 1'000'000'000'000;
constexpr ValueRange TURN{-36'000, 36'000};

Coupling byOffset(Coupled quantity, s64 deviation) {
    return {quantity, true, OFFSET, unitRatio(quantity), deviation};
}

// Ratios are whole numbers: 3'000 triples a frequency, and 150 means 1.5 for a phase.
Coupling byRatio(Coupled quantity, s64 ratio) {
    return {quantity, true, RATIO, ratio, 0};
}

TEST(Coupling, WorksInBothDirections) {
    EXPECT_EQ(byOffset(Frequency, 1'000).follow(9'000), 10'000);
    EXPECT_EQ(byOffset(Frequency, 1'000).implied(10'000), 9'000);
    EXPECT_EQ(byRatio(Frequency, 3'000).follow(3), 9);
    EXPECT_EQ(byRatio(Frequency, 3'000).implied(10), 3);
    EXPECT_EQ(byRatio(Phase, 150).follow(-6'000), -9'000);
    // 500 MHz × 1'000'000 is 5 × 10^20, more than 64 bits hold.
    EXPECT_GT(byRatio(Frequency, 1'000'000).follow(500 * MHZ), 1'000 * MHZ) << "must not wrap around";
}

TEST(Coupling, NarrowsChannelAndReference) {
    const ValueRange own{1, 350 * MHZ};
    EXPECT_EQ(byOffset(Frequency, MHZ).reach(own, {1, 1'000 * MHZ}), (ValueRange{MHZ + 1, 350 * MHZ}));
    EXPECT_EQ(byRatio(Frequency, 2'000).reach(own, {1, 100 * MHZ}), (ValueRange{2, 200 * MHZ}));
    EXPECT_EQ(byRatio(Frequency, 2'000).implied(own), (ValueRange{0, 175 * MHZ}));
    EXPECT_EQ(byRatio(Phase, 50).reach(TURN, {-101, 101}), (ValueRange{-51, 51}));
    EXPECT_EQ(byOffset(Phase, 9'000).implied(TURN), (ValueRange{-45'000, 27'000}));
}

TEST(Coupling, IsFeasibleUpToTheLastReachableValue) {
    const ValueRange own{20'000, 200'000'000};
    // The lowest reference, 20'000, plus 199'980'000 just meets the upper limit of 200'000'000.
    EXPECT_TRUE(byOffset(Voltage, 199'980'000).feasible(own, 40'000'000));
    EXPECT_FALSE(byOffset(Voltage, 199'980'001).feasible(own, 40'000'000));
    EXPECT_TRUE(byOffset(Voltage, -39'980'000).feasible(own, 40'000'000));
    EXPECT_FALSE(byOffset(Voltage, -39'980'001).feasible(own, 40'000'000));
    EXPECT_FALSE(byRatio(Voltage, 1).feasible(own, 10'000'000));
    EXPECT_FALSE(byRatio(Frequency, 0).feasible({1, MHZ}, MHZ));
    // For a phase the 0 does not narrow the reference: 36'000 - 72'000 = -36'000 still counts as
    // reachable.
    EXPECT_TRUE(byOffset(Phase, -72'000).feasible(TURN, 0));
    EXPECT_FALSE(byOffset(Phase, 72'001).feasible(TURN, 36'000));
}

} // namespace
