#pragma once

#include "fgen/dev/dev_enum.h"

int IviFgen_ConfigureBurstEnable(int card, int channel, bool enable);
int IviFgen_ConfigureBurstNcycles(int card, int channel, s64 cycles);

/// `mode` is a TDevBurstModeEnum, `idleCode` the signed DAC code between bursts.
int IviFgen_ConfigureBurstPara(int card, int channel, int mode, s64 idleCode);
