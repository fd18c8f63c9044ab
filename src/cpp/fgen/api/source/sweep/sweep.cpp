#include "fgen/api/source/sweep/sweep.h"

#include "fgen/api/output/output.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/mode_panel.h"
#include "fgen/api/source/source.h"
#include "fgen/api/trigger/trigger.h"
#include "io/client/ui_report.h"

#include <cmath>

namespace {

constexpr s64 NONLINEAR_BUDGET = 500 * SWEEP_TIME_RATIO;
/// The rest of 1 ms between two internally triggered cycles.
constexpr s64 CYCLE_GAP = SWEEP_TIME_RATIO / 1000;
/// Trigger time units in one unit of sweep time.
constexpr s64 TRIGGER_UNITS = TIME_RATIO / SWEEP_TIME_RATIO;
constexpr s64 INTERNAL_TRIGGER_BUDGET = CApiTrigger::PERIOD_MAX / TRIGGER_UNITS - CYCLE_GAP;

constexpr ModeParam STEPS{UI_SWEEP_STEP, PanelParam::PLAIN, {LIMIT_SWEEP_STEP_LOW, LIMIT_SWEEP_STEP_HIGH}};
constexpr ModeParam MARKER{UI_SWEEP_MARKER_FREQUENCY, FREQ_RATIO, {LIMIT_MARKER_LOW, LIMIT_MARKER_HIGH}};

struct StageEntry {
    s64 CApiSweep::*time;
    ModeParam param;
};

// In the order of CApiSweep::Stage.
// clang-format off
constexpr StageEntry STAGES[] = {
    {&CApiSweep::m_s64SweepTime,  {UI_SWEEP_TIME,        SWEEP_TIME_RATIO, {LIMIT_SWEEP_TIME_LOW,  LIMIT_SWEEP_TIME_HIGH}}},
    {&CApiSweep::m_s64ReturnTime, {UI_SWEEP_RETURN_TIME, SWEEP_TIME_RATIO, {LIMIT_RETURN_TIME_LOW, LIMIT_RETURN_TIME_HIGH}}},
    {&CApiSweep::m_s64StartHold,  {UI_SWEEP_START_HOLD,  SWEEP_TIME_RATIO, {LIMIT_START_HOLD_LOW,  LIMIT_START_HOLD_HIGH}}},
    {&CApiSweep::m_s64StopHold,   {UI_SWEEP_STOP_HOLD,   SWEEP_TIME_RATIO, {LIMIT_STOP_HOLD_LOW,   LIMIT_STOP_HOLD_HIGH}}},
};
// clang-format on

} // namespace

ApiStatus CApiSweep::ApiSourceBaseSweep_SetSweepState(bool on, ApiChan channel) {
    m_bSweepEnState = on;
    const CApiSource* source = findSource(channel);
    CApiTrigger* trigger = findTrigger(channel);
    if (source == nullptr || trigger == nullptr)
        return API_ERROR;
    trigger->refreshPeriod();
    if (on)
        trigger->m_s32TrigCnt = 1;
    enableItem(channel, UI_FREQUENCY, !on);
    if (on || !source->m_burst->m_bBurstState)
        enableItem(channel, UI_PHASE, !on);
    return API_OK;
}

ApiStatus CApiSweep::ApiSourceBaseSweep_SetType(TSweepTypeEnum type, ApiChan channel) {
    if (findSource(channel) == nullptr)
        return API_ERROR;
    m_emSweepType = type;
    showValue(channel, UI_SWEEP_TYPE, type);
    if (type != SWEEP_LINEAR && verifySweepAllTime(m_s64SweepTime, m_s64ReturnTime, m_s64StartHold, m_s64StopHold)) {
        showWarning(WARN_SWEEP_TIMES_TRIMMED);
        for (const StageEntry& stage : STAGES)
            stage.param.on(channel).reportForced(this->*stage.time);
    }
    if (type == SWEEP_LOG) {
        const ModeParam& time = STAGES[SWEEP_TIME].param;
        const TApiVerifyStatusEnum status = verifySweepTime(m_s64SweepTime, channel);
        if (status == API_VERIFY_OK)
            time.report(channel, m_s64SweepTime);
        else
            time.notify(channel, status, m_s64SweepTime);
    }
    return ApiSourceBaseSweep_SetMKrFrequency(m_s64MKrFreq, channel);
}

ApiStatus CApiSweep::ApiSourceBaseSweep_SetStep(s32 steps, ApiChan channel) {
    if (findOutput(channel) == nullptr)
        return API_ERROR;
    m_s32Step = STEPS.clamp(channel, steps, {m_s32StepMin, m_s32StepMax});
    ApiSourceBaseSweep_SetMKrFrequency(m_s64MKrFreq, channel);
    STEPS.report(channel, m_s32Step);
    return API_OK;
}

ApiStatus CApiSweep::ApiSourceBaseSweep_SetMKrFrequency(s64 frequency, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const s64 start = source->m_freq->m_s64SweepStartFreq;
    const s64 stop = source->m_freq->m_s64SweepStopFreq;
    const TApiVerifyStatusEnum status = verifySweepMarkerFreq(frequency, start, stop);
    MARKER.notifyReal(channel, status, static_cast<f64>(frequency) * (1.0 / FREQ_RATIO));
    m_s64MKrFreq = frequency;
    m_s64MarkCount = markerPosition(start, stop);
    MARKER.report(channel, frequency);
    return API_OK;
}

ApiStatus CApiSweep::ApiSourceBaseSweep_SetMarkState(bool on, ApiChan channel) {
    const CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_ERROR;
    if (output->m_bSync || (m_bMark && !on)) {
        m_bMark = on;
        showValue(output->getId(), UI_SWEEP_MARKER, on);
    }
    return API_OK;
}

ApiStatus CApiSweep::setTime(Stage stage, s64 time, ApiChan channel) {
    CApiTrigger* trigger = findTrigger(channel);
    if (trigger == nullptr)
        return API_ERROR;
    const StageEntry& entry = STAGES[stage];
    const TApiVerifyStatusEnum status = verifyTime(stage, time, channel);
    entry.param.notify(channel, status, time);
    this->*entry.time = time;
    trigger->refreshPeriod();
    entry.param.report(channel, time);
    return API_OK;
}

s64 CApiSweep::timeBudget(TSweepTypeEnum type, TTrigSourceEnum trigger) {
    if (type != SWEEP_LINEAR)
        return NONLINEAR_BUDGET;
    return trigger == TRIG_SOURCE_IMM ? INTERNAL_TRIGGER_BUDGET : TIME_MAX;
}

s64 CApiSweep::timeLeft(Stage stage, TTrigSourceEnum trigger) const {
    const s64 others = saturatingSubtract(totalTime(), this->*STAGES[stage].time);
    return saturatingSubtract(timeBudget(m_emSweepType, trigger), others);
}

s64 CApiSweep::timeMaximum(Stage stage, TTrigSourceEnum trigger) const {
    return std::clamp(timeLeft(stage, trigger), timeMinimum(stage), stage == SWEEP_TIME ? TIME_MAX : HOLD_MAX);
}

s64 CApiSweep::totalTime() const {
    s64 total = 0;
    for (const StageEntry& stage : STAGES)
        total = saturatingAdd(total, this->*stage.time);
    return total;
}

s64 CApiSweep::cyclePeriod() const {
    return saturatingMultiply(saturatingAdd(totalTime(), CYCLE_GAP), TRIGGER_UNITS);
}

s64 CApiSweep::markerPosition(s64 start, s64 stop) const {
    constexpr s64 LAST_POINT = TABLE_POINTS - 1;
    if (start == stop)
        return 0;
    const auto marker = static_cast<f64>(m_s64MKrFreq);
    const auto first = static_cast<f64>(start);
    const auto last = static_cast<f64>(stop);
    f64 position = 0;
    if (m_emSweepType == SWEEP_LINEAR) {
        position = (marker - first) / ((last - first) / LAST_POINT);
    } else if (m_emSweepType == SWEEP_STEP) {
        const f64 steps = std::max(m_s32Step, STEP_MIN);
        const f64 width = std::trunc((last - first) / (steps - 1));
        position = width != 0 ? std::ceil((marker - first) / width) * (TABLE_POINTS / steps) : 0;
    } else {
        position = std::log10(marker / first) / std::log10(last / first) * LAST_POINT;
    }
    return std::clamp<s64>(toInteger<s64>(position), 0, LAST_POINT);
}

TApiVerifyStatusEnum CApiSweep::verifyTime(Stage stage, s64& time, ApiChan channel) const {
    const CApiTrigger* trigger = findTrigger(channel);
    if (trigger == nullptr)
        return API_VERIFY_OK;
    const TTrigSourceEnum source = trigger->m_emTrigSource;
    const s64 left = timeLeft(stage, source);
    const bool tightBudget = stage == SWEEP_TIME && timeBudget(m_emSweepType, source) < TIME_MAX;
    if (time > left && (left < HOLD_MAX || tightBudget))
        showWarning(WARN_SWEEP_BUDGET_SPENT);
    return verifyPara(time, {timeMinimum(stage), timeMaximum(stage, source)});
}

TApiVerifyStatusEnum CApiSweep::verifyTrigPeriodPara(s64& period, ApiChan channel) {
    const CApiTrigger* trigger = findTrigger(channel);
    if (trigger == nullptr || trigger->m_emTrigSource != TRIG_SOURCE_IMM)
        return API_VERIFY_OK;
    return verifyPara(period, {CApiTrigger::PERIOD_MIN, CApiTrigger::PERIOD_MAX});
}

TApiVerifyStatusEnum CApiSweep::verifySweepMarkerFreq(s64& frequency, s64 start, s64 stop) {
    return verifyPara(frequency, {std::min(start, stop), std::max(start, stop)});
}

bool CApiSweep::verifySweepAllTime(s64& time, s64& returnTime, s64& startHold, s64& stopHold) {
    s64 left = NONLINEAR_BUDGET;
    bool trimmed = false;
    for (s64* stage : {&time, &returnTime, &startHold, &stopHold}) {
        trimmed |= verifyPara(*stage, {0, left}) != API_VERIFY_OK;
        left -= *stage;
    }
    return trimmed;
}
