#pragma once

#include "include/type/advance_types.h"
#include "scpi/scpifunc/command.h"

#include <string>

/// The name in replies; a value that is no kind counts as a sequence.
std::string advancedKindName(TApiAdvanceTypeEnum kind);

/// An IQ query to a Q channel is answered by its I channel, and only in the local state: otherwise nothing.
std::optional<Command> addressedToIChannel(Command query);
