// The channel source's burst settings, and its hand-offs of burst and trigger.
#include "fgen/api/source/source.h"

#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/mode_rules.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/trigger/trigger.h"
#include "fgen/ivifgen/ivifgen.h"

namespace {

using enum SetterStep;

// Burst and trigger settings are reported together on every route but IDLE_ROUTE, because a change
// to one of them can alter the other.
constexpr SetterSteps BOTH_DIFFS{DiffBurst, DiffTrigger};

// The trigger is set up before the burst is enabled, so the burst does not start out on the
// previous trigger settings. The function follows last of the driver steps.
constexpr SetterRoute ON_ROUTE{{TriggerToDriver, BurstToDriver, FunctionToDriver, TrackBurst, TrackTrigger},
                               BOTH_DIFFS};
// No trigger step: switching the burst off leaves the driver's trigger settings as they are.
constexpr SetterRoute OFF_ROUTE{{BurstToDriver, FunctionToDriver, TrackBurst, TrackTrigger}, BOTH_DIFFS};
// Trigger before burst, as in ON_ROUTE, but without reloading the function, since timing does not
// alter the waveform.
constexpr SetterRoute TIMING_ROUTE{{TriggerToDriver, BurstToDriver, TrackBurst, TrackTrigger}, BOTH_DIFFS};
// The reverse order of TIMING_ROUTE: the driver leaves gated mode first, and the trigger is set
// for the new type afterwards.
constexpr SetterRoute UNGATE_ROUTE{{BurstToDriver, TriggerToDriver, TrackBurst, TrackTrigger}, BOTH_DIFFS};
constexpr SetterRoute PHASE_ROUTE{{FunctionToDriver, BurstToDriver, TrackBurst, TrackTrigger}, BOTH_DIFFS};
// The idle level concerns the burst alone, so the trigger is neither sent nor tracked.
constexpr SetterRoute IDLE_ROUTE{{BurstToDriver, TrackBurst}, {DiffBurst}};

TDevBurstModeEnum driverMode(const CApiBurst& burst) {
    // Gating is tested first, so a gated burst is reported as gated whatever isInfinite() would
    // say.
    if (burst.isGated())
        return DEV_BURST_GATED;
    return burst.isInfinite() ? DEV_BURST_INFINITE : DEV_BURST_NCYCLE;
}

} // namespace

ApiStatus CApiSource::ApiBurst2Drv() {
    // Lives until the method returns, so all the driver calls below fall within a single pause.
    const GenerationPause pause(m_s32ViCard, m_s32IviChan);
    IviFgen_ConfigureBurstEnable(m_s32ViCard, m_s32IviChan, m_burst->m_bBurstState);
    // With the burst off, the enable flag is all that is sent; mode, idle level and cycle count
    // wait until it is switched on.
    if (m_burst->m_bBurstState) {
        IviFgen_ConfigureBurstPara(m_s32ViCard, m_s32IviChan, driverMode(*m_burst), m_burst->m_s64IviIdle);
        // Sent in every mode, gated and infinite included.
        IviFgen_ConfigureBurstNcycles(m_s32ViCard, m_s32IviChan, m_burst->m_s64BurstNcycles);
    }
    return API_OK;
}

ApiStatus CApiSource::ApiTrigger2Drv() {
    CApiTrigger* trigger = findTrigger(em_ApiChanId);
    if (trigger == nullptr)
        return API_ERROR;
    // Comes before the check below, so the period is brought up to date even when nothing is sent
    // to the driver.
    trigger->refreshPeriod();
    // Something else is using the trigger logic. Leaving it alone counts as success, so the caller
    // sees no error.
    if (triggerLogicIsTaken(*this))
        return API_OK;
    const bool sweeping = m_sweep->m_bSweepEnState;
    // A running sweep sets the pace: its cycle period replaces the trigger's own, which stays
    // stored for when the sweep ends.
    const s64 period = sweeping ? m_sweep->cyclePeriod() : trigger->m_s64TrigPeriod;
    const s64 delay = trigger->activeDelay(*this);
    IviFgen_ConfigureTrigSource(m_s32ViCard, m_s32IviChan, trigger->driverSource(), trigger->m_s32ManuType);
    IviFgen_ConfigureTriggerPara(m_s32ViCard, m_s32IviChan, trigger->m_bTrigInitAuto, trigger->m_s32TrigCnt, period,
                                 delay, trigger->activeEdge() == NEGATIVE);
    return API_OK;
}

ApiStatus CApiSource::ApiSourceBurst_SetBurstState(bool on) {
    // The route follows the new state, not the present one: switching on sends the trigger first,
    // switching off does not send it.
    return applySetting(on ? ON_ROUTE : OFF_ROUTE,
                        [&] { m_burst->ApiSourceBaseBurst_SetBurstState(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceBurst_GetBurstState(bool& on) const {
    return m_burst->ApiSourceBaseBurst_GetBurstState(on);
}

ApiStatus CApiSource::ApiSourceBurst_SetType(TBurstTypeEnum type) {
    // Entering gated mode sends the trigger before the burst; choosing any other type sends the
    // burst first. For example, BURST_GATE takes TIMING_ROUTE even if the burst was gated already.
    return applySetting(type == BURST_GATE ? TIMING_ROUTE : UNGATE_ROUTE,
                        [&] { m_burst->ApiSourceBaseBurst_SetType(type, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceBurst_GetType(TBurstTypeEnum& type) const {
    return m_burst->ApiSourceBaseBurst_GetType(type);
}

ApiStatus CApiSource::ApiSourceBurst_SetNCycles(s64 cycles) {
    return applySetting(TIMING_ROUTE, [&] { m_burst->ApiSourceBaseBurst_SetNCycles(cycles, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceBurst_GetNCycles(s64& cycles) const {
    return m_burst->ApiSourceBaseBurst_GetNCycles(cycles);
}

ApiStatus CApiSource::ApiSourceBurst_SetIntPeriod(s64 period) {
    return applySetting(TIMING_ROUTE, [&] { m_burst->ApiSourceBaseBurst_SetIntPeriod(period, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceBurst_GetIntPeriod(s64& period) const {
    return m_burst->ApiSourceBaseBurst_GetIntPeriod(period);
}

ApiStatus CApiSource::ApiSourceBurst_SetGatePolarity(TPolarityEnum polarity) {
    return applySetting(TIMING_ROUTE, [&] { m_burst->ApiSourceBaseBurst_SetGatePolarity(polarity, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceBurst_GetGatePolarity(TPolarityEnum& polarity) const {
    return m_burst->ApiSourceBaseBurst_GetGatePolarity(polarity);
}

ApiStatus CApiSource::ApiSourceBurst_SetBurstPhase(s64 phase) {
    return applySetting(PHASE_ROUTE, [&] { m_burst->ApiSourceBasePhase_SetBurstPhase(phase, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceBurst_GetBurstPhase(s64& phase) const {
    return m_burst->ApiSourceBasePhase_GetBurstPhase(phase);
}

// Also called by ApiSourceFunction_SetRampSymm with an unchanged value, so setting the same idle
// again must still reach the driver.
ApiStatus CApiSource::ApiSourceBurst_SetIdle(TBurstIdleEnum idle) {
    return applySetting(IDLE_ROUTE, [&] { m_burst->ApiSourceBaseBurst_SetIdle(idle, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceBurst_GetIdle(TBurstIdleEnum& idle) const {
    return m_burst->ApiSourceBaseBurst_GetIdle(idle);
}

ApiStatus CApiSource::ApiSourceBurst_SetIdleUser(s32 point) {
    return applySetting(IDLE_ROUTE, [&] { m_burst->ApiSourceBaseBurst_SetIdleUser(point, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceBurst_GetIdleUser(s32& point) const {
    return m_burst->ApiSourceBaseBurst_GetIdleUser(point);
}
