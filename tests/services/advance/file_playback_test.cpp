// Arbitrary playback and the sequence, from the channel source down to what the card receives.
#include "services/advance/awg_fixture.h"
#include "support/bytes.h"

#include <filesystem>

using testing::IsEmpty;

namespace {

constexpr auto LINES = STOR_WAVE_DATA_SEP_ENTER;
constexpr auto VOLTS = STOR_WAVE_DATA_TYPE_VOL;

/// Multiples of 100 up to 32700, which the factor 0.99 leaves whole, with a period that no piece or unit shares.
std::vector<s16> codes(size_t count) {
    std::vector<s16> result;
    for (size_t i = 0; i < count; ++i)
        result.push_back(static_cast<s16>((static_cast<int>(i % 653) - 326) * 100));
    return result;
}

/// At 99 %, `repeats` times over, and zeros up to a whole unit.
std::vector<s16> asPlayed(const std::vector<s16>& samples, size_t repeats = 1) {
    std::vector<s16> played;
    while (repeats-- > 0)
        for (const s16 sample : samples)
            played.push_back(static_cast<s16>(sample * 0.99));
    played.resize((played.size() + 23) / 24 * 24);
    return played;
}

class FilePlayback : public AwgTest {
protected:
    std::string storeRaw(const std::string& name, const std::vector<s16>& samples) const {
        root.write("/data/UserData/" + name, support::bytesOf(samples));
        return "INT:/" + name;
    }
};

TEST_F(FilePlayback, ARawFileArrivesInPiecesOnEitherOutputAndAShortOneRepeated) {
    const struct {
        size_t points;
        size_t repeats;
        int blocks;
    } cases[] = {{32, 8, 1}, {120, 3, 1}, {239, 2, 1}, {240, 1, 1}, {115'201, 1, 2}, {230'400, 1, 2}};
    for (const auto& [channel, output] : {std::pair{API_CH1, 0}, {API_CH3, 1}}) {
        for (const auto& row : cases) {
            const std::string name = storeRaw("w.arb", codes(row.points));
            ASSERT_EQ(source(channel).ApiSourceAdvance_LoadArbData(name, LINES, VOLTS), API_OK);
            const support::AwgMemory memory = takeMemory(output);
            EXPECT_EQ(memory.descriptors, loopDescriptor(row.points * row.repeats, output)) << row.points;
            EXPECT_EQ(memory.samples, asPlayed(codes(row.points), row.repeats)) << row.points;
            EXPECT_EQ(memory.blocks, row.blocks) << row.points;
            EXPECT_EQ(memory.secondOutputBit, output == 1);
        }
    }
}

TEST_F(FilePlayback, ATextFileKeepsItsPlaceFromPieceToPiece) {
    const std::vector<s16> samples = codes(115'300);
    for (const auto& [separator, between] : {std::pair{LINES, "\r\n"}, {STOR_WAVE_DATA_SEP_COMMA, ", "}}) {
        std::string text;
        for (const s16 sample : samples)
            text.append(text.empty() ? "" : between).append(std::to_string(sample));
        root.write("/data/UserData/w.txt", text);
        ASSERT_EQ(source().ApiSourceAdvance_LoadArbData("INT:/w.txt", separator, STOR_WAVE_DATA_TYPE_NORM), API_OK);
        EXPECT_EQ(takeMemory(0).samples, asPlayed(samples));
    }
}

TEST_F(FilePlayback, VoltagesAreScaledByTheLargestOnceEvenInARepeatedCopy) {
    std::string text = "-2\n1\n";
    std::vector<s16> samples{-32767, 16383};
    for (; samples.size() < 100; samples.push_back(8191))
        text += "0.5\n";
    root.write("/data/UserData/w.csv", text);
    ASSERT_EQ(source().ApiSourceAdvance_LoadArbData("INT:/w.csv", LINES, VOLTS), API_OK);
    EXPECT_EQ(takeMemory(0).samples, asPlayed(samples, 3));
}

TEST_F(FilePlayback, AStoredFileThatIsSpoiltPlaysZerosAndOneThatIsGoneASine) {
    ASSERT_EQ(source().ApiSourceAdvance_LoadArbData(storeRaw("w.arb", codes(300)), LINES, VOLTS), API_OK);
    storeRaw("w.arb", codes(5));
    source().ApiSourceAdvance_SetArbDefaultWave();
    const support::AwgMemory silence = takeMemory(0);
    EXPECT_EQ(silence.descriptors, loopDescriptor(2400, 0));
    EXPECT_EQ(silence.samples, std::vector<s16>(2400));

    std::filesystem::remove(root.onHost("/data/UserData/w.arb"));
    source().ApiSourceAdvance_SetArbDefaultWave();
    const support::AwgMemory sine = takeMemory(0);
    EXPECT_EQ(sine.descriptors, loopDescriptor(16384, 0));
    ASSERT_EQ(sine.samples.size(), 16392u);
    EXPECT_NEAR(sine.samples[4096], 32701 * 0.99, 2);
    EXPECT_NEAR(sine.samples[12288], -32768 * 0.99, 2);
}

TEST_F(FilePlayback, APieceThatCannotBeReadIsLoadedAsZerosAndFailsTheLoad) {
    ASSERT_EQ(source().ApiSourceAdvance_LoadArbData(storeRaw("w.arb", codes(115'300)), LINES, VOLTS), API_OK);
    storeRaw("w.arb", codes(115'200));
    EXPECT_EQ(source().ARB2Drv(), API_ERROR);
    std::vector<s16> expected = asPlayed(codes(115'200));
    expected.resize(115'320);
    EXPECT_EQ(takeMemory(0).samples, expected);
}

TEST_F(FilePlayback, AFileThatFailsOnItsWayToTheCardOverThePreviousWaveLeavesSilenceThatStays) {
    constexpr auto CODES = STOR_WAVE_DATA_TYPE_NORM;
    root.write("/data/UserData/w.txt", "1000\n" + support::repeated("2000\n", 299));
    ASSERT_EQ(source().ApiSourceAdvance_LoadArbData("INT:/w.txt", LINES, CODES), API_OK);
    takeMemory(0);
    // Counted as a number, but read as no code. The samples that played are now nowhere.
    root.write("/data/UserData/w.txt", support::repeated("7\n", 400) + "99999999999999999999\n");
    EXPECT_EQ(source().ApiSourceAdvance_LoadArbData("INT:/w.txt", LINES, CODES), API_ERROR);
    const support::AwgMemory memory = takeMemory(0);
    EXPECT_EQ(memory.descriptors, loopDescriptor(2400, 0));
    EXPECT_EQ(memory.samples, std::vector<s16>(2400));

    // Silence is what plays now: a load of another file that fails on its way gives the card silence again, and
    // not the refused lines that the first file now holds.
    root.write("/data/UserData/x.txt", support::repeated("9\n", 500) + "99999999999999999999\n");
    EXPECT_EQ(source().ApiSourceAdvance_LoadArbData("INT:/x.txt", LINES, CODES), API_ERROR);
    const support::AwgMemory again = takeMemory(0);
    EXPECT_EQ(again.descriptors, loopDescriptor(2400, 0));
    EXPECT_EQ(again.samples, std::vector<s16>(2400));
}

TEST_F(FilePlayback, AStoredFileThatFailsOnItsWayToTheCardIsFollowedBySilenceAlone) {
    constexpr auto CODES = STOR_WAVE_DATA_TYPE_NORM;
    root.write("/data/UserData/w.txt", support::repeated("2000\n", 300));
    ASSERT_EQ(source().ApiSourceAdvance_LoadArbData("INT:/w.txt", LINES, CODES), API_OK);
    simulation::takeDownloads();
    root.write("/data/UserData/w.txt", support::repeated("7\n", 400) + "99999999999999999999\n");
    source().ApiSourceAdvance_SetArbDefaultWave();
    std::vector<std::vector<u16>> lists;
    for (const simulation::Download& download : simulation::takeDownloads())
        if (download.bus == BUS && download.address == 0x21008000)
            lists.push_back(download.samples);
    EXPECT_THAT(lists, testing::ElementsAre(loopDescriptor(401, 0), loopDescriptor(2400, 0)));
}

TEST_F(FilePlayback, WithoutItsLibraryAShapeIsNeitherLoadedNorApplied) {
    std::filesystem::remove(root.onHost("/tarvo/data/ArbWaveData.dat"));
    source().ApiSourceAdvance_SetSequenceWave(1, BASIC_ARB_SINC);
    EXPECT_EQ(source().ApiSourceAdvance_LoadArbData("SINC", LINES, VOLTS), API_ERROR);
    EXPECT_EQ(source().ApiSourceAdvanceSequence_ApplyItems(), API_ERROR);
    EXPECT_THAT(simulation::takeDownloads(), IsEmpty());
}

TEST_F(FilePlayback, ASequenceIsItsPaddedItemsWithADescriptorEach) {
    for (const auto& [channel, output] : {std::pair{API_CH1, 0}, {API_CH3, 1}}) {
        CApiSource& owner = source(channel);
        owner.ApiSourceAdvance_SetSequenceItemCount(3);
        for (const auto& [item, points] : {std::pair<s32, size_t>{1, 32}, {2, 100}}) {
            const std::string name = storeRaw(std::to_string(item) + ".arb", codes(points));
            ASSERT_EQ(owner.ApiSourceAdvance_SetSequenceArbPath(item, name, LINES, VOLTS), API_OK);
            owner.ApiSourceAdvance_SetSequenceWave(item, BASIC_ARB_DDRII);
        }
        owner.ApiSourceAdvance_SetSequenceWave(3, BASIC_WAVE_SQU);
        owner.ApiSourceAdvance_SetSequenceWaveLen(3, 50);

        owner.ApiSourceAdvance_SetSequenceLoopNum(1, 256);
        owner.ApiSourceAdvance_SetSequenceWait(1, WAIT_MANUAL);
        owner.ApiSourceAdvance_SetSequenceJump(1, JUMP_LAST); // without an event
        owner.ApiSourceAdvance_SetSequenceGoTo(2, GOTO_END);
        owner.ApiSourceAdvance_SetSequenceEvent(2, EVENT_TIMER);
        owner.ApiSourceAdvance_SetSequenceJump(2, JUMP_SN);
        owner.ApiSourceAdvance_SetSequenceJumpSn(2, 3);
        owner.ApiSourceAdvance_SetSequenceGoTo(3, GOTO_FIRST); // passes over the item of 32 samples
        ASSERT_EQ(owner.ApiSourceAdvanceSequence_ApplyItems(), API_OK);

        const support::AwgMemory memory = takeMemory(output);
        // clang-format off
        std::vector<u16> descriptors{0, 0x8000, 0, 0x0080, 0x0002, 64, 8, 0,
                                     2, 0x9000, 1, 0,      0x7008, 0,  0, 0,
                                     7, 0xC800, 0, 0x0080, 0x4002, 0,  0, 0};
        // clang-format on
        for (size_t word = 1; output == 1 && word < descriptors.size(); word += 8)
            descriptors[word] |= 0x100;
        EXPECT_EQ(memory.descriptors, descriptors);

        std::vector<s16> samples = asPlayed(codes(32));
        std::ranges::copy(asPlayed(codes(100)), std::back_inserter(samples));
        samples.insert(samples.end(), 25, 32373);
        samples.insert(samples.end(), 25, -32440);
        samples.resize(48 + 120 + 72);
        EXPECT_EQ(memory.samples, samples);
        EXPECT_EQ(memory.secondOutputBit, output == 1);
    }
}

TEST_F(FilePlayback, AnItemLongerThanAPieceArrivesWhole) {
    const std::vector<s16> samples = codes(0x100000 + 30);
    ASSERT_EQ(source().ApiSourceAdvance_SetSequenceArbPath(1, storeRaw("w.arb", samples), LINES, VOLTS), API_OK);
    source().ApiSourceAdvance_SetSequenceWave(1, BASIC_ARB_DDRII);
    ASSERT_EQ(source().ApiSourceAdvanceSequence_ApplyItems(), API_OK);
    const support::AwgMemory memory = takeMemory(0);
    EXPECT_EQ(memory.descriptors, (std::vector<u16>{0, 30 << 10, 0x4000, 0, 0x4002, 0, 0, 0}));
    EXPECT_EQ(memory.samples, asPlayed(samples));
}

} // namespace
