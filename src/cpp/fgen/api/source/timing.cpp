#include "fgen/api/source/timing.h"

#include <cmath>

#include "include/type/numeric.h"

namespace {

s64 rounded(f64 value, Rounding rounding) {
    if (rounding == Rounding::Up)
        return toInteger<s64>(std::ceil(value));
    return toInteger<s64>(rounding == Rounding::Nearest ? std::round(value) : value);
}

} // namespace

f64 freq2Per(s64 frequency) {
    return std::ceil(FREQ_TIMES_PERIOD / static_cast<f64>(frequency));
}

s64 periodOf(s64 frequency) {
    return toInteger<s64>(freq2Per(frequency));
}

s64 per2Freq(s64 period, Rounding rounding) {
    return rounded(FREQ_TIMES_PERIOD / static_cast<f64>(period), rounding);
}

s32 verifyRamp2Symm(s64 edge, f64 period) {
    return toInteger<s32>(std::ceil(static_cast<f64>(edge) * FULL_SYMMETRY / period));
}

s64 verifyPulseWidth2Duty(s64 width, s64 period, Rounding rounding) {
    constexpr f64 LARGEST_SHOWN = 99'999.9999;
    const f64 duty = static_cast<f64>(width) * (FULL_DUTY / static_cast<f64>(period));
    return rounded(duty > LARGEST_SHOWN ? duty / 10 : duty, rounding);
}

s64 veriPulseDuty2Width(s64 duty, s64 period, Rounding rounding) {
    return rounded(static_cast<f64>(period) * (static_cast<f64>(duty) / FULL_DUTY), rounding);
}

s32 pulseDutyOf(s64 width, s64 frequency) {
    const f64 share = static_cast<f64>(width) * static_cast<f64>(frequency) / FREQ_TIMES_PERIOD;
    const s32 duty = toInteger<s32>(std::round(share * FULL_DUTY));
    return duty > FULL_DUTY ? FULL_DUTY - 1 : duty;
}
