// The basic shapes. Each generator fills the whole table, of any length, with one period.
#pragma once

#include "fgen/api/source/function/wavegenerate/sample_ranges.h"
#include "fgen/api/source/function/wavegenerate/sample_table.h"

/// The highest harmonic that a combination can hold.
inline constexpr size_t HARMONIC_ORDER_LIMIT = 20;

/// The long generators split their samples over `threads` (sample_ranges.h), with the same table for any count.
void sineWaveGenerate(SampleTable table, unsigned threads = EVERY_CORE);

/// High for the fraction `duty` of the period, measured at half amplitude. `edgeTime` and `period` share one unit; if
/// either is 0 the edges are steps.
void squareWaveGenerate(SampleTable table, f64 duty, s64 edgeTime = 0, s64 period = 0);

/// Starts at mid-scale and rises for the fraction `symmetry` of the period.
void rampWaveGenerate(SampleTable table, f64 symmetry);

/// Band-limited noise at full scale, each value held for four samples. Draws on the process-wide rand(), always on the
/// caller's thread.
void noiseWaveGenerate(SampleTable table, unsigned threads = EVERY_CORE);

void dcWaveGenerate(SampleTable table);

/// sin(x) + sin(2x) at full scale.
void dualWaveGenerate(SampleTable table, unsigned threads = EVERY_CORE);

/// The carrier plus one harmonic, at full scale; 16384 samples make one period, whatever the table's length. The
/// amplitudes share one unit, and phases are in 0.01°. Returns the peak of the sum in the amplitudes' unit.
s64 harmOrderWaveGenerate(SampleTable table, int order, s64 carrierAmp, s64 harmAmp, s64 harmPhase);

/// The same with several harmonics. Harmonic n (2..20) is bit n-1 of `enabled` and entry n-1 of the two lists.
s64 harmCombineWaveGenerate(SampleTable table, u32 enabled, s64 carrierAmp, std::span<const s64> harmAmps,
                            std::span<const s64> harmPhases);
