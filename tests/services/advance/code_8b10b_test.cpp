/*
 * Tests the 8b/10b conversion by the properties of the code, over all accepted names, and then
 * against literal groups. allGroups() converts the names from both running disparities and records
 * the disparity before and after. One test checks the groups singly, the next joins two wherever
 * the disparities meet, and the last compares chosen symbols with their groups and bytes.
 */
#include "fgen/api/source/advance/pattern/code_8b10b.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Group {
    std::string name;
    Pattern8B10BDisparityEnum before;
    Pattern8B10BDisparityEnum after;
    std::string bits;
};

/// Every name that is accepted, in both disparities.
std::vector<Group> allGroups() {
    std::vector<Group> groups;
    for (const char letter : {'D', 'K'}) {
        // Tries D0.0 to D39.9 and the same for K, beyond the valid range, and lets
        // isValid8B10BCharacter decide which names stay.
        for (int n = 0; n < 400; ++n) {
            const std::string name = letter + std::to_string(n / 10) + "." + std::to_string(n % 10);
            if (!isValid8B10BCharacter(name))
                continue;
            for (const auto before : {RD_NEGATIVE, RD_POSITIVE}) {
                // The last disparity starts equal to the first, because Convert8B10B reads it as
                // its start and updates it in place.
                Group& group = groups.emplace_back(Group{name, before, before, {}});
                group.bits = Convert8B10B(name, group.after, true);
            }
        }
    }
    return groups;
}

int excessOfOnes(std::string_view bits) {
    // Twice the ones less the length equals ones minus zeros: four ones in six bits give 2.
    return static_cast<int>(2 * std::ranges::count(bits, '1') - std::ssize(bits));
}

int valueOf(Pattern8B10BDisparityEnum disparity) {
    return disparity == RD_POSITIVE ? 1 : -1;
}

size_t findComma(const std::string& bits, size_t from) {
    // npos is the largest size_t, so the minimum is the earlier match, or npos when neither comma
    // occurs.
    return std::min(bits.find("0011111", from), bits.find("1100000", from));
}

TEST(Code8b10b, TheDisparityStaysAtOneAfterEverySubBlockAndEveryGroupDecodesUniquely) {
    const std::vector<Group> groups = allGroups();
    // 256 data characters and 12 control characters, from two disparities.
    ASSERT_EQ(groups.size(), 2 * 268u);
    std::map<std::string, std::string> decoded;
    for (const Group& group : groups) {
        SCOPED_TRACE(group.name + " " + group.bits);
        ASSERT_EQ(group.bits.size(), 10u);
        // A sub-block may move the disparity from -1 to 1 or back, but never further out.
        EXPECT_EQ(std::abs(valueOf(group.before) + excessOfOnes(group.bits.substr(0, 6))), 1);
        EXPECT_EQ(valueOf(group.before) + excessOfOnes(group.bits), valueOf(group.after));
        // emplace keeps an existing entry, so bits already taken by another name show up as a
        // mismatch. The same name may meet its own bits again, as D21.5 does from both
        // disparities.
        EXPECT_EQ(decoded.emplace(group.bits, group.name).first->second, group.name);
    }
    EXPECT_EQ(std::ranges::count_if(groups, [](const Group& group) { return group.before == group.after; }), 2 * 141);
}

TEST(Code8b10b, NoStreamHasARunOfSixOrACommaOutsideTheThreeCommaGroups) {
    const std::vector<Group> groups = allGroups();
    for (const Group& first : groups) {
        const bool isComma = first.name == "K28.1" || first.name == "K28.5" || first.name == "K28.7";
        ASSERT_EQ(findComma(first.bits, 0) == 0, isComma) << first.name;
        for (const Group& second : groups) {
            // A stream goes on with the disparity that the previous group left, so other pairs
            // cannot occur.
            if (second.before != first.after)
                continue;
            const std::string bits = first.bits + second.bits;
            ASSERT_EQ(std::min(bits.find("000000"), bits.find("111111")), std::string::npos) << bits;
            // K28.7 is known to form a false comma with some of its successors.
            ASSERT_TRUE(findComma(bits, 1) >= 10 || first.name == "K28.7") << first.name << " " << second.name;
        }
    }
}

TEST(Code8b10b, SymbolsHaveThePublishedGroupsAndBytes) {
    const struct {
        const char *name, *negative, *positive, *byte;
    } cases[] = {
        {"D0.0", "1001110100", "0110001011", "00000000"},  {"d7.7", "1110001110", "0001110001", "11100111"},
        {"D3.3", "1100011100", "1100010011", "01100011"},  {"D10.2", "0101010101", "0101010101", "01001010"},
        {"D21.5", "1010101010", "1010101010", "10110101"}, {"D16.2", "0110110101", "1001000101", "01010000"},
        {"D5.6", "1010010110", "1010010110", "11000101"},  {"D2.4", "1011010010", "0100101101", "10000010"},
        {"D17.7", "1000110111", "1000110001", "11110001"}, {"D11.7", "1101001110", "1101001000", "11101011"},
        {"D31.7", "1010110001", "0101001110", "11111111"}, {"K28.0", "0011110100", "1100001011", "00011100"},
        {"k28.5", "0011111010", "1100000101", "10111100"}, {"K23.7", "1110101000", "0001010111", "11110111"},
    };
    for (const auto& c : cases) {
        auto negative = RD_NEGATIVE;
        auto positive = RD_POSITIVE;
        // Asking for the byte has to leave the disparity alone, since the next line encodes from
        // the same variable. The byte puts the number after the dot in its top three bits: K28.5
        // is 101 followed by 11100.
        EXPECT_EQ(Convert8B10B(c.name, negative, false), c.byte);
        EXPECT_EQ(Convert8B10B(c.name, negative, true), c.negative) << c.name;
        EXPECT_EQ(Convert8B10B(c.name, positive, true), c.positive) << c.name;
    }
    // A leading zero, a leading space, a number beyond 31 or 7, and a K character outside the
    // twelve are all refused.
    for (const char* name : {"D05.0", "D32.0", "K28.8", "K29.0", "K23.5", " D0.0", "D0", ""})
        EXPECT_FALSE(isValid8B10BCharacter(name)) << name;
}

} // namespace
