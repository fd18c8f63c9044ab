#include "fgen/api/source/advance/list_wave.h"
#include "fgen/api/source/advance/sequence/sequence_item.h"
#include "fgen/api/source/function/wave_library.h"
#include "support/processor_count.h"
#include "support/temp_root.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <set>

using testing::ElementsAre;

namespace {

TEST(WaveNames, TheTwoVocabulariesDifferInTheirAliases) {
    constexpr std::nullopt_t NONE = std::nullopt;
    const struct {
        const char* name;
        std::optional<int> shape;
        std::optional<int> listWave;
    } cases[] = {
        {"PAHCUR", 29, 29},        {"MCNOSIE", 49, 49},          {"X2", 12303, 12303},  {"ARB", 3, NONE},
        {"GAUSSIAN", 12304, NONE}, {"BARTHANNWIN", NONE, 12350}, {"SINUSOID", NONE, 0}, {"NOISE", NONE, 5},
        {"PHACUR", NONE, NONE},    {"sinc", NONE, NONE},         {"LORE", NONE, NONE},  {"", NONE, NONE},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(findArbShape(row.name), row.shape) << row.name;
        EXPECT_EQ(CmdConvertToListWave(row.name), row.listWave) << row.name;
    }
    EXPECT_EQ(ToListWaveCmdConvertCmd(BASIC_WAVE_NOISE), "NOIS");
    EXPECT_EQ(ToListWaveCmdConvertCmd(BASIC_ARB_X2), "X2DATA");
    EXPECT_EQ(ToListWaveCmdConvertCmd(BASIC_ARB_DDRII), NONE);
    EXPECT_EQ(arbShapeName(BASIC_WAVE_ARB), "");
}

TEST(WaveNames, EveryShapeHasItsOwnNameAndSlot) {
    int shapes = 0;
    std::set<int> slots;
    for (int id = 0; id < 20'000; ++id) {
        const auto shape = static_cast<TBasicWaveTypeEnum>(id);
        if (const std::string_view name = arbShapeName(shape); !name.empty()) {
            ++shapes;
            EXPECT_EQ(findArbShape(name), shape);
            EXPECT_EQ(CmdConvertToListWave(name), shape);
        }
        if (const auto slot = librarySlot(shape))
            slots.insert(*slot);
    }
    EXPECT_EQ(shapes, 244);
    EXPECT_EQ(slots.size(), 243u);
}

TEST(WaveNames, ConditionsOfAnItem) {
    EXPECT_EQ(WaitTypeEnumToString(WAIT_TIMER), "TIM");
    EXPECT_EQ(EventTypeEnumToString(static_cast<EventTypeEnum>(4)), "OFF");
    EXPECT_EQ(JumpTypeEnumToString(static_cast<JumpTypeEnum>(-1)), "NEXT");
    EXPECT_EQ(GetJumpSNStr(JUMP_SN, 12), "12");
    EXPECT_EQ(GetGoToSNStr(GOTO_SN, 7), "7");
    EXPECT_EQ(GetGoToSNStr(GOTO_END, 7), "END");
}

TEST(ListWave, ResamplingInterpolatesAndKeepsTheEnds) {
    const std::vector<u16> source{100, 201, 50, 0, 1000, 2000};
    const auto resampled = [&](size_t count) {
        std::vector<u16> target(count);
        if (count < source.size())
            lineSampleWaveData(target, source);
        else
            lineInsertWaveData(target, source);
        return target;
    };
    EXPECT_THAT(resampled(12), ElementsAre(100, 150, 201, 125, 50, 25, 0, 500, 1000, 1500, 2000, 2000));
    EXPECT_THAT(resampled(4), ElementsAre(100, 125, 0, 2000));
    EXPECT_THAT(resampled(1), ElementsAre(100));
}

TEST(ListWave, AShapeComesFromItsSlotOrNotAtAll) {
    support::TempRoot root;
    root.adopt();
    std::vector<s16> wave(LIBRARY_WAVE_POINTS);
    EXPECT_FALSE(seqWaveGenerateWithLen(BASIC_ARB_SINC, wave));
    EXPECT_TRUE(seqWaveGenerateWithLen(BASIC_ARB_DUALTONE, wave));

    // Three slots, of which the last, the sinc's, starts with the codes 0xFFFF, 0x8000 and 0.
    std::string library(3 * 0x8000, '\0');
    library.replace(2 * 0x8000, 4, "\xFF\xFF\x00\x80", 4);
    root.write(WAVE_LIBRARY_PATH, library);
    ASSERT_TRUE(seqWaveGenerateWithLen(BASIC_ARB_SINC, wave));
    EXPECT_THAT(std::vector(wave.begin(), wave.begin() + 3), ElementsAre(32701, -33, -32768));
    EXPECT_FALSE(seqWaveGenerateWithLen(BASIC_ARB_NEGRAMP, wave));
}

TEST(ListWave, ItemsAreThoseOfOneThread) {
    support::TempRoot root;
    root.adopt();
    std::string library(3 * 0x8000, '\0');
    for (size_t i = 0; i < library.size(); ++i)
        library[i] = static_cast<char>(i * 37 % 251);
    root.write(WAVE_LIBRARY_PATH, library);

    // Shorter and longer than a library record, 1 and a few below the thread counts, and primes.
    for (const size_t length : {1, 2, 7, 97, 16383, 16385, 100003}) {
        for (const TBasicWaveTypeEnum type :
             {BASIC_WAVE_SIN, BASIC_WAVE_SQU, BASIC_WAVE_RAMP, BASIC_WAVE_NOISE, BASIC_ARB_DUALTONE, BASIC_ARB_SINC}) {
            std::vector<s16> alone(length);
            std::srand(3);
            ASSERT_TRUE(seqWaveGenerateWithLen(type, alone, 1));
            for (const unsigned threads : {3u, 8u}) {
                std::vector<s16> split(length);
                std::srand(3);
                ASSERT_TRUE(seqWaveGenerateWithLen(type, split, threads));
                ASSERT_EQ(split, alone) << type << ", " << length << " samples on " << threads;
            }
        }
    }
}

TEST(ListWave, AnItemTakesTheProcessorsAsTheyAreCountedAtItsStart) {
    support::TempRoot root;
    root.adopt();
    root.installWaveLibrary();
    constexpr size_t LENGTH = 16 * MIN_SAMPLES_PER_THREAD;
    for (const TBasicWaveTypeEnum type : {BASIC_WAVE_SIN, BASIC_WAVE_NOISE, BASIC_ARB_DUALTONE, BASIC_ARB_SINC}) {
        std::vector<s16> alone(LENGTH);
        std::srand(3);
        ASSERT_TRUE(seqWaveGenerateWithLen(type, alone, 1));
        std::vector<s16> split(LENGTH);
        std::srand(3);
        const support::ProcessorCount count(support::changingProcessorCount);
        ASSERT_TRUE(seqWaveGenerateWithLen(type, split, EVERY_CORE));
        EXPECT_EQ(split, alone) << type;
    }
}

} // namespace
