// The limits that several modulation types share.
#pragma once

#include "include/type/units.h"

class CApiSource;

/// The internal modulating frequency and the keying rate, µHz.
inline constexpr s64 MOD_FREQ_MIN = 2'000;
inline constexpr s64 MOD_FREQ_MAX = 1'000'000 * FREQ_RATIO;
inline constexpr s64 MOD_FREQ_DEFAULT = 100 * FREQ_RATIO;

/// The highest frequency to which FM or FSK may move the channel's present carrier, µHz.
s64 modulatedFrequencyMaximum(const CApiSource& source);
