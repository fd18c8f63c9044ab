// The table of a state file's keys.
#pragma once

#include "fgen/api/memory/key_pass.h"
#include "fgen/api/memory/state_file.h"
#include "include/type/units.h"

class CApiDisplay;
class CApiOutput;
class CApiSource;
class CApiSyncTrack;
class CApiTrigger;
class CApiUtility;

/// The services whose members make up a channel's section.
struct ChannelState {
    ApiChan number;
    CApiSource& source;
    CApiOutput& output;
    CApiTrigger& trigger;
    CApiSyncTrack& sync;
    CApiDisplay& display;
};

/// With high-bandwidth outputs a recall lowers every amplitude to this.
inline constexpr s64 RECALLED_HBW_AMPLITUDE_MAX = 4 * VOLT_RATIO;

/// The load that a recall forces, whatever was saved.
s64 recalledLoad();

/// Gives the output type that the section names. It is never restored.
TOutputTypeEnum utilitySection(KeyPass& pass, CApiUtility& utility, CApiDisplay& display);

void channelSection(KeyPass& pass, const ChannelState& channel, StateValues values = StateValues::Running);
