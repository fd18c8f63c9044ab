#pragma once

#include "include/type/types.h"

#include <complex>
#include <numbers>
#include <span>

/// The component with `cycles` periods in the table: its amplitude in codes, and its phase as that of a sine.
inline std::complex<f64> component(std::span<const s16> table, size_t cycles) {
    std::complex<f64> sum;
    for (size_t i = 0; i < table.size(); ++i) {
        const f64 turns = static_cast<f64>(i * cycles % table.size()) / static_cast<f64>(table.size());
        sum += static_cast<f64>(table[i]) * std::polar(1.0, -2 * std::numbers::pi * turns);
    }
    return sum * std::complex<f64>(0, 2.0 / static_cast<f64>(table.size()));
}

inline f64 degrees(std::complex<f64> value) {
    return std::arg(value) * 180 / std::numbers::pi;
}

/// The power of the components `cycles` over that of all the rest, in dB.
inline f64 signalToNoise(std::span<const s16> table, std::initializer_list<size_t> cycles) {
    f64 total = 0;
    for (const s16 code : table)
        total += code * code / static_cast<f64>(table.size());
    f64 signal = 0;
    for (const size_t each : cycles)
        signal += std::norm(component(table, each)) / 2;
    return 10 * std::log10(signal / (total - signal));
}
