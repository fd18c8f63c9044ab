// The parameters of amplitude, frequency and phase modulation.
//
// A setter clamps, stores and reports to the front panel (the value only while its type is on); CApiMod hands the
// result to the driver. It fails only when the channel's source or output service is missing.
#pragma once

#include "fgen/api/source/modulation/mod_limits.h"
#include "include/type/api_types.h"
#include "include/type/signal_types.h"

class CApiAM {
public:
    static constexpr s64 FULL_DEPTH = 100 * AM_DEPTH_RATIO; ///< beyond it the peak outgrows the carrier's amplitude
    static constexpr s64 DEPTH_MAX = 120 * AM_DEPTH_RATIO;

    ApiStatus SetAmModState(bool on, ApiChan channel);
    ApiStatus SetAmModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus SetAmModFreq(s64 frequency, ApiChan channel);
    ApiStatus SetAmModShape(TModShapeEnum shape, ApiChan channel);
    ApiStatus SetAmDepth(s64 depth, ApiChan channel);
    ApiStatus SetAmDssc(bool on, ApiChan channel);
    void SetDefState(bool isDefault) { m_bDefState = isDefault; }

    ApiStatus GetAmModState(bool& on) const { return copyOut(on, m_bAmState); }
    ApiStatus GetAmModSource(TModSourceTypeEnum& source) const { return copyOut(source, m_euAmModSource); }
    ApiStatus GetAmModFreq(s64& frequency) const { return copyOut(frequency, m_s64AmModFreq); }
    ApiStatus GetAmModShape(TModShapeEnum& shape) const { return copyOut(shape, m_euAmModWave); }
    ApiStatus GetAmDepth(s64& depth) const { return copyOut(depth, m_s64AmDepth); }
    ApiStatus GetAmDssc(bool& on) const { return copyOut(on, m_bAmDSSC); }

    /// While AM is on, lowers a depth above 100 % to what the amplitude's headroom allows.
    ApiStatus CalculateAMPL(ApiChan channel);
    /// The deepest modulation whose peak stays within the channel's amplitude maximum.
    s64 depthMaximum(const CApiSource& source) const;
    /// The peak-to-peak value of the modulated signal, for a carrier of the given amplitude.
    s64 peakAmplitude(s64 amplitude) const;

    bool m_bAmState = false;
    s64 m_s64AmModFreq = MOD_FREQ_DEFAULT; ///< µHz
    s64 m_s64AmDepth = FULL_DEPTH;         ///< 0.001 %
    bool m_bAmDSSC = false;                ///< double sideband, suppressed carrier
    TModSourceTypeEnum m_euAmModSource = MOD_SOURCE_INTERNAL;
    TModShapeEnum m_euAmModWave = MOD_WAVE_SINE;
    bool m_bDefState = true;
};

class CApiFM {
public:
    static constexpr s64 DEVIATION_DEFAULT = 100 * FREQ_RATIO;

    ApiStatus SetFmModState(bool on, ApiChan channel);
    ApiStatus SetFmModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus SetFmModFreq(s64 frequency, ApiChan channel);
    ApiStatus SetFmModShape(TModShapeEnum shape, ApiChan channel);
    /// Also checks the carrier's duty or symmetry and its amplitude against the new peak frequency.
    ApiStatus SetFmFreqDeviation(s64 deviation, ApiChan channel);
    void SetDefState(bool isDefault) { m_bDefState = isDefault; }

    ApiStatus GetFmModState(bool& on) const { return copyOut(on, m_bFmState); }
    ApiStatus GetFmModSource(TModSourceTypeEnum& source) const { return copyOut(source, m_euFmModSource); }
    ApiStatus GetFmModFreq(s64& frequency) const { return copyOut(frequency, m_s64FmModFreq); }
    ApiStatus GetFmModShape(TModShapeEnum& shape) const { return copyOut(shape, m_euFmModWave); }
    ApiStatus GetFmFreqDeviation(s64& deviation) const { return copyOut(deviation, m_s64FmFreqDeviation); }

    /// Clamps the deviation and reports its range.
    static TApiVerifyStatusEnum verifyModFMFreqDeviation(s64& deviation, ApiChan channel);
    /// The deviation that keeps a carrier above 0 Hz and at or below `highest`; never negative. All in µHz.
    static s64 deviationMaximum(s64 carrier, s64 highest);
    static s64 deviationMaximum(const CApiSource& source);

    bool m_bFmState = false;
    s64 m_s64FmModFreq = MOD_FREQ_DEFAULT;        ///< µHz
    s64 m_s64FmFreqDeviation = DEVIATION_DEFAULT; ///< µHz
    TModSourceTypeEnum m_euFmModSource = MOD_SOURCE_INTERNAL;
    TModShapeEnum m_euFmModWave = MOD_WAVE_SINE;
    bool m_bDefState = true;
};

class CApiPM {
public:
    static constexpr s64 DEVIATION_DEFAULT = 90 * PHASE_RATIO;

    ApiStatus SetPmModState(bool on, ApiChan channel);
    ApiStatus SetPmModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus SetPmModFreq(s64 frequency, ApiChan channel);
    ApiStatus SetPmModShape(TModShapeEnum shape, ApiChan channel);
    ApiStatus SetPmPhaseDeviation(s64 deviation, ApiChan channel);
    void SetDefState(bool isDefault) { m_bDefState = isDefault; }

    ApiStatus GetPmModState(bool& on) const { return copyOut(on, m_bPmState); }
    ApiStatus GetPmModSource(TModSourceTypeEnum& source) const { return copyOut(source, m_euPmModSource); }
    ApiStatus GetPmModFreq(s64& frequency) const { return copyOut(frequency, m_s64PmModFreq); }
    ApiStatus GetPmModShape(TModShapeEnum& shape) const { return copyOut(shape, m_euPmModWave); }
    ApiStatus GetPmPhaseDeviation(s64& deviation) const { return copyOut(deviation, m_s64PmPhaseDeviation); }

    bool m_bPmState = false;
    s64 m_s64PmModFreq = MOD_FREQ_DEFAULT;         ///< µHz
    s64 m_s64PmPhaseDeviation = DEVIATION_DEFAULT; ///< 0.01°
    TModSourceTypeEnum m_euPmModSource = MOD_SOURCE_INTERNAL;
    TModShapeEnum m_euPmModWave = MOD_WAVE_SINE;
    bool m_bDefState = true;
};
