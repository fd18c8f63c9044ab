// What an adapter is given and what it answers. commands.def declares every adapter.
#pragma once

#include "include/type/api_types.h"
#include "include/type/wave_types.h"

#include <optional>
#include <span>
#include <string_view>

/// A parameter's text as it was sent, or nothing when the command left it out.
using Param = std::optional<std::string_view>;

/// One received command, whose parameter count and channel suffix have been checked.
struct Command {
    /// Valid during the adapter's call; not NUL-terminated.
    std::span<const std::string_view> params;
    /// From 1 to 8, or NO_SUCH_CHANNEL. Not every such channel exists, so a lookup of its services may fail.
    ApiChan channel = API_CH1;

    Param operator[](size_t index) const { return index < params.size() ? Param(params[index]) : std::nullopt; }
};

/// Stands for a suffix outside 1 to 8 that a command lets through. No kind of service has this channel.
inline constexpr ApiChan NO_SUCH_CHANNEL = API_CH_DEF;

inline constexpr s32 ADAPTER_DONE = 0;
/// A parameter is missing or unusable, or the present state does not allow the command. Queues -109.
inline constexpr s32 ADAPTER_REFUSED = 2;
/// What a few commands give in its place when the parameter is missing.
inline constexpr s32 ADAPTER_NO_PARAMETER = 1;
/// A service is missing or has refused. Like every negative result, it queues no error.
inline constexpr s32 ADAPTER_FAILED = -1;

/// Carries one command to the services and writes the reply of a query. It runs under the instrument lock.
using Adapter = s32(const Command&);

#define COMMAND(handler, path, count, channel, adapter, keywords, note, parameters, reply) Adapter adapter;
#define SPECIAL(handler, path, count, channel, function, keywords, note, parameters, reply)
#include "scpi/scpifunc/commands.def"
#undef COMMAND
#undef SPECIAL

s32 SCPISourFuncApplySet(const Command& command, TBasicWaveTypeEnum shape);
