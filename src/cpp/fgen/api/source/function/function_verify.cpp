#include "fgen/api/source/function/function_verify.h"

#include "fgen/api/output/output.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/pulse_verify.h"
#include "fgen/api/source/harmonic/harmonic_verify.h"
#include "fgen/api/source/mode_panel.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/timing.h"
#include "fgen/api/source/voltage/amplitude_units.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "io/client/ui_ids.h"
#include "io/client/ui_warnings.h"
#include "utility/display/display.h"

namespace {

/// The frequency that the shape must fit. It follows the switches of sweep, FSK and FM, whatever the mode.
s64 shapeFrequency(const CApiSource& source) {
    const CApiMod& mod = *source.m_mod;
    s64 frequency = source.m_sweep->m_bSweepEnState ? source.m_freq->m_s64SweepCenterFreq : source.m_freq->m_s64Freq;
    if (mod.m_fsk->m_bFskState)
        frequency = std::max(frequency, mod.m_fsk->m_s64FskHopFreq);
    return mod.m_fm->m_bFmState ? saturatingAdd(frequency, mod.m_fm->m_s64FmFreqDeviation) : frequency;
}

PanelParam dutyParam(const CApiSource& source) {
    return {source.em_ApiChanId, UI_SQUARE_DUTY, DUTY_RATIO};
}

PanelParam symmetryParam(const CApiSource& source) {
    return {source.em_ApiChanId, UI_RAMP_SYMMETRY, SYMMETRY_RATIO};
}

/// Keeps the number that the user sees: the period if the channel shows that, else the frequency.
void recheckCarrier(CApiSource& source) {
    TPeriodDisplayEnum shownAs = DISPLAY_FREQUENCY;
    if (const auto* display = CApiBase::findService<CApiDisplay>(SERV_ID_DISPLAY))
        display->ApiDisplay_GetFreqUnit(shownAs, source.em_ApiChanId);
    if (shownAs == DISPLAY_PERIOD)
        checkCarrierPeriod(source, source.m_freq->m_s64Period, CheckOrigin::Function);
    else
        checkCarrierFreq(source, source.m_freq->m_s64Freq, CheckOrigin::Function);
    reportCarrier(source);
}

void recheckShape(CApiSource& source, CheckOrigin origin) {
    const CApiFunction& func = *source.m_func;
    if (func.m_function == BASIC_WAVE_SQU)
        verifySquareDuty(source, func.m_s32SquDuty);
    else if (func.m_function == BASIC_WAVE_RAMP)
        verifyRampSymm(source, func.m_s32RampSymm);
    else if (func.m_function == BASIC_WAVE_PULSE)
        verifyPulseParams(source, origin);
}

void dropSyncOutput(ApiChan channel) {
    if (CApiOutput* output = findOutput(channel))
        ::dropSyncOutput(*output);
}

} // namespace

CheckedValue clampSquareDuty(const CApiSource& source, s32 duty) {
    constexpr ValueRange SYMMETRIC{FULL_DUTY / 2, FULL_DUTY / 2};
    const CheckedValue checked =
        checkValue(duty, source.m_func->m_bSquFastTranStatus ? SYMMETRIC : squareDutyLimits(shapeFrequency(source)));
    dutyParam(source).notify(checked.status, {LIMIT_DUTY_LOW, LIMIT_DUTY_HIGH}, checked.value);
    return checked;
}

CheckedValue clampRampSymm(const CApiSource& source, s32 symmetry) {
    const CheckedValue checked = checkValue(symmetry, rampSymmetryLimits(shapeFrequency(source)));
    symmetryParam(source).notifyAtLimit(checked, {LIMIT_SYMMETRY_LOW, LIMIT_SYMMETRY_HIGH});
    return checked;
}

void verifySquareDuty(CApiSource& source, s32 duty) {
    const CheckedValue checked = clampSquareDuty(source, duty);
    source.m_func->m_s32SquDuty = saturate<s32>(checked.value);
    dutyParam(source).reportRange(checked);
    dutyParam(source).report(checked.value);
}

void verifyRampSymm(CApiSource& source, s32 symmetry) {
    const CheckedValue checked = clampRampSymm(source, symmetry);
    source.m_func->m_s32RampSymm = saturate<s32>(checked.value);
    symmetryParam(source).report(checked.value);
    symmetryParam(source).reportRange(checked);
}

void fitShapeToPeriod(CApiSource& source, s32 tableSymmetry) {
    CApiFunction& func = *source.m_func;
    recheckShape(source, CheckOrigin::Frequency);
    if (func.m_function == BASIC_WAVE_HARM) {
        harmAmplCheckReset(source, CheckOrigin::Frequency);
    } else if (func.m_function == BASIC_WAVE_RAMP && func.m_s32RampSymm != tableSymmetry) {
        func.buildRampTable();
        func.reloadTable();
    }
}

void configWave(CApiSource& source, TBasicWaveTypeEnum wave) {
    const bool periodic = wave != BASIC_WAVE_NOISE && wave != BASIC_WAVE_DC;
    const bool plainCarrier = periodic && wave != BASIC_WAVE_HARM; // can be modulated, and has a sync signal
    const CApiVoltage& vol = *source.m_vol;
    const s64 amplitude =
        amplitudeForNewWave(vol.m_s64Ampl, vol.m_euAmplUnit, loadOf(source), source.m_func->m_function, wave);

    const bool playsPwm = source.m_s32Mode == API_MODE_MOD && source.m_mod->m_euModType == MOD_PWM;
    if (playsPwm && plainCarrier && wave != BASIC_WAVE_PULSE)
        source.m_mod->ApiSourceMod_SetType(MOD_AM, source.em_ApiChanId);

    source.m_func->m_function = wave;
    if (periodic)
        recheckCarrier(source);
    recheckShape(source, CheckOrigin::Function);
    verifyAmplAndOffset(source, amplitude, CheckOrigin::Function);
    if (!plainCarrier)
        dropSyncOutput(source.em_ApiChanId);
}

void verifyBurstIdle(CApiSource& source, TBurstIdleEnum idle) {
    source.m_burst->m_burstIdle = source.m_func->m_function == BASIC_WAVE_NOISE ? IDLE_USER : idle;
}
