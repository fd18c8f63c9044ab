// The forms that only the channel source's commands need.
#pragma once

#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/source.h"
#include "fgen/api/trigger/trigger.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"

// ---- Modulation, sweep, burst and trigger

/// Unlike the others, these commands succeed, without a reply and without effect, on a channel that does not exist.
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

// ---- The commands that a channel takes only while it plays their kind of advanced waveform

/// The result of `body(source)`; refused while the channel plays anything else.
template <class Body>
s32 whilePlaying(TApiAdvanceTypeEnum kind, const Command& command, Body&& body) {
    return with<CApiSource>(
        command, [&](CApiSource& source) { return source.playsAdvanced(kind) ? s32{body(source)} : ADAPTER_REFUSED; });
}

/// The same for an apply. The front panel's busy sign goes on and off even when the command is refused.
inline s32 applyWhilePlaying(TApiAdvanceTypeEnum kind, const Command& command, ApiStatus (CApiSource::*apply)()) {
    return with<CApiSource>(command, [&](CApiSource&) {
        showLoading(command.channel, true);
        const s32 result = whilePlaying(kind, command, std::mem_fn(apply));
        showLoading(command.channel, false);
        return result;
    });
}
