#include "fgen/api/source/advance/pattern/bit_text.h"

#include "fgen/api/source/advance/pattern/code_8b10b.h"
#include "include/type/rstring.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t BITS_PER_DIGIT = 4;
constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

using DigitTable = std::string_view[HEX_DIGITS.size()];

// clang-format off
constexpr DigitTable PLAIN_BITS = {
    "0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
    "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111",
};
/// The data code groups of IEEE 802.3 clause 24.
constexpr DigitTable B4B5EncodeMap = {
    "11110", "01001", "10100", "10101", "01010", "01011", "01110", "01111",
    "10010", "10011", "10110", "10111", "11010", "11011", "11100", "11101",
};
// clang-format on

std::optional<int> hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return c >= 'a' && c <= 'f' ? std::optional(c - 'a' + 10) : std::nullopt;
}

std::string_view hexCharToBinary(char digit, const DigitTable& table) {
    return table[hexValue(digit).value_or(0)];
}

std::string expandDigits(std::string_view hex, const DigitTable& table) {
    std::string bits;
    bits.reserve(hex.size() * table[0].size());
    for (const char digit : hex)
        bits += hexCharToBinary(digit, table);
    return bits;
}

/// Empty pieces are kept.
std::vector<std::string_view> stringsplit(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0; start <= text.size(); start += pieces.back().size() + 1)
        pieces.push_back(text.substr(start, text.find(separator, start) - start));
    return pieces;
}

} // namespace

bool isBinaryString(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c == '0' || c == '1'; });
}

bool isHexadecimalString(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return hexValue(c).has_value(); });
}

std::string BinStrToHexStr(std::string_view bits) {
    std::string hex;
    size_t value = 0;
    size_t left = bits.size();
    for (const char bit : bits) {
        value = 2 * value + (bit == '1' ? 1 : 0);
        if (--left % BITS_PER_DIGIT == 0) {
            hex += HEX_DIGITS[value];
            value = 0;
        }
    }
    return hex;
}

std::string HexStrToBinStr(std::string_view hex) {
    return expandDigits(hex, PLAIN_BITS);
}

std::string hexTo4B5B(std::string_view hex) {
    return expandDigits(hex, B4B5EncodeMap);
}

bool PatternCoding::append(std::string& bits, PatternDataTypeEnum notation, std::string_view data) {
    switch (notation) {
    case PatternDataTypeEnum::BIN:
        bits += data;
        return isBinaryString(data);
    case PatternDataTypeEnum::HEX:
        bits += b4B5B ? hexTo4B5B(data) : HexStrToBinStr(data);
        return isHexadecimalString(data);
    default:
        bits += Convert8B10B(data, disparity, b8B10B);
        return isValid8B10BCharacter(data);
    }
}

std::optional<std::string> codeTypedText(std::string_view text, PatternDataTypeEnum notation, PatternCoding coding) {
    std::string bits;
    if (notation != PatternDataTypeEnum::SYMBOL)
        return coding.append(bits, notation, text) ? std::optional(bits) : std::nullopt;
    const std::string doubled = std::string(text).append(",").append(text);
    for (const std::string_view name : stringsplit(doubled, ',')) {
        if (!coding.append(bits, notation, name))
            return std::nullopt;
    }
    return bits;
}
