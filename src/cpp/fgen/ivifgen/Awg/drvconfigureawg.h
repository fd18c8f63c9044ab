// The settings of sample playback, apart from the samples themselves.
#pragma once

#include "fgen/dev/dev_enum.h"

/// The sample-rate filter unit. `workMode` and `vsrMode` are DEV_SFU_* codes (a TListFilterEnum serves as `vsrMode`),
/// `sampleRate` is in µSa/s and `edgeTime` in ps. The unit is programmed once for each value that changed.
int IviFgen_ConfigureAwgSfu(int card, int channel, int workMode, int vsrMode, s64 sampleRate, s64 edgeTime,
                            int markerResolution);

/// The card's own PRBS generator; `order` is the number of register stages.
int IviFgen_ConfigurePrbs(int card, int channel, bool enable, s64 edgeTime, s64 bitRate, int order);

/// IQ mode and the NCO belong to the DAC that both outputs share, so callers pass channel 0.
int IviFgen_ConfigureIQModulation(int card, int channel, bool enable, s64 ncoFreqHz);

int IviFgen_ConfigureAwgArbFlag(int card, int channel, bool arbFlag);

/// What the sequencer puts out when it has stopped, and while it waits.
int IviFgen_ConfigureAnalogLevel(int card, int channel, int stopLevel, int waitLevel);

int IviFgen_ConfigureWaitFirstValue(int card, int channel, int firstValue);
