// Conversions between frequency (µHz), times (1e-10 s), duty (0.01 %) and ramp symmetry (0.1 %).
#pragma once

#include "fgen/api/source/range_check.h"

inline constexpr f64 FREQ_TIMES_PERIOD = 1e16; ///< µHz × 1e-10 s
inline constexpr s32 FULL_DUTY = 10'000;
inline constexpr s32 FULL_SYMMETRY = 1'000;
inline constexpr ValueRange DUTY_LIMITS{1, FULL_DUTY - 1};
inline constexpr s64 SHORTEST_PULSE = 42; ///< also the shortest half of a square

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
/// The nearest duty of a pulse, from the frequency, which is more exact than the stored period.
/// A pulse that outlasts its period, as under a fast sine, gets the largest duty.
s32 pulseDutyOf(s64 width, s64 frequency);
