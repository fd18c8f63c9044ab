// The pulse-shaping filters of the IQ baseband.
#pragma once

#include "fgen/api/source/function/wavegenerate/sample_ranges.h"
#include "include/type/types.h"

#include <span>

/// A filter spans this many symbols, so it has IQ_FILTER_SYMBOLS * overSample + 1 taps.
inline constexpr size_t IQ_FILTER_SYMBOLS = 10;

enum ModFilterTypeEnum : int {
    MOD_FILTER_COSINE,
    MOD_FILTER_RECTANGULAR,
    MOD_FILTER_ROOT_COSINE,
    MOD_FILTER_GAUSSIANLINEARIZED, ///< has no taps
};

/// Writes the taps, which sum to 1, from index 0 on and leaves the rest of `taps` alone. Without oversampling every
/// type is rectangular. `alpha` is the roll-off.
void calFilterCoef(std::span<f64> taps, size_t overSample, f64 alpha, ModFilterTypeEnum type);

void genRisingCosFilter(std::span<f64> taps, size_t overSample, f64 alpha);
void genRootRisingCosFilter(std::span<f64> taps, size_t overSample, f64 alpha);
void rRectangularFilter(std::span<f64> taps, size_t overSample);

/// One tap, not normalised, at `time` symbols from the centre.
f64 genCosFilterCoe(f64 time, f64 alpha, ModFilterTypeEnum type);

/// Whether the two agree to single precision.
bool almostEqualRelative(f64 a, f64 b);

/// Filters in place: element i becomes the response centred on element i + taps.size() / 2, and the last
/// taps.size() - 1 elements stay. Only the multiples of `overSample` are read; the elements in between count as 0.
/// Nothing changes for an `overSample` of 0. The outputs are split over `threads` (sample_ranges.h).
void rFilterf64(std::span<f32> stream, std::span<const f64> taps, size_t overSample, unsigned threads = EVERY_CORE);

/// One output for a window as long as `taps`, of which only every `stride`th element from `first` on is not 0.
f32 rFilterOneF32Point(std::span<const f32> window, std::span<const f64> taps, size_t first, size_t stride);
