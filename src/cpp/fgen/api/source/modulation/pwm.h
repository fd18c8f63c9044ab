// The parameters of pulse-width modulation. The setters behave like those of analog.h.
#pragma once

#include "fgen/api/source/modulation/mod_limits.h"
#include "include/type/api_types.h"
#include "include/type/signal_types.h"

/// The deviation is kept both as a width and as a duty; setting either derives the other from the carrier's period.
class CApiPWM {
public:
    static constexpr s64 WIDTH_DEV_DEFAULT = 500'000; ///< 50 µs
    static constexpr s64 DUTY_DEV_DEFAULT = 5 * DUTY_RATIO;

    /// In modulation mode, switching on also sets the channel's phase to 0.
    ApiStatus SetPwmModState(bool on, ApiChan channel);
    ApiStatus SetPwmModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus SetPwmModFreq(s64 frequency, ApiChan channel);
    ApiStatus SetPwmModShape(TModShapeEnum shape, ApiChan channel);
    ApiStatus SetPwmDevWidth(s64 width, ApiChan channel);
    ApiStatus SetPwmDutyDev(s64 duty, ApiChan channel);
    void SetDefState(bool isDefault) { m_bDefState = isDefault; }

    ApiStatus GetPwmModState(bool& on) const { return copyOut(on, m_bPwmState); }
    ApiStatus GetPwmModSource(TModSourceTypeEnum& source) const { return copyOut(source, m_euPwmModSource); }
    ApiStatus GetPwmModFreq(s64& frequency) const { return copyOut(frequency, m_s64PwmModFreq); }
    ApiStatus GetPwmModShape(TModShapeEnum& shape) const { return copyOut(shape, m_euPwmModWave); }
    ApiStatus GetPwmDevWidth(s64& width) const { return copyOut(width, m_s64PwmDevWidth); }
    ApiStatus GetPwmDutyDev(s64& duty) const { return copyOut(duty, m_s64PwmDutyDev); }

    /// The largest deviation that the channel's pulse leaves room for, as a width and as a duty.
    static s64 widthDevMaximum(const CApiSource& source);
    static s64 dutyDevMaximum(const CApiSource& source);

    static TApiVerifyStatusEnum verifyModPwmWidthDev(s64& width, ApiChan channel);
    /// Clamps the duty deviation and reports its range.
    static TApiVerifyStatusEnum verifyModPwmDutyDev(s64& duty, ApiChan channel);
    /// Rounds up. The duty is in 0.01 %, the times in 1e-10 s.
    static s64 veriPulseDuty2Width(s64 duty, s64 period);
    /// Rounds toward zero.
    static s64 verifyPulseWidth2Duty(s64 width, s64 period);

    bool m_bPwmState = false;
    s64 m_s64PwmModFreq = MOD_FREQ_DEFAULT;   ///< µHz
    s64 m_s64PwmDevWidth = WIDTH_DEV_DEFAULT; ///< 1e-10 s
    s64 m_s64PwmDutyDev = DUTY_DEV_DEFAULT;   ///< 0.01 %
    TModSourceTypeEnum m_euPwmModSource = MOD_SOURCE_INTERNAL;
    TModShapeEnum m_euPwmModWave = MOD_WAVE_SINE;
    bool m_bDefState = true;
};
