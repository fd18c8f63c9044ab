// The parameters of sum modulation, a second signal added to the carrier. The setters behave like those of analog.h.
#pragma once

#include "fgen/api/source/modulation/mod_limits.h"
#include "include/type/api_types.h"
#include "include/type/signal_types.h"

class CApiSUM {
public:
    static constexpr s64 SCALE_RATIO = 10; ///< the scale is in 0.1 %
    static constexpr s64 FULL_SCALE = 100 * SCALE_RATIO;
    static constexpr s64 SCALE_DEFAULT = 50 * SCALE_RATIO;

    ApiStatus SetSumState(bool on, ApiChan channel);
    ApiStatus SetSumFrequency(s64 frequency, ApiChan channel);
    ApiStatus SetSumScale(s64 scale, ApiChan channel);
    ApiStatus SetSumFunction(TModShapeEnum function, ApiChan channel);
    /// Falls back to the internal source, with a warning, when the partner channel plays harmonics or a pulse.
    ApiStatus SetSumSource(TSumSourceEnum source, ApiChan channel);
    void SetDefState(bool isDefault) { m_bDefState = isDefault; }

    ApiStatus GetSumState(bool& on) const { return copyOut(on, m_bSumState); }
    ApiStatus GetSumFrequency(s64& frequency) const { return copyOut(frequency, m_s64SumFrequency); }
    ApiStatus GetSumScale(s64& scale) const { return copyOut(scale, m_s64SumScale); }
    ApiStatus GetSumFunction(TModShapeEnum& function) const { return copyOut(function, m_sumFunction); }
    ApiStatus GetSumSource(TSumSourceEnum& source) const { return copyOut(source, m_sumSource); }

    static TApiVerifyStatusEnum verifysumFreqPara(s64& frequency);
    /// The largest scale that keeps carrier plus sum within the channel's amplitude maximum.
    static s64 scaleMaximum(const CApiSource& source);
    /// The peak-to-peak value of the sum, for a carrier of the given amplitude.
    s64 peakAmplitude(s64 amplitude) const;

    /// The source service whose signal a channel can add: 1 pairs with 2, 3 with 4 and so on. Null when missing.
    static const CApiSource* findPartner(ApiChan channel);
    static bool isChannel(TSumSourceEnum source) { return source == SUM_SOURCE_CH1 || source == SUM_SOURCE_CH2; }

    bool m_bSumState = false;
    s64 m_s64SumFrequency = MOD_FREQ_DEFAULT; ///< µHz
    s64 m_s64SumScale = SCALE_DEFAULT;        ///< 0.1 % of the carrier's amplitude
    TModShapeEnum m_sumFunction = MOD_WAVE_SINE;
    TSumSourceEnum m_sumSource = SUM_SOURCE_INT;
    bool m_bDefState = true;
};
