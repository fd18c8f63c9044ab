#include "fgen/api/source/advance/mtone/mtone.h"

#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/awg_format.h"
#include "fgen/api/source/function/wavegenerate/multi_tone.h"
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"

#include <cmath>

namespace {

constexpr f64 SAMPLE_SCALE = 0.99;
constexpr s64 MAX_WAVE_SAMPLES = s64{1} << 27;
constexpr LimitNotices COUNT_NOTICES{LIMIT_TONE_COUNT_LOW, LIMIT_TONE_COUNT_HIGH};

PanelParam stateParam(ApiChan channel, s32 tone) {
    return {channel, indexed(UI_TONE_STATE, tone)};
}

PanelParam powerParam(ApiChan channel, s32 tone) {
    return {channel, indexed(UI_TONE_POWER, tone), CApiMTone::POWER_RATIO};
}

PanelParam phaseParam(ApiChan channel, s32 tone) {
    return {channel, indexed(UI_TONE_PHASE, tone), PHASE_RATIO};
}

/// Whether there is such a tone; if not, the front panel is told.
bool checkTone(s32 tone, ApiChan channel) {
    const TApiVerifyStatusEnum status = verifyRange(tone, CApiMTone::TONE_NUMBERS);
    if (status == API_VERIFY_OK)
        return true;
    const int notice = COUNT_NOTICES.of(status);
    notifyCount(channel, UI_TONE_NUMBER, notice, tone);
    return false;
}

} // namespace

CApiMTone::CApiMTone() : BuiltGenerator(UI_MTONE_APPLIED, WARN_MTONE_LOADED) {}

std::span<const CApiMToneItem> CApiMTone::comb() const {
    return std::span(m_MToneItems).first(static_cast<size_t>(m_s32MToneNum));
}

s64 CApiMTone::GetMToneMaxFreq() const {
    s32 tone = m_s32MToneNum;
    while (tone > 1 && !item(tone).bMToneState)
        --tone;
    return m_s64LowFreq + (tone - 1) * m_s64SpacingFreq;
}

ValueRange CApiMTone::lowFreqRange() const {
    return {MIN_FREQ, MAX_FREQ - m_s64SpacingFreq * (m_s32MToneNum - 1)};
}

ApiStatus CApiMTone::SetMToneNum(s32 count, ApiChan channel) {
    const s32 before = m_s32MToneNum;
    const s64 most = std::clamp<s64>((MAX_FREQ - m_s64LowFreq) / m_s64SpacingFreq + 1, MIN_TONES, MAX_TONES);
    changeWithin(m_s32MToneNum, count, {MIN_TONES, most}, {channel, UI_MTONE_COUNT, 1}, COUNT_NOTICES);
    for (s32 tone = m_s32MToneNum + 1; tone <= before; ++tone) {
        item(tone).InitItem();
        for (const int id : {UI_TONE_STATE, UI_TONE_POWER, UI_TONE_PHASE})
            SyncUI_Parm_Remove(SIGN_UI_UPDATE, channel, id, tone);
    }
    if (m_s32MToneNum > before)
        SyncToneDataSingle(channel, before);
    showValue(channel, UI_MTONE_COUNT, m_s32MToneNum);
    return API_OK;
}

ApiStatus CApiMTone::SetMToneLowFreq(s64 frequency, ApiChan channel) {
    const PanelParam param{channel, UI_MTONE_LOW_FREQUENCY, FREQ_RATIO};
    changeWithin(m_s64LowFreq, frequency, lowFreqRange(), param, {LIMIT_LOWEST_TONE_LOW, LIMIT_LOWEST_TONE_HIGH});
    param.report(m_s64LowFreq);
    return API_OK;
}

ApiStatus CApiMTone::SetMToneSpacingFreq(s64 spacing, ApiChan channel) {
    const PanelParam param{channel, UI_MTONE_SPACING, FREQ_RATIO};
    const ValueRange range{MIN_FREQ, (MAX_FREQ - m_s64LowFreq) / (m_s32MToneNum - 1)};
    changeWithin(m_s64SpacingFreq, spacing, range, param, {LIMIT_TONE_SPACING_LOW, LIMIT_TONE_SPACING_HIGH});
    param.report(m_s64SpacingFreq);
    return API_OK;
}

bool CApiMTone::isAnotherToneOn(s32 tone) const {
    return std::ranges::any_of(comb(),
                               [&](const CApiMToneItem& other) { return other.bMToneState && &other != &item(tone); });
}

ApiStatus CApiMTone::SetMToneItemState(bool on, s32 tone, ApiChan channel) {
    if (!checkTone(tone, channel))
        return API_ERR_INVALID_CONFIG;
    if (!on && !isAnotherToneOn(tone)) {
        showWarning(WARN_LAST_TONE);
        stateParam(channel, tone).reportForced(item(tone).bMToneState);
        return API_ERR_INVALID_CONFIG;
    }
    change(item(tone).bMToneState, on, channel);
    stateParam(channel, tone).report(on);
    return API_OK;
}

ApiStatus CApiMTone::SetMToneItemPower(s32 power, s32 tone, ApiChan channel) {
    if (!checkTone(tone, channel))
        return API_ERR_INVALID_CONFIG;
    const PanelParam param = powerParam(channel, tone);
    changeWithin(item(tone).s32MTonePower, power, POWER_RANGE, param, {LIMIT_TONE_POWER_LOW, LIMIT_TONE_POWER_HIGH});
    param.report(item(tone).s32MTonePower);
    return API_OK;
}

ApiStatus CApiMTone::SetMToneItemPhase(s32 phase, s32 tone, ApiChan channel) {
    if (!checkTone(tone, channel))
        return API_ERR_INVALID_CONFIG;
    const PanelParam param = phaseParam(channel, tone);
    changeWithin(item(tone).s32MTonePhase, phase, PHASE_RANGE, param, {LIMIT_TONE_PHASE_LOW, LIMIT_TONE_PHASE_HIGH});
    param.report(item(tone).s32MTonePhase);
    return API_OK;
}

ApiStatus CApiMTone::GetMToneItemState(bool& on, s32 tone, ApiChan channel) const {
    return checkTone(tone, channel) ? copyOut(on, item(tone).bMToneState) : API_ERR_INVALID_CONFIG;
}

ApiStatus CApiMTone::GetMToneItemPower(s32& power, s32 tone, ApiChan channel) const {
    return checkTone(tone, channel) ? copyOut(power, item(tone).s32MTonePower) : API_ERR_INVALID_CONFIG;
}

ApiStatus CApiMTone::GetMToneItemPhase(s32& phase, s32 tone, ApiChan channel) const {
    return checkTone(tone, channel) ? copyOut(phase, item(tone).s32MTonePhase) : API_ERR_INVALID_CONFIG;
}

void CApiMTone::SyncToneDataSingle(ApiChan channel, s32 firstTone) const {
    for (s32 tone = std::max(firstTone, 1); tone <= m_s32MToneNum; ++tone) {
        stateParam(channel, tone).report(item(tone).bMToneState);
        powerParam(channel, tone).report(item(tone).s32MTonePower);
        phaseParam(channel, tone).report(item(tone).s32MTonePhase);
    }
}

void CApiMTone::SyncToneData(ApiChan channel) const {
    const auto report = [&](int id, auto textOf) { showValue(channel, id, commaList(comb(), textOf)); };
    report(UI_ALL_TONE_STATES, &CApiMToneItem::stateText);
    report(UI_ALL_TONE_POWERS, [](const CApiMToneItem& tone) { return std::to_string(tone.s32MTonePower); });
    report(UI_ALL_TONE_PHASES, &CApiMToneItem::phaseText);
}

std::optional<MToneWave> CApiMTone::render() const {
    std::vector<ToneSetting> tones;
    for (const CApiMToneItem& tone : comb())
        tones.push_back({tone.bMToneState, tone.decibels(), tone.s32MTonePhase});
    const auto rate = static_cast<f64>(m_s64MToneRate);
    const auto length = MToneWaveLengthGenrate(rate, tones, m_s64LowFreq, m_s64SpacingFreq, MAX_WAVE_SAMPLES);
    if (!length)
        return std::nullopt;

    auto low = static_cast<f64>(m_s64LowFreq);
    auto spacing = static_cast<f64>(m_s64SpacingFreq);
    if (!length->isSingleTone) {
        // Only whole cycles in the base period join without a seam.
        const f64 resolution = rate / length->finalWaveSize;
        low = resolution * std::round(low / resolution);
        spacing = MTONE_SPACING_PERIODS * resolution;
    }
    return MToneGenrateWithNum(rate, tones, low, spacing, length->waveSize);
}

ApiStatus CApiMTone::MToneApply(ApiChan channel) {
    CApiSource* source = findSource(channel);
    const std::optional<MToneWave> wave = render();
    if (source == nullptr || !wave)
        return API_ERROR;
    m_f64voltRadio = wave->voltRadio;
    source->ApiMTone2Drv(buildAwgLoop(cardOutputOf(channel), wave->samples, SAMPLE_SCALE));
    announceLoaded(channel);
    return API_OK;
}
