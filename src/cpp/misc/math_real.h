#pragma once

#include "include/type/api_types.h"

#include <compare>
#include <string>

// clang-format off
/// A power of ten. Any int can be stored; the arithmetic gives results from E_N18 to E_P36.
enum TExpEnum : int {
    E_MIN = -19,
    E_N18, E_N17, E_N16, E_N15, E_N14, E_N13, E_N12, E_N11, E_N10, E_N9, E_N8, E_N7, E_N6, E_N5, E_N4, E_N3, E_N2, E_N1,
    E_0,
    E_P1, E_P2, E_P3, E_P4, E_P5, E_P6, E_P7, E_P8, E_P9, E_P10, E_P11, E_P12, E_P13, E_P14, E_P15, E_P16, E_P17, E_P18,
    E_P36 = 36,
    E_MAX,
};
// clang-format on

/// mA × 10^mE.
struct stReal {
    s64 mA;
    TExpEnum mE;
};

/// A decimal number. An operation whose result cannot be held gives zero.
class CMathReal : public stReal {
public:
    explicit CMathReal(TExpEnum e = E_0) : stReal{1, e} {}
    CMathReal(s64 a, TExpEnum e) : stReal{a, e} {}
    CMathReal(const stReal& real) : stReal(real) {}
    explicit CMathReal(f32 value) : CMathReal() { setVal(f64{value}); }
    /// Zero when setVal() refuses the text.
    explicit CMathReal(const std::string& text) : CMathReal(0, E_0) { setVal(text); }
    CMathReal& operator=(s64 value) { return *this = CMathReal(value, E_0); }

    ApiStatus setVal(s64 a, TExpEnum e);
    /// Keeps six significant digits.
    ApiStatus setVal(f64 value);
    /// Reads a text such as "1.5e3k", whose 'e' is required and whose digits fit 32 bits. Any one character may stand
    /// at its point, and '|' where a sign may, which leaves the part positive. Any other text changes nothing.
    ApiStatus setVal(const std::string& text);

    void getVal(s64& a, TExpEnum& e) const;
    s64 getInteger() const { return mA; }
    bool isUnk() const { return mbUnk; }

    /// The float and int forms give `def` and API_ERR_LIMIT for a value outside their range; the s64 form saturates.
    ApiStatus toReal(f64& out, f64 def) const;
    ApiStatus toReal(f32& out, f32 def) const;
    ApiStatus toReal(int& out, int def) const;
    ApiStatus toReal(s64& out, s64 def) const;
    f32 toFloat() const;
    f64 toDouble() const;
    s64 toLong() const;
    std::string toString() const;

    /// Moves the mantissa's trailing zeros into the exponent.
    void normalize();
    /// Rescales to the exponent `e`, truncating.
    ApiStatus alignBase(TExpEnum e);
    /// Leaves the number of whole steps of `base` in the mantissa. Refuses a base of zero.
    ApiStatus alignBase(const CMathReal& base);

    std::weak_ordering operator<=>(const CMathReal& other) const;
    bool operator==(const CMathReal& other) const { return (*this <=> other) == 0; }

    CMathReal operator-() const;
    CMathReal operator+(CMathReal other) const;
    CMathReal operator-(const CMathReal& other) const { return *this + -other; }
    CMathReal operator*(CMathReal other) const;
    /// Keeps three digits more than the integer quotient of the mantissas.
    CMathReal operator/(CMathReal other) const;

    static ApiStatus doLimit(const CMathReal& valIn, CMathReal& valOut, const CMathReal& min, const CMathReal& max);
    /// The decimal order of `a` relative to `b`, both positive, and what is left of the larger one.
    static int rank10(u64 a, u64 b, u64& remi);
    /// Normalises both and brings them to the smaller exponent; API_ERR_LIMIT when a mantissa would overflow.
    static ApiStatus fixedAb(CMathReal& a, CMathReal& b);

    /// Failures show in the results; no last error is kept.
    static ApiStatus getLastErr() { return API_OK; }
    static void setLastErr(int /*error*/) {}

private:
    bool mbUnk = false;
};

struct COverflow {
    static bool overflow_mul(int a, int b) { return __builtin_mul_overflow(a, b, &a); }
    static bool overflow_add(int a, int b) { return __builtin_add_overflow(a, b, &a); }
};
