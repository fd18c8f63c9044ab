/*
 * Runs the linear, logarithmic and stepped sweep generators on a table of 1024 words and compares
 * chosen words, sums or counts with fixed integers. Each test fills a table of its own, so their
 * order does not matter.
 */
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"
#include "include/type/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

using Words = std::array<s64, 1024>;

TEST(Sweep, LinearIsCentredOrCountsFromTheStart) {
    Words words;
    sweepLinearWaveGenerate(words, {KILOHERTZ, 2 * KILOHERTZ});
    EXPECT_EQ(words[0], -900'719'787);
    EXPECT_EQ(words[1] - words[0], 1'760'938);
    EXPECT_EQ(words[1023], 900'719'787);

    // Counted from the start, a falling sweep begins at 0 and ends at minus the whole span, twice
    // the 900'719'787 that the centred one reaches.
    sweepLinearWaveGenerate(words, {.startFreq = 2 * KILOHERTZ, .stopFreq = KILOHERTZ, .centred = false});
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[1023], -1'801'439'574);
}

// Worked out with 50 decimal digits. The sum shows a last bit that is off in any word.
TEST(Sweep, LogarithmicIsRightToTheLastBit) {
    Words words;
    sweepLogWaveGenerate(words, {KILOHERTZ / 1000, 1'000'000 * KILOHERTZ});
    EXPECT_EQ(words[0], -900'719'924'573'379);
    EXPECT_EQ(words[341], -900'718'124'934'968);
    EXPECT_EQ(words[1000], 229'788'294'464'730);
    EXPECT_EQ(words[1023], 900'719'924'573'379);
    EXPECT_EQ(std::accumulate(words.begin(), words.end(), s64{0}), -832'505'714'798'219'870);
}

TEST(Sweep, StepsShareOutEveryPoint) {
    Words words;
    sweepStepWaveGenerate(words, {KILOHERTZ, 2 * KILOHERTZ}, 3);
    EXPECT_TRUE(std::ranges::is_sorted(words));
    // 1024 = 3 * 341 + 1, and the first step takes the point left over.
    EXPECT_EQ(std::ranges::count(words, -900'719'925), 342);
    EXPECT_EQ(std::ranges::count(words, 0), 341);
    EXPECT_EQ(std::ranges::count(words, 900'719'925), 341);
}

} // namespace
