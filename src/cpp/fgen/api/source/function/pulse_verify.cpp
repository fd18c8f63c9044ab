#include "fgen/api/source/function/pulse_verify.h"

#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/timing.h"
#include "io/client/ui_ids.h"
#include "io/client/ui_warnings.h"

namespace {

constexpr LimitNotices PWM_NOTICES{LIMIT_PWM_WIDTH_LOW, LIMIT_PWM_WIDTH_HIGH};

PulseTiming timingOf(const CApiSource& source) {
    return {source.m_freq->m_s64Period, source.m_func->m_bHold};
}

PanelParam timeParam(const CApiSource& source, SourceParamId id) {
    return {source.em_ApiChanId, id, TIME_RATIO};
}

PanelParam dutyParam(const CApiSource& source, SourceParamId id = UI_PULSE_DUTY) {
    return {source.em_ApiChanId, id, DUTY_RATIO};
}

s32 dutyOf(const CApiSource& source, s64 width) {
    return pulseDutyOf(width, source.m_freq->m_s64Freq);
}

ValueRange dutyLimits(const CApiSource& source) {
    return {dutyOf(source, source.m_func->m_s64PulWidthMin), dutyOf(source, source.m_func->m_s64PulWidthMax)};
}

/// Stores the width, at the expense of the trailing edge if need be. Returns the limits that decided.
ValueRange storeWidth(CApiSource& source, s64 width) {
    CApiFunction& func = *source.m_func;
    const PulseTiming timing = timingOf(source);
    const s64 shortest = timing.shortestEdge();
    const ValueRange widest = timing.widthLimits(shortest, shortest);
    func.m_s64PulWidth = width;
    if (widest.contains(width))
        return widest;

    // After a rise of the period the stored leading edge can be shorter than the shortest, and leave more room.
    func.m_s64PluTrailing = shortest;
    const ValueRange withLeading = timing.widthLimits(func.m_s64PluLeading, shortest);
    if (withLeading.contains(width)) {
        if (width != withLeading.min && width != withLeading.max)
            func.m_s64PluTrailing = std::max(SHORTEST_EDGE, timing.longestEdge(width, func.m_s64PluLeading));
        return withLeading;
    }

    // With the duty held it is the duty's check that tells the user.
    const LimitNotices notices =
        func.m_bHold ? LimitNotices{LIMIT_PULSE_WIDTH_LOW, LIMIT_PULSE_WIDTH_HIGH} : LimitNotices{};
    func.m_s64PulWidth = timeParam(source, UI_PULSE_WIDTH).clamp(width, widest, notices);
    func.m_s32PulDuty = dutyOf(source, func.m_s64PulWidth);
    return widest;
}

s64 checkEdge(const CApiSource& source, SourceParamId id, s64 edge, s64 otherEdge, LimitNotices notices) {
    const PanelParam param = timeParam(source, id);
    const ValueRange limits = timingOf(source).edgeLimits(source.m_func->m_s64PulWidth, otherEdge);
    edge = param.clamp(edge, limits, notices);
    param.report(edge);
    param.reportRange(edge, limits);
    return edge;
}

bool playsPwm(const CApiSource& source) {
    return source.m_s32Mode == API_MODE_MOD && source.m_mod->m_pwm->m_bPwmState;
}

/// Sets a running PWM's deviation again. After a change of waveform that takes the whole route of a setting; a change
/// of frequency, whose own route follows, only stores it.
void setPwmDeviationAgain(CApiSource& source, CheckOrigin origin) {
    if (!playsPwm(source))
        return;
    CApiPWM& pwm = *source.m_mod->m_pwm;
    if (origin == CheckOrigin::Function)
        reapplyPwmDeviation(source);
    else if (source.m_func->m_bHold)
        pwm.SetPwmDevWidth(pwm.m_s64PwmDevWidth, source.em_ApiChanId);
    else
        pwm.SetPwmDutyDev(pwm.m_s64PwmDutyDev, source.em_ApiChanId);
}

void verifyPulseDuty(CApiSource& source, CheckOrigin origin) {
    checkPulseDuty(source, source.m_func->m_s32PulDuty, origin);
    setPwmDeviationAgain(source, origin);
}

void verifyPulseLeading(CApiSource& source, CheckOrigin origin) {
    checkPulseLeading(source, source.m_func->m_s64PluLeading);
    if (origin == CheckOrigin::Function)
        recheckPwmDeviation(source);
    else
        setPwmDeviationAgain(source, origin);
    timeParam(source, UI_PULSE_LEADING).report(source.m_func->m_s64PluLeading);
}

void verifyPulseTrailing(CApiSource& source, CheckOrigin origin) {
    checkPulseTrailing(source, source.m_func->m_s64PluTrailing);
    if (origin != CheckOrigin::Function)
        setPwmDeviationAgain(source, origin);
    timeParam(source, UI_PULSE_TRAILING).report(source.m_func->m_s64PluTrailing);
}

void pwmDevWidthProc(const CApiSource& source, CApiPWM& pwm) {
    pwm.m_s64PwmDevWidth = timeParam(source, UI_PWM_WIDTH_DEVIATION)
                               .clamp(pwm.m_s64PwmDevWidth, {0, pwmDeviationRoom(source)}, PWM_NOTICES);
    pwm.m_s64PwmDutyDev = verifyPulseWidth2Duty(pwm.m_s64PwmDevWidth, source.m_freq->m_s64Period);
}

void pwmDutyDevProc(const CApiSource& source, CApiPWM& pwm) {
    const s64 period = source.m_freq->m_s64Period;
    const CheckedValue width =
        checkValue(veriPulseDuty2Width(pwm.m_s64PwmDutyDev, period, Rounding::Down), {0, pwmDeviationRoom(source)});
    pwm.m_s64PwmDevWidth = width.value;
    if (width.clamped())
        pwm.m_s64PwmDutyDev = verifyPulseWidth2Duty(width.value, period);
    dutyParam(source, UI_PWM_DUTY_DEVIATION).notify(width.status, PWM_NOTICES, pwm.m_s64PwmDutyDev);
}

} // namespace

void checkPulseWidth(CApiSource& source, s64 width) {
    CApiFunction& func = *source.m_func;
    const ValueRange limits = storeWidth(source, width);
    func.m_s64PulWidthMin = limits.min;
    func.m_s64PulWidthMax = limits.max;

    dutyParam(source).reportForced(func.m_s32PulDuty);
    dutyParam(source).reportRange(func.m_s32PulDuty, dutyLimits(source));
    timeParam(source, UI_PULSE_LEADING).reportForced(func.m_s64PluLeading);
    timeParam(source, UI_PULSE_TRAILING).reportForced(func.m_s64PluTrailing);
    checkPulseLeading(source, func.m_s64PluLeading);
    timeParam(source, UI_PULSE_WIDTH).reportForced(func.m_s64PulWidth);
    timeParam(source, UI_PULSE_WIDTH).reportRange(func.m_s64PulWidth, limits);
}

void checkPulseDuty(CApiSource& source, s32 duty, CheckOrigin origin) {
    CApiFunction& func = *source.m_func;
    verifyPara(duty, origin == CheckOrigin::Function ? DUTY_LIMITS : ValueRange{0, FULL_DUTY});
    func.m_s32PulDuty = duty;
    checkPulseWidth(source, veriPulseDuty2Width(duty, source.m_freq->m_s64Period, Rounding::Down));

    const s32 allowed = dutyParam(source).clamp(duty, dutyLimits(source), {LIMIT_DUTY_LOW, LIMIT_DUTY_HIGH});
    if (allowed != duty) {
        func.m_s32PulDuty = allowed;
        dutyParam(source).reportForced(allowed);
    }
}

void checkPulseLeading(CApiSource& source, s64 edge) {
    CApiFunction& func = *source.m_func;
    func.m_s64PluLeading = checkEdge(source, UI_PULSE_LEADING, edge, timingOf(source).shortestEdge(),
                                     {LIMIT_LEADING_EDGE_LOW, LIMIT_LEADING_EDGE_HIGH});
    checkPulseTrailing(source, func.m_s64PluTrailing);
}

void checkPulseTrailing(CApiSource& source, s64 edge) {
    CApiFunction& func = *source.m_func;
    func.m_s64PluTrailing = checkEdge(source, UI_PULSE_TRAILING, edge, func.m_s64PluLeading,
                                      {LIMIT_TRAILING_EDGE_LOW, LIMIT_TRAILING_EDGE_HIGH});
}

void verifyPulseWidth(CApiSource& source, s64 width) {
    CApiFunction& func = *source.m_func;
    checkPulseWidth(source, width);
    func.m_s32PulDuty = dutyOf(source, func.m_s64PulWidth);
    dutyParam(source).reportForced(func.m_s32PulDuty);
}

void verifyPulseParams(CApiSource& source, CheckOrigin origin) {
    const CApiFunction& func = *source.m_func;
    if (func.m_bHold) {
        verifyPulseWidth(source, func.m_s64PulWidth);
        setPwmDeviationAgain(source, origin);
    } else {
        verifyPulseDuty(source, origin);
    }
    verifyPulseLeading(source, origin);
    verifyPulseTrailing(source, origin);
    if (origin == CheckOrigin::Function)
        setPwmDeviationAgain(source, origin);
}

s64 pwmDeviationRoom(const CApiSource& source) {
    const CApiFunction& func = *source.m_func;
    return timingOf(source).deviationRoom(func.m_s64PulWidth, func.m_s64PluLeading, func.m_s64PluTrailing);
}

void reapplyPwmDeviation(CApiSource& source) {
    const CApiPWM& pwm = *source.m_mod->m_pwm;
    if (source.m_func->m_bHold)
        source.ApiSourceMod_SetPwmDevWidth(pwm.m_s64PwmDevWidth);
    else
        source.ApiSourceMod_SetPwmDutyDev(pwm.m_s64PwmDutyDev);
}

void recheckPwmDeviation(CApiSource& source) {
    if (!playsPwm(source))
        return;
    CApiPWM& pwm = *source.m_mod->m_pwm;
    if (source.m_func->m_bHold)
        pwmDevWidthProc(source, pwm);
    else
        pwmDutyDevProc(source, pwm);
    dutyParam(source, UI_PWM_DUTY_DEVIATION).report(pwm.m_s64PwmDutyDev);
    timeParam(source, UI_PWM_WIDTH_DEVIATION).report(pwm.m_s64PwmDevWidth);
    source.m_mod->ApiModPwmState2Drv();
}
