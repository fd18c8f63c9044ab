/*
 * Runs findComparatorThreshold against a simulated comparator and expects the middle between its
 * rising and falling codes, or 0 if no code makes it rise.
 */
#include "fgen/api/calibration/comparator_search.h"

#include <gtest/gtest.h>

TEST(ComparatorSearch, FindsTheMiddleOfTheHysteresisWithinTheDacsCodes) {
    const struct {
        s32 rises, falls;
        u32 expected;
    } cases[] = {{4101, 4089, 4095},       {200, 190, 195},          {400, 380, 390},
                 {16'100, 16'050, 16'075}, {16'300, 16'280, 16'290}, {20'000, 19'000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rises);
        bool high = false;
        s32 strayCodes = 0;
        const u32 found = findComparatorThreshold([&](s32 code) -> u32 {
            strayCodes += code < 0 || code > 0x3FFF;
            // The answer depends on the previous one: with 4101 and 4089, code 4095 repeats
            // whichever level came before.
            high = high ? code > c.falls : code >= c.rises;
            return high;
        });
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(strayCodes, 0);
    }
}
