/*
 * Turns number texts into whole counts at a given ratio, and counts back into displayed values.
 * The public readers differ in the Dialect they hand to read(), which puts the text in capitals,
 * has NumberText split it, and checks the unit's name. The mantissa stays text until
 * shiftDecimal() moves its point by the powers of ratio, multiplier and exponent together.
 * NumberText's parts may be used only after scan() has returned true.
 */
#include "misc/unit_text.h"

#include "include/type/numeric.h"
#include "include/type/rstring.h"
#include "misc/leading_number.h"

#include <algorithm>

namespace {

constexpr size_t MAX_TEXT = 48;
constexpr size_t MAX_MANTISSA = 32;
constexpr size_t MAX_EXPONENT_DIGITS = 4;
constexpr size_t MAX_UNIT = 8;

/// What tells the three readers apart.
struct Dialect {
    // Without giga, a 'G' stays part of the name, so "1GHZ" is refused for its unknown unit "GHZ".
    bool hasGiga;
    bool hasMega;
    // When false, a '/' is passed over, so "SA/S" is collected as "SAS" and matches no name.
    bool slashInUnit;
    int maxPower; ///< a written exponent that takes the scale beyond 10^maxPower saturates a mantissa of 1 or more
};

constexpr Dialect GENERAL{.hasGiga = true, .hasMega = true, .slashInUnit = true, .maxPower = 17};
constexpr Dialect VOLTAGE{.hasGiga = false, .hasMega = false, .slashInUnit = true, .maxPower = 17};
constexpr Dialect NARROW{.hasGiga = false, .hasMega = true, .slashInUnit = false, .maxPower = 9};

// A name may stand under several types, as "V" does, so type and name must match in the same row.
constexpr struct {
    TApiValUnitType type;
    std::string_view name;
} UNIT_NAMES[] = {
    {UNIT_FREQ, "HZ"}, {UNIT_VPP, "VPP"}, {UNIT_VPP, "VRMS"}, {UNIT_VPP, "DBM"},     {UNIT_VDC, "VDC"},
    {UNIT_VDC, "V"},   {UNIT_V, "V"},     {UNIT_TIME, "S"},   {UNIT_S_RATE, "SA/S"},
};

/// Splits a text, given in capitals, into sign, mantissa, exponent and unit.
class NumberText {
public:
    NumberText(std::string_view text, const Dialect& dialect) : m_text(text), m_dialect(dialect) {}

    bool scan() {
        // "5", "-5" and ".5" may begin a number; "-.5" and an empty text may not. This also puts a
        // digit in the mantissa before take() can meet an 'E' and look at its last character.
        if (m_text.size() > MAX_TEXT || !(isDigit(at(0)) || ((isSign(at(0)) || at(0) == '.') && isDigit(at(1)))))
            return false;
        negative = at(0) == '-';
        if (at(0) == '.')
            mantissa = "0";
        // The leading sign is skipped because take() refuses a sign within the mantissa, as in
        // "1-2".
        for (size_t i = isSign(at(0)) ? 1 : 0; i < m_text.size(); ++i) {
            if (!take(i))
                return false;
        }
        // Four exponent digits at most keep std::stoi() in exponent() within range.
        return mantissa.size() <= MAX_MANTISSA && exponentDigits.size() <= MAX_EXPONENT_DIGITS &&
               unit.size() <= MAX_UNIT;
    }

    int exponent() const { return exponentDigits.empty() ? 0 : std::stoi(exponentDigits) * m_exponentSign; }

    bool negative = false;
    std::string mantissa;
    std::string exponentDigits;
    std::string unit;

private:
    enum class Phase { Mantissa, Exponent, Unit };

    char at(size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }

    /// False when character `i` makes the text invalid. Characters without a meaning are passed over.
    bool take(size_t i) {
        const char c = at(i);
        // Digits join whichever part is being read, so "5V2" has the unit "V2", which no row
        // matches. A point inside an exponent ends the scan.
        if (isDigit(c) || c == '.') {
            (m_phase == Phase::Mantissa ? mantissa : m_phase == Phase::Exponent ? exponentDigits : unit) += c;
            return c != '.' || m_phase != Phase::Exponent;
        }
        if (c == 'E' && m_phase == Phase::Mantissa) {
            // No unit's name begins with an E, so it must begin an exponent.
            m_phase = Phase::Exponent;
            // A digit must follow, directly or after one sign: "1E+" is refused, and so is "1.E3"
            // for its bare point.
            return mantissa.back() != '.' && isDigit(at(isSign(at(i + 1)) ? i + 2 : i + 1));
        }
        if (isSign(c)) {
            // A sign sets the exponent's, wherever it stands in it: "1e3-" is a thousandth. A minus may also follow
            // the unit that ended an exponent.
            m_exponentSign = c == '-' ? -1 : 1;
            return m_phase == Phase::Exponent || (c == '-' && !exponentDigits.empty());
        }
        // Blanks may stand before the unit but not after its first letter: "5 V" passes, "5 M V"
        // does not.
        if (c == ' ') {
            m_phase = Phase::Unit;
            return unit.empty();
        }
        if ((c >= 'A' && c <= 'Z') || (c == '/' && m_dialect.slashInUnit)) {
            m_phase = Phase::Unit;
            unit += c;
        }
        return true;
    }

    std::string_view m_text;
    const Dialect& m_dialect;
    Phase m_phase = Phase::Mantissa;
    int m_exponentSign = 1;
};

/// The power of ten of the multiplier at the front of a unit part; 0 when it has none.
int prefixPower(std::string_view unit, const Dialect& dialect) {
    switch (unit.empty() ? '\0' : unit.front()) {
    case 'G':
        return dialect.hasGiga ? 9 : 0;
    case 'M':
        return dialect.hasMega && (unit.size() == 1 || unit[1] == 'H') ? 6 : -3;
    case 'K':
        return 3;
    case 'U':
        return -6;
    case 'N':
        return -9;
    default:
        return 0;
    }
}

int read(const Dialect& dialect, std::string_view text, s64 ratio, s64& value, TApiValUnitType unitType,
         std::string* unit) {
    // NumberText keeps only a view of the text, so the capitals need a variable that outlives it.
    const RString capitals = upperCase(text);
    NumberText number(capitals, dialect);
    if (!number.scan())
        return -1;

    const int prefix = prefixPower(number.unit, dialect);
    const std::string name = number.unit.substr(prefix != 0 ? 1 : 0);
    const auto isAccepted = [&](const auto& row) { return row.type == unitType && row.name == name; };
    // An empty name passes for every type, so that "5" and "5K" need no unit.
    if (!name.empty() && std::ranges::none_of(UNIT_NAMES, isAccepted))
        return -1;
    // No check follows this point, so a refused text leaves both outputs untouched.
    if (unit != nullptr && !number.unit.empty())
        *unit = name;

    // "1.5KHZ" at ratio 1000 gives 3 + 3 + 0 = 6, and 1.5 becomes 1500000.
    const int power = decadesOf(ratio) + prefix + number.exponent();
    // At ratio 1, GENERAL saturates "1E18", whose power 18 exceeds 17, while "0.5E18" still goes
    // through shiftDecimal().
    if (!number.exponentDigits.empty() && power > dialect.maxPower && shiftDecimal(false, number.mantissa, 0) >= 1)
        value = number.negative ? std::numeric_limits<s64>::min() : std::numeric_limits<s64>::max();
    else
        value = shiftDecimal(number.negative, number.mantissa, power);
    return 0;
}

} // namespace

int str2ll(std::string_view text, s64 ratio, s64& value, TApiValUnitType unitType, std::string* unit) {
    return read(GENERAL, text, ratio, value, unitType, unit);
}

int str2ll_Volt(std::string_view text, s64 ratio, s64& value, TApiValUnitType unitType, std::string* unit) {
    return read(VOLTAGE, text, ratio, value, unitType, unit);
}

int str2ld(std::string_view text, s32 ratio, s32& value, TApiValUnitType unitType, std::string* unit) {
    s64 wide = 0;
    const int result = read(NARROW, text, ratio, wide, unitType, unit);
    // The number is read in 64 bits and narrowed only here, so one too large for 32 bits is
    // clamped instead of losing its upper bits.
    if (result == 0)
        value = saturate<s32>(wide);
    return result;
}

f64 d2d(f64 value, s64 ratio) {
    // 1500 at ratio 1000 is divided three times and gives 1.5; a ratio of 1 leaves the value
    // alone.
    for (int i = decadesOf(ratio); i > 0; --i)
        value /= 10;
    return value;
}

f64 ll2d(s64 value, s64 ratio) {
    return d2d(static_cast<f64>(value), ratio);
}

s32 veriPulseW2Duty(s64 width, f64 period) {
    // A width of 250 in a period of 1000 gives 2500, which is 25 %. Converting before the
    // multiplication keeps a large width from overflowing s64.
    return toInteger<s32>(static_cast<f64>(width) * 10000 / period);
}
