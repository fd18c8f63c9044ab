// Quadruple precision, for the few results whose last digit depends on it. That is long double on the instrument; on
// x86-64 the C library has the same functions for a type of its own.
#pragma once

#include "include/type/types.h"

#include <cfloat>
#include <cmath>
#include <limits>

#if LDBL_MANT_DIG < 113
extern "C" __float128 powf128(__float128, __float128) noexcept;
extern "C" __float128 log10f128(__float128) noexcept;
extern "C" __float128 sqrtf128(__float128) noexcept;

using Quad = __float128;
inline constexpr auto powQuad = powf128;
inline constexpr auto log10Quad = log10f128;
inline constexpr auto sqrtQuad = sqrtf128;
#else
using Quad = long double;
inline constexpr auto powQuad = powl;
inline constexpr auto log10Quad = log10l;
inline constexpr auto sqrtQuad = sqrtl;
#endif

/// Like toInteger(): toward zero, saturating, and NaN gives 0.
inline s64 quadToInteger(Quad value) {
    using Limits = std::numeric_limits<s64>;
    if (value != value)
        return 0;
    if (value <= Limits::min())
        return Limits::min();
    return value >= Limits::max() ? Limits::max() : static_cast<s64>(value);
}
