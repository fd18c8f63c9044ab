// The forms that the DISPlay, SYSTem and LXI adapters share. Like the frame's, they ignore the service's result.
#pragma once

#include "scpi/scpifunc/adapter_frame.h"

/// Stores the parameter as it was sent.
template <auto Setter>
s32 setText(const Command& command) {
    const auto text = command[0] ? std::optional(RString(*command[0])) : std::nullopt;
    return with<ServiceOf<Setter>>(command, [&](auto& service) { return store<Setter>(service, text); });
}

template <auto Getter>
s32 queryText(const Command& command) {
    return with<ServiceOf<Getter>>(command, [](auto& service) { return replyText(get<Getter>(service)); });
}

/// Calls a method of the service with the arguments.
template <class Service, class... Params, class... Arguments>
s32 perform(const Command& command, ApiStatus (Service::*method)(Params...), Arguments... arguments) {
    return with<Service>(command, [&](Service& service) {
        (service.*method)(arguments...);
        return ADAPTER_DONE;
    });
}

/// The channel that gets the front panel's focus for a name such as "CH2": with a warning, the I channel for the Q
/// channel of a pair. Nothing for a name that the instrument lacks.
std::optional<ApiChan> channelToFocus(Param name);
