// The 1-2-5 sequence, powers of ten and reduced products, for s32 and s64.
#pragma once

#include "include/type/types.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <numeric>

/// 1, 2, 5, 10, 20, ... as far as T reaches.
template <class T>
inline constexpr auto NORM_125 = [] {
    std::array<T, sizeof(T) == sizeof(s64) ? 57 : 29> steps{1, 2, 5};
    for (size_t i = 3; i < steps.size(); ++i)
        steps[i] = steps[i - 3] * 10;
    return steps;
}();

inline constexpr const auto& as64Norm125 = NORM_125<s64>;
inline constexpr const auto& as32Norm125 = NORM_125<s32>;

/// The nearest step at or above, and at or below, `value`; beyond the sequence, its end.
template <class T>
constexpr T Math_GetRoof125(T value) {
    return *std::lower_bound(NORM_125<T>.begin(), NORM_125<T>.end() - 1, value);
}

template <class T>
constexpr T Math_GetFloor125(T value) {
    return *(std::upper_bound(NORM_125<T>.begin() + 1, NORM_125<T>.end(), value) - 1);
}

constexpr int Math_GetScaleIndex(s64 scale) {
    return static_cast<int>(std::ranges::find(as64Norm125, Math_GetRoof125(scale)) - as64Norm125.begin());
}

constexpr int Math_GetRoofIndex(s64 value) {
    return Math_GetScaleIndex(value);
}

constexpr int Math_GetFloorIndex(s64 value) {
    return Math_GetScaleIndex(Math_GetFloor125(value));
}

constexpr s64 Math_GetIndexSclae(int index) {
    return as64Norm125[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(as64Norm125.size()) - 1))];
}

/// The next power of ten above the magnitude, as far as T reaches, with the value's sign.
template <class T>
constexpr T Math_GetRoof10(T value) {
    T power = 1;
    for (int digits = 0; digits < std::numeric_limits<T>::digits10 && value / power != 0; ++digits)
        power *= 10;
    return value < 0 ? -power : power;
}

/// The same, except that a power of ten stands for itself.
template <class T>
constexpr T Math_GetFloor10(T value) {
    const T roof = Math_GetRoof10(value);
    return value != 0 && roof / value == 10 ? roof / 10 : roof;
}

/// The index of the highest set bit; 0 for a value that is not positive.
constexpr int Math_GetPow2(int value) {
    return value > 0 ? static_cast<int>(std::bit_width(static_cast<unsigned>(value))) - 1 : 0;
}

template <class T>
constexpr T Math_getGCD(T x, T y) {
    return std::gcd(x, y);
}

template <class T>
constexpr void Math_SimplizeGCD(T& m, T& n) {
    const T divisor = m != 0 ? Math_getGCD(m, n) : 1;
    m /= divisor;
    n /= divisor;
}

/// a × b / c, truncated, with common factors taken out first.
template <class T>
constexpr T Math_AxB_C(T a, T b, T c) {
    Math_SimplizeGCD(a, c);
    Math_SimplizeGCD(b, c);
    return a * b / c;
}

/// A hundredth of the value's leading power of ten, and at least 1.
constexpr s64 Math_GetStep(s64 value) {
    s64 step = 1;
    for (value /= 1000; value != 0; value /= 10)
        step *= 10;
    return step;
}
