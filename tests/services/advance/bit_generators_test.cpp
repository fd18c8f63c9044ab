// The pattern and the PRBS, from the channel source down to the samples that the card receives.
#include "fgen/api/source/advance/advance.h"
#include "fgen/ivifgen/ivifgen.h"
#include "platform/files.h"
#include "services/advance/awg_fixture.h"
#include "support/bytes.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <numbers>

using support::repeated;
using testing::ElementsAre;

namespace {

using enum PatternEncodeTypeEnum;

// Rates count millionths of a bit per second, so 9'600'000'000 is 9600 bit/s.
constexpr s64 MEGABIT = 1'000'000'000'000;
constexpr const char* IMPORT_FILE = "/data/PatternData/importFile1.txt";
constexpr const char* SAMPLE_FILE = "/data/PatternData/bitEncodedFile1.txt";

class BitGenerators : public AwgTest {
protected:
    // The import runs inside SetPatternFilePath, so its status is the one returned. INT:/ stands
    // for /data/UserData.
    ApiStatus importText(std::string_view content) const {
        root.write("/data/UserData/bits.txt", content);
        source().ApiSourceAdvance_SetPatternDataInputType(INPUT_FILE);
        return source().ApiSourceAdvance_SetPatternFilePath("INT:/bits.txt");
    }
};

/// Each of '+', '-' and '0' as `repeats` samples at 99 % of full scale, and zeros up to a whole unit.
std::vector<s16> samplesOf(std::string_view levels, size_t repeats) {
    std::vector<s16> samples;
    for (const char level : levels)
        samples.insert(samples.end(), repeats, static_cast<s16>(level == '0' ? 0 : level == '+' ? 32439 : -32439));
    // Adding 23 before the integer division rounds up: 16,000 samples become 16,008, while a count
    // that is already a multiple of 24 gets no padding.
    samples.resize((samples.size() + 23) / 24 * 24);
    return samples;
}

TEST_F(BitGenerators, APatternArrivesLineCodedOnEitherOutput) {
    // Short patterns are repeated before they are coded: "1" becomes 16 bits and "110" becomes 12,
    // whereas 12 or 13 bits go out once. RZ and Manchester spend two levels on a bit, so 4 samples
    // per bit at 300 Mbit/s leave 2 per level. The last case makes 301,000 samples, which take
    // three blocks of at most 115,200.
    const struct {
        std::string bits;
        PatternEncodeTypeEnum lineCode;
        s64 rate;
        std::string levels;
        size_t repeats;
        s64 sampleRate;
        int blocks;
    } cases[] = {
        {"1", NRZ, 9'600'000'000, "++++++++++++++++", 1000, 9'600'000'000'000, 1},
        {"110", NRZ, 300 * MEGABIT, "++-++-++-++-", 4, 1200 * MEGABIT, 1},
        {"1100000000001", RZ, 300 * MEGABIT, "+0+000000000000000000000+0", 2, 1200 * MEGABIT, 1},
        {"110000000001", MANCHESTER, MEGABIT, "+-+--+-+-+-+-+-+-+-+-++-", 625, 1250 * MEGABIT, 1},
        {repeated("1101000", 43), NRZ, MEGABIT, repeated("++-+---", 43), 1000, 1000 * MEGABIT, 3},
    };
    for (const int output : {0, 1}) {
        CApiSource& channel = source(output == 0 ? API_CH1 : API_CH3);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.bits + " on output " + std::to_string(output));
            channel.ApiSourceAdvance_SetPatternData(c.bits);
            channel.ApiSourceAdvance_SetPatternEncodeType(c.lineCode);
            channel.ApiSourceAdvance_SetPatternBaud(c.rate);
            ASSERT_EQ(channel.ApiSourceAdvance_SetPartternApply(), API_OK);

            const support::AwgMemory memory = takeMemory(output);
            EXPECT_EQ(memory.descriptors, loopDescriptor(c.levels.size() * c.repeats, output));
            EXPECT_EQ(memory.samples, samplesOf(c.levels, c.repeats));
            EXPECT_EQ(memory.blocks, c.blocks);
            EXPECT_EQ(memory.secondOutputBit, output == 1);
            EXPECT_EQ(channel.m_advance->m_Pattern->GetPatternConfigBaud(), c.sampleRate);
        }
    }
}

TEST_F(BitGenerators, ALongPatternGetsFewerSamplesPerBitAndOneThatCannotFitIsRefused) {
    // The samples are not looked at here, and there are about 134 million of them.
    simulation::captureDownloads(false);
    constexpr size_t BITS = 135'000; // 994 samples each stay below 2^27, 995 do not
    ASSERT_EQ(importText("B" + std::string(BITS, '1')), API_OK);
    ASSERT_EQ(source().ApiSourceAdvance_SetPartternApply(), API_OK);
    const CApiPattern& pattern = *source().m_advance->m_Pattern;
    EXPECT_EQ(pattern.getU32WaveSizeFromFile(), 994 * BITS);
    // A sample takes two bytes in the file.
    EXPECT_EQ(platform::fileSize(SAMPLE_FILE), 2 * 994 * BITS);
    EXPECT_EQ(pattern.GetPatternConfigBaud(), 994 * 9'600'000'000);

    // The import file ends with a newline, so this size means 2^26 + 1 bits, and RZ would need
    // 2^27 + 2 levels.
    std::filesystem::resize_file(root.onHost(IMPORT_FILE), 0x4000000 + 2); // one bit too many for two levels each
    source().ApiSourceAdvance_SetPatternEncodeType(RZ);
    EXPECT_EQ(source().ApiSourceAdvance_SetPartternApply(), API_ERROR);
    // A refused apply leaves the size of the pattern before it in place.
    EXPECT_EQ(pattern.getU32WaveSizeFromFile(), 994 * BITS);
}

TEST_F(BitGenerators, DataFilesAreImportedOrLeaveNoBits) {
    const std::string manySymbols = repeated("K28.5,D21.5,\r\n", 30'000); // names straddle the reads
    // The leading letter tells the coding: B for binary, H for hexadecimal, S for symbol names.
    // Symbol files yield their bits twice: D1.0 and K28.5 make 16 bits, yet 32 are expected, and
    // 30,000 lines give 60,000 copies.
    const struct {
        std::string content;
        std::optional<std::string> bits;
    } cases[] = {
        {"b0101,\r\n11\n00,,B1\n", "010111001"},
        {"H0f,A0", "0000111110100000"},
        {"H10,B1,h2", "0001000000010010"}, // the kind named last codes every field
        {"S\nd1.0,not a name,sK28.5\n", "00000001101111000000000110111100"},
        {"S" + manySymbols, repeated("1011110010110101", 60'000)},
        {"H" + std::string(0xC00000, '0') + "\nF", std::string(4 * 0xC00000, '0') + "1111"},
        {"H" + std::string(0xC00000, '0') + "\n", std::nullopt},
        {"H12,3G", std::nullopt},
        {"B01,H1", "000000010001"},
        {"H12,BC", std::nullopt},
        {"SD0.0,D31.77", std::nullopt},
        {"0101", std::nullopt},
        {"B", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 40));
        // Starts the case from known bits, so that a refused file cannot pass on what the case
        // before it left behind.
        ASSERT_EQ(importText("B1"), API_OK);
        EXPECT_EQ(importText(c.content), c.bits ? API_OK : API_ERROR);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch,
        // and they reach 50 million characters.
        EXPECT_TRUE(root.read(IMPORT_FILE) == (c.bits ? *c.bits + "\n" : ""));
    }
}

TEST_F(BitGenerators, AFailingStorageIsNeverReportedAsSuccessAndNothingOfItIsPlayed) {
    source().ApiSourceAdvance_SetPatternBaud(300 * MEGABIT);
    // Fails the first file operation, then the second, and so on, until n exceeds the number that
    // an import and an apply perform.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(importText("B0"), API_OK);
        root.write("/data/UserData/next.txt", "B1");
        // Drops earlier captures, so that whatever is found below was sent after the failure was
        // armed.
        simulation::takeDownloads();

        // Armed after the setup, whose own file operations would otherwise use up the count.
        platform::failFileOperation(n);
        const ApiStatus imported = source().ApiSourceAdvance_SetPatternFilePath("INT:/next.txt");
        const ApiStatus applied = source().ApiSourceAdvance_SetPartternApply();
        // Still pending means that no operation failed in this round, so both calls must succeed
        // and the new bit must play. The old bit 0 would show as negative samples. More than ten
        // rounds prove that the failures really reached the code.
        if (platform::fileFailurePending()) {
            EXPECT_THAT((std::array{imported, applied}), ElementsAre(API_OK, API_OK));
            EXPECT_EQ(takeMemory(0).samples, samplesOf("++++++++++++++++", 4));
            EXPECT_GT(n, 10);
            break;
        }
        // The import's status is left open here; what counts is that the apply fails even when the
        // fault struck during the import.
        EXPECT_EQ(applied, API_ERROR);
        EXPECT_TRUE(simulation::takeDownloads().empty());
    }
    // Disarms the failure that is still pending, which would otherwise hit a later test.
    platform::failFileOperation(0);
}

TEST_F(BitGenerators, APieceThatCannotBeReadBackIsLoadedAsZerosAndFailsTheHandOff) {
    source().ApiSourceAdvance_SetPatternData(std::string(120, '1'));
    ASSERT_EQ(source().ApiSourceAdvance_SetPartternApply(), API_OK);
    // Cuts off the last of 120,000 samples. The first piece of 115,200 is still whole, but the
    // second comes up short, and all of its 4,800 samples are expected as zeros.
    std::filesystem::resize_file(root.onHost(SAMPLE_FILE), 2 * 120'000 - 2);
    // Called directly because another apply would write the sample file anew and undo the cut.
    EXPECT_EQ(source().Pattern2Drv(), API_ERROR);
    std::vector<s16> expected = samplesOf("+", 115'200);
    expected.resize(120'000);
    EXPECT_EQ(takeMemory(0).samples, expected);
}

TEST_F(BitGenerators, ThePrbsRunsOverOnePeriodOfASineOnEitherOutput) {
    for (const int output : {0, 1}) {
        source(output == 0 ? API_CH1 : API_CH3).ApiSourceAdvance_SetPRBSState(true);
        const support::AwgMemory memory = takeMemory(output);
        EXPECT_EQ(memory.descriptors, loopDescriptor(16'392, output));
        EXPECT_EQ(memory.secondOutputBit, output == 1);
        ASSERT_EQ(memory.samples.size(), 16'392u);
        for (size_t i = 0; i < memory.samples.size(); ++i) {
            // The period has 16,384 samples; the 8 behind it fill the last unit of 24 and must be
            // exactly zero, though the descriptor plays them too.
            const double angle = 2 * std::numbers::pi * static_cast<double>(i) / 16'384;
            ASSERT_NEAR(memory.samples[i], i < 16'384 ? 32767.5 * std::sin(angle) : 0, i < 16'384 ? 2 : 0) << i;
        }
    }
}

TEST_F(BitGenerators, BothHalvesOfAnAmplifiedChannelGetEverythingAlsoWhileItIsStopped) {
    useOutputType(OUTPUT_TYPE_AMP);
    source().ApiSourceAdvance_SetPatternState(true);
    // Channel 1 alone was set, yet the samples are looked for on the second output.
    EXPECT_EQ(takeMemory(1).samples, samplesOf("----------------", 1000));

    source().ApiSourceAdvance_SetPRBSState(true);
    IviFgen_AbortGeneration(BUS - 1, DRV_CH1, false);
    source().ApiSourceAdvance_SetPRBSType(PRBS9);
    // The low seven bits hold the PRBS order shifted up by one, with bit 0 set: 9 gives 19.
    constexpr u32 PRBS_CONTROL = 0x21000020;
    for (const int output : {0, 1})
        EXPECT_EQ(simulation::registerValue(BUS, support::onOutput(output, PRBS_CONTROL)) & 0x7F, 9u << 1 | 1);
}

} // namespace
