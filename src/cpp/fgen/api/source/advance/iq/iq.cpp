#include "fgen/api/source/advance/iq/iq.h"

#include "fgen/api/memory/memory.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/awg_format.h"
#include "fgen/api/source/advance/playback_clock.h"
#include "fgen/api/source/function/wavegenerate/iqcodedata.h"
#include "fgen/api/source/function/wavegenerate/iqwavegenerate.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

#include <cmath>
#include <numbers>

namespace {

constexpr f64 SAMPLE_SCALE = 0.7;
constexpr s64 MAX_WAVE_LENGTH = 20'000'000;
constexpr s64 MIN_PLAYBACK_LENGTH = 2'400; ///< a shorter pattern is repeated

struct Modulation {
    int bits; ///< in a symbol
    ModTypeEnum mapping;
    std::optional<f64> coefficient = {};
};

/// By IQModTypeEnum.
// clang-format off
constexpr Modulation MODULATIONS[] = {
    {1, MOD_SOURCE_BPSK,   -2.188},
    {2, MOD_SOURCE_QPSK,   -0.484},
    {3, MOD_SOURCE_8PSK,   -0.484},
    {4, MOD_SOURCE_16QAM,  -0.484},
    {5, MOD_SOURCE_32QAM,  -1.515},
    {6, MOD_SOURCE_64QAM,  -0.484},
    {7, MOD_SOURCE_128QAM, -1.515},
    {8, MOD_SOURCE_256QAM, -0.484},
    {1, MOD_SOURCE_2FSK},
    {2, MOD_SOURCE_4FSK},
    {3, MOD_SOURCE_8FSK},
    {4, MOD_SOURCE_16FSK},
};
// clang-format on

Modulation modulationOf(IQModTypeEnum type) {
    const auto index = static_cast<size_t>(type);
    return index < std::size(MODULATIONS) ? MODULATIONS[index] : Modulation{1, MOD_SOURCE_BPSK};
}

void generateSymbols(std::span<s16> stream, IQModCodeTypeEnum bitSource, size_t overSample, int bits) {
    constexpr int PRBS_ORDERS[] = {9, 11, 15, 16, 20, 21, 23};
    if (bitSource == IQ_CODETYPE_ALL1)
        generateAllHighData(stream, overSample, bits);
    else if (bitSource >= IQ_CODETYPE_PRBS9 && bitSource <= IQ_CODETYPE_PRBS23)
        generatePrbsData(stream, PRBS_ORDERS[bitSource - IQ_CODETYPE_PRBS9], overSample, bits);
    else
        generateAllZeroData(stream);
}

/// In 0.1 dBm: the power of a sine with half of the swing that the output has at `center` (Hz).
ValueRange powerRangeAt(s64 center) {
    constexpr ValueRange HBW_RANGE{-39, 100}; // 0.8 V to 4 V
    struct Band {
        s64 above;
        s64 maxPower;
    };
    constexpr Band BANDS[] = {{350'000'000, 55}, {250'000'000, 100}, {100'000'000, 179}}; // 2.4 V, 4 V, 10 V

    if (isHighBandwidth())
        return HBW_RANGE;
    for (const Band& band : BANDS) {
        if (center > band.above)
            return {CApiIQMod::POWER_RANGE.min, band.maxPower};
    }
    return CApiIQMod::POWER_RANGE;
}

f64 decibelsOf(s64 power) {
    return static_cast<f64>(power) * 0.1;
}

int qChannelOf(ApiChan channel) {
    return channel + CApiMemory::getMaxChanNum();
}

/// The front panel shows the settings on both channels of the pair.
void reportPair(ApiChan channel, int id, const UiValue& value) {
    showValue(channel, id, value);
    showValue(qChannelOf(channel), id, value);
}

void reportLoweredOversampling(ApiChan channel, s64 samples) {
    showForced(channel, UI_IQ_OVERSAMPLING, samples);
    showForced(qChannelOf(channel), UI_IQ_OVERSAMPLING, samples);
}

/// The clamp-and-notify of a setting that counts whole units.
s64 clampWhole(s64 value, ValueRange limits, ApiChan channel, int id, LimitNotices notices) {
    return PanelParam{channel, id, 1}.clamp(value, limits, notices);
}

} // namespace

f64 CApiIQMod::Vpp_to_dBm(f64 vpp) {
    return 10 * std::log10(2.5 * vpp * vpp);
}

f64 CApiIQMod::dBm_to_Vpp(f64 dBm) {
    return std::sqrt(std::pow(10.0, dBm / 10) / 20) * 2 * std::numbers::sqrt2;
}

CApiIQMod::CApiIQMod(int slot) : BuiltGenerator(UI_IQ_APPLIED, WARN_IQ_LOADED), m_s32ViCard(slot - 1) {}

bool CApiIQMod::drivesCard(ApiChan channel) const {
    return m_bIQState && cardOutputOf(channel) == DRV_CH1;
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetState(bool on, ApiChan channel) {
    if (std::exchange(m_bIQState, on) == on || cardOutputOf(channel) != DRV_CH1)
        return API_OK;
    if (on) {
        verifyIqPower(channel);
        IviFgen_ConfigureOutputSyncGroupStatus(m_s32ViCard, DRV_CH1, true);
        IviFgen_ConfigureOutputSyncGroupStatus(m_s32ViCard, DRV_CH2, true);
    }
    IviFgen_ConfigureIQModulation(m_s32ViCard, m_s32IviChan, on, m_s64Center);
    return API_OK;
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetCenter(s64 frequency, ApiChan channel) {
    if (!drivesCard(channel))
        return API_OK;
    m_s64Center =
        clampWhole(frequency, CENTER_RANGE, channel, UI_IQ_CENTER, {LIMIT_IQ_CENTER_LOW, LIMIT_IQ_CENTER_HIGH});
    // The Q channel looks up its own amplitude limits and calibration by the centre.
    if (CApiSource* partner = findSource(qChannelOf(channel)))
        partner->m_advance->m_iq->m_s64Center = m_s64Center;
    IviFgen_ConfigureIQModulation(m_s32ViCard, m_s32IviChan, true, m_s64Center);
    reportPair(channel, UI_IQ_CENTER, {m_s64Center, 1});
    verifyIqPower(channel);
    return API_OK;
}

template <class Choice>
ApiStatus CApiIQMod::choose(Choice& setting, Choice value, int id, ApiChan channel) {
    change(setting, value, channel);
    reportPair(channel, id, value);
    return API_OK;
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetCodeType(IQModCodeTypeEnum bitSource, ApiChan channel) {
    return choose(m_enCodeType, bitSource, UI_IQ_BIT_SOURCE, channel);
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetEncodingType(IQModEncodingTypeEnum encoding, ApiChan channel) {
    return choose(m_enEncodingType, encoding, UI_IQ_ENCODING, channel);
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetFilterType(IQModFilterTypeEnum filter, ApiChan channel) {
    return choose(m_enFilterType, filter, UI_IQ_FILTER, channel);
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetModType(IQModTypeEnum modulation, ApiChan channel) {
    change(m_enModType, modulation, channel);
    updateWaveLen(channel);
    warnOfPartialSymbol();
    reportPair(channel, UI_IQ_MODULATION, modulation);
    return API_OK;
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetCodeLength(s64 bits, ApiChan channel) {
    bits = clampWhole(bits, CODE_LENGTH_RANGE, channel, UI_IQ_CODE_LENGTH,
                      {LIMIT_IQ_CODE_LENGTH_LOW, LIMIT_IQ_CODE_LENGTH_HIGH});
    change(m_s64CodeLength, bits, channel);
    updateWaveLen(channel);
    warnOfPartialSymbol();
    reportPair(channel, UI_IQ_CODE_LENGTH, bits);
    return API_OK;
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetCodeRate(s64 rate, ApiChan channel) {
    rate = clampWhole(rate, CODE_RATE_RANGE, channel, UI_IQ_SYMBOL_RATE,
                      {LIMIT_IQ_SYMBOL_RATE_LOW, LIMIT_IQ_SYMBOL_RATE_HIGH});
    change(m_s64CodeRate, rate, channel);
    updateOverSample(channel);
    updateWaveLen(channel);
    reportPair(channel, UI_IQ_SYMBOL_RATE, rate);
    return API_OK;
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetOverSampleRate(s64 samples, ApiChan channel) {
    samples = clampWhole(samples, OVERSAMPLE_RANGE, channel, UI_IQ_OVERSAMPLING,
                         {LIMIT_IQ_OVERSAMPLING_LOW, LIMIT_IQ_OVERSAMPLING_HIGH});
    change(m_s64OverSampleRate, samples, channel);
    // The length comes first, so that the rate warns only of what the length has left to lower.
    updateWaveLen(channel);
    updateOverSample(channel);
    updateWaveLen(channel);
    reportPair(channel, UI_IQ_OVERSAMPLING, m_s64OverSampleRate);
    return API_OK;
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetAlpha(s64 rollOff, ApiChan channel) {
    const PanelParam param{channel, UI_IQ_ROLL_OFF, ALPHA_RATIO};
    change(m_s64Alpha, param.clamp(rollOff, ALPHA_RANGE, {LIMIT_IQ_ROLL_OFF_LOW, LIMIT_IQ_ROLL_OFF_HIGH}), channel);
    reportPair(channel, UI_IQ_ROLL_OFF, static_cast<f64>(m_s64Alpha) * 0.01);
    return API_OK;
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_SetdBm(s64 power, ApiChan channel) {
    m_s64IqPower = power;
    verifyIqPower(channel);
    reportPair(channel, UI_IQ_POWER, decibelsOf(m_s64IqPower));
    return API_OK;
}

ModTypeEnum CApiIQMod::getModType() const {
    return modulationOf(m_enModType).mapping;
}

s64 CApiIQMod::getModBits() const {
    return modulationOf(m_enModType).bits;
}

void CApiIQMod::warnOfPartialSymbol() const {
    if (m_s64CodeLength % getModBits() != 0)
        showWarning(WARN_IQ_PARTIAL_SYMBOL);
}

void CApiIQMod::updateWaveLen(ApiChan channel) {
    const s64 symbols = m_s64CodeLength / getModBits();
    if (symbols * m_s64OverSampleRate > MAX_WAVE_LENGTH) {
        m_s64OverSampleRate = MAX_WAVE_LENGTH / symbols;
        reportLoweredOversampling(channel, m_s64OverSampleRate);
    }
    m_s64WaveLen = symbols * m_s64OverSampleRate;
}

void CApiIQMod::updateOverSample(ApiChan channel) {
    const s64 most = SAMPLE_RATE_RANGE.max / FREQ_RATIO / m_s64CodeRate;
    if (m_s64OverSampleRate <= most)
        return;
    m_s64OverSampleRate = most;
    SyncUI_Parm_ForceUpdate(true);
    showWarning(WARN_IQ_OVERSAMPLING_LOWERED);
    reportLoweredOversampling(channel, most);
}

void CApiIQMod::verifyIqPower(ApiChan channel) {
    const TApiVerifyStatusEnum status = verifyRange(m_s64IqPower, powerRangeAt(m_s64Center));
    setVolt(channel);
    if (status == API_VERIFY_OK)
        return;
    PanelParam{channel, UI_IQ_POWER, POWER_RATIO}.notify(status, {LIMIT_IQ_POWER_LOW, LIMIT_IQ_POWER_HIGH},
                                                         m_s64IqPower);
    showValue(qChannelOf(channel), UI_IQ_POWER, decibelsOf(m_s64IqPower));
}

void CApiIQMod::setVolt(ApiChan channel) const {
    CApiSource* i = findSource(channel);
    CApiSource* q = findSource(qChannelOf(channel));
    if (!drivesCard(channel) || i == nullptr || q == nullptr)
        return;
    const s64 amplitude = 2 * toInteger<s64>(dBm_to_Vpp(decibelsOf(m_s64IqPower)) * VOLT_RATIO);
    // An offset would narrow the amplitude's range.
    i->ApiSourceVoltage_SetOffset(0);
    q->ApiSourceVoltage_SetOffset(0);
    i->ApiSourceVoltage_SetVoltage(amplitude);
    q->ApiSourceVoltage_SetVoltage(amplitude);
}

IQCodes CApiIQMod::render() const {
    const auto overSample = static_cast<size_t>(m_s64OverSampleRate);
    const auto patternLength = static_cast<size_t>(m_s64WaveLen);
    const s64 repeats = (MIN_PLAYBACK_LENGTH + m_s64WaveLen - 1) / m_s64WaveLen;

    std::vector<s16> stream(static_cast<size_t>(repeats * m_s64WaveLen));
    generateSymbols(std::span(stream).first(patternLength), m_enCodeType, overSample, static_cast<int>(getModBits()));
    for (size_t n = patternLength; n < stream.size(); ++n)
        stream[n] = stream[n - patternLength];

    // The library numbers its codings and filters as the settings do.
    IQImpulses impulses = generateModIQMapping(std::exchange(stream, {}), overSample, getModType(),
                                               static_cast<ModCodeTypeEnum>(m_enEncodingType));
    return runIQDataCoding(std::move(impulses), static_cast<int>(m_s64Alpha),
                           static_cast<ModFilterTypeEnum>(m_enFilterType));
}

ApiStatus CApiIQMod::ApiSourceAdvanceIQ_Apply(ApiChan channel) {
    if (!drivesCard(channel))
        return API_OK;
    updateWaveLen(channel); // a recalled state has not come through the setters
    CApiSource* source = findSource(channel);
    const IQCodes codes = render();
    if (source == nullptr || codes.i.empty())
        return API_ERROR;
    source->ApiIQ2Drv(buildAwgLoop(DRV_CH1, codes.i, SAMPLE_SCALE), buildAwgLoop(DRV_CH2, codes.q, SAMPLE_SCALE));
    announceLoaded(channel);

    const f64 coefficient = modulationOf(m_enModType).coefficient.value_or(m_f64dBmVppCoef);
    if (std::exchange(m_f64dBmVppCoef, coefficient) != coefficient)
        verifyIqPower(channel);
    return API_OK;
}
