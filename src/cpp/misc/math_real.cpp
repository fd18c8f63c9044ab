/*
 * Decimal arithmetic on a 64-bit mantissa and a power of ten. Texts are parsed by
 * readScientific(), and a double takes the same path after being printed, so its decimal digits
 * are kept rather than its binary value. Sums, products and quotients normalise their operands
 * first, which leaves the mantissas the most room. A result that still does not fit becomes ZERO,
 * while rescaling through shifted() saturates instead.
 */
#include "misc/math_real.h"

#include "include/type/numeric.h"
#include "include/type/rstring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

const CMathReal ZERO(0, E_0);
/// After this many steps every mantissa has saturated or become 0.
constexpr s64 MAX_SHIFT = 20;

// Negates in unsigned arithmetic, so the lowest s64 gives 2^63 without overflow.
u64 magnitude(s64 value) {
    return value < 0 ? 0 - static_cast<u64>(value) : static_cast<u64>(value);
}

TExpEnum exponent(s64 value) {
    return static_cast<TExpEnum>(saturate<int>(value));
}

/// value × 10^places, truncating and saturating.
s64 shifted(s64 value, s64 places) {
    // Dividing step by step truncates toward zero: 1234 by -2 places gives 12, and -1234 gives
    // -12. The cap keeps a huge exponent from looping for long.
    for (s64 i = 0; i < std::min(std::abs(places), MAX_SHIFT); ++i)
        value = places > 0 ? saturatingMultiply<s64>(value, 10) : value / 10;
    return value;
}

// An exponent above the range gives zero just as one below it does.
CMathReal inExponentRange(s64 mantissa, s64 e) {
    return e < E_N18 || e > E_P36 ? ZERO : CMathReal(mantissa, exponent(e));
}

CMathReal normalized(CMathReal value) {
    value.normalize();
    return value;
}

/// Takes the first character off `text` if it is one of `choices`, and gives it; otherwise 0.
char takeOneOf(std::string_view& text, std::string_view choices) {
    if (text.empty() || choices.find(text.front()) == std::string_view::npos)
        return 0;
    const char taken = text.front();
    text.remove_prefix(1);
    return taken;
}

std::string takeDigits(std::string_view& text) {
    std::string digits;
    while (const char digit = takeOneOf(text, "0123456789"))
        digits += digit;
    return digits;
}

/// Only '-' makes a part negative; '|' may stand where a sign does and leaves it positive.
constexpr std::string_view SIGNS = "+|-";
constexpr std::string_view PREFIXES = "pnum kMGT"; // three decades apart, with none in the middle

// The leading zero lets an empty run of digits read as 0, and fraction digits can be appended to
// it. A '+' is dropped because std::from_chars does not accept one.
std::string takeInteger(std::string_view& text) {
    const bool negative = takeOneOf(text, SIGNS) == '-';
    return (negative ? "-0" : "0") + takeDigits(text);
}

template <class Integer>
std::optional<Integer> readInteger(const std::string& text) {
    Integer value = 0;
    const bool fits = std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
    return fits ? std::optional(value) : std::nullopt;
}

/// Whether `text` is all of "e[[sign]digits][prefix]"; gives the exponent's digits and the prefix (0 for none).
bool readExponent(std::string_view text, std::string& power, char& prefix) {
    if (takeOneOf(text, "eE") == 0)
        return false;
    const size_t signLength = !text.empty() && SIGNS.find(text.front()) != std::string_view::npos ? 1 : 0;
    // A sign without a digit after it stays in the text, so the final test for an empty rest
    // refuses "e+k". A bare "e" counts as exponent 0.
    power = text.size() > signLength && isDigit(text[signLength]) ? takeInteger(text) : "0";
    prefix = takeOneOf(text, "pnumkMGT");
    return text.empty();
}

/// Reads all of "[sign][digits][<point>digits]e[[sign]digits][prefix]", with a mantissa that fits `Integer`. Any one
/// character stands at the point. A text that reads both with and without a point is read with one: "12e3e4" is
/// 123e3.
template <class Integer>
std::optional<CMathReal> readScientific(std::string_view text) {
    const std::string whole = takeInteger(text);
    // substr() throws for a start beyond the end, hence the limit for an empty text.
    std::string_view afterPoint = text.substr(std::min<size_t>(1, text.size()));
    std::string fraction = takeDigits(afterPoint);
    std::string power;
    char prefix = 0;
    if (fraction.empty() || !readExponent(afterPoint, power, prefix)) {
        fraction.clear();
        if (!readExponent(text, power, prefix))
            return std::nullopt;
    }
    const auto mantissa = readInteger<Integer>(whole + fraction);
    const auto written = readInteger<int>(power);
    if (!mantissa || !written)
        return std::nullopt;
    const s64 multiplier = prefix == 0 ? 0 : 3 * (static_cast<s64>(PREFIXES.find(prefix)) - 4);
    // For "1.5e3k" the mantissa is 15 and the exponent 3 - 1 + 3 = 5: one fraction digit takes one
    // off, and 'k' at index 5 adds 3 * (5 - 4).
    const s64 e = *written - std::ssize(fraction) + multiplier;
    if (e < std::numeric_limits<int>::min() || e > std::numeric_limits<int>::max())
        return std::nullopt;
    return CMathReal(*mantissa, exponent(e));
}

// One digit stands before the point, so the precision is one less. Infinity and NaN print without
// an exponent, fail to parse and become ZERO.
CMathReal withDigits(f64 value, int significantDigits) {
    const std::string printed = formatText("%.*e", significantDigits - 1, value);
    return normalized(readScientific<s64>(printed).value_or(ZERO));
}

} // namespace

ApiStatus CMathReal::setVal(s64 a, TExpEnum e) {
    *this = CMathReal(a, e);
    return API_OK;
}

ApiStatus CMathReal::setVal(f64 value) {
    *this = withDigits(value, 6);
    // A value that "%g" writes with a point and no exponent is cut at that many decimals, not rounded. The cut is made
    // in its decimal digits, because the binary value of 0.29 lies below 0.29.
    const std::string shortest = formatText("%g", value);
    // The six-digit reading only tells how many decimals to keep. 1.2345678 reads as 123457e-5 at
    // first, then its fifteen digits are cut at five decimals, which leaves 123456e-5.
    if (shortest.find('e') == std::string::npos && mE < E_0) {
        const TExpEnum decimals = mE;
        *this = withDigits(value, 15);
        alignBase(decimals);
        normalize();
    }
    return API_OK;
}

ApiStatus CMathReal::setVal(const std::string& text) {
    const auto value = readScientific<int>(text);
    return value ? setVal(value->mA, value->mE) : API_ERR_INVALID_CONFIG;
}

void CMathReal::getVal(s64& a, TExpEnum& e) const {
    a = mA;
    e = mE;
}

f64 CMathReal::toDouble() const {
    return static_cast<f64>(mA) * std::pow(10.0, static_cast<f64>(mE));
}

f32 CMathReal::toFloat() const {
    f32 value = 0;
    toReal(value, 0);
    return value;
}

s64 CMathReal::toLong() const {
    return shifted(mA, mE);
}

ApiStatus CMathReal::toReal(f64& out, f64 /*def*/) const {
    out = toDouble();
    return API_OK;
}

ApiStatus CMathReal::toReal(f32& out, f32 def) const {
    // The limit is tighter than the range of a float. A zero mantissa with a huge exponent
    // multiplies 0 by infinity, and the resulting NaN fails this comparison too, so `def` is
    // given.
    const bool fits = std::abs(toDouble()) <= 9.9e37F;
    out = fits ? static_cast<f32>(toDouble()) : def;
    return fits ? API_OK : API_ERR_LIMIT;
}

ApiStatus CMathReal::toReal(int& out, int def) const {
    const f64 value = toDouble();
    const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    out = fits ? toInteger<int>(value) : def;
    return fits ? API_OK : API_ERR_LIMIT;
}

ApiStatus CMathReal::toReal(s64& out, s64 /*def*/) const {
    out = toLong();
    return API_OK;
}

std::string CMathReal::toString() const {
    return std::to_string(mA) + (mE == E_0 ? "" : "e" + std::to_string(mE));
}

// Zero has no last nonzero digit to stop at, so it gets exponent 0 and skips the loop. 1500e0
// becomes 15e2.
void CMathReal::normalize() {
    if (mA == 0)
        mE = E_0;
    for (; mA != 0 && mA % 10 == 0; mA /= 10)
        mE = exponent(s64{mE} + 1);
}

ApiStatus CMathReal::alignBase(TExpEnum e) {
    return setVal(shifted(mA, s64{mE} - e), e);
}

// The mantissa becomes a count while the exponent stays that of `base`. For 1234e-2 and a base of
// 5e-1, the value is first cut to 123e-1, and 123 / 5 gives 24 steps. The lowest s64 divided by -1
// would overflow, so that divisor is handled by a saturating subtraction.
ApiStatus CMathReal::alignBase(const CMathReal& base) {
    if (base.mA == 0)
        return API_ERR_INVALID_CONFIG;
    alignBase(base.mE);
    mA = base.mA == -1 ? saturatingSubtract<s64>(0, mA) : mA / base.mA;
    return API_OK;
}

int CMathReal::rank10(u64 a, u64 b, u64& remi) {
    if (a < b)
        return -rank10(b, a, remi);
    int order = 0;
    // Comparing with a / 10 keeps b * 10 from overflowing, and a zero `b` would never end the
    // loop. For 1234 and 12, `b` grows to 1200, giving order 2 and remainder 34; swapped arguments
    // give -2 and the same remainder.
    for (; b != 0 && b <= a / 10; b *= 10)
        ++order;
    remi = a - b;
    return order;
}

std::weak_ordering CMathReal::operator<=>(const CMathReal& other) const {
    // With a zero or with different signs, the mantissas alone decide, whatever the exponents.
    if (mA == 0 || other.mA == 0 || (mA < 0) != (other.mA < 0))
        return mA <=> other.mA;

    u64 remainder = 0;
    // Compares without rescaling, so nothing can saturate. For 1200e0 and 12e2 the exponents
    // differ by -2 and the mantissas by 2 decades, which cancel with no remainder: equal. If they
    // cancel with a remainder, as for 9e1 and 100e0, the larger mantissa has the larger magnitude.
    const s64 decades = s64{mE} - other.mE + rank10(magnitude(mA), magnitude(other.mA), remainder);
    std::weak_ordering order = decades <=> 0;
    if (decades == 0 && remainder != 0)
        order = magnitude(mA) <=> magnitude(other.mA);
    return mA > 0 ? order : 0 <=> order;
}

ApiStatus CMathReal::doLimit(const CMathReal& valIn, CMathReal& valOut, const CMathReal& min, const CMathReal& max) {
    const bool inside = valIn >= min && valIn <= max;
    valOut = inside ? valIn : valIn < min ? min : max;
    return inside ? API_OK : API_ERR_LIMIT;
}

// Only the number with the larger exponent is rescaled, which multiplies its mantissa and so loses
// no digits: 15e2 beside 3e0 becomes 1500e0. If the multiplication saturates, the value no longer
// equals its copy. Both arguments are changed even on failure.
ApiStatus CMathReal::fixedAb(CMathReal& a, CMathReal& b) {
    a.normalize();
    b.normalize();
    CMathReal& coarser = a.mE > b.mE ? a : b;
    const CMathReal before = coarser;
    coarser.alignBase(std::min(a.mE, b.mE));
    return coarser == before ? API_OK : API_ERR_LIMIT;
}

CMathReal CMathReal::operator-() const {
    return {saturatingSubtract<s64>(0, mA), mE};
}

CMathReal CMathReal::operator+(CMathReal other) const {
    // A zero must not reach fixedAb(). Its exponent is 0 after normalising, so 5e30 + 0 would
    // overflow on the way to that exponent and give zero.
    if (other.mA == 0)
        return *this;
    if (mA == 0)
        return normalized(other);
    CMathReal sum = *this;
    if (fixedAb(sum, other) != API_OK || __builtin_add_overflow(sum.mA, other.mA, &sum.mA))
        return ZERO;
    return normalized(sum);
}

CMathReal CMathReal::operator*(CMathReal other) const {
    CMathReal product = normalized(*this);
    other.normalize();
    if (__builtin_mul_overflow(product.mA, other.mA, &product.mA))
        return ZERO;
    return normalized(inExponentRange(product.mA, s64{product.mE} + other.mE));
}

CMathReal CMathReal::operator/(CMathReal other) const {
    if (mA == 0 || other.mA == 0)
        return ZERO;
    CMathReal dividend = normalized(*this);
    other.normalize();
    s64 power = s64{dividend.mE} - other.mE;
    // Three more digits are gained before the integer division: 1 / 3 becomes 1000 / 3 = 333 with
    // exponent -3. The quotient is not normalised, so 6 / 3 gives 2000e-3.
    if (dividend.mE >= E_N15 && other.mE <= E_P2) {
        if (__builtin_mul_overflow(dividend.mA, 1000, &dividend.mA))
            return ZERO;
        power -= 3;
    }
    return inExponentRange(other.mA == -1 ? (-dividend).mA : dividend.mA / other.mA, power);
}
