#pragma once

#include "fgen/dev/dev_enum.h"

enum TDrvBurstModeEnum : int { DRV_BURST_NCYCLE = 1, DRV_BURST_GATED = 2, DRV_BURST_INFINITE = 3 };

int IviFgen_ConfigureBurstEnable(int card, int channel, bool enable);
int IviFgen_ConfigureBurstNcycles(int card, int channel, s64 cycles);

/// `mode` is a TDrvBurstModeEnum, `idleCode` the signed DAC code between bursts.
int IviFgen_ConfigureBurstPara(int card, int channel, int mode, s64 idleCode);
