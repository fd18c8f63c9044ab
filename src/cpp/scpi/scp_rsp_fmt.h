// The reply that the running message is building. Private to the engine, and the parser thread's own.
#pragma once

#include "scpi/scp_types.h"

/// Starts the reply of a message within its connection's limits.
void SCP_ResetFmtBuf(const SCP_SLOT_SIZES_S& sizes);

/// Closes what a command has formatted with a ';', or takes it back when the command has failed.
void SCP_EndCommandReply(bool succeeded);

/// The whole reply with its final line feed; empty when no command has answered.
std::string SCP_TakeReply();
