/*
 * Checks the words built for the card's waveform memory, and the edge arithmetic that goes with a
 * sample rate, against literal values. Descriptors and blocks both give a start address in units
 * of 24 samples, with the output as a separate bit.
 */
#include "fgen/api/source/advance/awg_format.h"
#include "fgen/api/source/advance/awg_handoff.h"
#include "fgen/api/source/advance/playback_clock.h"

#include <gmock/gmock.h>

using testing::Each;
using testing::ElementsAre;

namespace {

TEST(AwgFormat, EveryDescriptorFieldHasItsOwnBits) {
    // Fields run across word borders: length 1000 puts its low six bits in word 1 and the
    // remaining 15 in word 2, and bits 0, 8 and 18 of loopCount 0x40101 land in words 4, 5 and 6.
    // A value too wide for its field must not spill into a neighbour.
    const struct {
        const char* what;
        CApiAwgSegmentDesc segment;
        std::vector<u16> words;
    } cases[] = {
        {"a loop", {.length = 1000}, {0, 0xA000, 0x000F, 0, 0x0002, 0, 0, 0}},
        {"second output",
         {.startAddress = awgAddress(DRV_CH2, 120), .length = 1000},
         {5, 0xA100, 0x000F, 0, 2, 0, 0, 0}},
        {"longest", {.length = 0x10000000}, {0, 0, 0, 0x0040, 0x0002, 0, 0, 0}},
        {"go-to", {.goToItem = 0x201, .goToValid = false}, {0, 0, 0, 0x0080, 0x0001, 0, 0, 0}},
        {"jump", {.jumpItem = 511, .event = EVENT_MANUAL}, {0, 0, 0, 0, 0x27FE, 0, 0, 0}},
        {"loops", {.loopCount = 0x40101, .wait = WAIT_TIMER}, {0, 0, 0, 0, 0x4002, 0x0040, 0x000D, 0}},
        {"too wide",
         {.startAddress = 1 << 26, .goToItem = 1 << 10, .goToValid = false, .loopCount = 1 << 20},
         {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.segment.words(), row.words) << row.what;
}

TEST(AwgFormat, ABlockIsHeaderScaledSamplesAndPadding) {
    // Scaled by 0.99, -1 truncates to 0 and so counts among the zeros from word 9 on.
    const std::vector<s16> samples{1000, -32768, 32767, -1};
    const std::vector<u16> block = buildAwgBlock(awgAddress(DRV_CH2, 24 * 0x12345), samples, 0.99);

    ASSERT_EQ(block.size(), 30u);
    EXPECT_THAT(std::vector(block.begin(), block.begin() + 9),
                ElementsAre(0, 0xBC47, 0x2345, 0x0101, 30, 0, 990, 65536 - 32440, 32439));
    EXPECT_THAT(std::vector(block.begin() + 9, block.end()), Each(0));
}

TEST(AwgFormat, OnlyAnUnfinishedUnitIsPadded) {
    for (const auto& [samples, words] : {std::pair<size_t, u32>{24, 30}, {25, 54}, {115200, 115206}}) {
        const std::vector<u16> block = buildAwgBlock(0, std::vector<s16>(samples, 1), 1);
        EXPECT_EQ(block.size(), words);
        EXPECT_EQ(block[4] + block[5] * 0x10000u, words);
    }
}

TEST(AwgClock, TheEdgeFitsTheSamplePeriod) {
    constexpr s64 MSA = 1'000'000'000'000;
    // The upper end is 80 % of the sample period in steps of 100 ps, at most 10,000: 250 MSa/s has
    // a period of 4 ns, hence 32. Where it drops below 20, the lower end follows it.
    const std::pair<s64, ValueRange> cases[] = {
        {999'999, {20, 10'000}}, {MSA / 10, {20, 10'000}}, {MSA, {20, 8000}},     {100 * MSA, {20, 80}},
        {250 * MSA, {20, 32}},   {400 * MSA, {20, 20}},    {500 * MSA, {16, 16}}, {1250 * MSA, {6, 6}},
    };
    for (const auto& [rate, range] : cases)
        EXPECT_EQ(edgeRangeAt(rate), range) << rate;
}

TEST(AwgClock, TheDriverGetsTheWholeRampInStepsOf100Picoseconds) {
    // The whole ramp is 1.25 times the edge, rounded to 100 ps: 21 steps make 2625 and give 2600,
    // 22 make 2750 and give 2800.
    for (const auto& [edge, picoseconds] : {std::pair{0, 0}, {20, 2500}, {21, 2600}, {22, 2800}, {10'000, 1'250'000}})
        EXPECT_EQ(driverEdgeTime(edge), picoseconds) << edge;
}

} // namespace
