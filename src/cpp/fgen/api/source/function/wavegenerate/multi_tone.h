// Sums of equally spaced tones. Tone k (from 0) lies at lowFreq + k * spacingFreq; rate and frequencies share one unit.
#pragma once

#include "fgen/api/source/function/wavegenerate/sample_ranges.h"
#include "include/type/types.h"

#include <optional>
#include <span>
#include <vector>

/// The base period holds this many periods of the spacing, so frequencies are resolved to spacing / 53.
inline constexpr f64 MTONE_SPACING_PERIODS = 53.0;

struct ToneSetting {
    bool enabled = false;
    f64 power = 0; ///< dB
    s32 phase = 0; ///< 0.01°
};

struct MToneLength {
    s64 waveSize = 0;          ///< samples to generate: whole base periods, unless compressed
    f64 finalWaveSize = 0;     ///< the base period, in samples
    int compressRatio = 1;     ///< by which the length was divided to fit
    bool isSingleTone = false; ///< exactly one tone is on, and the base period is its own
    int singleTonePre = 0;     ///< that period in whole samples
};

struct MToneWave {
    std::vector<s16> samples;
    f64 voltRadio = 1.0; ///< the peak of the sum where that exceeds 1 and was scaled down to full scale
};

/// Nothing for fewer than two tones (on or off), or a rate, frequency or maximum that is not positive.
std::optional<MToneLength> MToneWaveLengthGenrate(f64 sampleRate, std::span<const ToneSetting> tones, s64 lowFreq,
                                                  s64 spacingFreq, s64 maxWaveSize);

/// `waveSize` samples, but at least 32. Nothing for fewer than two tones, none that is on, or a rate or size that is
/// not positive. Needs one byte of scratch for each sample. The samples are split over `threads` (sample_ranges.h).
std::optional<MToneWave> MToneGenrateWithNum(f64 sampleRate, std::span<const ToneSetting> tones, f64 lowFreq,
                                             f64 spacingFreq, s64 waveSize, unsigned threads = EVERY_CORE);

s64 getFreqGcd(s64 a, s64 b);
