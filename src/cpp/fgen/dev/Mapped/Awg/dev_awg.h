// A channel's sequencer, which plays arbitrary waveforms and generates PRBS patterns.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

TDevStatusEm DevAwg_SetSequenceCtrl(int card, int chan, int sequenceMode, int triggerMode);
TDevStatusEm DevAwg_SetDynamicOnoff(int card, int chan, bool on);
TDevStatusEm DevAwg_SetInternalWaitReset(int card, int chan, bool on);
TDevStatusEm DevAwg_SetAwgTrigDlyTime(int card, int chan, u32 delay);
TDevStatusEm DevAwg_SetAwgJumpDlyTime(int card, int chan, u32 delay);
TDevStatusEm DevAwg_SetForceJump(int card, int chan, u32 entry);

// What the outputs carry while the sequence is stopped or waits

TDevStatusEm DevAwg_SetSequenceAnalogOutput0ptions(int card, int chan, int stop, int wait);
TDevStatusEm DevAwg_SetSequenceMarkerOutput0ptions(int card, int chan, int stop, int wait);
TDevStatusEm DevAwg_SetSequenceMarkerOutputFirstValue(int card, int chan, int value);

// PRBS

TDevStatusEm DevAwg_SetPRBSEnable(int card, int chan, bool on);
TDevStatusEm DevAwg_SetPRBSrateOrder(int card, int chan, u32 rate, int order);
TDevStatusEm DevAwg_SetPRBSEdgetime(int card, int chan, u32 edgeTime);

// State

TDevStatusEm DevAwg_GetSequenceState(int card, int chan, u32& state);
TDevStatusEm DevAwg_GetSequenceReady(int card, int chan, u32& ready);
TDevStatusEm DevAwg_GetCurrEntyNum(int card, int chan, u32& entry);
