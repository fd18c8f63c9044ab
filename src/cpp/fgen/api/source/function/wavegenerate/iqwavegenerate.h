// From a symbol stream (iqcodedata.h) to one period of I and Q codes:
//
//     IQCodes codes = runIQDataCoding(generateModIQMapping(stream, overSample, modulation, coding), rollOff, filter);
#pragma once

#include "fgen/api/source/function/wavegenerate/iqfilter.h"

#include <vector>

/// Only BPSK to 256QAM have a constellation.
enum ModTypeEnum : int {
    MOD_SOURCE_BPSK,
    MOD_SOURCE_QPSK,
    MOD_SOURCE_8PSK,
    MOD_SOURCE_16QAM,
    MOD_SOURCE_32QAM,
    MOD_SOURCE_64QAM,
    MOD_SOURCE_128QAM,
    MOD_SOURCE_256QAM,
    MOD_SOURCE_2FSK,
    MOD_SOURCE_4FSK,
    MOD_SOURCE_8FSK,
    MOD_SOURCE_16FSK,
    MOD_SOURCE_MSK,
    MOD_SOURCE_ASK,
};

enum ModCodeTypeEnum : int { MOD_CODE_OFF, MOD_CODE_DIFF, MOD_CODE_DIFF_GRAY, MOD_CODE_GRAY, MOD_CODE_GSM };

/// One constellation point at each multiple of `overSample`, and 0 in between. The period is preceded by a cyclic
/// prefix as long as the filter.
struct IQImpulses {
    std::vector<f32> i;
    std::vector<f32> q;
    size_t overSample = 1;
};

struct IQCodes {
    std::vector<s16> i;
    std::vector<s16> q;
};

s16 data2Gray(s16 value);
s16 data2Diff(s16 previous, s16 current);

/// Codes the symbols of `stream` in place; differential coding begins from `start`.
void encodeData(ModCodeTypeEnum coding, s16 start, std::span<s16> stream, size_t overSample);

/// `period` is a whole number of symbols. Empty streams for an empty period or a modulation without a constellation.
IQImpulses generateModIQMapping(std::span<const s16> period, size_t overSample, ModTypeEnum modulation,
                                ModCodeTypeEnum coding);

/// Shapes both streams and scales them together to signed codes, as many as the period has samples. `rollOff` is in
/// hundredths. The filter is split over `threads` (sample_ranges.h).
IQCodes runIQDataCoding(IQImpulses impulses, int rollOff, ModFilterTypeEnum filter, unsigned threads = EVERY_CORE);
