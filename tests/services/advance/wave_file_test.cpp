#include "fgen/api/source/advance/wave_file.h"
#include "support/bytes.h"
#include "support/temp_root.h"

#include <gmock/gmock.h>

using support::repeated;
using testing::ElementsAre;

namespace {

constexpr auto LINES = STOR_WAVE_DATA_SEP_ENTER;
constexpr auto COMMA = STOR_WAVE_DATA_SEP_COMMA;
constexpr auto SEMICOLON = STOR_WAVE_DATA_SEP_SEMICOLON;
constexpr auto VOLTS = STOR_WAVE_DATA_TYPE_VOL;
constexpr auto CODES = STOR_WAVE_DATA_TYPE_NORM;
constexpr const char* PATH = "/data/UserData/wave.txt";

class WaveFiles : public testing::Test {
protected:
    WaveFiles() { root.adopt(); }

    WaveFileSize measure(std::string_view text, StorWaveDataSeparatorEu separator) {
        root.write(PATH, text);
        return getWaveSizeFromFile(PATH, separator);
    }

    /// All samples, read in pieces of `piece`.
    std::vector<s16> load(std::string_view text, StorWaveDataSeparatorEu separator, StorWaveDataTypeEu dataType,
                          size_t piece) {
        const WaveFileSize size = measure(text, separator);
        EXPECT_EQ(size.result, 0);
        std::vector<s16> samples(static_cast<size_t>(size.points));
        u64 position = 0;
        for (size_t done = 0; done < samples.size(); done += piece) {
            const auto part = std::span(samples).subspan(done, std::min(piece, samples.size() - done));
            EXPECT_EQ(getS16WaveByPieceFromFile({PATH, separator, dataType, size.largest}, position, part), 0);
        }
        return samples;
    }

    support::TempRoot root;
};

TEST_F(WaveFiles, TextBecomesCodes) {
    const struct {
        const char* text;
        StorWaveDataSeparatorEu separator;
        StorWaveDataTypeEu dataType;
        std::vector<s16> samples;
    } cases[] = {
        {"-2\n1\n0.5", LINES, VOLTS, {-32767, 16383, 8191}},
        {"\n-2\r\n\n +1V\r\n5e-1\n\n", LINES, VOLTS, {-32767, 16383, 8191}},
        {"0x10,8,\n-4\n3\n", COMMA, VOLTS, {32767, 16383, -8191}},
        {"0;0;-0", SEMICOLON, VOLTS, {0, 0, 0}},
        {"0\n0", LINES, VOLTS, {0, 0}},
        {"1;2;3", COMMA, VOLTS, {32767}},
        {"40000;12.7;-5;1e3", SEMICOLON, CODES, {-25536, 12, -5, 1}},
        {"", COMMA, CODES, {}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(load(row.text, row.separator, row.dataType, 2), row.samples) << row.text;
}

TEST_F(WaveFiles, AMalformedFileFailsWithThePointsThatWereSure) {
    const struct {
        std::string text;
        StorWaveDataSeparatorEu separator;
        s64 points;
    } cases[] = {
        {"1\n2\nx\n4", LINES, 2},
        {"1\nnan", LINES, 1},
        {"1\n-inf", LINES, 1},
        {"1\n1e39", LINES, 1},
        {"1\n+-1", LINES, 1},
        {"1,2,3,", COMMA, 0},
        {repeated("1,", 40'000) + "x", COMMA, 32'768},
        {"1,2" + std::string(140'000, ' ') + ",3", COMMA, 1},
    };
    for (const auto& row : cases) {
        const WaveFileSize size = measure(row.text, row.separator);
        EXPECT_EQ(size.result, WAVE_READ_INVALID) << row.text.substr(0, 20);
        EXPECT_EQ(size.points, row.points) << row.text.substr(0, 20);
    }
}

TEST_F(WaveFiles, PiecesAndReadsJoinWithoutGapOrOverlap) {
    for (const auto& [separator, character] : {std::pair{LINES, '\n'}, {COMMA, ','}}) {
        std::vector<s16> codes;
        std::string text;
        for (int i = 0; i < 50'000; ++i) {
            codes.push_back(static_cast<s16>(i * 7919));
            text += std::to_string(codes.back()) + character;
        }
        text.pop_back();
        EXPECT_EQ(load(text, separator, CODES, 11'520), codes);
    }
}

TEST_F(WaveFiles, ValuesAtTheEdgesOfAReadCount) {
    EXPECT_EQ(load(repeated("1,", 32'767) + "42", COMMA, CODES, 1000).back(), 42);
    EXPECT_THAT(load("7" + std::string(200'000, ' ') + "\n8\n9", LINES, CODES, 1), ElementsAre(7, 8, 9));
}

TEST_F(WaveFiles, AReadBeyondTheEndOrBehindABadValueFails) {
    root.write(PATH, "1\n.5\n3\n4");
    const WaveFile file{PATH, LINES, CODES};
    std::array<s16, 5> samples{};
    u64 position = 0;
    EXPECT_EQ(getS16WaveByPieceFromFile(file, position, std::span(samples).first(2)), WAVE_READ_INVALID);
    EXPECT_NE(getS16WaveByPieceFromFile(file, position, std::span(samples).first(1)), 0);

    root.write(PATH, "1\n2");
    position = 0;
    EXPECT_EQ(getS16WaveByPieceFromFile(file, position, samples), WAVE_READ_FAILED);
}

TEST_F(WaveFiles, ARawFileIsItsWholeSamples) {
    root.write("/w.arb", "\x01\x02\xFE\xFF\x03\x04\x05");
    EXPECT_EQ(getWaveSizeFromFile("/w.arb", COMMA).points, 3);
    EXPECT_NE(getWaveSizeFromFile("/missing.arb", COMMA).result, 0);

    std::array<s16, 2> samples{};
    u64 position = 0;
    EXPECT_EQ(getS16WaveByPieceFromFile({"/w.arb"}, position, samples), 0);
    EXPECT_THAT(samples, ElementsAre(0x0201, -2));
    EXPECT_EQ(getS16WaveByPieceFromFile({"/w.arb"}, position, samples), WAVE_READ_FAILED);
}

TEST(WaveFileNames, KindAndShownName) {
    EXPECT_EQ(waveFileKind("INT:/a.b/c.csv"), WaveFileKind::Csv);
    for (const char* path : {"wave", ".arb", "wave.", "wave.ARB", "wave.arb.bin"})
        EXPECT_EQ(waveFileKind(path), std::nullopt) << path;

    EXPECT_EQ(GetNameFFullPath("/data/UserData/a.arb"), "a.arb");
    for (const char* path : {"a.arb", "/a.arb", "/data/"})
        EXPECT_EQ(GetNameFFullPath(path), path);
}

} // namespace
