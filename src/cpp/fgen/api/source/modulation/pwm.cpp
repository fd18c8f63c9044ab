/*
 * Holds the settings that modulate a pulse's width and keeps the two forms of the deviation, width
 * and duty, in step through the carrier's period. Source and frequency go through the shared
 * WaveModulator, while the shape and the deviation have rules of their own here. The deviation is
 * limited by the room the pulse leaves, less a margin for the edge. Switching on or off also
 * decides whether the user may set the phase.
 */
#include "fgen/api/source/modulation/pwm.h"

#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/pulse_verify.h"
#include "fgen/api/source/modulation/modulator.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/timing.h"
#include "io/client/ui_report.h"

namespace {

constexpr WavePanel PWM_PANEL{UI_PWM_SOURCE, UI_PWM_FREQUENCY, UI_PWM_SHAPE, false};
constexpr ModeParam WIDTH_DEVIATION{UI_PWM_WIDTH_DEVIATION, TIME_RATIO, {LIMIT_PWM_WIDTH_LOW, LIMIT_PWM_WIDTH_HIGH}};
constexpr ModeParam DUTY_DEVIATION{UI_PWM_DUTY_DEVIATION, DUTY_RATIO, {LIMIT_PWM_DUTY_LOW, LIMIT_PWM_DUTY_HIGH}};

/// The 6.4 ns that the modulated edge keeps from the limits of the pulse width.
constexpr s64 EDGE_MARGIN = 64;

// The view holds references into pwm, so it must not outlive that object. It sees a changed
// m_bPwmState at once.
WaveModulator modulator(CApiPWM& pwm, ApiChan channel) {
    return {{channel, pwm.m_bPwmState}, PWM_PANEL, pwm.m_euPwmModSource, pwm.m_s64PwmModFreq, pwm.m_euPwmModWave};
}

void showDeviation(const CApiPWM& pwm, ApiChan channel) {
    if (!pwm.m_bPwmState)
        return;
    DUTY_DEVIATION.report(channel, pwm.m_s64PwmDutyDev);
    WIDTH_DEVIATION.report(channel, pwm.m_s64PwmDevWidth);
}

/// PWM, a burst and a harmonic waveform each take the phase out of the user's hands.
void applyPhaseRule(CApiSource& source, bool pwmOn) {
    // These two cases disable the phase item whether PWM goes on or off, and return before the
    // phase itself is touched. A harmonic waveform counts only in continuous mode.
    const bool harmonic = source.m_s32Mode == API_MODE_CONT && source.m_func->m_function == BASIC_WAVE_HARM;
    if (harmonic || source.m_s32Mode == API_MODE_BURST) {
        enableItem(source.em_ApiChanId, UI_PHASE, false);
        return;
    }
    SyncUI_Parm_ForceUpdate(true);
    enableItem(source.em_ApiChanId, UI_PHASE, !pwmOn);
    if (pwmOn) // a pulse that is not modulated yet keeps its phase until it is
        source.ApiSourcePhase_SetPhase(source.m_s32Mode == API_MODE_MOD ? 0 : source.m_phase->m_s64Phase);
}

} // namespace

ApiStatus CApiPWM::SetPwmModState(bool on, ApiChan channel) {
    // Set before anything is shown, because the view drops values while this flag is false.
    m_bPwmState = on;
    CApiSource* source = findSource(channel);
    CApiOutput* output = findOutput(channel);
    if (source == nullptr || output == nullptr)
        return API_ERROR;
    if (on) {
        const WaveModulator pwm = modulator(*this, channel);
        pwm.showSourceAndFrequency();
        pwm.showShape();
        WIDTH_DEVIATION.report(channel, m_s64PwmDevWidth);
        DUTY_DEVIATION.report(channel, m_s64PwmDutyDev);
        pwm.applyMenusAndSync(*output);
    }
    // Runs on switching off too, which is when the phase item can become available again.
    applyPhaseRule(*source, on);
    return API_OK;
}

ApiStatus CApiPWM::SetPwmModSource(TModSourceTypeEnum source, ApiChan channel) {
    return modulator(*this, channel).setSource(source);
}

ApiStatus CApiPWM::SetPwmModFreq(s64 frequency, ApiChan channel) {
    return modulator(*this, channel).setFrequency(frequency);
}

ApiStatus CApiPWM::SetPwmModShape(TModShapeEnum shape, ApiChan channel) {
    CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_ERROR;
    // Stricter than the shared setShape, as a pulse is refused too. After a refusal the old shape
    // is shown again, so the panel does not keep the rejected choice.
    if (verifyModEnWave(shape) && shape != MOD_WAVE_PULSE)
        m_euPwmModWave = shape;
    else
        showWarning(WARN_NO_MODULATION_OF_NOISE); // the panel has no text of its own for a refused shape
    const WaveModulator pwm = modulator(*this, channel);
    pwm.applyMenusAndSync(*output);
    pwm.showShape();
    return API_OK;
}

ApiStatus CApiPWM::SetPwmDevWidth(s64 width, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    m_s64PwmDevWidth = WIDTH_DEVIATION.clamp(channel, width, {0, widthDevMaximum(*source)});
    // Derived from the clamped width, not from the argument, so both forms describe a deviation
    // that fits the pulse.
    m_s64PwmDutyDev = verifyPulseWidth2Duty(m_s64PwmDevWidth, source->m_freq->m_s64Period);
    showDeviation(*this, channel);
    return API_OK;
}

ApiStatus CApiPWM::SetPwmDutyDev(s64 duty, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const s64 period = source->m_freq->m_s64Period;
    m_s64PwmDevWidth = veriPulseDuty2Width(duty, period);
    const TApiVerifyStatusEnum status = verifyModPwmWidthDev(m_s64PwmDevWidth, channel);
    m_s64PwmDutyDev = verifyPulseWidth2Duty(m_s64PwmDevWidth, period);
    // After clamping, the duty was rounded down and no longer matches the width exactly. With a
    // period of 10000000 and a limit of 499936 the duty becomes 499, and the width is set to
    // 499000, still within the limit. With m_bHold set, the clamped width stays.
    if (status != API_VERIFY_OK && !source->m_func->m_bHold)
        m_s64PwmDevWidth = veriPulseDuty2Width(m_s64PwmDutyDev, period);
    DUTY_DEVIATION.notify(channel, status, m_s64PwmDutyDev);
    showDeviation(*this, channel);
    return API_OK;
}

s64 CApiPWM::widthDevMaximum(const CApiSource& source) {
    // The floor of 0 keeps the range valid when the room is no larger than the margin; the only
    // deviation allowed is then 0.
    return std::max<s64>(pwmDeviationRoom(source) - EDGE_MARGIN, 0);
}

s64 CApiPWM::dutyDevMaximum(const CApiSource& source) {
    return verifyPulseWidth2Duty(widthDevMaximum(source), source.m_freq->m_s64Period);
}

// Clamps the caller's width in place. Without a source there is no limit to apply, so the width
// stays as it is and counts as OK.
TApiVerifyStatusEnum CApiPWM::verifyModPwmWidthDev(s64& width, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    return source != nullptr ? verifyRange(width, {0, widthDevMaximum(*source)}) : API_VERIFY_OK;
}

TApiVerifyStatusEnum CApiPWM::verifyModPwmDutyDev(s64& duty, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_VERIFY_OK;
    const ValueRange limits{0, dutyDevMaximum(*source)};
    const TApiVerifyStatusEnum status = verifyRange(duty, limits);
    DUTY_DEVIATION.on(channel).reportRange(duty, limits);
    return status;
}

s64 CApiPWM::veriPulseDuty2Width(s64 duty, s64 period) {
    // In integers: a double puts 7 % of 1 ms a hair above 700000, which would round up.
    const s64 whole = saturatingMultiply(period / FULL_DUTY, duty);
    // Splitting the period keeps the products small, and the remainder decides the rounding. For a
    // period of 12345 and a duty of 700, whole is 700 and rest is 1641500, which adds 164 and 1
    // for the remainder: 865.
    const s64 rest = saturatingMultiply(period % FULL_DUTY, duty);
    return saturatingAdd<s64>(whole, rest / FULL_DUTY + (rest % FULL_DUTY > 0 ? 1 : 0));
}

s64 CApiPWM::verifyPulseWidth2Duty(s64 width, s64 period) {
    // A double can fall just short of an exact duty, and the deviation would then shrink each time it is set again.
    const s64 duty = ::verifyPulseWidth2Duty(width, period);
    // The next higher duty is taken only if it converts back to exactly this width. If the
    // division gave 699 for 700000 out of 10000000, 700 gives 700000 again and is returned. The
    // first test keeps the result from passing FULL_DUTY.
    return duty < FULL_DUTY && veriPulseDuty2Width(duty + 1, period) == width ? duty + 1 : duty;
}
