#include "fgen/api/trigger/trigger.h"

#include "fgen/api/fem/message_entry.h"
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/mode_rules.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/trigger/trigger_panel.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

namespace {

/// The longest period lowers the maximum of the cycles only when it holds fewer than these.
constexpr s64 CYCLES_LOWERED_BELOW = 500'000;

s64 roundUpToTick(s64 time) {
    constexpr s64 TICK = CApiTrigger::CLOCK_TICK;
    return saturatingAdd(time, TICK - 1) / TICK * TICK;
}

} // namespace

CApiTrigger::CApiTrigger(const RString& name, int id, int card)
    : CApiCore(name, id), m_s32TrigId(id), m_s32IviChan(cardOutputOf(id - SERV_ID_TRIGGER)), m_s32ViCard(card - 1),
      m_euApiChan(static_cast<ApiChan>(id - SERV_ID_TRIGGER)) {}

MessageTable CApiTrigger::getCmdEntry() const {
    static constexpr stMessageEntry _cmdEntry[] = {
        onSet<&CApiTrigger::ApiTrigger_SetTrigCount>(UI_TRIGGER_COUNT),
        onGet<&CApiTrigger::ApiTrigger_GetTrigCount>(UI_TRIGGER_COUNT),
        onSet<&CApiTrigger::ApiTrigger_SetTrigDelay>(UI_TRIGGER_DELAY),
        onGet<&CApiTrigger::ApiTrigger_GetTrigDelay>(UI_TRIGGER_DELAY),
        onSet<&CApiTrigger::ApiTrigger_SetTrigSource>(UI_TRIGGER_SOURCE),
        onGet<&CApiTrigger::ApiTrigger_GetTrigSource>(UI_TRIGGER_SOURCE),
        onSet<&CApiTrigger::ApiTrigger_SetTrigSlope>(UI_TRIGGER_SLOPE),
        onGet<&CApiTrigger::ApiTrigger_GetTrigSlope>(UI_TRIGGER_SLOPE),
        onSet<&CApiTrigger::ApiTrigger_SetTrigPeriod>(UI_TRIGGER_PERIOD),
        onGet<&CApiTrigger::ApiTrigger_GetTrigPeriod>(UI_TRIGGER_PERIOD),
        onSet<&CApiTrigger::ApiTrigger_SetTrigTime>(UI_TRIGGER_TIMER),
        onGet<&CApiTrigger::ApiTrigger_GetTrigTime>(UI_TRIGGER_TIMER),
        onSet<&CApiTrigger::ApiTrigger_SetTrigNcycles>(UI_TRIGGER_CYCLES),
        onGet<&CApiTrigger::ApiTrigger_GetTrigNcycles>(UI_TRIGGER_CYCLES),
        onSet<&CApiTrigger::ApiTrigger_SetTrigInitAuto>(UI_TRIGGER_CONTINUOUS),
        onGet<&CApiTrigger::ApiTrigger_GetTrigInitAuto>(UI_TRIGGER_CONTINUOUS),
        onGet<&CApiTrigger::ApiTrigger_GetTrigStatus>(UI_TRIGGER_STATUS),
        onSet<&CApiTrigger::ApiTrigger_SetTrigInitiate>(UI_TRIGGER_INITIATE),
        onSet<&CApiTrigger::ApiTrigger_SetTrigImmidiate>(UI_TRIGGER_MANUAL),
        onSet<&CApiTrigger::ApiTrigger_SetTrigAbort>(UI_TRIGGER_ABORT),
    };
    return _cmdEntry;
}

// ---- The route of a setting ----

/// `work` returns whether the other channels are to hear of it. A follower skips it but still mirrors its settings.
template <class Work>
ApiStatus CApiTrigger::trySetting(Work&& work) {
    if (!refusedAsFollower(m_euApiChan)) {
        if (!work())
            return API_OK;
        SendSyncTrack_ConfigureTriggerPara(m_euApiChan);
        m_bTrigImmState = false;
    }
    SendDiff_ConfigureTriggerPara(m_euApiChan);
    return API_OK;
}

template <class Work>
ApiStatus CApiTrigger::applySetting(Work&& work) {
    return trySetting([&] {
        work();
        return true;
    });
}

// ---- Settings ----

ApiStatus CApiTrigger::ApiTrigger_SetTrigCount(s32 count) {
    const CApiSource* source = findSource(m_euApiChan);
    if (source == nullptr)
        return API_ERROR;
    return trySetting([&] {
        m_s32TrigCnt = std::clamp(count, m_s32TrigCntMin, m_s32TrigCntMax);
        if (m_bTrigInitAuto)
            return false;
        if (!source->m_burst->isCounted() || source->m_s32Mode == API_MODE_SWEEP)
            m_s32TrigCnt = 1;
        ApiTrigger2Drv();
        return true;
    });
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigDelay(s64 delay) {
    return applySetting([&] {
        refreshPeriod();
        storeDelay(delay);
        ApiTrigger2Drv();
        TRIGGER_DELAY.report(m_euApiChan, m_s64TrigDelay);
    });
}

void CApiTrigger::storeDelay(s64 delay) {
    const TApiVerifyStatusEnum status = verifyTrigDelayPara(delay);
    TRIGGER_DELAY.notify(m_euApiChan, status, delay);
    m_s64TrigDelay = delay;
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigSource(TTrigSourceEnum wanted) {
    CApiSource* source = findSource(m_euApiChan);
    if (source == nullptr || findOutput(m_euApiChan) == nullptr)
        return API_ERROR;
    return trySetting([&] {
        if (wanted == TRIG_SOURCE_TIMER) {
            if (ApiUtilityGetRemoteStatus() == REMOTE_STATUS_LOCAL || source->m_s32Mode != API_MODE_BURST)
                return false;
            m_emTrigSource = wanted;
            pushParameters();
        }
        if (source->m_s32Mode == API_MODE_BURST)
            chooseBurstSource(wanted, *source);
        else if (source->m_s32Mode == API_MODE_SWEEP)
            chooseSweepSource(wanted, *source);
        else
            m_emTrigSource = wanted;
        if (m_emTrigSource == TRIG_SOURCE_EXT)
            verifyTrigOutState(m_euApiChan);

        enableItem(m_euApiChan, UI_BURST_PERIOD, m_emTrigSource == TRIG_SOURCE_IMM);
        showForced(m_euApiChan, UI_TRIGGER_SOURCE, m_emTrigSource);
        refreshPeriod();
        storeDelay(m_s64TrigDelay);
        ApiTrigger2Drv();
        return true;
    });
}

void CApiTrigger::chooseBurstSource(TTrigSourceEnum wanted, CApiSource& source) {
    const CApiBurst& burst = *source.m_burst;
    if (burst.isGated()) {
        m_emTrigSource = TRIG_SOURCE_EXT;
    } else if (burst.isCounted()) {
        m_emTrigSource = wanted;
        if (wanted == TRIG_SOURCE_IMM)
            source.ApiSourceBurst_SetNCycles(burst.m_s64BurstNcycles); // fits cycles, period and delay together
        enableItem(m_euApiChan, UI_BURST_PERIOD, wanted == TRIG_SOURCE_IMM);
    } else if (wanted == TRIG_SOURCE_IMM || m_emTrigSource == TRIG_SOURCE_IMM) {
        m_emTrigSource = TRIG_SOURCE_BUS;
        showWarning(WARN_INFINITE_BURST_NEEDS_TRIGGER);
    } else {
        m_emTrigSource = wanted;
    }
}

void CApiTrigger::chooseSweepSource(TTrigSourceEnum wanted, const CApiSource& source) {
    const CApiSweep& sweep = *source.m_sweep;
    const bool waitsForTrigger = m_emTrigSource == TRIG_SOURCE_BUS || m_emTrigSource == TRIG_SOURCE_EXT;
    const bool tooLong = sweep.totalTime() >= PERIOD_MAX / (TIME_RATIO / SWEEP_TIME_RATIO);
    if (wanted == TRIG_SOURCE_IMM && waitsForTrigger && tooLong)
        showWarning(WARN_SWEEP_TOO_LONG_FOR_INTERNAL);
    else
        m_emTrigSource = wanted;
    PanelParam{m_euApiChan, UI_SWEEP_TIME, SWEEP_TIME_RATIO}.reportRange(
        sweep.m_s64SweepTime, {CApiSweep::TIME_MIN, CApiSweep::timeBudget(SWEEP_LINEAR, m_emTrigSource)});
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigSlope(TPolarityEnum slope) {
    if (findSource(m_euApiChan) == nullptr)
        return API_ERROR;
    if (refusedAsFollower(m_euApiChan))
        return API_OK;
    if (m_emTrigSource == TRIG_SOURCE_EXT) {
        m_emTrigSlope = slope;
        pushParameters();
    }
    showValue(m_euApiChan, UI_TRIGGER_SLOPE, m_emTrigSlope);
    SendSyncTrack_ConfigureTriggerPara(m_euApiChan);
    return API_OK;
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigPeriod(s64 period) {
    return applySetting([&] {
        const TApiVerifyStatusEnum status = verifyTrigPeriodPara(period);
        BURST_PERIOD.notify(m_euApiChan, status, period);
        m_s64TrigPeriod = period;
        if (CApiSource* source = findSource(m_euApiChan); source != nullptr && !source->m_sweep->m_bSweepEnState)
            source->m_burst->m_s64burstPeriod = period;
        refreshPeriod(); // a sweep or the timer keeps its own period
        pushParameters(roundUpToTick(m_s64TrigPeriod));
    });
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigTime(s64 time) {
    return applySetting([&] {
        m_s64TrigTime = std::clamp(time, TIMER_MIN, TIMER_MAX);
        if (m_emTrigSource == TRIG_SOURCE_TIMER)
            pushParameters();
    });
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigNcycles(s64 cycles) {
    return applySetting([&] {
        const TApiVerifyStatusEnum status = verifyTrigCyclesPara(cycles);
        BURST_CYCLES.notify(m_euApiChan, status, cycles);
        m_s64TrigNcycles = cycles;
        if (m_emTrigSource == TRIG_SOURCE_IMM)
            refitPeriodAndDelay();
    });
}

void CApiTrigger::refitPeriodAndDelay() {
    refreshPeriod();
    const TApiVerifyStatusEnum status = verifyTrigPeriodPara(m_s64TrigPeriod);
    if (status == API_VERIFY_ERROR_LOW_LIMIT)
        BURST_PERIOD.notifyReal(m_euApiChan, status, static_cast<f64>(m_s64TrigPeriod) / TIME_RATIO);
    else
        BURST_PERIOD.notify(m_euApiChan, status, m_s64TrigPeriod);
    pushParameters(m_s64TrigPeriod);
    BURST_PERIOD.report(m_euApiChan, m_s64TrigPeriod);

    storeDelay(m_s64TrigDelay);
    pushParameters(m_s64TrigPeriod);
    TRIGGER_DELAY.report(m_euApiChan, m_s64TrigDelay);
}

// ---- Arming and firing ----

ApiStatus CApiTrigger::ApiTrigger_SetTrigInitAuto(bool continuous) {
    return applySetting([&] {
        m_bTrigInitAuto = continuous;
        pushParameters();
    });
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigInitiate() {
    return applySetting([&] { arm(); });
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigAbort(bool /*flag*/) {
    if (findSource(m_euApiChan) == nullptr)
        return API_ERROR;
    IviFgen_ConfigureTrigAbort(m_s32ViCard, m_s32IviChan, true);
    if (m_bTrigInitAuto || ApiUtilityGetRemoteStatus() != REMOTE_STATUS_REMOTE)
        arm();
    return API_OK;
}

void CApiTrigger::arm() const {
    IviFgen_ConfigureTrigAbort(m_s32ViCard, m_s32IviChan, false);
    IviFgen_ConfigureTrigInit(m_s32ViCard, m_s32IviChan, true);
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigImmidiate(s32 type) {
    // A trigger of every channel at once fires here too, follower or not, and is passed on to no other channel.
    if (type == DEV_TRIG_ALL_CHANNELS) {
        IviFgen_ConfigureTrigSource(m_s32ViCard, m_s32IviChan, driverSource(), type);
        return API_OK;
    }
    const CApiOutput* output = findOutput(m_euApiChan);
    if (output == nullptr)
        return API_ERROR;
    return trySetting([&] {
        if (output->m_bOnOff)
            IviFgen_ConfigureTrigSource(m_s32ViCard, m_s32IviChan, driverSource(), type);
        m_bTrigImmState = output->m_bOnOff;
        showWarning(output->m_bOnOff ? WARN_TRIGGERED : WARN_TRIGGER_NEEDS_OUTPUT);
        return true;
    });
}

ApiStatus CApiTrigger::ApiTrigger_SetTrigImm(s32 type) {
    IviFgen_ConfigureTrigSource(m_s32ViCard, m_s32IviChan, DEV_TRIG_MAN, type);
    return API_OK;
}

// ---- To the driver ----

ApiStatus CApiTrigger::ApiTrigger2Drv() {
    const CApiSource* source = findSource(m_euApiChan);
    if (source == nullptr)
        return API_ERROR;
    refreshPeriod();
    if (triggerLogicIsTaken(*source))
        return API_OK;
    const bool sweeping = source->m_sweep->m_bSweepEnState;
    const bool gated = !sweeping && source->m_burst->isGated();
    const TPolarityEnum edge = gated ? source->m_burst->m_emBurstGatePol : m_emTrigSlope;
    IviFgen_ConfigureTrigInit(m_s32ViCard, m_s32IviChan, true);
    IviFgen_ConfigureTrigSource(m_s32ViCard, m_s32IviChan, driverSource(), m_s32ManuType);
    IviFgen_ConfigureTriggerPara(m_s32ViCard, m_s32IviChan, m_bTrigInitAuto, m_s32TrigCnt, m_s64TrigPeriod,
                                 activeDelay(*source), edge == NEGATIVE);
    return API_OK;
}

void CApiTrigger::pushParameters(s64 period) const {
    const CApiSource* source = findSource(m_euApiChan);
    if (source == nullptr || triggerLogicIsTaken(*source))
        return;
    IviFgen_ConfigureTriggerPara(m_s32ViCard, m_s32IviChan, m_bTrigInitAuto, m_s32TrigCnt, period, activeDelay(*source),
                                 activeEdge() == NEGATIVE);
}

s64 CApiTrigger::activeDelay(const CApiSource& source) const {
    return source.m_sweep->m_bSweepEnState || source.m_burst->isGated() ? 0 : m_s64TrigDelay;
}

void CApiTrigger::pushParameters() {
    refreshPeriod();
    pushParameters(m_s64TrigPeriod);
}

void CApiTrigger::refreshPeriod() {
    const CApiSource* source = findSource(m_euApiChan);
    if (source == nullptr)
        return;
    if (source->m_sweep->m_bSweepEnState) {
        m_s64TrigPeriod = source->m_sweep->cyclePeriod();
        CApiSweep::verifyTrigPeriodPara(m_s64TrigPeriod, m_euApiChan);
    } else {
        m_s64TrigPeriod = m_emTrigSource == TRIG_SOURCE_TIMER ? m_s64TrigTime : source->m_burst->m_s64burstPeriod;
    }
}

int CApiTrigger::driverSource() const {
    if (m_emTrigSource == TRIG_SOURCE_EXT)
        return DEV_TRIG_EXT;
    return m_emTrigSource == TRIG_SOURCE_BUS ? DEV_TRIG_MAN : DEV_TRIG_INT;
}

TPolarityEnum CApiTrigger::activeEdge() const {
    const CApiSource* source = findSource(m_euApiChan);
    const bool gating = source != nullptr && source->m_burst->m_bBurstState && source->m_burst->isGated();
    return gating ? source->m_burst->m_emBurstGatePol : m_emTrigSlope;
}

// ---- Limits ----

s64 CApiTrigger::delayRoom(s64 period, s64 burstLength) {
    return std::clamp<s64>(saturatingSubtract(period, burstLength), 0, DELAY_MAX);
}

TApiVerifyStatusEnum CApiTrigger::verifyTrigCyclesPara(s64& cycles) {
    const CApiSource* source = findSource(m_euApiChan);
    if (source == nullptr)
        return API_VERIFY_OK;
    if (!source->m_burst->isCounted())
        cycles = CApiBurst::INFINITE_CYCLES;
    if (m_emTrigSource == TRIG_SOURCE_IMM) {
        const s64 carrierPeriod = source->m_freq->m_s64Period;
        const s64 fitting = carrierPeriod > 0 ? PERIOD_MAX / carrierPeriod : 0;
        if (fitting < CYCLES_LOWERED_BELOW)
            m_s64TrigNcyclesMax = fitting;
    }
    return verifyPara(cycles, {CApiBurst::INFINITE_CYCLES, m_s64TrigNcyclesMax});
}

TApiVerifyStatusEnum CApiTrigger::verifyTrigDelayPara(s64& delay) {
    const CApiSource* source = findSource(m_euApiChan);
    if (source == nullptr)
        return API_VERIFY_OK;
    ValueRange limits{m_s64TrigDelayMin, DELAY_MAX};
    if (m_emTrigSource == TRIG_SOURCE_IMM) {
        m_s64TrigDelayMax = delayRoom(m_s64TrigPeriod, source->m_burst->displayedLength(*source));
        limits.max = m_s64TrigDelayMax;
    }
    const TApiVerifyStatusEnum status = verifyPara(delay, limits);
    TRIGGER_DELAY.on(m_euApiChan).reportRange(delay, limits);
    return status;
}

TApiVerifyStatusEnum CApiTrigger::verifyTrigPeriodPara(s64& period) {
    const CApiSource* source = findSource(m_euApiChan);
    if (source == nullptr || m_emTrigSource != TRIG_SOURCE_IMM)
        return API_VERIFY_OK;
    if (source->m_s32Mode == API_MODE_BURST)
        m_s64TrigPeriodMin = CApiBurst::periodMinimum(source->m_burst->length(source->m_freq->m_s64Freq));
    const ValueRange limits{m_s64TrigPeriodMin, m_s64TrigPeriodMax};
    const TApiVerifyStatusEnum status = verifyPara(period, limits);
    PanelParam{m_euApiChan, UI_TRIGGER_PERIOD, TIME_RATIO}.reportRange(period, limits);
    return status;
}

ApiStatus CApiTrigger::verifyTrigOutState(ApiChan channel) {
    CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_OK;
    if (output->m_bTrig) {
        output->ApiOutput_SetTrigStat(false);
        showWarning(WARN_TRIGGER_OUTPUT_DROPPED_FOR_INPUT);
    }
    dropSyncOutput(*output);
    return API_OK;
}
