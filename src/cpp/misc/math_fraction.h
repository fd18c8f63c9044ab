#pragma once

#include "include/type/types.h"

#include <compare>

/// An exact fraction in lowest terms, with a positive denominator. An operation whose exact terms would not fit 64 bits
/// works on the integer parts instead.
class CMathFraction {
public:
    CMathFraction(s64 m = 0, s64 n = 1) { set(m, n); }

    /// A denominator of 0 is logged and taken as 1.
    void set(s64 m, s64 n);
    s64 M() const { return mM; }
    s64 N() const { return mN; }

    friend CMathFraction operator+(const CMathFraction& a, const CMathFraction& b);
    friend CMathFraction operator*(const CMathFraction& a, const CMathFraction& b);
    friend CMathFraction operator/(const CMathFraction& a, const CMathFraction& b);
    friend CMathFraction operator-(const CMathFraction& a, const CMathFraction& b) { return a + -b; }
    CMathFraction operator-() const { return {-mM, mN}; }

    std::weak_ordering operator<=>(const CMathFraction& other) const { return (*this - other).mM <=> 0; }
    bool operator==(const CMathFraction& other) const { return (*this <=> other) == 0; }

    f64 toDouble() const { return static_cast<f64>(mM) / static_cast<f64>(mN); }
    f32 toFloat() const { return static_cast<f32>(mM) / static_cast<f32>(mN); }
    s64 toLonglong() const { return mM / mN; }
    s32 toInt() const { return static_cast<s32>(toLonglong()); }
    s64 ceilLonglong() const { return mM / mN + (mM % mN > 0 ? 1 : 0); }
    u64 ceilULonglong() const { return static_cast<u64>(ceilLonglong()); }
    s32 ceilInt() const { return static_cast<s32>(ceilLonglong()); }
    u32 ceilUInt() const { return static_cast<u32>(ceilLonglong()); }

    /// Despite the name, true when x × y fits 64 bits.
    static bool isMultiOverflow(s64 x, s64 y) { return !__builtin_mul_overflow(x, y, &x); }

private:
    s64 mM = 0;
    s64 mN = 1;
};
