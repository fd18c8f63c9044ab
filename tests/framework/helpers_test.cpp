/*
 * Tests the small helpers of the framework one by one: checksums, a block cipher, decimal numbers,
 * display text, a binary stream, files and the subcard bus. Most tests are tables or single calls
 * with known results and share no state. Exceptions are the file test, which works under a
 * temporary root and changes the process's creation mask, and the bus test, which puts a scripted
 * bus in place of hardware.
 */
#include "fgen/api/fem/system_setup.h"
#include "include/type/rfile.h"
#include "misc/checksums.h"
#include "misc/math_fraction.h"
#include "misc/math_real.h"
#include "misc/math_scale.h"
#include "misc/real_string.h"
#include "misc/str_formater.h"
#include "misc/stream.h"
#include "misc/subcard_spi.h"
#include "misc/xxtea.h"
#include "support/temp_root.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

using testing::ElementsAre;

namespace {

// The span refers to the caller's text without copying it, so the text must outlive the span.
std::span<const std::byte> bytesOf(std::string_view text) {
    return std::as_bytes(std::span(text));
}

TEST(Checksums, MatchThePublishedCheckValues) {
    EXPECT_EQ(CCrc16::crc16(bytesOf("123456789")), 0xBB3D);
    EXPECT_EQ(CCrc32::crc32(bytesOf("123456789")), 0xCBF43926);
    // The checksum can be taken in pieces: the result for the first part is the start value for
    // the second, and the outcome equals that of the whole sentence.
    EXPECT_EQ(platform::crc32(bytesOf(" fox jumps over the lazy dog"), platform::crc32(bytesOf("The quick brown"))),
              0x414FA339U);
}

TEST(Xxtea, MatchesThePublishedVectorAndDeciphers) {
    u32 zeros[2] = {};
    CXXTEA::btea(zeros, CXXTEA::Encipher, {});
    EXPECT_THAT(zeros, ElementsAre(0x053704AB, 0x575D8C80));
    // The zero key cannot show which key word each step takes.
    u32 counting[] = {0x01020304, 0x05060708, 0x090A0B0C};
    CXXTEA::btea(counting, CXXTEA::Encipher, {0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F});
    EXPECT_THAT(counting, ElementsAre(0x2C1932C5, 0xBF0FF45B, 0x525F665B));

    u32 words[] = {1, 2, 3, 4, 5};
    // encode and decode take no key argument, so the key has to be set before them.
    CXXTEA::setKeys();
    CXXTEA::encode(words);
    CXXTEA::decode(words);
    // The cipher mixes neighbouring words and needs at least two. A single word comes back
    // unchanged, with 1 as the result.
    EXPECT_EQ(CXXTEA::encode(std::span(words, 1)), 1);
    EXPECT_THAT(words, ElementsAre(1, 2, 3, 4, 5));
}

TEST(DecimalReal, ConvertsAndComputes) {
    const auto of = [](f64 value) {
        CMathReal real;
        real.setVal(value);
        return real;
    };
    // The text is a whole mantissa without trailing zeros and a power of ten, so 1.5e3k, or
    // 1,500,000, is 15e5. Values set from a double keep six digits, while the sum 3000000001 shows
    // that results may have more. A sum or product out of range becomes 0.
    const std::pair<CMathReal, const char*> cases[] = {
        {of(0.29), "29e-2"},
        {of(0.0001234567), "123456e-9"},
        {of(1234567), "123457e1"},
        {of(-1.5e-7), "-15e-8"},
        {of(3e9) + of(1), "3000000001"},
        {of(1e30) + of(1), "0"},
        {of(2e20) * of(1e20), "0"},
        {of(1) / of(3), "333e-3"},
        {CMathReal(std::string("1.5e3k")), "15e5"},
        {CMathReal(std::string("-0.5e0")), "-5e-1"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(value.toString(), expected);
    EXPECT_EQ(CMathReal().setVal(std::string("1.5")), API_ERR_INVALID_CONFIG);
    // Numbers are compared by value. Judged by mantissa alone, 9 would exceed 10, which is 1e1.
    EXPECT_TRUE(CMathReal(10, E_0) == CMathReal(E_P1) && of(9) < of(10) && of(-11) < of(-10) && of(101) > of(100));
}

// A comma, an x or a minus between digits serves as the point. After a first sign a second one
// also stands at the point, so -|5e2 reads as -.5e2, which is -50 or -5e1. A text without an
// exponent is refused.
TEST(DecimalReal, ReadsATextWithAnyPointAndTheBarAsASign) {
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"1,5e3", "15e2"},
        {"1x5E3", "15e2"},
        {"1-5e3", "15e2"},
        {"|5e2", "5e2"},
        {"2e|3", "2e3"},
        {"-|5e2", "-5e1"},
        {"+-5e2", "5e1"},
        {".25e1m", "25e-4"},
        {"e3", "0e3"},
        {"1ek", "1e3"},
        // Read with a point where the text allows it: the first e stands at the point.
        {"12e3e4", "123e3"},
        {"1e5", "1e5"},
        {"1.5", std::nullopt},
        {"1.e3", std::nullopt},
        {"1e+", std::nullopt},
        {"1e-k", std::nullopt},
        {"1e5kk", std::nullopt},
        {"3000000000e0", std::nullopt},
        {"1e2147483647k", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // Starts at 7, so that a refused text can be seen to leave the old value in place.
        CMathReal value(7, E_0);
        EXPECT_EQ(value.setVal(std::string(text)), expected ? API_OK : API_ERR_INVALID_CONFIG) << text;
        EXPECT_EQ(value.toString(), expected.value_or("7")) << text;
    }
}

TEST(Fraction, KeepsItsSignInTheNumerator) {
    // 3/2 divided by -9/2 is -6/18, reduced to -1/3 with the sign moved to the numerator.
    const CMathFraction quotient = CMathFraction(6, 4) / CMathFraction(-9, 2);
    EXPECT_EQ(std::pair(quotient.M(), quotient.N()), (std::pair<s64, s64>(-1, 3)));
    EXPECT_EQ((1 + CMathFraction(1, 3)).ceilInt(), 2);
}

// These hold at compile time. 3 lies between the steps 2 and 5, and 11 gets index 4, the place of
// 20 in 1, 2, 5, 10, 20 counted from zero. The step above 2,100,000,000 would overflow 32 bits, so
// the largest one that fits is given.
static_assert(Math_GetRoof125(3) == 5 && Math_GetFloor125(3) == 2 && Math_GetFloor125(0) == 1 &&
              Math_GetRoof125(2'100'000'000) == 2'000'000'000 && Math_GetScaleIndex(11) == 4);
// The roof grows in magnitude and moves on even from an exact power, so -10 gives -100, while the
// floor of 10 stays 10.
static_assert(Math_GetRoof10(-10) == -100 && Math_GetFloor10(10) == 10 && Math_GetStep(-12345) == 100);

TEST(DisplayText, UsesPrefixesAndGroups) {
    const struct {
        CRealString value;
        unsigned width, notrim;
        // The width counts significant digits. Zeros at the end are trimmed unless notrim keeps
        // them, so 1500 shows as 1.5k or as 1.500k.
        const char* expected;
    } cases[] = {{1234, 4, 0, "1.234k"},      {-1500, 4, 0, "-1.5k"},     {1500, 4, 4, "1.500k"},
                 {0.001234F, 4, 0, "1.234m"}, {1.234999F, 7, 0, "1.235"}, {2.5e-7, 4, 0, "250n"},
                 {1234567, 2, 0, "1.2M"}};
    RString text;
    for (const auto& c : cases) {
        EXPECT_TRUE(c.value.normalize(text, c.width, c.notrim));
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_FALSE(CRealString(1e15).normalize(text, 4, 0) || CRealString(1e-18).normalize(text, 4, 0));
    CStrFormater::formatInteger(text, s64{-123456}, Unit_hz);
    EXPECT_EQ(text, "-123,456Hz");
    // The first digit of each pair is the low half of the byte, so a1 becomes 0x1A.
    EXPECT_THAT(API_SetStr2Hex("a10f"), ElementsAre(0x1A, 0xF0));
    EXPECT_EQ(API_SetHex2Str(API_SetStr2Hex("a10f")), "a10f");
    EXPECT_THAT(RString(",2024-03 5:").split("-, :"), ElementsAre("2024", "03", "5"));
}

TEST(Stream, RoundTripsAndSurvivesACorruptLength) {
    std::array<std::byte, 12> buffer{};
    CBinStream stream(buffer);
    stream.write("n", 1);
    stream.write("text", "AB");
    // The number takes 4 bytes and the text 7: a $ sign, a 4-byte length and two letters. One byte
    // of the 12 is left, so this write is refused and must not disturb the 11 before it.
    EXPECT_EQ(stream.write("more", 2), -1);
    EXPECT_TRUE(std::ranges::equal(std::span(buffer).first(11), bytesOf({"\1\0\0\0$\2\0\0\0AB", 11})));

    std::string text;
    stream.setSeek(4);
    EXPECT_EQ(stream.read("text", text), 0);
    // Byte 8 is the highest of the length that starts at byte 5. Setting its top bit claims more
    // than two billion characters, and the read must fail without touching the text.
    buffer[8] = std::byte{0x80};
    stream.setSeek(4);
    EXPECT_EQ(stream.read("text", text), -1);
    EXPECT_EQ(text, "AB");
}

TEST(Text, SplitsOnAnyDelimiterAndComparesAsciiLettersOnly) {
    // Empty pieces are dropped, whether between two delimiters or at either end.
    EXPECT_THAT(RString("a,,b,").split(","), ElementsAre("a", "b"));
    EXPECT_THAT(RString(",,").split(","), testing::IsEmpty());
    RString mixed("ab1;\xE9z");
    EXPECT_EQ(mixed.toUpper(), "AB1;\xE9Z");
    EXPECT_TRUE(RString("freq:cent").startsWith("FREQ", true));
    EXPECT_FALSE(RString("freq:cent").startsWith("FREQ"));
    EXPECT_FALSE(RString("fre").startsWith("freq", true));
    // A length beyond the end is cut: only two characters follow position 4.
    EXPECT_EQ(RString("abcdef").mid(4, 5), "ef");
}

/// The mode 0666 less the file-creation mask, which stays as it was: a mask of 077 keeps all but the owner out.
TEST(MarkerFile, IsAsOpenAsTheUmaskAllowsWithoutTouchingIt) {
    const support::TempRoot root;
    root.adopt();
    ::umask(077);
    RFile file("/marker");
    EXPECT_FALSE(file.open(RFile::ReadOnly));
    ASSERT_TRUE(file.open(RFile::WriteOnly));
    struct stat status {};
    ::stat(root.onHost("/marker").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    // The mask can be read only by setting another. The 077 returned here proves that opening the
    // file did not change it.
    EXPECT_EQ(::umask(0), 077U);

    root.write("/marker", std::string(120, 'x'));
    ASSERT_TRUE(file.open(RFile::ReadOnly));
    EXPECT_EQ(file.s32FileLen, 120);
    EXPECT_FALSE(file.open(RFile::Append));
    ASSERT_TRUE(file.open(RFile::WriteOnly | RFile::Truncate));
    EXPECT_EQ(root.read("/marker"), "");
}

// Keeps the bytes of the last transfer and replies from a fixed answer. A caller may ask for at
// most the five bytes that the answer holds.
struct ScriptedBus : platform::SpiBus {
    int transfer(std::span<const u8> out, std::span<u8> in) override {
        sent.assign(out.begin(), out.end());
        std::copy_n(answer.begin(), in.size(), in.begin());
        return result;
    }

    std::vector<u8> sent;
    std::array<u8, 5> answer{1, 0x92, 0x34, 0x56, 0x78};
    int result = 10;
};

TEST(SubCardSpi, FramesAndFailures) {
    ScriptedBus bus;
    // The address goes out highest byte first after the command byte. The first byte of the answer
    // is skipped and the other four form the value.
    EXPECT_EQ(spi_read_slot(bus, 1 << 4, 0x04000004), static_cast<int>(0x92345678));
    EXPECT_THAT(bus.sent, ElementsAre(0xB0, 4, 0, 0, 4));
    EXPECT_EQ(slot_spi_write(bus, 2, 0x01020304, 0x0A0B0C0D), 0);
    // Each transfer replaces what was recorded, so finding both five-byte frames here shows that
    // address and data went out in a single transfer.
    EXPECT_THAT(bus.sent, ElementsAre(2, 1, 2, 3, 4, 2, 10, 11, 12, 13));

    bus.result = -1;
    EXPECT_FALSE(slotHoldsCard(bus, 1)) << "whatever the buffer holds";
    EXPECT_EQ(slot_spi_write(bus, 2, 0, 0), -1);
}

} // namespace
