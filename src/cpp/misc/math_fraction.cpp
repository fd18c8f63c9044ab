/*
 * Fraction arithmetic that multiplies across only when fits() shows that the products hold in 64
 * bits. Otherwise the operators fall back to saturating arithmetic on the integer parts. Either
 * result passes through set(), which reduces it and keeps the denominator positive.
 */
#include "misc/math_fraction.h"

#include "include/type/numeric.h"
#include "misc/math_scale.h"
#include "platform/log.h"

namespace {

bool fits(s64 x, s64 y) {
    return CMathFraction::isMultiOverflow(x, y);
}

} // namespace

void CMathFraction::set(s64 m, s64 n) {
    if (n == 0) {
        LOG("-----------------------Critical BUG\n");
        n = 1;
    }
    // Both terms must be able to change their sign.
    constexpr s64 LOWEST = -std::numeric_limits<s64>::max();
    m = std::max(m, LOWEST);
    n = std::max(n, LOWEST);
    Math_SimplizeGCD(m, n);
    // The common divisor is positive, so the sign is still in place here: 6/-4 is 3/-2 by now and
    // becomes -3/2.
    mM = n < 0 ? -m : m;
    mN = n < 0 ? -n : n;
}

CMathFraction operator+(const CMathFraction& a, const CMathFraction& b) {
    s64 sum = 0;
    if (fits(a.mM, b.mN) && fits(a.mN, b.mM) && fits(a.mN, b.mN) &&
        !__builtin_add_overflow(a.mM * b.mN, a.mN * b.mM, &sum))
        return {sum, a.mN * b.mN};
    return saturatingAdd(a.toLonglong(), b.toLonglong());
}

CMathFraction operator*(const CMathFraction& a, const CMathFraction& b) {
    if (fits(a.mM, b.mM) && fits(a.mN, b.mN))
        return {a.mM * b.mM, a.mN * b.mN};
    return saturatingMultiply(a.toLonglong(), b.toLonglong());
}

CMathFraction operator/(const CMathFraction& a, const CMathFraction& b) {
    if (fits(a.mM, b.mN) && fits(a.mN, b.mM))
        return {a.mM * b.mN, a.mN * b.mM};
    return CMathFraction(saturatingMultiply(a.toLonglong(), b.mN), b.mM).toLonglong();
}
