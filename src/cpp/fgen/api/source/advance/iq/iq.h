#pragma once

#include "fgen/api/source/advance/built_generator.h"
#include "include/type/advance_types.h"
#include "include/type/api_types.h"
#include "include/type/signal_types.h"

enum ModTypeEnum : int;
struct IQCodes;

/// IQ modulation: a card's first output plays I, its second Q, and the DAC mixes them up to the centre frequency.
/// Every channel has one of these, but only that of the card's first channel acts on the hardware.
class CApiIQMod : public BuiltGenerator {
public:
    static constexpr ValueRange CODE_LENGTH_RANGE{10, 20'000'000};
    static constexpr ValueRange CENTER_RANGE{0, 500'000'000};
    static constexpr ValueRange CODE_RATE_RANGE{100, 100'000'000};
    static constexpr ValueRange OVERSAMPLE_RANGE{1, 16};
    static constexpr ValueRange ALPHA_RANGE{5, 100};
    static constexpr ValueRange POWER_RANGE{-560, 239}; ///< the centre frequency and the output type narrow it
    static constexpr s64 ALPHA_RATIO = 100;
    static constexpr s64 POWER_RATIO = 10;
    static constexpr s64 DEFAULT_CENTER = 100'000'000;

    /// Between the peak-to-peak volts of a sine and its power into 50 Ω.
    static f64 Vpp_to_dBm(f64 vpp);
    static f64 dBm_to_Vpp(f64 dBm);

    /// `slot` is the sub-card slot, 1 to 4.
    explicit CApiIQMod(int slot);

    void init() { *this = CApiIQMod(m_s32ViCard + 1); }

    ApiStatus ApiSourceAdvanceIQ_SetState(bool on, ApiChan channel);
    ApiStatus ApiSourceAdvanceIQ_SetCodeLength(s64 bits, ApiChan channel);
    ApiStatus ApiSourceAdvanceIQ_SetCodeType(IQModCodeTypeEnum bitSource, ApiChan channel);
    /// Does nothing while IQ is off, and on a second channel.
    ApiStatus ApiSourceAdvanceIQ_SetCenter(s64 frequency, ApiChan channel);
    ApiStatus ApiSourceAdvanceIQ_SetCodeRate(s64 rate, ApiChan channel);
    ApiStatus ApiSourceAdvanceIQ_SetModType(IQModTypeEnum modulation, ApiChan channel);
    ApiStatus ApiSourceAdvanceIQ_SetEncodingType(IQModEncodingTypeEnum encoding, ApiChan channel);
    ApiStatus ApiSourceAdvanceIQ_SetOverSampleRate(s64 samples, ApiChan channel);
    ApiStatus ApiSourceAdvanceIQ_SetFilterType(IQModFilterTypeEnum filter, ApiChan channel);
    ApiStatus ApiSourceAdvanceIQ_SetAlpha(s64 rollOff, ApiChan channel);
    /// Sets the amplitude and offset of both outputs while IQ is on, except on a second channel.
    ApiStatus ApiSourceAdvanceIQ_SetdBm(s64 power, ApiChan channel);

    bool ApiSourceAdvanceIQ_GetState() const { return m_bIQState; }
    s64 ApiSourceAdvanceIQ_GetCodeLength() const { return m_s64CodeLength; }
    IQModCodeTypeEnum ApiSourceAdvanceIQ_GetCodeType() const { return m_enCodeType; }
    s64 ApiSourceAdvanceIQ_GetCenter() const { return m_s64Center; }
    s64 ApiSourceAdvanceIQ_GetCodeRate() const { return m_s64CodeRate; }
    IQModTypeEnum ApiSourceAdvanceIQ_GetModType() const { return m_enModType; }
    IQModEncodingTypeEnum ApiSourceAdvanceIQ_GetEncodingType() const { return m_enEncodingType; }
    s64 ApiSourceAdvanceIQ_GetOverSampleRate() const { return m_s64OverSampleRate; }
    IQModFilterTypeEnum ApiSourceAdvanceIQ_GetFilterType() const { return m_enFilterType; }
    s64 ApiSourceAdvanceIQ_GetAlpha() const { return m_s64Alpha; }
    s64 ApiSourceAdvanceIQ_GetdBm() const { return m_s64IqPower; }

    /// Builds and loads I and Q. Does nothing while IQ is off, and on a second channel. API_ERROR, loading nothing, for
    /// a modulation that has no constellation.
    ApiStatus ApiSourceAdvanceIQ_Apply(ApiChan channel);

    /// What this channel did before it became the Q half of a pair, for whoever releases the pair.
    void SetbeforeIQSysMode2(TApiSysModeEnum mode) { m_eubeforeIQSysMode = mode; }
    void SetbeforeIQAdvType2(TApiAdvanceTypeEnum kind) {
        if (kind != API_ADVANCETYPE_IQ)
            m_eubeforeIQAdvType = kind;
    }
    TApiSysModeEnum GetbeforeIQSysMode2() const { return m_eubeforeIQSysMode; }
    TApiAdvanceTypeEnum GetbeforeIQAdvType2() const { return m_eubeforeIQAdvType; }

    bool m_bIQState = false;
    s64 m_s64CodeLength = 10'000; ///< bits of one base pattern
    IQModCodeTypeEnum m_enCodeType = IQ_CODETYPE_ALL1;
    s64 m_s64Center = DEFAULT_CENTER; ///< Hz
    s64 m_s64CodeRate = 1'000'000;    ///< symbols per second
    IQModTypeEnum m_enModType = IQ_MODTYPE_BPSK;
    IQModEncodingTypeEnum m_enEncodingType = IQ_ENCODINGTYPE_OFF;
    s64 m_s64OverSampleRate = 4; ///< samples per symbol
    IQModFilterTypeEnum m_enFilterType = IQ_FILTERTYPE_RECTANGULAR;
    s64 m_s64Alpha = 25;         ///< roll-off in hundredths
    s64 m_s64WaveLen = 40'000;   ///< samples of one base pattern
    s64 m_s64IqPower = 0;        ///< 0.1 dBm
    f64 m_f64dBmVppCoef = -6.02; ///< of the modulation at the last apply
    s32 m_s32IviChan = DRV_CH1;
    s32 m_s32ViCard;
    TApiSysModeEnum m_eubeforeIQSysMode = API_MODE_CONT;
    TApiAdvanceTypeEnum m_eubeforeIQAdvType = API_ADVANCETYPE_ARB;

private:
    bool drivesCard(ApiChan channel) const;
    template <class Choice>
    ApiStatus choose(Choice& setting, Choice value, int id, ApiChan channel);
    ModTypeEnum getModType() const;
    s64 getModBits() const;
    void warnOfPartialSymbol() const;
    void updateWaveLen(ApiChan channel);
    void updateOverSample(ApiChan channel);
    void verifyIqPower(ApiChan channel);
    void setVolt(ApiChan channel) const;
    IQCodes render() const;
};
