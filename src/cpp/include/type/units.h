// The fixed-point units of the parameters: how many stored counts make one displayed unit.
#pragma once

#include "include/type/types.h"

inline constexpr s64 FREQ_RATIO = 1'000'000;             ///< frequency in µHz, sample rate in µSa/s
inline constexpr s64 TIME_RATIO = 10'000'000'000;        ///< period, pulse and trigger times in 1e-10 s
inline constexpr s64 TRANSITION_RATIO = 100'000'000'000; ///< square transition time in 1e-11 s
inline constexpr s64 SWEEP_TIME_RATIO = 10'000;          ///< sweep times in 1e-4 s
inline constexpr s64 VOLT_RATIO = 10'000'000;            ///< voltage in 1e-7 V
inline constexpr s64 PHASE_RATIO = 100;                  ///< phase in 0.01°
inline constexpr s64 DUTY_RATIO = 100;                   ///< duty in 0.01 %
inline constexpr s64 SYMMETRY_RATIO = 10;                ///< ramp symmetry in 0.1 %
inline constexpr s64 AM_DEPTH_RATIO = 1'000;             ///< AM depth in 0.001 %

inline constexpr s64 KILOHERTZ = 1'000 * FREQ_RATIO;
inline constexpr s64 MEGAHERTZ = 1'000 * KILOHERTZ;
inline constexpr s64 MILLIVOLT = VOLT_RATIO / 1'000;
inline constexpr s64 FULL_TURN = 360 * PHASE_RATIO;

/// SCPI's number for infinity, which the front panel shows for an endless burst and for high impedance.
inline constexpr f64 SHOWN_INFINITY = 9.9e37;

inline constexpr s32 SOURCE_IMPEDANCE = 50; ///< ohms
inline constexpr s32 LOAD_HIGH_Z = -1;      ///< the load value that stands for high impedance
