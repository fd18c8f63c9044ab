/*
 * Turns a number into significant digits and a decimal exponent, then into a short text with a
 * prefix. Integers are split exactly from their decimal text, while floating-point values pass
 * through tuneError() and a scientific print. normalize() only reads that state, so it can be
 * called repeatedly with different widths.
 */
#include "misc/real_string.h"

#include <array>
#include <cmath>

namespace {

/// By the power of a thousand.
constexpr std::array PREFIXES = {"f", "p", "n", "u", "m", "", "k", "M", "G", "T"};
constexpr int LOWEST_SCALE = -5;

} // namespace

CRealString::CRealString(f32 value) {
    tuneError(value);
    setValue(value);
}

CRealString::CRealString(f64 value) {
    tuneError(value);
    setValue(value);
}

void CRealString::splitInteger(const std::string& text) {
    mstrFract = text;
    mbSign = text.front() != '-';
    mEVal = mstrFract.count() - (mbSign ? 1 : 2);
    mbValid = true;
}

void CRealString::splitSci(const std::string& text) {
    const size_t e = text.find('E');
    splitInteger(text.substr(0, e));
    std::erase(mstrFract, '.');
    mbValid = e != std::string::npos; // infinity and NaN have no exponent
    mEVal = mbValid ? std::stoi(text.substr(e + 1)) : 0;
}

template <class Real>
void CRealString::nudge(Real& value, int place) {
    if (value == 0)
        return;
    // Filled by setValue() because the constructor from a value calls tuneError() and would
    // recurse without end. For the float 1.999999, adding 9 in the eighth digit prints as
    // 2.000000, which has fewer digits and is accepted.
    CRealString before;
    before.setValue(value);
    const Real nudged = value + std::copysign(static_cast<Real>(9 * std::pow(10.0, before.mEVal - place)), value);
    CRealString after;
    after.setValue(nudged);
    if (after.mEVal != before.mEVal || trimZeroLen(before.mstrFract) > trimZeroLen(after.mstrFract))
        value = nudged;
}

void CRealString::tuneError(f32& value) {
    nudge(value, 7);
}

void CRealString::tuneError(f64& value) {
    nudge(value, 16);
}

bool CRealString::normalize(RString& str, unsigned maxWidth, unsigned notrim) const {
    if (!mbValid)
        return false;
    // Rounds down for negative exponents too. For 2.5e-7 the scale is -3 and three digits precede
    // the point, giving "250" and 'n'.
    const int scale = (mEVal < 0 ? mEVal - 2 : mEVal) / 3;
    const size_t sign = mbSign ? 0 : 1;
    const size_t point = static_cast<size_t>(mEVal - 3 * scale) + 1 + sign;
    const auto hasPoint = [&] { return str.find('.') != RString::npos; };

    str = mstrFract;
    if (point < str.size())
        str.insert(point, ".");
    str = str.substr(0, size_t{maxWidth} + 1 + sign);
    if (str.back() == '.')
        str.pop_back();
    if (hasPoint() && notrim != 1)
        str = formatText("%g", std::stod(str));
    if (notrim >= 2) {
        if (!hasPoint() && str.size() < notrim + sign)
            str += '.';
        if (hasPoint() && str.size() < notrim + sign + 1)
            str.resize(notrim + sign + 1, '0');
    }

    // A scale below the lowest wraps to a huge index, so one comparison covers both ends. `str`
    // has already been written when this fails.
    const auto prefix = static_cast<size_t>(scale - LOWEST_SCALE);
    if (prefix >= PREFIXES.size())
        return false;
    str += PREFIXES[prefix];
    return true;
}
