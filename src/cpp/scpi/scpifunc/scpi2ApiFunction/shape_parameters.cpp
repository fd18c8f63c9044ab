// The parameters of square, ramp and pulse. MINimum and MAXimum name what the present period leaves room for; the
// setters clamp again, by limits that also count the edges as they are.
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/mode_rules.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/timing.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"
#include "utility/utility.h"

#include <cmath>

namespace {

using S = CApiSource;

constexpr s64 HALF_DUTY = FULL_DUTY / 2;
constexpr s64 DEFAULT_EDGE = 30;

constexpr Keyword<bool> HOLDS_WIDTH[] = {{"WIDTh", true}, {"DCYCle", false}};

Limits squareDuties(const S& source) {
    if (source.m_func->m_bSquFastTranStatus)
        return {HALF_DUTY, HALF_DUTY};
    return limitsFrom(squareDutyLimits(source.m_freq->m_s64Freq), HALF_DUTY);
}

Limits symmetries(const S& source) {
    return limitsFrom(rampSymmetryLimits(source.m_freq->m_s64Freq), FULL_SYMMETRY / 2);
}

PulseTiming pulseTiming(const S& source) { return {source.m_freq->m_s64Period, source.m_func->m_bHold}; }

Limits pulseWidths(const S& source) {
    return limitsFrom(pulseTiming(source).widthsAtShortestEdges(), CApiFunction::DEFAULT_PULSE_WIDTH);
}

/// The share of the period, from 0 to 1.
f64 shareOf(const S& source, s64 width) {
    return static_cast<f64>(width) * static_cast<f64>(source.m_freq->m_s64Freq) / FREQ_TIMES_PERIOD;
}

/// The setting's limits are rounded to the nearest duty, and so can differ by a unit from those of the query.
Limits pulseDutiesToSet(const S& source) {
    const PulseTiming timing = pulseTiming(source);
    const ValueRange widths = timing.widthsAtShortestEdges().intersect(timing.widthsOfDuties());
    const auto dutyOf = [&](s64 width) { return toInteger<s64>(std::round(shareOf(source, width) * FULL_DUTY)); };
    const s64 min = std::max(dutyOf(widths.min), DUTY_LIMITS.min);
    return {min, std::max(dutyOf(widths.max), min), HALF_DUTY};
}

f64 percentOf(const S& source, s64 width) { return shareOf(source, width) * 100; }

Limits pulseDutiesToAnswer(const S& source) {
    const ValueRange widths = pulseTiming(source).widthsAtShortestEdges();
    const auto bounded = [](f64 duty) { return std::clamp(toInteger<s64>(duty), DUTY_LIMITS.min, DUTY_LIMITS.max); };
    return {bounded(std::ceil(percentOf(source, widths.min) * DUTY_RATIO)),
            bounded(std::floor(percentOf(source, widths.max) * DUTY_RATIO))};
}

Limits leadingEdges(const S& source) {
    const PulseTiming timing = pulseTiming(source);
    return limitsFrom(timing.edgeLimits(source.m_func->m_s64PulWidth, timing.shortestEdge()), DEFAULT_EDGE);
}

Limits trailingEdges(const S& source) {
    const CApiFunction& pulse = *source.m_func;
    return limitsFrom(pulseTiming(source).edgeLimits(pulse.m_s64PulWidth, pulse.m_s64PluLeading), DEFAULT_EDGE);
}

Limits transitionTimes(const S&) {
    return {isHighBandwidth() ? CApiFunction::FASTEST_TRANSITION : CApiFunction::DEFAULT_TRANSITION,
            CApiFunction::SLOWEST_TRANSITION, CApiFunction::DEFAULT_TRANSITION};
}

std::optional<s64> readTransitionTime(std::string_view text) {
    s64 value = 0;
    return SCPITimeConvert001Ns(text, value) == SCP_OK ? std::optional(value) : std::nullopt;
}

/// A number above the carrier's limit asks for the setter's maximum, which during a sweep may be a higher one.
template <auto Setter>
s32 setShare(S& source, Param param, NumberReader reader, const Limits& limits) {
    const auto share = readNumber(param, reader, limits);
    return store<Setter>(source, share > limits.max ? std::optional<s64>(FULL_DUTY) : share);
}

void hold(S& source, bool width) {
    if (source.m_func->m_bHold != width)
        source.ApiSourceFunction_SetPulseHold(width);
}

/// Of the pulse's width and duty, the one that was set last is held when the period changes.
template <auto Setter>
s32 setAndHold(const Command& command, NumberReader reader, Limits (*limits)(const S&), bool width) {
    return with<S>(command, [&](S& source) {
        const auto value = readNumber(command[0], reader, limits(source));
        if (value)
            hold(source, width);
        return store<Setter>(source, value);
    });
}

} // namespace

// ---- Square

s32 SCPISourFuncSquDcycSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        if (source.m_func->m_bSquFastTranStatus)
            return ADAPTER_REFUSED;
        return setShare<&S::ApiSourceFunction_SetSquareDuty>(source, command[0], scaledNumber<DUTY_RATIO>,
                                                             squareDuties(source));
    });
}

s32 SCPISourFuncSquDcycQuery(const Command& command) {
    return queryNumber<&S::ApiSourceFunction_GetSquareDuty>(command, asFixed<DUTY_RATIO>, squareDuties);
}

s32 SCPISourFuncSquTranStatSet(const Command& command) {
    if (isAmplified())
        return ADAPTER_DONE;
    return with<S>(command, [&](S& source) {
        const auto on = matchKeyword(command[0], ON_OFF);
        if (on == true && !allowsFastTransition(source.m_s32Mode))
            return ADAPTER_REFUSED;
        return store<&S::ApiSourceFunction_SetSquareFastTran>(source, on);
    });
}

s32 SCPISourFuncSquTranStatQuery(const Command& command) {
    return queryKeyword<&S::ApiSourceFunction_GetSquareFastTran>(command, ON_OFF, BLANK);
}

s32 SCPISourFuncSquTranTimeSet(const Command& command) {
    return setNumber<&S::ApiSourceFunction_SetSquareTranTime>(command, readTransitionTime, transitionTimes);
}

s32 SCPISourFuncSquTranTimeQuery(const Command& command) {
    return queryNumber<&S::ApiSourceFunction_GetSquareTranTime>(command, asFixed<TRANSITION_RATIO>, transitionTimes);
}

// ---- Ramp

s32 SCPISourFuncRampSymmSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        return setShare<&S::ApiSourceFunction_SetRampSymm>(source, command[0], scaledNumber<SYMMETRY_RATIO>,
                                                           symmetries(source));
    });
}

s32 SCPISourFuncRampSymmQuery(const Command& command) {
    return queryNumber<&S::ApiSourceFunction_GetRampSymm>(command, asFixed<SYMMETRY_RATIO>, symmetries);
}

// ---- Pulse

s32 SCPISourFuncPulDutySet(const Command& command) {
    return setAndHold<&S::ApiSourceFunction_SetPulseDuty>(command, scaledNumber<DUTY_RATIO>, pulseDutiesToSet, false);
}

s32 SCPISourFuncPulDutyQuery(const Command& command) {
    return with<S>(command, [&](S& source) {
        if (!source.m_func->m_bHold)
            return queryNumber<&S::ApiSourceFunction_GetPulseDuty>(command, asFixed<DUTY_RATIO>, pulseDutiesToAnswer);
        const auto width =
            presentOrLimit(command[0], source.m_func->m_s64PulWidth, pulseWidths(source).withoutDefault());
        return width ? replyReal(percentOf(source, *width), BLANK) : ADAPTER_REFUSED;
    });
}

s32 SCPISourFuncPulWidthSet(const Command& command) {
    return setAndHold<&S::ApiSourceFunction_SetPulseWidth>(command, readTime, pulseWidths, true);
}

s32 SCPISourFuncPulWidthQuery(const Command& command) {
    return queryNumber<&S::ApiSourceFunction_GetPulseWidth>(command, asFixed<TIME_RATIO>, pulseWidths);
}

s32 SCPISourFuncPulLeadingSet(const Command& command) {
    return setNumber<&S::ApiSourceFunction_SetPulseLeading>(command, readTime, leadingEdges);
}

s32 SCPISourFuncPulLeadingQuery(const Command& command) {
    return queryNumber<&S::ApiSourceFunction_GetPulseLeading>(command, asFixed<TIME_RATIO>, leadingEdges);
}

s32 SCPISourFuncPulTrailingSet(const Command& command) {
    return setNumber<&S::ApiSourceFunction_SetPulseTrailing>(command, readTime, trailingEdges);
}

/// Unlike its neighbours, it answers DEFault too.
s32 SCPISourFuncPulTrailingQuery(const Command& command) {
    return with<S>(command, [&](S& source) {
        return replyPresentOrLimit(command[0], source.m_func->m_s64PluTrailing, trailingEdges(source),
                                   asFixed<TIME_RATIO>);
    });
}

s32 SCPISourFuncPulsHoldSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        const auto width = matchKeyword(command[0], HOLDS_WIDTH);
        if (!width)
            return ADAPTER_REFUSED;
        hold(source, *width);
        return ADAPTER_DONE;
    });
}

s32 SCPISourFuncPulsHoldQuery(const Command& command) {
    return queryKeyword<&S::ApiSourceFunction_GetPulseHold>(command, HOLDS_WIDTH);
}
