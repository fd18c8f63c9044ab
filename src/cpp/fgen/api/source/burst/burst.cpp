#include "fgen/api/source/burst/burst.h"

#include "fgen/api/output/output.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/mode_rules.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/timing.h"
#include "fgen/api/trigger/trigger.h"
#include "fgen/api/trigger/trigger_panel.h"
#include "io/client/ui_report.h"
#include "utility/display/display.h"

#include <cmath>

namespace {

constexpr ModeParam START_PHASE{UI_BURST_PHASE, PHASE_RATIO, {LIMIT_PHASE_LOW, LIMIT_PHASE_HIGH}};
constexpr ModeParam IDLE_POINT{UI_IDLE_LEVEL, PanelParam::PLAIN, {LIMIT_IDLE_LEVEL_LOW, LIMIT_IDLE_LEVEL_HIGH}};

/// The longest burst, 8000 s less the pause, over the 1e6 µHz of one cycle a second.
constexpr f64 CYCLES_PER_MICROHERTZ = 0.007999999996;

bool playsNoise(const CApiSource& source) {
    return source.m_func->m_function == BASIC_WAVE_NOISE;
}

/// The idle level belongs to the output on the front panel.
int idleServiceId(ApiChan channel) {
    return SERV_ID_OUTPUT + static_cast<int>(channel);
}

/// From the duration of the cycles to the length of the burst. It saturates: a million cycles at 1 µHz take 1e22.
s64 withPause(f64 duration) {
    constexpr f64 TICK = CApiTrigger::CLOCK_TICK;
    return toInteger<s64>(std::ceil(std::ceil(duration) / TICK) * TICK + CApiBurst::PERIOD_MIN);
}

/// An infinite burst starts once, which the internal trigger cannot do.
void triggerOnlyOnce(CApiTrigger& trigger) {
    trigger.m_s32TrigCnt = 1;
    if (trigger.m_emTrigSource == TRIG_SOURCE_IMM) {
        trigger.m_emTrigSource = TRIG_SOURCE_BUS;
        showWarning(WARN_INFINITE_BURST_NEEDS_TRIGGER);
    }
}

s16 sampleAtPhase(std::span<const s16> carrier, s64 phase) {
    const auto points = static_cast<s64>(carrier.size());
    phase %= FULL_TURN;
    const s64 position = phase >= 0 ? phase * (points - 1) / FULL_TURN : points + phase * points / FULL_TURN;
    return carrier[static_cast<size_t>(position % points)];
}

} // namespace

ApiStatus CApiBurst::ApiSourceBaseBurst_SetBurstState(bool on, ApiChan channel) {
    m_bBurstState = on;
    const CApiSource* source = findSource(channel);
    CApiTrigger* trigger = findTrigger(channel);
    if (source == nullptr || trigger == nullptr)
        return API_ERROR;
    if (on) {
        verifyburstTypePara(m_emBurstType, channel);
        verifyburstPeriodPara(m_s64burstPeriod, channel);
        if (m_s64BurstNcycles != INFINITE_CYCLES)
            verifyburstCyclesPara(m_s64BurstNcycles, channel);
        trigger->refreshPeriod();
        ApiSourceBasePhase_SetBurstPhase(m_s64BurPhase, channel);
        showValue(channel, UI_PHASE, {0, PHASE_RATIO});
    }
    if (on || !source->m_sweep->m_bSweepEnState)
        enableItem(channel, UI_PHASE, !on);
    return verifyTrigOutState(channel);
}

ApiStatus CApiBurst::ApiSourceBaseBurst_SetType(TBurstTypeEnum type, ApiChan channel) {
    CApiSource* source = findSource(channel);
    CApiTrigger* trigger = findTrigger(channel);
    if (source == nullptr || trigger == nullptr)
        return API_ERROR;
    const ApiStatus status = verifyburstTypePara(type, channel);
    m_emBurstType = type;
    verifyTrigOutState(channel);
    if (status != API_OK) {
        source->ApiSourceBase_SetSystemMode(API_MODE_CONT);
        return API_OK;
    }
    if (isCounted()) {
        verifyburstCyclesPara(m_s64BurstNcycles, channel);
        verifyburstPeriodPara(m_s64burstPeriod, channel);
        trigger->refreshPeriod();
    }
    showForced(channel, UI_BURST_TYPE, m_emBurstType);
    enableItem(channel, UI_BURST_PHASE, !(isGated() && playsNoise(*source)));
    return API_OK;
}

ApiStatus CApiBurst::ApiSourceBaseBurst_SetNCycles(s64 cycles, ApiChan channel) {
    CApiTrigger* trigger = findTrigger(channel);
    if (trigger == nullptr)
        return API_ERROR;
    if (cycles == INFINITE_CYCLES) {
        trigger->m_s64TrigNcycles = INFINITE_CYCLES;
        triggerOnlyOnce(*trigger);
        m_s64BurstNcycles = INFINITE_CYCLES;
        showValue(channel, UI_BURST_CYCLES, SHOWN_INFINITY);
        return API_OK;
    }
    const TApiVerifyStatusEnum status = verifyburstCyclesPara(cycles, channel);
    BURST_CYCLES.notifyReal(channel, status, static_cast<f64>(cycles));
    m_s64BurstNcycles = cycles;
    showValue(channel, UI_BURST_CYCLES, static_cast<f64>(cycles));
    if (trigger->m_emTrigSource == TRIG_SOURCE_IMM)
        storePeriod(m_s64burstPeriod, *trigger, channel);
    return API_OK;
}

ApiStatus CApiBurst::ApiSourceBaseBurst_SetIntPeriod(s64 period, ApiChan channel) {
    CApiTrigger* trigger = findTrigger(channel);
    if (trigger == nullptr)
        return API_ERROR;
    const bool internal = trigger->m_emTrigSource == TRIG_SOURCE_IMM;
    if (isCounted())
        enableItem(channel, UI_BURST_PERIOD, internal);
    if (internal)
        storePeriod(period, *trigger, channel);
    return API_OK;
}

/// The period has to hold the cycles, and the delay to fit into what is left.
void CApiBurst::storePeriod(s64 period, CApiTrigger& trigger, ApiChan channel) {
    const TApiVerifyStatusEnum periodStatus = verifyburstPeriodPara(period, channel);
    BURST_PERIOD.notify(channel, periodStatus, period);
    m_s64burstPeriod = period;
    trigger.refreshPeriod();
    BURST_PERIOD.report(channel, period);

    const TApiVerifyStatusEnum delayStatus = verifyburstDelayPara(trigger.m_s64TrigDelay, channel);
    TRIGGER_DELAY.notify(channel, delayStatus, trigger.m_s64TrigDelay);
    TRIGGER_DELAY.report(channel, trigger.m_s64TrigDelay);
}

ApiStatus CApiBurst::ApiSourceBasePhase_SetBurstPhase(s64 phase, ApiChan channel) {
    if (findSource(channel) == nullptr)
        return API_ERROR;
    m_s64BurPhase = START_PHASE.clamp(channel, phase, {-FULL_TURN, FULL_TURN});
    m_s64IviIdle = verifyIdle(m_burstIdle, channel);
    START_PHASE.report(channel, m_s64BurPhase);
    return API_OK;
}

ApiStatus CApiBurst::ApiSourceBaseBurst_SetGatePolarity(TPolarityEnum polarity, ApiChan channel) {
    m_emBurstGatePol = polarity;
    if (findTrigger(channel) == nullptr)
        return API_ERROR;
    showValue(channel, UI_BURST_GATE_POLARITY, polarity);
    return API_OK;
}

ApiStatus CApiBurst::ApiSourceBaseBurst_SetIdle(TBurstIdleEnum idle, ApiChan channel) {
    m_s64IviIdle = verifyIdle(idle, channel);
    m_burstIdle = idle;
    showValue(idleServiceId(channel), UI_IDLE_TYPE, idle);
    return API_OK;
}

ApiStatus CApiBurst::ApiSourceBaseBurst_SetIdleUser(s32 point, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const int sid = idleServiceId(channel);
    if (playsNoise(*source)) {
        m_s32Idle = IDLE_POINT_CENTER;
        showValue(sid, UI_IDLE_LEVEL, m_s32Idle);
        notifyNoiseIdle(*source);
        return API_OK;
    }
    const TApiVerifyStatusEnum status = verifyPara(point, {0, IDLE_POINT_MAX});
    IDLE_POINT.notifyReal(sid, status, point);
    m_s32Idle = point;
    m_s64IviIdle = point - IDLE_POINT_CENTER;
    showValue(sid, UI_IDLE_LEVEL, point);
    SyncUI_Parm_Range_Update(SIGN_UI_RANGE_UPDATE, sid, UI_IDLE_LEVEL, static_cast<f64>(point), 0.0,
                             f64{IDLE_POINT_MAX});
    return API_OK;
}

s64 CApiBurst::length(s64 frequency) const {
    return withPause(static_cast<f64>(m_s64BurstNcycles) * FREQ_TIMES_PERIOD / static_cast<f64>(frequency));
}

s64 CApiBurst::displayedLength(const CApiSource& source) const {
    TPeriodDisplayEnum unit = DISPLAY_FREQUENCY;
    if (const auto* display = CApiBase::findService<CApiDisplay>(SERV_ID_DISPLAY))
        display->ApiDisplay_GetFreqUnit(unit);
    if (unit != DISPLAY_PERIOD)
        return length(source.m_freq->m_s64Freq);
    return withPause(static_cast<f64>(source.m_freq->m_s64Period) * static_cast<f64>(m_s64BurstNcycles));
}

s64 CApiBurst::periodMinimum(s64 length) {
    return std::clamp(length, PERIOD_MIN, PERIOD_MAX);
}

s64 CApiBurst::cyclesMaximum(s64 frequency, TTrigSourceEnum trigger) {
    if (trigger != TRIG_SOURCE_IMM)
        return CYCLES_MAX;
    return std::clamp(toInteger<s64>(static_cast<f64>(frequency) * CYCLES_PER_MICROHERTZ), CYCLES_MIN, CYCLES_MAX);
}

s64 CApiBurst::delayMaximum(s64 frequency, TTrigSourceEnum trigger) const {
    if (trigger != TRIG_SOURCE_IMM)
        return CApiTrigger::DELAY_MAX;
    return CApiTrigger::delayRoom(m_s64burstPeriod, length(frequency));
}

ApiStatus CApiBurst::verifyburstTypePara(TBurstTypeEnum& type, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    CApiTrigger* trigger = findTrigger(channel);
    if (source == nullptr || trigger == nullptr || findOutput(channel) == nullptr)
        return API_ERROR;
    if (type == BURST_TRIG && playsNoise(*source)) {
        showWarning(WARN_NOISE_BURST_NEEDS_GATE);
        type = BURST_GATE;
    }
    if (type == BURST_GATE) {
        trigger->m_s32TrigCnt = 1;
        if (trigger->m_emTrigSource != TRIG_SOURCE_EXT)
            trigger->ApiTrigger_SetTrigSource(TRIG_SOURCE_EXT);
    }
    return API_OK;
}

TApiVerifyStatusEnum CApiBurst::verifyburstCyclesPara(s64& cycles, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    const CApiTrigger* trigger = findTrigger(channel);
    if (source == nullptr || trigger == nullptr)
        return API_VERIFY_OK;
    m_s64BurstNcyclesMax = cyclesMaximum(source->m_freq->m_s64Freq, trigger->m_emTrigSource);
    return verifyPara(cycles, {m_s64BurstNcyclesMin, m_s64BurstNcyclesMax});
}

TApiVerifyStatusEnum CApiBurst::verifyburstPeriodPara(s64& period, ApiChan channel) const {
    const CApiSource* source = findSource(channel);
    const CApiTrigger* trigger = findTrigger(channel);
    if (source == nullptr || trigger == nullptr)
        return API_VERIFY_OK;
    const bool internal = trigger->m_emTrigSource == TRIG_SOURCE_IMM;
    const ValueRange limits{internal ? periodMinimum(displayedLength(*source)) : PERIOD_MIN, PERIOD_MAX};
    const TApiVerifyStatusEnum status = verifyPara(period, limits);
    if (internal)
        BURST_PERIOD.report(channel, period);
    BURST_PERIOD.on(channel).reportRange(period, limits);
    return status;
}

TApiVerifyStatusEnum CApiBurst::verifyburstDelayPara(s64& delay, ApiChan channel) const {
    const CApiSource* source = findSource(channel);
    const CApiTrigger* trigger = findTrigger(channel);
    if (source == nullptr || trigger == nullptr)
        return API_VERIFY_OK;
    const ValueRange limits{0, delayMaximum(source->m_freq->m_s64Freq, trigger->m_emTrigSource)};
    const TApiVerifyStatusEnum status = verifyPara(delay, limits);
    TRIGGER_DELAY.on(channel).reportRange(delay, limits);
    return status;
}

ApiStatus CApiBurst::verifyTrigOutState(ApiChan channel) const {
    const CApiTrigger* trigger = findTrigger(channel);
    if (trigger == nullptr)
        return API_ERROR;
    const CApiSource* source = findSource(channel);
    CApiOutput* output = findOutput(channel);
    if (source == nullptr || output == nullptr)
        return API_OK;
    if (output->m_bTrig && trigger->m_emTrigSource == TRIG_SOURCE_EXT)
        output->ApiOutput_SetTrigStat(false);
    if (isGated() && source->m_s32Mode == API_MODE_BURST) {
        dropSyncOutput(*output);
        if (output->m_bTrig)
            output->ApiOutput_SetTrigStat(false);
    }
    return API_OK;
}

s64 CApiBurst::verifyIdle(TBurstIdleEnum& idle, ApiChan channel) const {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return -1;
    if (playsNoise(*source))
        idle = IDLE_USER;
    switch (idle) {
    case IDLE_FIRST:
        return sampleAtPhase(source->m_func->m_as16carrierWave, m_s64BurPhase);
    case IDLE_TOP:
        return std::numeric_limits<s16>::max();
    case IDLE_BOTTOM:
        return std::numeric_limits<s16>::min();
    case IDLE_USER:
        return s64{m_s32Idle} - IDLE_POINT_CENTER;
    default:
        return 0;
    }
}
