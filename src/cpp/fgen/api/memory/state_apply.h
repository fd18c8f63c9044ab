// How a recall brings the driver and the hardware in line with the members that it has restored.
#pragma once

#include "fgen/api/memory/state_keys.h"

#include <span>

/// Before any member changes: ends tracking, so that no channel passes on or refuses what is recalled, and disconnects
/// the outputs, since which relay carries a signal follows from the settings that are about to be replaced.
void releaseChannels(std::span<const ChannelState> channels);

/// Leaves the output and the sync output off. A step that fails does not stop the others.
void applyChannel(const ChannelState& channel);
