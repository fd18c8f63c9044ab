#pragma once

#include "include/type/types.h"

int IviFgen_ConfigureSweepEnable(int card, int channel, bool enable);
bool IviFgen_AttrSweepEnableStatus_ReadCallback(int card, int channel);

/// Times in 1e-4 s, written whether or not the sweep is on.
int IviFgen_ConfigureSweepTime(int card, int channel, s64 startHold, s64 sweepTime, s64 stopHold, s64 returnTime);
