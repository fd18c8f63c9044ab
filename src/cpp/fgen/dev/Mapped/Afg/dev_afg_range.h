// The choice of the analog ranges for an amplitude and an offset, both in 1e-7 V.
// An amplitude is a coarse step of about 14 dB times a fine step in whole dB; the rest is done digitally.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

#include <span>

/// The output that a calibrated bound map is for.
enum GainTableMode : int { SING_MODE, DIFF_MODE };

/// With `limitLink` a calibrated map decides, if the channel has one for its output; otherwise fixed thresholds do.
/// A negative amplitude that is not raised to the lowest plain range leaves the three results as they are.
void DevAfg_GetAmpGainChange(int card, int chan, s64 amplitude, s64 offset, bool limitLink, int& coarse, int& fine,
                             bool& highRange);

/// Keeps at most 170 rows, and no more than `table` holds. The first row that matches an amplitude wins.
void DevAfg_SetAmplGainBoundMap(int card, int chan, std::span<const s64> table, int rows, GainTableMode mode);

// What the choice must know of the output path. Neither touches a register.
void DevAfg_SetSmbEn(int card, int chan, bool differential);
void DevAfg_SetNcoEn(int card, bool on);

/// Sets the offset DAC to `adjustedOffset`, in the range that `amplitude` and `offset` call for.
TDevStatusEm DevAfg_SetOffset(int card, int chan, s64 amplitude, s64 offset, s64 adjustedOffset);

/// Forgets the offsets that were set. It touches no register.
void DevAfg_InitOffset();
