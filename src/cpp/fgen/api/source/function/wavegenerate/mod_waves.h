// Plain periodic shapes for modulating signals and sequence items. Each fills the whole table with one period.
#pragma once

#include "fgen/api/source/function/wavegenerate/sample_table.h"

/// Split over `threads` (sample_ranges.h).
void modSineWaveGenerate(SampleTable table, unsigned threads = EVERY_CORE);

/// High for the first half.
void modSquareWaveGenerate(SampleTable table);

/// Low for the first half.
void modSquareSKWaveGenerate(SampleTable table);

/// From mid-scale to the peak at a quarter and the trough at three quarters.
void modTriangleWaveGenerate(SampleTable table);

void modUpRampWaveGenerate(SampleTable table);
void modDownRampWaveGenerate(SampleTable table);
