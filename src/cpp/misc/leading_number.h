// The number that a text begins with, after blanks and a sign. What follows the number is ignored.
// Each reader gives nothing for a text that does not begin with a number, and saturates one that is too large.
#pragma once

#include "include/type/numeric.h"
#include "include/type/types.h"

#include <optional>
#include <string_view>

/// A decimal number with fraction and exponent, times `ratio`, a power of ten. The scaling shifts decimal digits, so a
/// value that is exact in the unit stays exact ("0.29" at 100 is 29); finer digits are dropped.
std::optional<s64> leadingNumber(std::string_view text, s64 ratio);

/// The same number as the nearest double; nothing for one beyond the range of a double.
std::optional<f64> leadingReal(std::string_view text);

/// Digits only: "2.7" and "2e3" both give 2.
std::optional<s64> leadingDigits(std::string_view text);

/// The same, but nothing unless the digits end the text.
std::optional<s64> wholeInteger(std::string_view text);

template <std::integral T>
std::optional<T> leadingInteger(std::string_view text) {
    const auto value = leadingDigits(text);
    return value ? std::optional(saturate<T>(*value)) : std::nullopt;
}

/// `mantissa` (digits; the first point counts, further ones are skipped) × 10^power, truncated and saturating.
s64 shiftDecimal(bool negative, std::string_view mantissa, s64 power);

/// The power of ten that `ratio` is.
int decadesOf(s64 ratio);
