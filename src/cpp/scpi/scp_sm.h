// Running a command that was found, and what its result leaves in the error queue. Private to the engine.
#pragma once

#include "scpi/scp_types.h"

#include <string_view>

/// What the handler can ask about its command.
struct SCP_COMMAND_CONTEXT_S {
    std::span<const std::string_view> parameters;
    std::span<const s32> suffixes;
};

void SCP_SmInitial();

/// Runs a handler once the commands before it are complete, and returns its result.
s32 SCP_ExcuteCmd(u16 u16CmdSN, const SCP_COMMAND_CONTEXT_S& command);

/// Queues the row for a result of the search or of a handler, if it has one.
void SCP_ErrCodePro(s32 result);

/// Whether the rest of the running message is to be dropped.
bool SCP_GetAbortFlg();
/// Withdraws an abort of the running message that has not taken effect yet.
void SCP_ClrAbortFlg();
