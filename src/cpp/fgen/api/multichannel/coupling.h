// The arithmetic of a coupling: a channel's value is the reference's plus a deviation, or times a ratio.
#pragma once

#include <array>

#include "fgen/api/source/range_check.h"
#include "include/type/signal_types.h"
#include "include/type/wave_types.h"

enum class Coupled { Frequency, Voltage, Phase };

inline constexpr std::array ALL_COUPLED{Coupled::Frequency, Coupled::Voltage, Coupled::Phase};

/// The stored ratio that means ×1.
constexpr s64 unitRatio(Coupled quantity) {
    return quantity == Coupled::Phase ? 100 : 1'000;
}

/// Pulse, harmonics and DC cannot be coupled at all.
constexpr bool allowsCoupling(TBasicWaveTypeEnum wave) {
    return wave != BASIC_WAVE_PULSE && wave != BASIC_WAVE_HARM && wave != BASIC_WAVE_DC;
}

/// Noise and arbitrary shapes can keep a coupling of their amplitude, but not of frequency or phase.
constexpr bool allowsTimingCoupling(TBasicWaveTypeEnum wave) {
    return wave != BASIC_WAVE_NOISE && wave != BASIC_WAVE_ARB;
}

/// One channel's coupling of one quantity. Values are in µHz, 1e-7 V or 0.01°.
struct Coupling {
    Coupled quantity = Coupled::Frequency;
    bool on = false;
    TCoupleModeEnum mode = OFFSET;
    s64 ratio = 0;
    s64 deviation = 0;

    f64 factor() const;
    /// The channel's value for a value of the reference.
    s64 follow(s64 reference) const;
    /// The reference's value that a value of the channel implies.
    s64 implied(s64 own) const;
    ValueRange implied(ValueRange own) const { return {implied(own.min), implied(own.max)}; }
    /// The part of the channel's limits that it reaches while the reference stays within `reference`.
    ValueRange reach(ValueRange own, ValueRange reference) const;
    /// False if deviation or ratio alone rule the coupling out, given the channel's limits and the reference's maximum.
    bool feasible(ValueRange own, s64 referenceMax) const;
};
