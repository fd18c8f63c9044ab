/*
 * Copies chosen groups of settings from one channel's parameter objects to another's, then
 * programs the hardware from the result. copySettings leads: it finds both channels, takes the
 * target out of advanced mode where needed, copies every group, and only then programs them,
 * because the programming reads the mode and values that the copy has just set. The target's
 * output is switched off meanwhile if its relay has to change. A flag shared by this code is up
 * from before the first change until the return, and copyInProgress lets the setters see it.
 */
#include "fgen/api/multichannel/channel_copy.h"

#include <optional>
#include <utility>

#include "fgen/api/multichannel/channel_report.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/harmonic/harmonic.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/trigger/trigger.h"
#include "fgen/ivifgen/ivifgen.h"

namespace {

bool copying = false; ///< under the instrument lock

// Puts back the earlier value rather than false, so that a copy run inside another does not end
// the outer one's state. It cannot be copied, as a second destructor would reset the flag at the
// wrong time.
class CopyScope {
public:
    CopyScope() : m_outer(std::exchange(copying, true)) {}
    CopyScope(const CopyScope&) = delete;
    CopyScope& operator=(const CopyScope&) = delete;
    ~CopyScope() { copying = m_outer; }

private:
    bool m_outer;
};

struct Channel {
    CApiSource& source;
    CApiOutput& output;
    CApiTrigger& trigger;
};

// All three services or nothing, so the code that follows can use the references without testing
// them.
std::optional<Channel> findChannel(int number) {
    CApiSource* source = findSource(number);
    CApiOutput* output = findOutput(number);
    CApiTrigger* trigger = findTrigger(number);
    return source && output && trigger ? std::optional(Channel{*source, *output, *trigger}) : std::nullopt;
}

/// For the objects that also know their own channel, and so cannot be assigned whole.
template <class Object, class... Types>
void copyMembers(const Object& from, Object& to, Types Object::*... members) {
    ((to.*members = from.*members), ...);
}

void copyBasic(const CApiSource& from, CApiSource& to) {
    using F = CApiFunction;
    // Only the listed members travel, so a setting added to CApiFunction has to be added here too
    // or the copy leaves it behind.
    copyMembers(*from.m_func, *to.m_func, &F::m_function, &F::m_euArbFunction, &F::m_euLastWaveType, &F::m_arbFilePath,
                &F::m_emSeparator, &F::m_emDataType, &F::m_s32SquDuty, &F::m_bSquFastTranStatus, &F::m_s64SquTranTime,
                &F::m_s32RampSymm, &F::m_s64PluLeading, &F::m_s64PluTrailing, &F::m_s32PulDuty, &F::m_s64PulWidth,
                &F::m_s64PulWidthMax, &F::m_s64PulWidthMin, &F::m_bHold);
    *to.m_freq = *from.m_freq;
    *to.m_vol = *from.m_vol;
    *to.m_phase = *from.m_phase;
    *to.m_harmonic = *from.m_harmonic;

    // The Q half of an IQ pair is the IQ generator's to switch.
    if (!to.carriesIq())
        to.m_s32Mode = from.m_s32Mode;
    to.workModeToDriver();

    // The table is compared first, so that an unchanged one is not loaded again.
    if (to.m_func->m_as16carrierWave != from.m_func->m_as16carrierWave) {
        to.m_func->m_as16carrierWave = from.m_func->m_as16carrierWave;
        to.m_func->reloadTable();
    }
}

// Copies the parameters and the chosen type only. Whether the channel modulates at all is
// m_s32Mode, which travels with the basic settings.
void copyModulation(const CApiMod& from, CApiMod& to) {
    // The table is copied rather than built again, since no two tables of noise are alike.
    copyMembers(from, to, &CApiMod::m_euModType, &CApiMod::m_amFuncArb, &CApiMod::m_fmFuncArb, &CApiMod::m_pmFuncArb,
                &CApiMod::m_pwmFuncArb, &CApiMod::m_sumFuncArb, &CApiMod::m_as16ModeWave);
    *to.m_am = *from.m_am;
    *to.m_fm = *from.m_fm;
    *to.m_pm = *from.m_pm;
    *to.m_pwm = *from.m_pwm;
    *to.m_ask = *from.m_ask;
    *to.m_fsk = *from.m_fsk;
    *to.m_psk = *from.m_psk;
    *to.m_sum = *from.m_sum;
}

void copyTrigger(const CApiTrigger& from, CApiTrigger& to) {
    using T = CApiTrigger;
    copyMembers(from, to, &T::m_emTrigSource, &T::m_emTrigSlope, &T::m_bTrigInitAuto, &T::m_s32TrigCnt,
                &T::m_s64TrigDelay, &T::m_s64TrigDelayMax, &T::m_s64TrigPeriod, &T::m_s64TrigPeriodMin,
                &T::m_s64TrigTime, &T::m_s64TrigNcycles, &T::m_s64TrigNcyclesMax);
}

void copyOutput(const CApiOutput& from, CApiOutput& to, CopyKind kind) {
    using O = CApiOutput;
    copyMembers(from, to, &O::m_s64HighLoad, &O::m_s64Load, &O::m_bSync, &O::m_bSyncPolarity, &O::m_bTrig,
                &O::m_trigSlope, &O::m_btrigSlope);
    // The comparison acts as an exclusive or: for CopyKind::Inverted a normal original gives an
    // inverted target and an inverted one a normal target, while the other kinds keep the polarity
    // as it is.
    to.ApiOutput_SetInvert(from.m_bInvert != (kind == CopyKind::Inverted));
    to.ApiOutput_SetChannelSkew(from.m_s64SkewDelay);
    // A connector that carries something is programmed with the basic settings.
    if (!to.m_bSync && !to.m_bTrig)
        IviFgen_ConfigureOutputSyncSignal(to.m_s32ViCard, to.m_s32IviChannel, false, false, to.m_bSyncPolarity, false,
                                          0, false);
}

void programModulation(CApiSource& source) {
    CApiMod& mod = *source.m_mod;
    // Held to the end of the function, so it covers the wave load and every hand-off below.
    const GenerationPause pause(source.m_s32ViCard, source.m_s32IviChan);
    // The types share the hardware, so the chosen one goes last.
    const TModTypeEnum chosen = mod.m_euModType == MOD_NONE ? MOD_AM : mod.m_euModType;
    for (const TModTypeEnum type : {MOD_AM, MOD_FM, MOD_PM, MOD_SUM, MOD_ASK, MOD_FSK, MOD_PSK, MOD_PWM}) {
        if (type != chosen)
            mod.handOff(type);
    }
    if (source.m_s32Mode == API_MODE_MOD)
        IviFgen_WaveformLoadModWaveform(source.m_s32ViCard, source.m_s32IviChan, mod.m_as16ModeWave);
    mod.handOff(chosen);
}

void programSweep(CApiSource& source) {
    // The wave and the marker are worked out only for a sweep that is on, and before the driver
    // call, which is made in either case.
    if (source.m_sweep->m_bSweepEnState) {
        source.ApiSourceSweepWaveGenerate();
        source.ApiSourceSweepMarkPara();
    }
    source.ApiSweep2Drv();
}

void copyGroups(const Channel& from, const Channel& to, SettingGroups groups, CopyKind kind) {
    using enum SettingGroup;
    if (groups.has(Basic))
        copyBasic(from.source, to.source);
    if (groups.has(Modulation))
        copyModulation(*from.source.m_mod, *to.source.m_mod);
    if (groups.has(Burst))
        *to.source.m_burst = *from.source.m_burst;
    if (groups.has(Sweep))
        *to.source.m_sweep = *from.source.m_sweep;
    if (groups.has(Trigger))
        copyTrigger(from.trigger, to.trigger);
    if (groups.has(Output))
        copyOutput(from.output, to.output, kind);
}

// Expects the parameter objects, the mode included, to be final, as it compares the mode to decide
// the order.
void programGroups(const Channel& channel, SettingGroups groups) {
    using enum SettingGroup;
    CApiSource& source = channel.source;
    // Only a setting of the trigger itself initiates, as it does on the channel that it comes from.
    if (groups.has(Burst) || groups.has(Sweep))
        source.ApiTrigger2Drv();
    else if (groups.has(Trigger))
        channel.trigger.ApiTrigger2Drv();
    // The modes share hardware too: switching one off must not come after switching another on.
    for (const bool active : {false, true}) {
        if (groups.has(Burst) && active == (source.m_s32Mode == API_MODE_BURST))
            source.ApiBurst2Drv();
        if (groups.has(Sweep) && active == (source.m_s32Mode == API_MODE_SWEEP))
            programSweep(source);
        if (groups.has(Modulation) && active == (source.m_s32Mode == API_MODE_MOD))
            programModulation(source);
    }
    if (groups.has(Basic)) {
        source.ApiFunction2Drv();
        source.isRebuildCompWave();
    }
}

} // namespace

ApiStatus copySettings(ApiChan from, ApiChan to, SettingGroups groups, CopyKind kind) {
    const auto original = findChannel(from);
    const auto target = findChannel(to);
    if (!original || !target)
        return API_ERROR;
    const CopyScope scope;
    const bool basic = groups.has(SettingGroup::Basic);
    // Runs twice: here the target may be in advanced mode by itself, and after the copy it may
    // have taken that mode from the original. When the mode is any other it does nothing.
    const auto leaveAdvancedMode = [&] {
        if (basic && kind != CopyKind::Partner && target->source.m_s32Mode == API_MODE_ADVANCE)
            target->source.ApiSourceBase_SetSystemMode(API_MODE_CONT);
    };

    leaveAdvancedMode();
    // A fast square leaves the card by a relay of its own.
    const bool changesRelay =
        basic && target->output.m_bOnOff && playsFastSquare(original->source) != playsFastSquare(target->source);
    // The comparison has to be made before copyGroups, after which both channels hold the same
    // square settings and no difference would show.
    if (changesRelay)
        target->output.ApiOutput_SetStatus(false);

    copyGroups(*original, *target, groups, kind);
    leaveAdvancedMode(); // fits what came from an advanced channel into the continuous mode's limits
    programGroups(*target, groups);
    // Only the channel that built the tones knows their peak, and it programs both halves for it.
    if (basic && kind == CopyKind::Partner && original->source.playsAdvanced(API_ADVANCETYPE_MTONE))
        original->source.ApiFunction2Drv();

    if (changesRelay)
        target->output.ApiOutput_SetStatus(true);
    // Waits until the output is on again, so that what is triggered reaches the connector. The
    // argument counts from zero: API_CH1 gives 0.
    if (groups.has(SettingGroup::Trigger) && original->trigger.m_bTrigImmState)
        target->trigger.ApiTrigger_SetTrigImm(to - API_CH1);
    if (kind != CopyKind::Partner)
        reportSettings(target->source, target->output, target->trigger, groups);
    return API_OK;
}

bool copyInProgress() {
    return copying;
}
