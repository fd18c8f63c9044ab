#include "fgen/api/source/advance/pattern/code_8b10b.h"

#include "include/type/rstring.h"

#include <algorithm>
#include <bitset>
#include <unordered_map>

namespace {

// The sub-blocks for a negative running disparity, first bit first: abcdei by x and fghj by y of a symbol Dx.y.
// clang-format off
constexpr std::string_view SIX_BITS[32] = {
    "100111", "011101", "101101", "110001", "110101", "101001", "011001", "111000",
    "111001", "100101", "010101", "110100", "001101", "101100", "011100", "010111",
    "011011", "100011", "010011", "110010", "001011", "101010", "011010", "111010",
    "110011", "100110", "010110", "110110", "001110", "101110", "011110", "101011",
};
constexpr std::string_view FOUR_BITS[8] = {"1011", "1001", "0101", "1100", "1101", "1010", "0110", "1110"};
// clang-format on
constexpr std::string_view SIX_BITS_K28 = "001111";
constexpr std::string_view FOUR_BITS_ALTERNATE_7 = "0111";

struct KdCode {
    std::string negative; ///< the code group for a negative running disparity
    std::string positive;
    std::string byte;
    bool keepsDisparity;
};

bool isBalanced(std::string_view bits) {
    return 2 * std::ranges::count(bits, '1') == std::ssize(bits);
}

std::string complement(std::string_view bits) {
    std::string result(bits);
    for (char& bit : result)
        bit = bit == '0' ? '1' : '0';
    return result;
}

/// The form of a sub-block for the running disparity. Two balanced ones alternate as well, to keep runs short.
std::string subBlock(std::string_view bits, bool positive) {
    const bool alternates = !isBalanced(bits) || bits == "111000" || bits == "1100";
    return positive && alternates ? complement(bits) : std::string(bits);
}

std::string codeGroup(std::string_view six, unsigned y, bool control, bool positive) {
    const std::string first = subBlock(six, positive);
    const bool positiveAfter = isBalanced(six) ? positive : !positive;
    // The primary form of y = 7 would make e, i, f, g and h equal, which only a comma may do.
    const bool alternate = y == 7 && (control || first.ends_with(positiveAfter ? "00" : "11"));
    return first + subBlock(alternate ? FOUR_BITS_ALTERNATE_7 : FOUR_BITS[y], positiveAfter);
}

KdCode kdCode(unsigned x, unsigned y, bool control) {
    const std::string_view six = control && x == 28 ? SIX_BITS_K28 : SIX_BITS[x];
    const std::string negative = codeGroup(six, y, control, false);
    const std::string positive = control ? complement(negative) : codeGroup(six, y, control, true);
    return {negative, positive, std::bitset<8>(y << 5 | x).to_string(), isBalanced(negative)};
}

/// By name, in capitals.
using KdCodeTable = std::unordered_map<std::string, KdCode>;

KdCodeTable initKdCodeTuple() {
    KdCodeTable table;
    const auto add = [&](char letter, unsigned x, unsigned y) {
        table.emplace(formatText("%c%u.%u", letter, x, y), kdCode(x, y, letter == 'K'));
    };
    for (unsigned y = 0; y < std::size(FOUR_BITS); ++y) {
        for (unsigned x = 0; x < std::size(SIX_BITS); ++x)
            add('D', x, y);
        add('K', 28, y);
    }
    for (const unsigned x : {23u, 27u, 29u, 30u})
        add('K', x, 7);
    return table;
}

const KdCode* findKdCode(std::string_view name) {
    static const KdCodeTable validCharacters = initKdCodeTuple();
    const auto row = validCharacters.find(upperCase(name));
    return row != validCharacters.end() ? &row->second : nullptr;
}

} // namespace

bool isValid8B10BCharacter(std::string_view name) {
    return findKdCode(name) != nullptr;
}

std::string Convert8B10B(std::string_view strKdCode, Pattern8B10BDisparityEnum& disparity, bool b8B10BEn) {
    const KdCode* code = findKdCode(strKdCode);
    if (code == nullptr)
        return {};
    if (!b8B10BEn)
        return code->byte;
    const bool negative = disparity == RD_NEGATIVE;
    if (!code->keepsDisparity)
        disparity = negative ? RD_POSITIVE : RD_NEGATIVE;
    return negative ? code->negative : code->positive;
}
