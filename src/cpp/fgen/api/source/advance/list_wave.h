// Basic and built-in shapes at any length, for sequence items and arbitrary playback.
#pragma once

#include "fgen/api/source/function/wavegenerate/sample_ranges.h"
#include "include/type/types.h"
#include "include/type/wave_types.h"

#include <span>

/// Fills `wave` with one period in signed codes. False for a type that has no samples, and when the library file
/// cannot be read. The samples are split over `threads` (sample_ranges.h), with the same codes for any count.
[[nodiscard]] bool seqWaveGenerateWithLen(TBasicWaveTypeEnum type, std::span<s16> wave, unsigned threads = EVERY_CORE);

/// Linear interpolation to more samples; behind the last source sample the level holds.
void lineInsertWaveData(std::span<u16> target, std::span<const u16> source, unsigned threads = EVERY_CORE);

/// Linear interpolation to fewer samples; the first and the last are kept.
void lineSampleWaveData(std::span<u16> target, std::span<const u16> source, unsigned threads = EVERY_CORE);
