// SOURce:FUNCtion:ADVance:MPULse
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "scpi/scpifunc/scpi2ApiAdvance/playback_params.h"
#include "scpi/scpifunc/source_forms.h"

namespace {

using enum MPulseTrigSourEnum;

constexpr Limits DELAY_LIMITS = limitsFrom(CApiMPulse::DELAY_RANGE, CApiMPulse::DEFAULT_DELAY);
constexpr Limits PULSE_EDGE_LIMITS = limitsFrom(AWG_EDGE_RANGE, CApiMPulse::DEFAULT_EDGE);
constexpr Limits TIMER_LIMITS = limitsFrom(CApiMPulse::TIMER_RANGE, CApiMPulse::DEFAULT_TIMER);

constexpr Keyword<AwgAnalogWaitType> IDLE_LEVELS[] = {{"CENTer", ANALOG_WAIT_CENTER},
                                                      {"FPT", ANALOG_WAIT_FIRST},
                                                      {"BOTTom", ANALOG_WAIT_BOTTOM},
                                                      {"TOP", ANALOG_WAIT_TOP}};
constexpr Keyword<MPulseTrigSourEnum> TRIGGER_SOURCES[] = {{"OFF", OFF}, {"EXT", EXT}, {"MAN", MANUAL}, {"TIM", TIMER}};

/// A count or a pulse number; 0 for a text that is no number.
s64 wholeNumber(Param param) { return readNumber(param, plainNumber<1>).value_or(0); }

std::optional<s64> timeOrLimit(Param param, const Limits& limits) {
    return readNumber(param, readTime, inCapitals(param) ? limits : Limits{});
}

/// For a change that may lengthen the train: unless it is refused, a timer in use is made to outlast the train again.
template <class Change>
s32 changeTrain(const Command& command, Change&& change) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        const s32 result = change(source);
        if (result != ADAPTER_REFUSED && get<&CApiSource::ApiSourceAdvance_GetMPulseTrigSour>(source) == TIMER)
            source.ApiSourceAdvance_SetMPulseTriggerTimer(
                get<&CApiSource::ApiSourceAdvance_GetMPulseTriggerTimer>(source));
        return result;
    });
}

template <auto Setter>
s32 setTime(const Command& command, const Limits& limits) {
    return setParsed<Setter>(command, timeOrLimit(command[0], limits));
}

template <auto Getter>
s32 queryTime(const Command& command, const Limits& limits) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        const auto time = command[0] ? matchLimit(inCapitals(command[0]), limits) : get<Getter>(source);
        return time ? replyFixed(*time, TIME_RATIO) : ADAPTER_REFUSED;
    });
}

template <auto Setter>
s32 setWidth(const Command& command) {
    return changeTrain(command, [&](CApiSource& source) {
        const auto width = readNumber(command[1], readTime);
        return width ? s32{(source.*Setter)(wholeNumber(command[0]), *width)} : ADAPTER_REFUSED;
    });
}

template <auto Getter>
s32 queryWidth(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        s64 width = 0;
        const s32 status = (source.*Getter)(wholeNumber(command[0]), width);
        return status == API_OK ? replyFixed(width, TIME_RATIO) : status;
    });
}

s32 queryAllWidths(const Command& command, s64 CApiMPulseItem::*width) {
    return with<CApiSource>(command, [width](CApiSource& source) {
        return replyText(source.m_advance->m_MPulse->widthList(width), BLANK);
    });
}

} // namespace

s32 SCPISourFuncMPulseNumSet(const Command& command) {
    return changeTrain(
        command, [&](CApiSource& source) { return source.ApiSourceAdvance_SetMPulseNum(wholeNumber(command[0])); });
}

s32 SCPISourFuncMPulseNumQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetMPulseNum>(command, asInteger);
}

s32 SCPISourFuncMPulseDelaySet(const Command& command) {
    return changeTrain(command, [&](CApiSource&) {
        return setTime<&CApiSource::ApiSourceAdvance_SetMPulseDelay>(command, DELAY_LIMITS);
    });
}

s32 SCPISourFuncMPulseDelayQuery(const Command& command) {
    return queryTime<&CApiSource::ApiSourceAdvance_GetMPulseDelay>(command, DELAY_LIMITS);
}

s32 SCPISourFuncMPulseHWidthSet(const Command& command) {
    return setWidth<&CApiSource::ApiSourceAdvance_SetMPulseHWidth>(command);
}

s32 SCPISourFuncMPulseHWidthQuery(const Command& command) {
    return queryWidth<&CApiSource::ApiSourceAdvance_GetMPulseHWidth>(command);
}

s32 SCPISourFuncMPulseHWidthQueryALL(const Command& command) {
    return queryAllWidths(command, &CApiMPulseItem::s64MPulseHWidth);
}

s32 SCPISourFuncMPulseLWidthSet(const Command& command) {
    return setWidth<&CApiSource::ApiSourceAdvance_SetMPulseLWidth>(command);
}

s32 SCPISourFuncMPulseLWidthQuery(const Command& command) {
    return queryWidth<&CApiSource::ApiSourceAdvance_GetMPulseLWidth>(command);
}

s32 SCPISourFuncMPulseLWidthQueryALL(const Command& command) {
    return queryAllWidths(command, &CApiMPulseItem::s64MPulseLWidth);
}

s32 SCPISourFuncMPulseEdgeSet(const Command& command) {
    return setTime<&CApiSource::ApiSourceAdvance_SetMPulseEdge>(command, PULSE_EDGE_LIMITS);
}

s32 SCPISourFuncMPulseEdgeQuery(const Command& command) {
    return queryTime<&CApiSource::ApiSourceAdvance_GetMPulseEdge>(command, PULSE_EDGE_LIMITS);
}

s32 SCPISourFuncMPulseWaitOptionSet(const Command& command) {
    return whilePlaying(API_ADVANCETYPE_MPULSE, command, [&](CApiSource&) {
        return setKeyword<&CApiSource::ApiSourceAdvance_SetMPulseAnalogWaitType>(command, IDLE_LEVELS);
    });
}

s32 SCPISourFuncMPulseWaitOptionQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetMPulseAnalogWaitType>(command, IDLE_LEVELS, BLANK);
}

s32 SCPISourFuncMPulseTriggerSourSet(const Command& command) {
    return changeTrain(command, [&](CApiSource&) {
        return setKeyword<&CApiSource::ApiSourceAdvance_SetMPulseTrigSour>(command, TRIGGER_SOURCES);
    });
}

s32 SCPISourFuncMPulseTriggerSourQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetMPulseTrigSour>(command, TRIGGER_SOURCES, BLANK);
}

s32 SCPISourFuncAdvMPulseTimerSet(const Command& command) {
    return setTime<&CApiSource::ApiSourceAdvance_SetMPulseTriggerTimer>(command, TIMER_LIMITS);
}

s32 SCPISourFuncAdvMPulseTimerQuery(const Command& command) {
    return queryTime<&CApiSource::ApiSourceAdvance_GetMPulseTriggerTimer>(command, TIMER_LIMITS);
}

s32 SCPISourFuncAdvMPulseTTypeSet(const Command& command) {
    return setKeyword<&CApiSource::ApiSourceAdvance_SetMPulseTriggerType>(command, TRIGGER_EDGES);
}

s32 SCPISourFuncAdvMPulseTTypeQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetMPulseTriggerType>(command, TRIGGER_EDGES);
}

s32 SCPISourFuncMPulseApply(const Command& command) {
    return applyWhilePlaying(API_ADVANCETYPE_MPULSE, command, &CApiSource::ApiSourceAdvance_MPulseAPPly);
}
