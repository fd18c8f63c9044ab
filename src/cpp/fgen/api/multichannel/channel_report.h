// Tells the front panel about settings that a channel got without its setters.
#pragma once

#include "fgen/api/multichannel/setting_groups.h"

class CApiOutput;
class CApiSource;
class CApiTrigger;

/// Every value is forced: the panel cannot know it, even when its own command caused the change.
void reportSettings(const CApiSource& source, const CApiOutput& output, const CApiTrigger& trigger,
                    SettingGroups groups);

/// Enables the frequency and phase items that the channel's mode and waveform leave to the user.
void reportMenus(const CApiSource& source);
