// FREQuency and PERiod: the carrier, and the four frequencies of a sweep. MINimum and MAXimum are the model's limits
// for the waveform; the setters may clamp further, for the mode or a coupling.
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/timing.h"
#include "fgen/api/trigger/trigger.h"
#include "include/type/units.h"
#include "io/client/ui_batch.h"
#include "scpi/scpifunc/adapter_frame.h"

#include <cstdlib>

namespace {

using S = CApiSource;

bool hasHarmonics(const S& source) { return source.m_func->m_function == BASIC_WAVE_HARM; }

template <s64 Default>
Limits frequencies(const S& source) {
    const ValueRange range = waveFrequencyLimits(source);
    return limitsFrom(range, Default);
}

Limits periods(const S& source) {
    const ValueRange range = waveFrequencyLimits(source);
    return {periodOf(range.max), periodOf(range.min)};
}

/// A setting's slow end is the design's, where a query answers the model's.
Limits frequenciesToSet(const S& source) {
    const CApiFrequency& design = *source.m_freq;
    return {hasHarmonics(source) ? design.m_s64HarmFreqMin : design.m_s64FreqMin, waveFrequencyLimits(source).max,
            CApiFrequency::DEFAULT_CARRIER};
}

Limits periodsToSet(const S& source) {
    const Limits limits = frequenciesToSet(source);
    return {periodOf(*limits.max), periodOf(*limits.min), periodOf(*limits.def)};
}

Limits centres(const S& source) {
    const s64 halfSpan = std::abs(source.m_freq->m_s64SweepSpanFreq / 2);
    const s64 max =
        hasHarmonics(source) ? get<&S::ApiSourceModel_Gets64SinFreqMax>(source) : waveFrequencyLimits(source).max;
    return {saturatingAdd(source.m_s64FreqMin, halfSpan), max - halfSpan, CApiFrequency::DEFAULT_CENTRE};
}

Limits spans(const S& source) {
    const ValueRange range = waveFrequencyLimits(source);
    const s64 centre = source.m_freq->m_s64SweepCenterFreq;
    const s64 room = std::min(centre - range.min, range.max - centre);
    return {saturatingMultiply<s64>(-2, room), saturatingMultiply<s64>(2, room), CApiFrequency::DEFAULT_SPAN};
}

/// The setter checks the stored value against limits that have moved.
template <auto Setter, auto Getter>
void setAgain(S& source) {
    (source.*Setter)(get<Getter>(source));
}

void recheckBurst(S& source) {
    if (!source.m_burst->isGated())
        setAgain<&S::ApiSourceBurst_SetNCycles, &S::ApiSourceBurst_GetNCycles>(source);
    if (source.m_burst->isInfinite()) {
        if (CApiTrigger* trigger = serviceOf<CApiTrigger>(source.em_ApiChanId))
            trigger->ApiTrigger_SetTrigAbort(true);
    }
    setAgain<&S::ApiSourceBurst_SetIntPeriod, &S::ApiSourceBurst_GetIntPeriod>(source);
}

enum class CarrierAs { Frequency, Period };

void recheckModulation(S& source, CarrierAs given) {
    const TModTypeEnum type = get<&S::ApiSourceMod_GetType>(source);
    if (type == MOD_FM)
        setAgain<&S::ApiSourceMod_SetFmFreqDeviation, &S::ApiSourceMod_GetFmFreqDeviation>(source);
    else if (type == MOD_ASK)
        setAgain<&S::ApiSourceMod_SetAskModVoltage, &S::ApiSourceMod_GetAskModVoltage>(source);
    else if (type == MOD_SUM)
        setAgain<&S::ApiSourceMod_SetSumScale, &S::ApiSourceMod_GetSumScale>(source);
    else if (type == MOD_PWM && given == CarrierAs::Frequency)
        setAgain<&S::ApiSourceMod_SetPwmDevWidth, &S::ApiSourceMod_GetPwmDevWidth>(source);
}

template <auto Setter>
s32 setCarrier(const Command& command, NumberReader reader, Limits (*limits)(const S&), CarrierAs given) {
    return with<S>(command, [&](S& source) {
        const auto value = readNumber(command[0], reader, limits(source));
        if (!value)
            return ADAPTER_REFUSED;
        const UiBatch reports; // programs step the carrier at a high rate, and each step makes ten lines
        (source.*Setter)(*value);
        if (source.m_s32Mode == API_MODE_BURST)
            recheckBurst(source);
        else if (source.m_s32Mode == API_MODE_MOD)
            recheckModulation(source, given);
        return ADAPTER_DONE;
    });
}

/// The queries of this group ignore a parameter other than MINimum and MAXimum.
template <auto Getter>
s32 query(const Command& command, Limits (*limits)(const S&), s64 ratio = FREQ_RATIO) {
    return with<S>(command, [&](S& source) {
        return replyFixed(matchLimit(command[0], limits(source).withoutDefault()).value_or(get<Getter>(source)), ratio);
    });
}

constexpr auto carriers = frequencies<CApiFrequency::DEFAULT_CARRIER>;
constexpr auto starts = frequencies<CApiFrequency::DEFAULT_START>;
constexpr auto stops = frequencies<CApiFrequency::DEFAULT_STOP>;

} // namespace

s32 SCPISrcFreqCarrierFreqSet(const Command& command) {
    return setCarrier<&S::ApiSourceFrequency_SetFrequency>(command, readFrequency, frequenciesToSet,
                                                           CarrierAs::Frequency);
}

s32 SCPISrcFreqCarrierFreqQuery(const Command& command) {
    return query<&S::ApiSourceFrequency_GetFrequency>(command, carriers);
}

s32 SCPISrcFreqCarrierPerSet(const Command& command) {
    return setCarrier<&S::ApiSourceFrequency_SetPeriod>(command, readTime, periodsToSet, CarrierAs::Period);
}

s32 SCPISrcFreqCarrierPerQuery(const Command& command) {
    return query<&S::ApiSourceFrequency_GetPeriod>(command, periods, TIME_RATIO);
}

s32 SCPISourFreqCentSet(const Command& command) {
    return setNumber<&S::ApiSourceFrequency_SetCenterFrequency>(command, readFrequency, centres);
}

s32 SCPISourFreqCentQuery(const Command& command) {
    return query<&S::ApiSourceFrequency_GetCenterFrequency>(command, centres);
}

s32 SCPISourFreqSpanSet(const Command& command) {
    return setNumber<&S::ApiSourceFrequency_SetSpanFrequency>(command, readFrequency, spans);
}

s32 SCPISourFreqSpanQuery(const Command& command) {
    return query<&S::ApiSourceFrequency_GetSpanFrequency>(command, spans);
}

s32 SCPISourFreqStartSet(const Command& command) {
    return setNumber<&S::ApiSourceFrequency_SetStartFrequency>(command, readFrequency, starts);
}

s32 SCPISourFreqStartQuery(const Command& command) {
    return query<&S::ApiSourceFrequency_GetStartFrequency>(command, starts);
}

s32 SCPISourFreqStopSet(const Command& command) {
    return setNumber<&S::ApiSourceFrequency_SetStopFrequency>(command, readFrequency, stops);
}

s32 SCPISourFreqStopQuery(const Command& command) {
    return query<&S::ApiSourceFrequency_GetStopFrequency>(command, stops);
}
