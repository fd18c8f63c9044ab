// The carrier table, and the parameters of square, ramp and pulse.
#include "fgen/api/source/function/function.h"

#include "fgen/api/output/output.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function_verify.h"
#include "fgen/api/source/function/pulse_verify.h"
#include "fgen/api/source/function/wavegenerate/basic_waves.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/timing.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"
#include "utility/display/display.h"
#include "utility/utility.h"

namespace {

/// In 1e-11 s. Only the high-bandwidth output has faster edges, and only at high frequencies.
ValueRange transitionLimits(s64 frequency) {
    // Without the high-bandwidth output the range is 0.8 to 1 ns at any frequency.
    if (!isHighBandwidth())
        return {CApiFunction::DEFAULT_TRANSITION, CApiFunction::SLOWEST_TRANSITION};
    // The fastest edge depends on the carrier, and both thresholds belong to the slower step: 170
    // MHz still gives 0.7 ns, 200 MHz gives 0.6 ns, and anything above 270 MHz gives 0.35 ns.
    return {frequency <= 170 * MEGAHERTZ   ? 70
            : frequency <= 270 * MEGAHERTZ ? 60
                                           : CApiFunction::FASTEST_TRANSITION,
            CApiFunction::SLOWEST_TRANSITION};
}

void storeAndReport(s32& member, const CheckedValue& checked, const PanelParam& param) {
    // The value is narrowed only after clamping, so the limits in `checked` have to lie within an
    // s32.
    member = static_cast<s32>(checked.value);
    param.reportForced(checked.value);
    param.reportRange(checked);
}

/// Runs `check` on the channel's pulse. A running PWM must then fit what is left around the new pulse.
template <class Check>
ApiStatus changePulse(ApiChan channel, Check&& check) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    // The check must run before the PWM deviation is looked at again, because the room for the
    // deviation comes from the pulse that the check leaves behind.
    check(*source);
    recheckPwmDeviation(*source);
    return API_OK;
}

} // namespace

CApiFunction::CApiFunction(ApiChan channel, int slot)
    : em_ApiChanId(channel), m_s32IviChan(cardOutputOf(channel)), m_s32ViCard(slot - 1) {
    // Slots count from 1 and the driver's cards from 0, so slot 2 is card 1. The table starts
    // zeroed, which is why the sine is built before it is loaded.
    IviFgen_ConfigureOutputWorkMode(m_s32ViCard, m_s32IviChan, DRV_WORK_MODE_DDS);
    buildSineTable();
    loadTable();
}

void CApiFunction::buildSineTable() {
    sineWaveGenerate(m_as16carrierWave);
}

void CApiFunction::buildSquareTable() {
    m_as16carrierWave.fill(0);
    // The duty is in 0.01 %, so 2500 gives 0.25. Without the cast the integer division would yield
    // 0 for every duty below full scale.
    squareWaveGenerate(m_as16carrierWave, static_cast<f64>(m_s32SquDuty) / FULL_DUTY);
}

void CApiFunction::buildRampTable() {
    rampWaveGenerate(m_as16carrierWave, static_cast<f64>(m_s32RampSymm) / FULL_SYMMETRY);
}

void CApiFunction::loadTable() const {
    IviFgen_WaveformLoadBaiscWaveform(m_s32ViCard, m_s32IviChan, m_as16carrierWave);
}

void CApiFunction::reloadTable() const {
    // The pause has to be a named local: it then lasts until loadTable has returned, while a
    // temporary would end before the load.
    const GenerationPause pause(m_s32ViCard, m_s32IviChan);
    loadTable();
}

void CApiFunction::loadAndResume(const CarrierTable& table, bool resume) const {
    // In the driver call false stops generation and true starts it. Without `resume` neither call
    // is made, and the caller is responsible for the state of the output.
    if (resume)
        IviFgen_AbortGeneration(m_s32ViCard, m_s32IviChan, false);
    IviFgen_WaveformLoadBaiscWaveform(m_s32ViCard, m_s32IviChan, table);
    if (resume)
        IviFgen_AbortGeneration(m_s32ViCard, m_s32IviChan, true);
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetLastWaveType(TBasicWaveTypeEnum type) {
    m_euLastWaveType = type;
    return API_OK;
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetSquareDuty(s32 duty, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    storeAndReport(m_s32SquDuty, clampSquareDuty(*source, duty), {channel, UI_SQUARE_DUTY, DUTY_RATIO});
    return API_OK;
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetSquareFastTran(bool on, ApiChan channel) {
    CApiSource* source = findSource(channel);
    auto* display = CApiBase::findService<CApiDisplay>(SERV_ID_DISPLAY);
    if (source == nullptr || display == nullptr)
        return API_ERROR;
    // The flag has to be stored before the carrier is set again, because waveFrequencyLimits reads
    // it to choose between the fast square's maximum and the pulse generator's.
    m_bSquFastTranStatus = on;

    TPeriodDisplayEnum shownAs = DISPLAY_FREQUENCY;
    display->ApiDisplay_GetFreqUnit(shownAs, channel);
    CApiFrequency& carrier = *source->m_freq;
    // The carrier is set again in the quantity that the panel shows. That number then stays exact
    // wherever the limits allow it, and the other one takes the rounding.
    if (shownAs == DISPLAY_FREQUENCY)
        carrier.ApiSourceBaseFrequency_SetFrequency(carrier.m_s64Freq, channel);
    else
        carrier.ApiSourceBaseFrequency_SetPeriod(carrier.m_s64Period, channel);

    // Duty and transition time follow the carrier, since both are checked against the source as it
    // now stands. The transition time matters only to the fast square, so it is left alone when
    // the switch goes off.
    ApiSourceBaseFunction_SetSquareDuty(m_s32SquDuty, channel);
    if (on)
        ApiSourceBaseFunction_SetSquareTranTime(m_s64SquTranTime, channel);
    showValue(channel, UI_FAST_TRANSITION, on);
    return API_OK;
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetSquareTranTime(s64 time, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr || findOutput(channel) == nullptr)
        return API_ERROR;
    const PanelParam param{channel, UI_TRANSITION_TIME, TRANSITION_RATIO};
    // The limits come from the stored frequency, so a caller that changes the carrier as well must
    // do that first.
    const ValueRange limits = transitionLimits(source->m_freq->m_s64Freq);
    m_s64SquTranTime = param.clamp(time, limits, {LIMIT_TRANSITION_TIME_LOW, LIMIT_TRANSITION_TIME_HIGH});
    param.report(m_s64SquTranTime);
    param.reportRange(m_s64SquTranTime, limits);
    return API_OK;
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetRampSymm(s32 symmetry, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    const CApiOutput* output = findOutput(channel);
    if (source == nullptr || output == nullptr)
        return API_ERROR;
    storeAndReport(m_s32RampSymm, clampRampSymm(*source, symmetry), {channel, UI_RAMP_SYMMETRY, SYMMETRY_RATIO});
    // The table belongs to the selected waveform, so another shape must not be overwritten with a
    // ramp. The symmetry is stored in either case, and enterWave builds the ramp from it later.
    if (m_function == BASIC_WAVE_RAMP) {
        buildRampTable();
        // Generation is started again only if the output is switched on.
        loadAndResume(m_as16carrierWave, output->m_bOnOff);
    }
    return API_OK;
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetPulseLeading(s64 edge, ApiChan channel) {
    const ApiStatus status = changePulse(channel, [&](CApiSource& source) { checkPulseLeading(source, edge); });
    // The member is reported, not the argument, so the panel shows the edge that the check settled
    // on. The check works on the source of `channel`, so `channel` must be the one that owns this
    // object.
    if (status == API_OK)
        PanelParam{channel, UI_PULSE_LEADING, TIME_RATIO}.reportForced(m_s64PluLeading);
    return status;
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetPulseTrailing(s64 edge, ApiChan channel) {
    const ApiStatus status = changePulse(channel, [&](CApiSource& source) { checkPulseTrailing(source, edge); });
    if (status == API_OK)
        PanelParam{channel, UI_PULSE_TRAILING, TIME_RATIO}.reportForced(m_s64PluTrailing);
    return status;
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetPulseDuty(s32 duty, ApiChan channel) {
    return changePulse(channel, [&](CApiSource& source) { checkPulseDuty(source, duty); });
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetPulseWidth(s64 width, ApiChan channel) {
    return changePulse(channel, [&](CApiSource& source) { verifyPulseWidth(source, width); });
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetPulseHold(bool holdWidth, ApiChan channel) {
    m_bHold = holdWidth;
    // The front panel's switch asks whether the duty is held.
    showValue(channel, UI_PULSE_HOLD, !holdWidth);
    return API_OK;
}
