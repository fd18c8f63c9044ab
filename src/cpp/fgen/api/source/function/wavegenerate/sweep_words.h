// The frequency words that the FPGA's sweep engine steps through, one for each point of the table.
#pragma once

#include "include/type/types.h"

#include <span>

/// A frequency f becomes the word f / sampleRate * 2^freqWordBits.
struct SweepSpan {
    s64 startFreq = 0;        ///< µHz
    s64 stopFreq = 0;         ///< µHz; below the start, the words fall
    bool centred = true;      ///< signed offsets from the middle of the span; else offsets from the start
    f64 sampleRate = 1.25e15; ///< of the phase accumulator, µHz
    int freqWordBits = 51;    ///< width of the phase accumulator
};

void sweepLinearWaveGenerate(std::span<s64> words, const SweepSpan& sweep);

/// Both frequencies must be above 0.
void sweepLogWaveGenerate(std::span<s64> words, const SweepSpan& sweep);

/// `steps` (2 or more) equal frequency steps; the first ones take the points that are left over.
void sweepStepWaveGenerate(std::span<s64> words, const SweepSpan& sweep, int steps);
