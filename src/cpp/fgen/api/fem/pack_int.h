#pragma once

#include "misc/math_real.h"

#include <algorithm>
#include <cassert>

/// An integer of 32 or 64 bits, or a decimal real (width 128). Arithmetic and comparison are for the integers.
struct PackInt {
    PackInt(s32 value = 0) : width(32), val128{value, E_0} {}
    PackInt(s64 value) : width(64), val128{value, E_0} {}
    PackInt(stReal value) : width(128), val128(value) {}
    PackInt(s64 mantissa, TExpEnum exponent) : PackInt(stReal{mantissa, exponent}) {}

    void set(const PackInt& value) { *this = value; }
    void set(s64 mantissa, TExpEnum exponent) { set({mantissa, exponent}); }
    bool isUnk() const { return !isInteger() && width != 128; }
    s32 val32() const { return static_cast<s32>(val128.mA); }
    s64 val64() const { return val128.mA; }

    /// Keeps the width, and cuts the value to it.
    PackInt& operator=(s64 value) {
        assert(isInteger());
        val128.mA = width == 32 ? static_cast<s32>(value) : value;
        return *this;
    }
    /// These two change the operand too, and wrap around.
    PackInt operator+(s64 value) {
        return *this = static_cast<s64>(static_cast<u64>(val64()) + static_cast<u64>(value));
    }
    PackInt operator-(s64 value) {
        return *this = static_cast<s64>(static_cast<u64>(val64()) - static_cast<u64>(value));
    }

    /// In the width of the left operand; a decimal real is in no order.
    std::partial_ordering operator<=>(const PackInt& other) const {
        return width == 32   ? val32() <=> other.val32()
               : width == 64 ? val64() <=> other.val64()
                             : std::partial_ordering::unordered;
    }
    std::strong_ordering operator<=>(s64 value) const { return val64() <=> value; }

    void assignPower2(int scale) {
        if (isInteger())
            *this = s64{1} << std::clamp(scale, 0, width - 2);
    }
    f64 reald(f64 base) const { return isInteger() ? static_cast<f64>(val64()) * base : isUnk() ? 0.99999F : 0.0; }
    f32 realf(f32 base) const { return static_cast<f32>(reald(base)); }

    int width;
    stReal val128;

private:
    bool isInteger() const { return width == 32 || width == 64; }
};

inline bool comp32(const PackInt& a, const PackInt& b) {
    return a.val32() < b.val32();
}

inline bool comp64(const PackInt& a, const PackInt& b) {
    return a.val64() < b.val64();
}
