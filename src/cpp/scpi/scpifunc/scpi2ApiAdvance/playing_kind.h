// Forms for the commands that a channel takes only while it plays their kind of advanced waveform.
#pragma once

#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"

#include <functional>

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
