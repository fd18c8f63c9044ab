// What the output stage can deliver, in 1e-7 V, by frequency (µHz) and output type.
#pragma once

#include <optional>

#include "fgen/api/source/range_check.h"
#include "include/type/units.h"

// Peak-to-peak, of one single-ended output.
inline constexpr s64 FULL_SWING = 20 * VOLT_RATIO;
inline constexpr s64 TOP_BAND_SWING = 2 * VOLT_RATIO;
inline constexpr s64 NOISE_SWING = 2 * VOLT_RATIO;
inline constexpr s64 SMALLEST_AMPLITUDE = 2 * MILLIVOLT;
inline constexpr s64 DEFAULT_AMPLITUDE = 5 * VOLT_RATIO;

/// Above it only the high-bandwidth output plays, and only a sine.
inline constexpr s64 BASEBAND_TOP = 500 * MEGAHERTZ;

/// The swing of the band that holds the frequency; none above 1 GHz.
std::optional<s64> bandSwing(s64 frequency);

/// 2 for the amplified output, which is the difference of two; else 1.
s64 outputGain();

/// The amplitudes that fit into `swing` beside the offset; at least the smallest one.
ValueRange amplitudeRange(s64 swing, s64 offset);
/// The offsets that fit into `swing` beside the amplitude; at least 0 V.
ValueRange offsetRange(s64 swing, s64 amplitude);

/// The high-bandwidth output's amplitudes at a frequency. They do not depend on the offset.
ValueRange highBandwidthAmplitudes(s64 frequency);
inline constexpr ValueRange HIGH_BANDWIDTH_OFFSETS{-400 * MILLIVOLT, 400 * MILLIVOLT};

/// The lower amplitude limit of the present output type.
s64 smallestAmplitude();
