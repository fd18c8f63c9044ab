// What the commands of modulation, sweep, burst and trigger share. Unlike the others, they succeed, without a reply
// and without effect, on a channel that does not exist.
#pragma once

#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/source.h"
#include "fgen/api/trigger/trigger.h"
#include "scpi/scpifunc/adapter_frame.h"

inline constexpr s32 NO_CHANNEL_RESULT = ADAPTER_DONE;

inline constexpr Keyword<TPolarityEnum> POSITIVE_NEGATIVE[] = {{"POSitive", POSITIVE}, {"NEGative", NEGATIVE}};

template <class Body>
s32 withSource(const Command& command, Body&& body) {
    return with<CApiSource>(command, body, NO_CHANNEL_RESULT);
}

template <class Body>
s32 withSourceAndTrigger(const Command& command, Body&& body) {
    return withSource(command, [&](CApiSource& source) {
        const auto both = [&](CApiTrigger& trigger) { return body(source, trigger); };
        return with<CApiTrigger>(command, both, NO_CHANNEL_RESULT);
    });
}

/// Refuses a stored value that has no keyword.
template <class T, size_t N>
s32 replyKeyword(std::type_identity_t<T> value, const Keyword<T> (&table)[N]) {
    const std::string name = keywordOf(value, table);
    return name.empty() ? ADAPTER_REFUSED : replyText(name);
}

/// The present value or the limit that `param` names. Refuses any other parameter.
inline s32 replyPresentOrLimit(Param param, s64 present, const Limits& limits, NumberWriter writer) {
    const auto value = presentOrLimit(param, present, limits.withoutDefault());
    return value ? writer(*value) : ADAPTER_REFUSED;
}

/// The STATe of the sweep or the burst. ON enters `mode`, even again; OFF leaves it, and no other.
template <auto StateSetter>
s32 switchTriggeredMode(const Command& command, TApiSysModeEnum mode) {
    return withSource(command, [&](CApiSource& source) {
        if (refusesAsIqPartner(source) || !command[0])
            return ADAPTER_DONE;
        const auto on = matchKeyword(command[0], ON_OFF);
        if (!on)
            return ADAPTER_REFUSED;
        if (*on) {
            source.ApiSourceBase_SetSystemMode(mode);
        } else if (source.m_s32Mode == mode) {
            source.ApiSourceBase_SetSystemMode(API_MODE_CONT);
            (source.*StateSetter)(false);
        }
        return ADAPTER_DONE;
    });
}
