#pragma once

#include "fgen/dev/dev_enum.h"

/// The manual-trigger code that fires nothing. DEV_TRIG_ALL_CHANNELS fires every channel, and any other the one.
inline constexpr int DRV_MANUAL_NONE = -1;

/// True requests do nothing until the first false one, which initiates once; from then on every true one initiates.
int IviFgen_ConfigureTrigInit(int card, int channel, bool initiate);

int IviFgen_ConfigureTrigAbort(int card, int channel, bool abort);

/// `source` is DEV_TRIG_INT (0), DEV_TRIG_MAN (1) or DEV_TRIG_EXT (2). With the manual source, every `manualCode` but
/// DRV_MANUAL_NONE fires a trigger.
int IviFgen_ConfigureTrigSource(int card, int channel, int source, int manualCode);

/// Times in 1e-10 s. `count` is ignored while continuous, `internalPeriod` unless the source is internal, and
/// `negativeEdge` unless it is external.
int IviFgen_ConfigureTriggerPara(int card, int channel, bool continuous, int count, s64 internalPeriod, s64 delay,
                                 bool negativeEdge);
