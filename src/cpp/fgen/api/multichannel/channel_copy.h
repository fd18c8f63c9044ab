// The one routine that carries settings from channel to channel: for tracking, for the second half of an amplified
// output, and for the user's copy.
#pragma once

#include "fgen/api/multichannel/setting_groups.h"
#include "include/type/api_types.h"

enum class CopyKind {
    Same,
    Inverted, ///< with the opposite output polarity
    Partner,  ///< to the other half of an amplified output, which plays the advanced waveforms too
};

/// Writes the target's parameter objects, programs it and reports it to the front panel. Its output stays on or off.
/// The advanced waveforms are in no group: any target but a partner takes the rest and ends in continuous mode.
/// API_ERROR, with nothing changed, if either channel lacks a service.
ApiStatus copySettings(ApiChan from, ApiChan to, SettingGroups groups, CopyKind kind);

/// While a copy runs, the setters that it calls on its target are not refused and pass nothing on.
bool copyInProgress();
