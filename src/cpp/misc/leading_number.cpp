/*
 * Reads the number at the start of a text and ignores what follows, except in wholeInteger(),
 * which refuses a rest. leadingDecimal() splits the text into sign, mantissa and exponent;
 * leadingNumber() scales these to an integer with shiftDecimal(), without floating point, and
 * leadingReal() leaves them to strtod(). Integers that are too large stop at the limits of s64,
 * while a real that is too large gives nothing.
 */
#include "misc/leading_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr std::string_view DIGITS = "0123456789";

std::string_view takeDigits(std::string_view& text) {
    const std::string_view digits = text.substr(0, text.find_first_not_of(DIGITS));
    text.remove_prefix(digits.size());
    return digits;
}

bool take(std::string_view& text, char wanted) {
    const bool found = text.starts_with(wanted);
    text.remove_prefix(found ? 1 : 0);
    return found;
}

/// Takes a sign off, and tells whether it was a minus.
bool takeSign(std::string_view& text) {
    return !take(text, '+') && take(text, '-');
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    // For an empty or blank text the search gives npos, at which substr() would throw; the minimum
    // makes it an empty view.
    return text.substr(std::min(text.size(), text.find_first_not_of(" \t\r\n\f\v")));
}

std::optional<s64> signedDigits(std::string_view text) {
    const bool negative = takeSign(text);
    const std::string_view digits = takeDigits(text);
    return digits.empty() ? std::nullopt : std::optional(shiftDecimal(negative, digits, 0));
}

struct Decimal {
    bool negative;
    std::string_view mantissa;
    s32 exponent;
};

std::optional<Decimal> leadingDecimal(std::string_view text) {
    text = withoutLeadingBlanks(text);
    const bool negative = takeSign(text);
    const std::string_view start = text;
    size_t digitCount = takeDigits(text).size();
    if (take(text, '.'))
        digitCount += takeDigits(text).size();
    if (digitCount == 0)
        return std::nullopt;

    const std::string_view mantissa = start.substr(0, start.size() - text.size());
    const bool hasExponent = take(text, 'e') || take(text, 'E');
    // An exponent letter without digits behind it counts as 0, so "5E" reads as 5.
    return Decimal{negative, mantissa, hasExponent ? saturate<s32>(signedDigits(text).value_or(0)) : 0};
}

} // namespace

// Counts full decades only: 1000 gives 3, 999 gives 2.
int decadesOf(s64 ratio) {
    int count = 0;
    for (; ratio >= 10; ratio /= 10)
        ++count;
    return count;
}

s64 shiftDecimal(bool negative, std::string_view mantissa, s64 power) {
    s64 value = 0;
    const auto append = [&](int digit) {
        // Digits are added with their sign, since the smallest s64 has no positive counterpart to
        // negate.
        value = saturatingAdd<s64>(saturatingMultiply<s64>(value, 10), negative ? -digit : digit);
    };

    // The number of digits before the point after the shift. "1.259" with power 2 has 1 + 2 = 3,
    // so it becomes 125 and the 9 is cut off, not rounded. "5" with power 3 has 4, and the three
    // left over become zeros: 5000.
    s64 wholeDigits = static_cast<s64>(std::min(mantissa.find('.'), mantissa.size())) + power;
    for (const char digit : mantissa) {
        if (digit != '.' && wholeDigits-- > 0)
            append(digit - '0');
    }
    // More zeros than a 64-bit number has digits change nothing further.
    for (s64 zeros = std::min<s64>(wholeDigits, std::numeric_limits<s64>::digits10 + 1); zeros > 0; --zeros)
        append(0);
    return value;
}

std::optional<s64> leadingNumber(std::string_view text, s64 ratio) {
    const auto number = leadingDecimal(text);
    if (!number)
        return std::nullopt;
    return shiftDecimal(number->negative, number->mantissa, s64{number->exponent} + decadesOf(ratio));
}

std::optional<f64> leadingReal(std::string_view text) {
    const auto number = leadingDecimal(text);
    if (!number)
        return std::nullopt;
    const std::string plain = std::string(number->mantissa) + "e" + std::to_string(number->exponent);
    const f64 magnitude = std::strtod(plain.c_str(), nullptr);
    return std::isfinite(magnitude) ? std::optional(number->negative ? -magnitude : magnitude) : std::nullopt;
}

std::optional<s64> wholeInteger(std::string_view text) {
    text = withoutLeadingBlanks(text);
    // The search starts at 1 to let a sign pass; any other first character fails in
    // signedDigits(). "+12" gives 12, "12V" nothing.
    return text.find_first_not_of("0123456789", 1) == std::string_view::npos ? signedDigits(text) : std::nullopt;
}

std::optional<s64> leadingDigits(std::string_view text) {
    return signedDigits(withoutLeadingBlanks(text));
}
