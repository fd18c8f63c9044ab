// The DDS's pulse generator, whose shape is three phase thresholds and two slopes within one period.
#pragma once

#include "fgen/dev/gl_errno.h"
#include "include/type/types.h"

/// Times are in 1e-10 s.
struct TypePulseStru {
    s64 rise_time = 0;
    s64 fall_time = 0;
    double cycl_time = 0;  ///< the period; 0 for a pulse that stands still, whose words are all 0
    double duty_ratio = 0; ///< 0.01 %
};

/// The duty of a pulse that fills its period.
inline constexpr double PULSE_FULL_DUTY = 10'000;

/// A negative edge writes nothing and gives DEV_NOT_WRITTEN.
TDevStatusEm DevAfgSetPulsWave(int card, int chan, TypePulseStru pulse);
