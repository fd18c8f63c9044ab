// The setters and getters of a channel's waveform, frequency, phase and voltages.
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/arb/arb.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/range_check.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/voltage.h"
#include "io/client/ui_report.h"
#include "platform/pause.h"

namespace {

using enum SetterStep;

// clang-format off
constexpr SetterRoute WAVE_TYPE    {{DiffBasic, CheckCoupling, RenewCoupling, FunctionToDriver, TrackBasic}};
// Unlike WAVE_TYPE, this route has no CheckCoupling step. It still renews the couplings before the
// function goes to the driver.
constexpr SetterRoute ARB_SHAPE    {{DiffBasic, RenewCoupling, FunctionToDriver, TrackBasic}};
// For settings that alter the waveform without touching a coupled quantity: the function is
// reloaded, but no coupling step runs. DiffBasic stands in the second list here, not in the first.
constexpr SetterRoute SHAPE        {{FunctionToDriver, TrackBasic}, {DiffBasic}};
// Has the same three steps as SHAPE, but with DiffBasic in the first list, ahead of the driver
// step.
constexpr SetterRoute TRANSITION   {{DiffBasic, FunctionToDriver, TrackBasic}};
// Has no driver step, so a setter on this route that needs the hardware to change must load it
// inside its own lambda, as ApiSourceFunction_SetRampSymm does.
constexpr SetterRoute COPY_ONLY    {{TrackBasic}, {DiffBasic}};
// The coupling check comes before CoupleFrequency, and the function is loaded after both because
// coupling can still move this channel's values. RebuildCompensation is here because the carrier
// frequency is part of the key of the FM and FSK compensation table; amplitude is not, so the
// voltage routes do without that step.
constexpr SetterRoute CARRIER      {{HarmonicToDriver, DiffBasic, CheckCoupling, CoupleFrequency, FunctionToDriver, TrackBasic},
                                    {RebuildCompensation}};
// No CheckCoupling: CheckCoupPara publishes frequency and amplitude ranges, and a new phase enters
// into neither.
constexpr SetterRoute PHASE        {{HarmonicToDriver, DiffBasic, CouplePhase, FunctionToDriver, TrackBasic}};
// Offset shares this route with amplitude because a channel's amplitude limits are worked out from
// its offset. A new offset can therefore make a voltage coupling impossible, which calls for
// CheckCoupling as well as CoupleVoltage.
constexpr SetterRoute VOLTAGE      {{HarmonicToDriver, DiffBasic, CheckCoupling, CoupleVoltage, FunctionToDriver, TrackBasic}};
// Same as VOLTAGE without the coupling check, for the setters that move a value to one of its
// limits.
constexpr SetterRoute VOLTAGE_LIMIT{{HarmonicToDriver, DiffBasic, CoupleVoltage, FunctionToDriver, TrackBasic}};
// The harmonics go to the driver after CoupleVoltage here, whereas VOLTAGE_LIMIT sends them first.
// By then coupling may have changed the amplitude once more.
constexpr SetterRoute AMPLITUDE_MAX{{DiffBasic, CoupleVoltage, HarmonicToDriver, FunctionToDriver, TrackBasic}};
// clang-format on

ApiStatus loadAdvancedArb(const CApiSource& source, ApiChan channel, const RString& path,
                          StorWaveDataSeparatorEu separator, StorWaveDataTypeEu dataType) {
    // Refuses before anything is loaded, so the stored path and the front panel stay as they are.
    if (!source.playsAdvanced(API_ADVANCETYPE_ARB))
        return API_ERROR;
    // The load goes straight to m_advance and through no SetterRoute, so none of the steps listed
    // above follow it.
    const ApiStatus status = source.m_advance->ApiAdvance_LoadArbData(channel, path, separator, dataType);
    if (status != API_OK) {
        // Reads the path after the failed load, so the panel gets whatever m_arb holds at that
        // point and not the `path` argument.
        showForced(channel, UI_ARB_FILE, source.m_advance->m_arb->m_filePath);
    }
    return status;
}

} // namespace

// The pattern for most setters here: the lambda stores the value through the member object, and
// the route names the steps that go with it. The lambda passes em_ApiChanId, so the setting
// belongs to this source's own channel.
ApiStatus CApiSource::ApiSourceFunction_SetType(TBasicWaveTypeEnum type) {
    return applySetting(WAVE_TYPE, [&] { m_func->ApiSourceBaseFunction_SetType(type, em_ApiChanId); });
}

// The getters in this file use no route. They pass the caller's reference on to the member object
// and return its status, so reading a setting starts no step.
ApiStatus CApiSource::ApiSourceFunction_GetType(TBasicWaveTypeEnum& type) const {
    return m_func->ApiSourceBaseFunction_GetType(type);
}

ApiStatus CApiSource::ApiSourceFunction_SetArbType(TBasicWaveTypeEnum shape) {
    // This base setter returns a status, which applySettingWithResult takes from the lambda. The
    // lambdas given to applySetting return nothing.
    return applySettingWithResult(ARB_SHAPE,
                                  [&] { return m_func->ApiSourceBaseFunction_SetArbType(shape, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFunction_GetArbType(TBasicWaveTypeEnum& shape) const {
    return m_func->ApiSourceBaseFunction_GetArbType(shape);
}

// Takes two separate paths. In advanced mode loadAdvancedArb does the work without a route; in the
// other modes the file becomes the basic arbitrary shape and SHAPE applies. Both use the `channel`
// argument and not em_ApiChanId.
ApiStatus CApiSource::ApiSourceFunction_ArbWaveLoad(ApiChan channel, const RString& path,
                                                    StorWaveDataSeparatorEu separator, StorWaveDataTypeEu dataType) {
    // After a failure the front panel, which already shows the new file, is put back on what still plays.
    if (m_s32Mode == API_MODE_ADVANCE)
        return loadAdvancedArb(*this, channel, path, separator, dataType);
    // The lambda can fail, so its status goes to trySetting as well as deciding whether the panel
    // is corrected.
    return trySetting(SHAPE, [&] {
        const ApiStatus status = m_func->ApiSourceBaseFunction_ArbWaveLoad(channel, path, separator, dataType);
        // m_euArbFunction is read after the attempt, so the panel shows the shape the function
        // object holds now.
        if (status != API_OK)
            showForced(channel, UI_ARB_SHAPE, m_func->m_euArbFunction);
        return status;
    });
}

ApiStatus CApiSource::ApiSourceFunction_GetArbPathAndName(RString& path) const {
    return m_func->ApiSourceBaseFunction_GetArbFilePath(path);
}

// Stored without a route: no driver step, diff or tracking step is started from here, and no
// channel is passed on.
ApiStatus CApiSource::ApiSourceFunction_SetLastWaveType(TBasicWaveTypeEnum type) {
    return m_func->ApiSourceBaseFunction_SetLastWaveType(type);
}

ApiStatus CApiSource::ApiSourceFunction_GetLastWaveType(TBasicWaveTypeEnum& type) const {
    return m_func->ApiSourceBaseFunction_GetLastWaveType(type);
}

ApiStatus CApiSource::ApiSourceFunction_SetSquareDuty(s32 duty) {
    return applySetting(SHAPE, [&] { m_func->ApiSourceBaseFunction_SetSquareDuty(duty, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFunction_GetSquareDuty(s32& duty) const {
    return m_func->ApiSourceBaseFunction_GetSquareDuty(duty);
}

// Changes the transition mode with the output switched off. The order is: output off, store the
// mode, run the coupling and driver steps, output on, wait, clear the switching notice. An output
// that was off stays off, and then neither the notice nor the wait occurs.
ApiStatus CApiSource::ApiSourceFunction_SetSquareFastTran(bool on) {
    // Looked up before anything is changed, so a missing output leaves the setting untouched.
    CApiOutput* output = findOutput(em_ApiChanId);
    if (output == nullptr)
        return API_ERROR;
    // The route holds TrackBasic alone because the other steps run inside the lambda, where they
    // can be placed between switching the output off and on.
    return applySetting({.accepted = {TrackBasic}}, [&] {
        // Remembered because ApiOutput_SetStatus changes the output's state; the second test must
        // use the state found on entry.
        const bool wasOn = output->m_bOnOff;
        if (wasOn) {
            output->ApiOutput_SetStatus(false);
            showSwitching(em_ApiChanId, true);
        }
        m_func->ApiSourceBaseFunction_SetSquareFastTran(on, em_ApiChanId);
        // Must finish before the output returns. Left to the route, these steps would not fall
        // between the two ApiOutput_SetStatus calls, and the function could be reloaded with the
        // output on.
        runSteps({DiffBasic, CheckCoupling, CoupleFrequency, FunctionToDriver});
        if (wasOn) {
            output->ApiOutput_SetStatus(true);
            // Waits one second with the output already on, so the switching notice outlasts the
            // switch itself. The setter does not return before that.
            platform::pauseMicroseconds(platform::SECOND);
            showSwitching(em_ApiChanId, false);
        }
    });
}

ApiStatus CApiSource::ApiSourceFunction_GetSquareFastTran(bool& on) const {
    return m_func->ApiSourceBaseFunction_GetSquareFastTran(on);
}

// Uses TRANSITION and leaves the output on, unlike ApiSourceFunction_SetSquareFastTran.
ApiStatus CApiSource::ApiSourceFunction_SetSquareTranTime(s64 time) {
    return applySetting(TRANSITION, [&] { m_func->ApiSourceBaseFunction_SetSquareTranTime(time, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFunction_GetSquareTranTime(s64& time) const {
    return m_func->ApiSourceBaseFunction_GetSquareTranTime(time);
}

ApiStatus CApiSource::ApiSourceFunction_SetRampSymm(s32 symmetry) {
    return applySetting(COPY_ONLY, [&] {
        // The order inside the lambda matters: store the symmetry, load the function, then set the
        // idle level again, which depends on the ramp's new first point.
        m_func->ApiSourceBaseFunction_SetRampSymm(symmetry, em_ApiChanId);
        // Called here because COPY_ONLY has no driver step, and because the new ramp has to be
        // loaded before the burst idle is set below.
        ApiFunction2Drv();
        // The ramp's first point has moved.
        if (m_burst->m_bBurstState && m_burst->m_burstIdle == IDLE_FIRST)
            ApiSourceBurst_SetIdle(IDLE_FIRST);
    });
}

ApiStatus CApiSource::ApiSourceFunction_GetRampSymm(s32& symmetry) const {
    return m_func->ApiSourceBaseFunction_GetRampSymm(symmetry);
}

ApiStatus CApiSource::ApiSourceFunction_SetPulseLeading(s64 edge) {
    return applySetting(SHAPE, [&] { m_func->ApiSourceBaseFunction_SetPulseLeading(edge, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFunction_GetPulseLeading(s64& edge) const {
    return m_func->ApiSourceBaseFunction_GetPulseLeading(edge);
}

ApiStatus CApiSource::ApiSourceFunction_SetPulseTrailing(s64 edge) {
    return applySetting(SHAPE, [&] { m_func->ApiSourceBaseFunction_SetPulseTrailing(edge, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFunction_GetPulseTrailing(s64& edge) const {
    return m_func->ApiSourceBaseFunction_GetPulseTrailing(edge);
}

ApiStatus CApiSource::ApiSourceFunction_SetPulseWidth(s64 width) {
    return applySetting(SHAPE, [&] { m_func->ApiSourceBaseFunction_SetPulseWidth(width, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFunction_GetPulseWidth(s64& width) const {
    return m_func->ApiSourceBaseFunction_GetPulseWidth(width);
}

ApiStatus CApiSource::ApiSourceFunction_SetPulseDuty(s32 duty) {
    return applySetting(SHAPE, [&] { m_func->ApiSourceBaseFunction_SetPulseDuty(duty, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFunction_GetPulseDuty(s32& duty) const {
    return m_func->ApiSourceBaseFunction_GetPulseDuty(duty);
}

// Goes by COPY_ONLY, so choosing what a pulse holds does not reload the function. The pulse width
// and duty setters do reload it, through SHAPE.
ApiStatus CApiSource::ApiSourceFunction_SetPulseHold(bool holdWidth) {
    return applySetting(COPY_ONLY, [&] { m_func->ApiSourceBaseFunction_SetPulseHold(holdWidth, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFunction_GetPulseHold(bool& holdWidth) const {
    return m_func->ApiSourceBaseFunction_GetPulseHold(holdWidth);
}

// Frequency and period are two ways to set the same carrier, so both setters use CARRIER with its
// coupling and compensation steps.
ApiStatus CApiSource::ApiSourceFrequency_SetFrequency(s64 frequency) {
    return applySetting(CARRIER, [&] { m_freq->ApiSourceBaseFrequency_SetFrequency(frequency, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFrequency_GetFrequency(s64& frequency) const {
    return m_freq->ApiSourceBaseFrequency_GetFrequency(frequency);
}

ApiStatus CApiSource::ApiSourceFrequency_SetPeriod(s64 period) {
    return applySetting(CARRIER, [&] { m_freq->ApiSourceBaseFrequency_SetPeriod(period, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceFrequency_GetPeriod(s64& period) const {
    return m_freq->ApiSourceBaseFrequency_GetPeriod(period);
}

ApiStatus CApiSource::ApiSourcePhase_SetPhase(s64 phase) {
    return applySetting(PHASE, [&] { m_phase->ApiSourceBasePhase_SetPhase(phase, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourcePhase_GetPhase(s64& phase) const {
    return m_phase->ApiSourceBasePhase_GetPhase(phase);
}

ApiStatus CApiSource::ApiSourceVoltage_SetVoltage(s64 amplitude) {
    return applySetting(VOLTAGE, [&] { m_vol->ApiSourceBaseVoltage_SetVoltage(amplitude, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceVoltage_GetVoltage(s64& amplitude) const {
    return m_vol->ApiSourceBaseVoltage_GetVoltage(amplitude);
}

ApiStatus CApiSource::ApiSourceVoltage_SetOffset(s64 offset) {
    return applySetting(VOLTAGE, [&] { m_vol->ApiSourceBaseVoltage_SetOffset(offset, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceVoltage_GetOffset(s64& offset) const {
    return m_vol->ApiSourceBaseVoltage_GetOffset(offset);
}

// The two levels are another way to state amplitude and offset, so they take the same route as
// those.
ApiStatus CApiSource::ApiSourceVoltage_SetLevelH(s64 level) {
    return applySetting(VOLTAGE, [&] { m_vol->ApiSourceBaseVoltage_SetLevelH(level, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceVoltage_GetLevelH(s64& level) const {
    return m_vol->ApiSourceBaseVoltage_GetLevelH(level);
}

ApiStatus CApiSource::ApiSourceVoltage_SetLevelL(s64 level) {
    return applySetting(VOLTAGE, [&] { m_vol->ApiSourceBaseVoltage_SetLevelL(level, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceVoltage_GetLevelL(s64& level) const {
    return m_vol->ApiSourceBaseVoltage_GetLevelL(level);
}

// Changes the unit without a driver or coupling step. CouplingPass::setReference reads the unit to
// convert the amplitude it reports to the user.
ApiStatus CApiSource::ApiSourceVoltage_SetAmplUnit(TAmplUnitEnum unit) {
    return applySetting(COPY_ONLY, [&] { m_vol->ApiSourceBaseVoltage_SetAmplUnit(unit, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceVoltage_GetAmplUnit(TAmplUnitEnum& unit) const {
    return m_vol->ApiSourceBaseVoltage_GetAmplUnit(unit);
}

// Takes no value: m_vol supplies the limit itself. The matching getter reads that limit and not
// the present amplitude.
ApiStatus CApiSource::ApiSourceVoltage_SetAmplMaximumValue() {
    return applySetting(AMPLITUDE_MAX, [&] { m_vol->ApiSourceVoltage_SetAmplMaximumValue(em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceVoltage_GetAmplMaximumValue(s64& limit) const {
    return m_vol->ApiSourceVoltage_GetAmplMaximumValue(limit);
}

ApiStatus CApiSource::ApiSourceVoltage_SetAmplMinimumValue() {
    return applySetting(VOLTAGE_LIMIT, [&] { m_vol->ApiSourceVoltage_SetAmplMinimumValue(em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceVoltage_GetAmplMinimumValue(s64& limit) const {
    return m_vol->ApiSourceVoltage_GetAmplMinimumValue(limit);
}

ApiStatus CApiSource::ApiSourceVoltage_SetOffsetMaximumValue() {
    return applySetting(VOLTAGE_LIMIT, [&] { m_vol->ApiSourceVoltage_SetOffsetMaximumValue(em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceVoltage_GetOffsetMaximumValue(s64& limit) const {
    return m_vol->ApiSourceVoltage_GetOffsetMaximumValue(limit);
}

ApiStatus CApiSource::ApiSourceVoltage_SetOffsetMinimumValue() {
    return applySetting(VOLTAGE_LIMIT, [&] { m_vol->ApiSourceVoltage_SetOffsetMinimumValue(em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceVoltage_GetOffsetMinimumValue(s64& limit) const {
    return m_vol->ApiSourceVoltage_GetOffsetMinimumValue(limit);
}

// Uses SHAPE and not VOLTAGE: the coefficient is applied by reloading the function, with no
// coupling step and no harmonics step.
ApiStatus CApiSource::ApiSourceSquareVoltage_SetVoltageCofe(f64 coefficient) {
    return applySetting(SHAPE, [&] { m_vol->ApiSourceBaseSquareVoltage_SetVoltageCofe(coefficient, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceSquareVoltage_GetVoltageCofe(f64& coefficient) const {
    return m_vol->ApiSourceBaseSquareVoltage_GetVoltageCofe(coefficient);
}

ApiStatus CApiSource::ApiSourceSquareVoltage_SetOffsetCofe(s32 coefficient) {
    return applySetting(SHAPE, [&] { m_vol->ApiSourceBaseSquareVoltage_SetOffsetCofe(coefficient, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceSquareVoltage_GetOffsetCofe(s32& coefficient) const {
    return m_vol->ApiSourceBaseSquareVoltage_GetOffsetCofe(coefficient);
}
