// Frequency (µHz), times (1e-10 s), duty (0.01 %) and ramp symmetry (0.1 %): how they convert, and what fits into
// a period.
#pragma once

#include "fgen/api/source/range_check.h"

inline constexpr f64 FREQ_TIMES_PERIOD = 1e16; ///< µHz × 1e-10 s
inline constexpr s32 FULL_DUTY = 10'000;
inline constexpr s32 FULL_SYMMETRY = 1'000;
inline constexpr ValueRange DUTY_LIMITS{1, FULL_DUTY - 1};
inline constexpr s64 SHORTEST_PULSE = 42; ///< also the shortest half of a square
inline constexpr s64 SHORTEST_EDGE = 14;

enum class Rounding { Down, Nearest, Up }; ///< toward zero; half away from zero; toward +infinity

/// The period, rounded up to a whole number.
f64 freq2Per(s64 frequency);
/// `freq2Per` as it is stored.
s64 periodOf(s64 frequency);
s64 per2Freq(s64 period, Rounding rounding = Rounding::Down);

/// The symmetry at which a ramp's rise takes `edge`, rounded up.
s32 verifyRamp2Symm(s64 edge, f64 period);

s64 verifyPulseWidth2Duty(s64 width, s64 period, Rounding rounding = Rounding::Down);
s64 veriPulseDuty2Width(s64 duty, s64 period, Rounding rounding);
/// The same two, truncating, for a period that is not a whole number.
s32 verifyPulseW2Duty(s64 width, f64 period);
s64 verifyPulseDuty2W(s32 duty, f64 period);
/// The nearest duty of a pulse, from the frequency, which is more exact than the stored period.
/// A pulse that outlasts its period, as under a fast sine, gets the largest duty.
s32 pulseDutyOf(s64 width, s64 frequency);

/// What the shortest pulse leaves of a square's period. Where the limits would cross, both are the lower one.
ValueRange squareDutyLimits(s64 frequency);
/// What the shortest slope, 20 ns, leaves of a ramp's period; 50 % where it leaves nothing.
ValueRange rampSymmetryLimits(s64 frequency);

/// The limits that the pulse generator's resolution sets within one period.
class PulseTiming {
public:
    PulseTiming(s64 period, bool widthHeld);

    s64 shortestEdge() const;
    /// Never below SHORTEST_PULSE. Where the limits would cross, both are the upper one.
    ValueRange widthLimits(s64 leading, s64 trailing) const;
    /// The most that the period allows, whatever the edges are now. Where the limits would cross, both are the lower
    /// one.
    ValueRange widthsAtShortestEdges() const;
    /// The widths that DUTY_LIMITS allow.
    ValueRange widthsOfDuties() const;
    /// The longest edge that fits into `room`, the pulse or its pause, beside the other edge; may be negative.
    s64 longestEdge(s64 room, s64 otherEdge) const;
    ValueRange edgeLimits(s64 width, s64 otherEdge) const;
    /// How far PWM may move the width either way.
    s64 deviationRoom(s64 width, s64 leading, s64 trailing) const;

private:
    /// `rounding` says how the lower limit is rounded; the upper one is always rounded down.
    ValueRange widthsFor(f64 edgeFloor, s64 leading, s64 trailing, Rounding rounding) const;
    f64 exactShortestEdge() const;

    s64 m_period;
    bool m_widthHeld;
    f64 m_resolution;
};
