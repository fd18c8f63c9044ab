// SWEep, and its marker: MARKer:FREQuency and OUTPut:SYNC:MODE.
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/frequency/frequency.h"
#include "scpi/scpifunc/source_forms.h"

namespace {

using S = CApiSource;
using enum CApiSweep::Stage;

constexpr Keyword<TSweepTypeEnum> SPACINGS[] = {
    {"LINear", SWEEP_LINEAR}, {"LOGarithmic", SWEEP_LOG}, {"STEP", SWEEP_STEP}};
constexpr Keyword<bool> SYNC_MODES[] = {{"MARKer", true}, {"NORMal", false}};
constexpr Limits STEPS{CApiSweep::STEP_MIN, CApiSweep::STEP_MAX};

// A setting's MAXimum is the stage's own; the setter lowers it to what the other stages leave.
constexpr Limits SWEEP_TIMES{CApiSweep::TIME_MIN, CApiSweep::TIME_MAX, CApiSweep::TIME_DEFAULT};
constexpr Limits HOLD_TIMES{0, CApiSweep::HOLD_MAX, 0};

Limits markerFrequencies(const S& source) {
    const auto [low, high] = std::minmax(source.m_freq->m_s64SweepStartFreq, source.m_freq->m_s64SweepStopFreq);
    return {low, high};
}

/// A count of steps reaches the sweep within +-32767; the sweep clamps it further.
std::optional<s64> readSteps(std::string_view text) {
    constexpr s64 FARTHEST = 32767;
    const auto steps = plainNumber<1>(text);
    return steps ? std::optional(std::clamp(*steps, -FARTHEST, FARTHEST)) : std::nullopt;
}

bool isSweeping(const S& source) { return source.m_s32Mode == API_MODE_SWEEP && source.m_sweep->m_bSweepEnState; }

std::optional<s64> readSweepTime(std::string_view text) {
    const auto time = readTime(text);
    return time ? std::optional(*time / (TIME_RATIO / SWEEP_TIME_RATIO)) : std::nullopt;
}

template <auto Setter>
s32 setTime(const Command& command, const Limits& limits) {
    return setNumber<Setter>(command, readSweepTime, limits, NO_CHANNEL_RESULT);
}

template <auto Getter>
s32 queryTime(const Command& command, CApiSweep::Stage stage) {
    return withSourceAndTrigger(command, [&](S& source, CApiTrigger& trigger) {
        const Limits limits{CApiSweep::timeMinimum(stage), source.m_sweep->timeMaximum(stage, trigger.m_emTrigSource)};
        return replyPresentOrLimit(command[0], get<Getter>(source), limits, asFixed<SWEEP_TIME_RATIO>);
    });
}

} // namespace

// clang-format off
s32 SCPISourSweTimeSet(const Command& c)         { return setTime<&S::ApiSourceSweep_SetSweepTime>(c, SWEEP_TIMES); }
s32 SCPISourSweRtimeSet(const Command& c)        { return setTime<&S::ApiSourceSweep_SetReturnTime>(c, HOLD_TIMES); }
s32 SCPISourSweHtimeStartSet(const Command& c)   { return setTime<&S::ApiSourceSweep_SetStartHold>(c, HOLD_TIMES); }
s32 SCPISourSweHtimeStopSet(const Command& c)    { return setTime<&S::ApiSourceSweep_SetStopHold>(c, HOLD_TIMES); }
s32 SCPISourSweTimeQuery(const Command& c)       { return queryTime<&S::ApiSourceSweep_GetSweepTime>(c, SWEEP_TIME); }
s32 SCPISourSweRtimeQuery(const Command& c)      { return queryTime<&S::ApiSourceSweep_GetReturnTime>(c, RETURN_TIME); }
s32 SCPISourSweHtimeStartQuery(const Command& c) { return queryTime<&S::ApiSourceSweep_GetStartHold>(c, START_HOLD); }
s32 SCPISourSweHtimeStopQuery(const Command& c)  { return queryTime<&S::ApiSourceSweep_GetStopHold>(c, STOP_HOLD); }
// clang-format on

s32 SCPISourSweStatSet(const Command& command) {
    if (!command[0])
        return ADAPTER_REFUSED;
    return switchTriggeredMode<&S::ApiSourceSweep_SetSweepState>(command, API_MODE_SWEEP);
}

s32 SCPISourSweStatQuery(const Command& command) {
    return withSource(command, [](S& source) { return replyInteger(isSweeping(source)); });
}

s32 SCPISourSweSpacSet(const Command& command) {
    return setKeyword<&S::ApiSourceSweep_SetType>(command, SPACINGS, NO_CHANNEL_RESULT);
}

s32 SCPISourSweSpacQuery(const Command& command) {
    return withSource(command, [](S& source) { return replyKeyword(source.m_sweep->m_emSweepType, SPACINGS); });
}

s32 SCPISourSweStepSet(const Command& command) {
    return setNumber<&S::ApiSourceSweep_SetStep>(command, readSteps, STEPS, NO_CHANNEL_RESULT);
}

s32 SCPISourSweStepQuery(const Command& command) {
    return queryNumber<&S::ApiSourceSweep_GetStep>(command, asFixed<1>, STEPS, NO_CHANNEL_RESULT);
}

s32 SCPISourMarkFreqSet(const Command& command) {
    return setNumber<&S::ApiSourceSweep_SetMKrFrequency>(command, readFrequency, markerFrequencies, NO_CHANNEL_RESULT);
}

s32 SCPISourMarkFreqQuery(const Command& command) {
    return queryNumber<&S::ApiSourceSweep_GetMKrFrequency>(command, asFixed<FREQ_RATIO>, markerFrequencies,
                                                           NO_CHANNEL_RESULT);
}

s32 SCPISourMarkStatSet(const Command& command) {
    return withSourceAndTrigger(command, [&](S& source, CApiTrigger& trigger) {
        // An external trigger takes the connector on which the marker would show.
        if (!isSweeping(source) || trigger.m_emTrigSource == TRIG_SOURCE_EXT)
            return ADAPTER_REFUSED;
        return store<&S::ApiSourceSweep_SetMarkState>(source, matchKeyword(command[0], SYNC_MODES));
    });
}

s32 SCPISourMarkStatQuery(const Command& command) {
    return queryKeyword<&S::ApiSourceSweep_GetMarkState>(command, SYNC_MODES, BLANK, NO_CHANNEL_RESULT);
}
