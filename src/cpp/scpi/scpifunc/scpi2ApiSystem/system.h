#pragma once

#include "scpi/scpifunc/command.h"

/// The channel that gets the front panel's focus for a name such as "CH2": with a warning, the I channel for the Q
/// channel of a pair. Nothing for a name that the instrument lacks.
std::optional<ApiChan> channelToFocus(Param name);
