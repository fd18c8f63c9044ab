// Limits of the harmonics' amplitudes (Vpp in 1e-7 V), which follow the frequency of the highest harmonic in use.
#pragma once

#include "fgen/api/source/range_check.h"

class CApiSource;

/// Harmonics play only in continuous mode.
bool playsHarmonics(const CApiSource& source);
/// The highest harmonic in use, and its frequency in µHz.
s32 verifyHarmonicCount(const CApiSource& source);
s64 highestHarmonicFrequency(const CApiSource& source);
/// The largest amplitude among the harmonics in use; 0 if there is none.
s64 getMaxUsedHarmAmpl(const CApiSource& source);
/// The same, but in combine mode the carrier's amplitude counts too.
s64 verifyMaxUsedHarmAmpl(const CApiSource& source);

/// The index of a harmonic in CApiHarmonic::m_HarmonicItems.
constexpr size_t itemId2RealSeqId(s32 number) {
    return static_cast<size_t>(number - 1);
}

ValueRange harmAmplRangeCheck(const CApiSource& source);
/// For one harmonic of the combination: the offset counts only if that harmonic is in use.
ValueRange harmCombineAmplRangeCheck(const CApiSource& source, s32 number);
TApiVerifyStatusEnum s32HarmAmplVerify(const CApiSource& source, s64& amplitude);
/// Stores the harmonics' range, scales their amplitudes and the carrier's down into it, and reports what changed.
void harmAmplCheckReset(CApiSource& source, CheckOrigin origin);
/// Reports all harmonic amplitudes again if the channel plays them.
void harmAmplSyncOutput(const CApiSource& source);
