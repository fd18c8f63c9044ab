#include "fgen/api/source/advance/mpulse/mpulse.h"

#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/awg_format.h"
#include "fgen/api/source/advance/playback_clock.h"
#include "fgen/api/source/function/wavegenerate/multi_pulse.h"
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"

#include <utility>

namespace {

constexpr ValueRange PULSE_NUMBERS{1, CApiMPulse::MAX_PULSES};
constexpr f64 SAMPLE_SCALE = 0.999;

/// A part of a pulse may spend this share of its width on its edge.
constexpr f64 RAMP_SHARE = 0.8;

size_t indexOf(s64 pulse) {
    return static_cast<size_t>(pulse - 1);
}

f64 seconds(s64 time) {
    return static_cast<f64>(time) * 1e-10;
}

void toDriver(ApiChan channel, ApiStatus (CApiSource::*handOff)()) {
    if (mayProgramChannel(API_ADVANCETYPE_MPULSE, channel))
        callSource(channel, handOff);
}

} // namespace

/// The high or the low part of a pulse.
struct CApiMPulse::Part {
    s64 CApiMPulseItem::*width;
    int id;
    LimitNotices notices;
};

const CApiMPulse::Part CApiMPulse::HIGH_PART{
    &CApiMPulseItem::s64MPulseHWidth, UI_MPULSE_HIGH_WIDTH, {LIMIT_HIGH_WIDTH_LOW, LIMIT_HIGH_WIDTH_HIGH}};
const CApiMPulse::Part CApiMPulse::LOW_PART{
    &CApiMPulseItem::s64MPulseLWidth, UI_MPULSE_LOW_WIDTH, {LIMIT_LOW_WIDTH_LOW, LIMIT_LOW_WIDTH_HIGH}};

CApiMPulse::CApiMPulse() : BuiltGenerator(UI_MPULSE_APPLIED, WARN_MPULSE_LOADED) {}

void CApiMPulse::init() {
    const AwgAnalogWaitType level = m_emAnalogWaitType;
    *this = {};
    m_emAnalogWaitType = level;
}

std::span<const CApiMPulseItem> CApiMPulse::train() const {
    return std::span(m_MPulseItems).first(static_cast<size_t>(m_s64MPulseNum));
}

std::string CApiMPulse::widthList(s64 CApiMPulseItem::*width) const {
    return commaList(train(), [width](const CApiMPulseItem& pulse) { return ll2eFmt(pulse.*width, TIME_RATIO); });
}

ApiStatus CApiMPulse::SetMPulseNum(s64 count, ApiChan channel) {
    const s64 before = m_s64MPulseNum;
    changeWithin(m_s64MPulseNum, count, COUNT_RANGE, {channel, UI_MPULSE_COUNT, 1},
                 {LIMIT_MPULSE_COUNT_LOW, LIMIT_MPULSE_COUNT_HIGH});
    for (s64 pulse = m_s64MPulseNum + 1; pulse <= before; ++pulse) {
        for (const int id : {HIGH_PART.id, LOW_PART.id})
            SyncUI_Parm_Remove(SIGN_UI_UPDATE, channel, id, static_cast<int>(pulse));
    }
    for (s64 pulse = before + 1; pulse <= m_s64MPulseNum; ++pulse)
        m_MPulseItems[indexOf(pulse)] = {};
    showValue(channel, UI_MPULSE_COUNT, m_s64MPulseNum);
    showValue(channel, UI_MPULSE_ALL_HIGH_WIDTHS, widthList(HIGH_PART.width));
    showValue(channel, UI_MPULSE_ALL_LOW_WIDTHS, widthList(LOW_PART.width));
    return API_OK;
}

ApiStatus CApiMPulse::SetMPulseDelay(s64 delay, ApiChan channel) {
    const PanelParam param{channel, UI_MPULSE_DELAY, TIME_RATIO};
    delay = param.clamp(delay, DELAY_RANGE, {LIMIT_MPULSE_DELAY_LOW, LIMIT_MPULSE_DELAY_HIGH});
    if (std::exchange(m_s64MPulseDelay, delay) != delay)
        toDriver(channel, &CApiSource::ApiMpulseBase2Drv);
    param.reportForced(delay);
    return API_OK;
}

ApiStatus CApiMPulse::SetMPulseTrigSour(MPulseTrigSourEnum source, ApiChan channel) {
    if (!change(m_EmMPulseTrigSour, source, channel))
        return API_OK;
    showValue(channel, UI_MPULSE_TRIGGER_SOURCE, source);
    return mayProgramChannel(API_ADVANCETYPE_MPULSE, channel) ? MPulseApply(channel) : API_OK;
}

ApiStatus CApiMPulse::SetMPulseEdge(s64 edge, ApiChan channel) {
    s64 narrowest = WIDTH_RANGE.max;
    for (const CApiMPulseItem& pulse : train())
        narrowest = std::min({narrowest, pulse.s64MPulseHWidth, pulse.s64MPulseLWidth});
    const s64 longest = toInteger<s64>(static_cast<f64>(narrowest) * RAMP_SHARE * EDGE_SHARE);

    const PanelParam param{channel, UI_MPULSE_EDGE, TIME_RATIO};
    changeWithin(m_s64MPulseEdge, edge, AWG_EDGE_RANGE.intersect({0, longest}), param,
                 {LIMIT_MPULSE_EDGE_LOW, LIMIT_MPULSE_EDGE_HIGH});
    param.report(m_s64MPulseEdge);
    return API_OK;
}

ApiStatus CApiMPulse::SetMPulseAnalogWaitType(AwgAnalogWaitType level, ApiChan channel) {
    if (std::exchange(m_emAnalogWaitType, level) != level) {
        showValue(channel, UI_MPULSE_WAIT_LEVEL, level);
        toDriver(channel, &CApiSource::ApiMpulseBase2Drv);
    }
    return API_OK;
}

ApiStatus CApiMPulse::SetMPulseTriggerTimer(s64 period, ApiChan channel) {
    s64 duration = m_s64MPulseDelay;
    for (const CApiMPulseItem& pulse : train())
        duration += pulse.s64MPulseHWidth + pulse.s64MPulseLWidth;

    const PanelParam param{channel, UI_MPULSE_TIMER, TIME_RATIO};
    period = param.clamp(period, {std::max(TIMER_RANGE.min, duration), TIMER_RANGE.max},
                         {LIMIT_MPULSE_TIMER_LOW, LIMIT_MPULSE_TIMER_HIGH});
    if (std::exchange(m_s64Timer, period) != period)
        toDriver(channel, &CApiSource::ApiMpulseTrigPara2Drv);
    param.report(period);
    return API_OK;
}

ApiStatus CApiMPulse::SetMPulseTriggerType(TriggerTypeEnum edge, ApiChan channel) {
    if (std::exchange(m_euTrigType, edge) != edge) {
        toDriver(channel, &CApiSource::ApiMpulseTrigPara2Drv);
        showValue(channel, UI_MPULSE_TRIGGER_EDGE, edge);
    }
    return API_OK;
}

ApiStatus CApiMPulse::SetMPulseHWidth(s64 pulse, s64 width, ApiChan channel) {
    return setWidth(HIGH_PART, pulse, width, channel);
}

ApiStatus CApiMPulse::SetMPulseLWidth(s64 pulse, s64 width, ApiChan channel) {
    return setWidth(LOW_PART, pulse, width, channel);
}

ApiStatus CApiMPulse::GetMPulseHWidth(s64 pulse, s64& width) const {
    return getWidth(HIGH_PART, pulse, width);
}

ApiStatus CApiMPulse::GetMPulseLWidth(s64 pulse, s64& width) const {
    return getWidth(LOW_PART, pulse, width);
}

ApiStatus CApiMPulse::setWidth(const Part& part, s64 pulse, s64 width, ApiChan channel) {
    if (!PULSE_NUMBERS.contains(pulse))
        return API_ERR_INVALID_CONFIG;
    const PanelParam param{channel, indexed(part.id, static_cast<int>(pulse)), TIME_RATIO};
    if (!WIDTH_RANGE.contains(width))
        SyncUI_Parm_ForceUpdate(true);
    width = param.clamp(width, WIDTH_RANGE, part.notices);
    if (change(m_MPulseItems[indexOf(pulse)].*part.width, width, channel))
        SetMPulseEdge(m_s64MPulseEdge, channel);
    param.reportForced(width);
    return API_OK;
}

ApiStatus CApiMPulse::getWidth(const Part& part, s64 pulse, s64& width) const {
    if (!PULSE_NUMBERS.contains(pulse))
        return API_ERR_INVALID_CONFIG;
    return copyOut(width, m_MPulseItems[indexOf(pulse)].*part.width);
}

std::vector<s16> CApiMPulse::render() const {
    std::vector<PulseTimes> times;
    for (const CApiMPulseItem& pulse : train())
        times.push_back({seconds(pulse.s64MPulseHWidth), seconds(pulse.s64MPulseLWidth)});
    std::vector<s16> samples(MpulseWaveLength(SAMPLE_RATE, times));
    MpulseLevelGenerateWithEdge(samples, SAMPLE_RATE, times, seconds(m_s64MPulseEdge));
    return samples;
}

ApiStatus CApiMPulse::MPulseApply(ApiChan channel) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const std::vector<s16> samples = render();
    const CApiAwgSegmentDesc segment{.startAddress = awgAddress(cardOutputOf(channel)),
                                     .length = static_cast<u32>(samples.size()),
                                     .loopCount = 1,
                                     .wait = static_cast<WaitTypeEnum>(m_EmMPulseTrigSour)};
    source->ApiMpulse2Drv(buildAwgItem(segment, samples, SAMPLE_SCALE));
    announceLoaded(channel);
    return API_OK;
}
