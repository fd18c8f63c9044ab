// Trains of pulses, each a high part followed by a low part. Rates are in Sa/s and times in seconds.
#pragma once

#include "fgen/api/source/function/wavegenerate/sample_table.h"

struct PulseTimes {
    f64 high = 0;
    f64 low = 0;
};

/// The samples that MpulseLevelGenerateWithEdge() writes. Size its table with this and no other expression: each part
/// is truncated on its own, and a time such as 245 ns comes out one sample short in double.
size_t MpulseWaveLength(f64 sampleRate, std::span<const PulseTimes> pulses);

/// Every part begins with a linear edge of `edgeTime` (10 % to 90 %), and the train begins at the low level.
/// What does not fit into the table is cut off.
void MpulseLevelGenerateWithEdge(SampleTable table, f64 sampleRate, std::span<const PulseTimes> pulses, f64 edgeTime);

/// A train without edges, after `delayTime` at the low level. `extraPoints` are shared out among the parts.
void MpulseLevelGenerateWithNum(SampleTable table, f64 sampleRate, std::span<const PulseTimes> pulses, f64 delayTime,
                                u32 extraPoints);

/// One level throughout.
void MpulseLevelGenerate(SampleTable table, bool high);
