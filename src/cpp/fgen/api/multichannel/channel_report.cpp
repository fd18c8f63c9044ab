/*
 * Sends a channel's settings to the front panel, read straight from its parameter objects.
 * reportSettings picks the groups, and a helper for each turns stored integers into pairs of panel
 * item and value, which go out in batches through one sender. Most numbers travel with the ratio
 * of their unit, while voltages are first converted for the channel's load. Nothing is changed in
 * the objects, so the caller must have finished copying and programming before it reports.
 * reportMenus is separate: it sends no values but enables or disables items according to the mode.
 */
#include "fgen/api/multichannel/channel_report.h"

#include "fgen/api/output/output.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/harmonic/harmonic.h"
#include "fgen/api/source/harmonic/harmonic_verify.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/amplitude_units.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "fgen/api/trigger/trigger.h"
#include "io/client/ui_report.h"

namespace {

// One panel item and what it is to show. The value is either plain, such as an enum, flag or text,
// or a stored integer together with its ratio.
struct Line {
    UiParam id;
    UiValue value;
};

// Shows the lines in the order given and updates the panel once after the last, so a batch costs
// one update however long it is.
void send(int sid, std::initializer_list<Line> lines) {
    for (const Line& line : lines)
        showForced(sid, line.id, line.value);
    SyncUI_Parm_ForceUpdate(false);
}

void reportWaveform(const CApiSource& source) {
    const CApiFunction& func = *source.m_func;
    const bool userFile = func.m_euArbFunction == BASIC_WAVE_ARB;
    // UI_ARB_SHAPE carries either of two things: the file's path if the shape comes from a user's
    // file, and otherwise the number of the built-in shape. UI_PULSE_HOLD has the opposite sense
    // to m_bHold, hence the negation.
    send(source.em_ApiChanId, {{UI_MODE, source.m_s32Mode},
                               {UI_WAVE_TYPE, func.m_function},
                               {UI_ARB_SHAPE, userFile ? UiValue(func.m_arbFilePath) : UiValue(func.m_euArbFunction)},
                               {UI_FREQUENCY, {source.m_freq->m_s64Freq, FREQ_RATIO}},
                               {UI_PERIOD, {source.m_freq->m_s64Period, TIME_RATIO}},
                               {UI_PHASE, {source.m_phase->m_s64Phase, PHASE_RATIO}},
                               {UI_SQUARE_DUTY, {func.m_s32SquDuty, DUTY_RATIO}},
                               {UI_FAST_TRANSITION, func.m_bSquFastTranStatus},
                               {UI_TRANSITION_TIME, {func.m_s64SquTranTime, TRANSITION_RATIO}},
                               {UI_RAMP_SYMMETRY, {func.m_s32RampSymm, SYMMETRY_RATIO}},
                               {UI_PULSE_LEADING, {func.m_s64PluLeading, TIME_RATIO}},
                               {UI_PULSE_TRAILING, {func.m_s64PluTrailing, TIME_RATIO}},
                               {UI_PULSE_DUTY, {func.m_s32PulDuty, DUTY_RATIO}},
                               {UI_PULSE_WIDTH, {func.m_s64PulWidth, TIME_RATIO}},
                               {UI_PULSE_HOLD, !func.m_bHold}});
}

void reportVoltages(const CApiSource& source) {
    const CApiVoltage& vol = *source.m_vol;
    const s64 load = loadOf(source);
    const TAmplUnitEnum unit = displayUnit(source);
    // The offset and the levels depend only on the load. The amplitude also needs the waveform and
    // the unit, because the relation of peak-to-peak to RMS depends on the shape: 1 Vpp is about
    // 0.354 Vrms for a sine and 0.5 Vrms for a square.
    send(source.em_ApiChanId,
         {{UI_AMPLITUDE_UNIT, unit},
          {UI_AMPLITUDE, {panel::vpp2ll(vol.m_s64Ampl, load, source.m_func->m_function, unit), VOLT_RATIO}},
          {UI_OFFSET, {panel::vdc2ll(vol.m_s64Offset, load), VOLT_RATIO}},
          {UI_HIGH_LEVEL, {panel::vdc2ll(vol.m_s64LevelH, load), VOLT_RATIO}},
          {UI_LOW_LEVEL, {panel::vdc2ll(vol.m_s64LevelL, load), VOLT_RATIO}}});
}

void reportHarmonics(const CApiSource& source) {
    const CApiHarmonic& harmonic = *source.m_harmonic;
    send(source.em_ApiChanId, {{UI_HARMONIC_TYPE, harmonic.m_euHarmonicType},
                               {UI_HARMONIC_MASK, harmonic.maskText()},
                               {UI_HARMONIC_COUNT, harmonic.m_s32HarmCount},
                               {UI_HARMONIC_ORDER_PHASE, {harmonic.m_s64HarmonicOrderPhase, PHASE_RATIO}}});
    for (s32 number = LOWEST_HARMONIC; number <= HIGHEST_HARMONIC; ++number) {
        // The harmonic's number is not its index in the table, so itemId2RealSeqId translates it,
        // and `at` throws should the result lie outside. The panel item is numbered by the
        // harmonic itself. Both ends of the loop are included.
        const s64 phase = harmonic.m_HarmonicItems.at(itemId2RealSeqId(number)).HarmonicPhase;
        send(source.em_ApiChanId, {{indexed(UI_HARMONIC_PHASE, number), {phase, PHASE_RATIO}}});
    }
    harmAmplSyncOutput(source);
}

// Reports the parameters of AM, FM, PM, PWM and SUM whichever type is chosen, so that the panel is
// already right when the user turns to another. PWM has two deviations, one as a time and one as a
// duty, each with its own ratio. SUM has no source to report, and its scale uses the ratio that
// CApiSUM defines.
void reportAnalogModulation(ApiChan channel, const CApiMod& mod) {
    send(channel, {{UI_AM_SOURCE, mod.m_am->m_euAmModSource},
                   {UI_AM_DSSC, mod.m_am->m_bAmDSSC},
                   {UI_AM_SHAPE, mod.m_am->m_euAmModWave},
                   {UI_AM_ARB_SHAPE, mod.m_amFuncArb},
                   {UI_AM_FREQUENCY, {mod.m_am->m_s64AmModFreq, FREQ_RATIO}},
                   {UI_AM_DEPTH, {mod.m_am->m_s64AmDepth, AM_DEPTH_RATIO}},
                   {UI_FM_SOURCE, mod.m_fm->m_euFmModSource},
                   {UI_FM_SHAPE, mod.m_fm->m_euFmModWave},
                   {UI_FM_ARB_SHAPE, mod.m_fmFuncArb},
                   {UI_FM_FREQUENCY, {mod.m_fm->m_s64FmModFreq, FREQ_RATIO}},
                   {UI_FM_DEVIATION, {mod.m_fm->m_s64FmFreqDeviation, FREQ_RATIO}},
                   {UI_PM_SOURCE, mod.m_pm->m_euPmModSource},
                   {UI_PM_SHAPE, mod.m_pm->m_euPmModWave},
                   {UI_PM_ARB_SHAPE, mod.m_pmFuncArb},
                   {UI_PM_FREQUENCY, {mod.m_pm->m_s64PmModFreq, FREQ_RATIO}},
                   {UI_PM_DEVIATION, {mod.m_pm->m_s64PmPhaseDeviation, PHASE_RATIO}},
                   {UI_PWM_SOURCE, mod.m_pwm->m_euPwmModSource},
                   {UI_PWM_SHAPE, mod.m_pwm->m_euPwmModWave},
                   {UI_PWM_ARB_SHAPE, mod.m_pwmFuncArb},
                   {UI_PWM_FREQUENCY, {mod.m_pwm->m_s64PwmModFreq, FREQ_RATIO}},
                   {UI_PWM_WIDTH_DEVIATION, {mod.m_pwm->m_s64PwmDevWidth, TIME_RATIO}},
                   {UI_PWM_DUTY_DEVIATION, {mod.m_pwm->m_s64PwmDutyDev, DUTY_RATIO}},
                   {UI_SUM_SHAPE, mod.m_sum->m_sumFunction},
                   {UI_SUM_ARB_SHAPE, mod.m_sumFuncArb},
                   {UI_SUM_FREQUENCY, {mod.m_sum->m_s64SumFrequency, FREQ_RATIO}},
                   {UI_SUM_SCALE, {mod.m_sum->m_s64SumScale, CApiSUM::SCALE_RATIO}}});
}

// The load is needed for the ASK voltage alone, which is converted like the carrier's levels.
// Rates, the hop frequency and the PSK phase do not depend on it. As with the analog types, all
// three are sent whichever is chosen.
void reportKeying(ApiChan channel, const CApiMod& mod, s64 load) {
    send(channel, {{UI_ASK_SOURCE, mod.m_ask->m_euAskModSource},
                   {UI_ASK_PORT, mod.m_ask->m_s32AskPort},
                   {UI_ASK_POLARITY, mod.m_ask->m_euAskPolarity},
                   {UI_ASK_RATE, {mod.m_ask->m_s64AskModRate, FREQ_RATIO}},
                   {UI_ASK_VOLTAGE, {panel::vdc2ll(mod.m_ask->m_s64AskModVoltage, load), VOLT_RATIO}},
                   {UI_FSK_SOURCE, mod.m_fsk->m_euFskModSource},
                   {UI_FSK_PORT, mod.m_fsk->m_s32FskPort},
                   {UI_FSK_POLARITY, mod.m_fsk->m_euFskPolarity},
                   {UI_FSK_RATE, {mod.m_fsk->m_s64FskModRate, FREQ_RATIO}},
                   {UI_FSK_HOP_FREQUENCY, {mod.m_fsk->m_s64FskHopFreq, FREQ_RATIO}},
                   {UI_PSK_SOURCE, mod.m_psk->m_euPskModSource},
                   {UI_PSK_PORT, mod.m_psk->m_s32PskPort},
                   {UI_PSK_POLARITY, mod.m_psk->m_euPskPolarity},
                   {UI_PSK_RATE, {mod.m_psk->m_s64PskModRate, FREQ_RATIO}},
                   {UI_PSK_PHASE, {mod.m_psk->m_s64PskPhase, PHASE_RATIO}}});
}

void reportBurst(const CApiSource& source, int outputId) {
    const CApiBurst& burst = *source.m_burst;
    // The cycles are a plain count and so go without a ratio, unlike the phase and the period.
    send(source.em_ApiChanId, {{UI_BURST_TYPE, burst.m_emBurstType},
                               {UI_BURST_GATE_POLARITY, burst.m_emBurstGatePol},
                               {UI_BURST_CYCLES, static_cast<f64>(burst.m_s64BurstNcycles)},
                               {UI_BURST_PHASE, {burst.m_s64BurPhase, PHASE_RATIO}},
                               {UI_BURST_PERIOD, {burst.m_s64burstPeriod, TIME_RATIO}}});
    // The idle items belong to the output, so they go under its service number and need a batch of
    // their own, as a batch has a single destination.
    send(outputId, {{UI_IDLE_TYPE, burst.m_burstIdle}, {UI_IDLE_LEVEL, burst.m_s32Idle}});
}

void reportSweep(const CApiSource& source, int outputId) {
    const CApiSweep& sweep = *source.m_sweep;
    const CApiFrequency& freq = *source.m_freq;
    // The range is kept in CApiFrequency, which travels with the basic settings, while the marker,
    // the times and the step are the sweep's own. The range is sent in both of its forms: a sweep
    // from 100 Hz to 900 Hz has its center at 500 Hz and a span of 800 Hz. The sweep's times have
    // a ratio of their own, not TIME_RATIO.
    send(source.em_ApiChanId, {{UI_SWEEP_TYPE, sweep.m_emSweepType},
                               {UI_SWEEP_START, {freq.m_s64SweepStartFreq, FREQ_RATIO}},
                               {UI_SWEEP_STOP, {freq.m_s64SweepStopFreq, FREQ_RATIO}},
                               {UI_SWEEP_CENTER, {freq.m_s64SweepCenterFreq, FREQ_RATIO}},
                               {UI_SWEEP_SPAN, {freq.m_s64SweepSpanFreq, FREQ_RATIO}},
                               {UI_SWEEP_MARKER_FREQUENCY, {sweep.m_s64MKrFreq, FREQ_RATIO}},
                               {UI_SWEEP_TIME, {sweep.m_s64SweepTime, SWEEP_TIME_RATIO}},
                               {UI_SWEEP_START_HOLD, {sweep.m_s64StartHold, SWEEP_TIME_RATIO}},
                               {UI_SWEEP_STOP_HOLD, {sweep.m_s64StopHold, SWEEP_TIME_RATIO}},
                               {UI_SWEEP_RETURN_TIME, {sweep.m_s64ReturnTime, SWEEP_TIME_RATIO}},
                               {UI_SWEEP_STEP, sweep.m_s32Step}});
    // The marker is switched at the output, though the sweep holds the flag, so it goes under the
    // output's number.
    send(outputId, {{UI_SWEEP_MARKER, sweep.m_bMark}});
}

// Sends the source, the slope and the delay. The other trigger settings that a copy carries, such
// as the period and the count of cycles, have no line here.
void reportTrigger(const CApiTrigger& trigger) {
    send(trigger.m_euApiChan, {{UI_TRIGGER_SOURCE, trigger.m_emTrigSource},
                               {UI_TRIGGER_SLOPE, trigger.m_emTrigSlope},
                               {UI_TRIGGER_DELAY, {trigger.m_s64TrigDelay, TIME_RATIO}}});
}

/// Polarity and skew are reported by their setters.
void reportOutput(const CApiOutput& output) {
    // High impedance is stored as the special value LOAD_HIGH_Z, which the panel must not show as
    // a resistance, so SHOWN_INFINITY replaces it. Any other load is sent as it is stored.
    const bool highZ = output.m_s64HighLoad == LOAD_HIGH_Z;
    send(output.m_s32ServId, {{UI_LOAD, highZ ? UiValue(SHOWN_INFINITY) : UiValue(output.m_s64HighLoad)},
                              {UI_SYNC_OUTPUT, output.m_bSync},
                              {UI_SYNC_INVERTED, output.m_bSyncPolarity},
                              {UI_TRIGGER_OUTPUT, output.m_bTrig},
                              {UI_TRIGGER_OUTPUT_SLOPE, CApiOutput::shownSlope(output.m_trigSlope)}});
}

} // namespace

// The three objects must belong to one channel: the load of `output` is used to convert the
// source's ASK voltage, and its service number receives burst and sweep items. Groups that are not
// asked for send nothing, so their items keep what they show.
void reportSettings(const CApiSource& source, const CApiOutput& output, const CApiTrigger& trigger,
                    SettingGroups groups) {
    using enum SettingGroup;
    if (groups.has(Basic)) {
        reportWaveform(source);
        reportVoltages(source);
        // Harmonics are sent only while the channel plays them, which saves a batch for each
        // harmonic otherwise.
        if (playsHarmonics(source))
            reportHarmonics(source);
    }
    if (groups.has(Modulation)) {
        // The chosen type goes out before the parameters, and in every mode, even when the channel
        // is not modulating.
        send(source.em_ApiChanId, {{UI_MOD_TYPE, source.m_mod->m_euModType}});
        reportAnalogModulation(source.em_ApiChanId, *source.m_mod);
        reportKeying(source.em_ApiChanId, *source.m_mod, output.m_s64HighLoad);
    }
    if (groups.has(Burst))
        reportBurst(source, output.m_s32ServId);
    if (groups.has(Sweep))
        reportSweep(source, output.m_s32ServId);
    if (groups.has(Trigger))
        reportTrigger(trigger);
    if (groups.has(Output))
        reportOutput(output);
}

// A sweep sets the frequency itself, so the fixed frequency and the phase are both disabled. In
// burst mode the frequency stays enabled, and the burst phase takes the place of the ordinary
// phase. In other modes frequency and phase are both open.
void reportMenus(const CApiSource& source) {
    const TApiSysModeEnum mode = source.m_s32Mode;
    // A wave made of harmonics has a phase for each of them, so neither the single phase nor the
    // burst phase is offered, whatever the mode.
    const bool hasPhase = !playsHarmonics(source);
    enableItem(source.em_ApiChanId, UI_FREQUENCY, mode != API_MODE_SWEEP);
    enableItem(source.em_ApiChanId, UI_PHASE, hasPhase && mode != API_MODE_SWEEP && mode != API_MODE_BURST);
    enableItem(source.em_ApiChanId, UI_BURST_PHASE, hasPhase);
}
