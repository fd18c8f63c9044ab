// A channel's sample-rate filter unit, which resamples arbitrary waveforms to the DDS clock.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

TDevStatusEm DevSfu_SetSfuWorkMode(int card, int chan, int workMode, int vsrMode);
TDevStatusEm DevSfu_SetSampleRateDiv(int card, int chan, u32 divider);
TDevStatusEm DevSfu_SetDigitalGain(int card, int chan, u32 gain);

// Interpolation stages

TDevStatusEm DevSfu_SetVsrFreqWord(int card, int chan, u64 word);
TDevStatusEm DevSfu_SetDucFilterEn(int card, int chan, u32 value);
TDevStatusEm DevSfu_SetgVsrStage1(int card, int chan, u32 gain, u32 bitSelect, u32 interpolation);
TDevStatusEm DevSfu_SetVsrStage1Freq(int card, int chan, u64 word);
TDevStatusEm DevSfu_SetDucFreq(int card, int chan, u64 word);
TDevStatusEm DevSfu_SetgVsrFracFreq(int card, int chan, u64 word);

// Edge shaper

TDevStatusEm DevSfu_SetgVsrOffDdsFracGate(int card, int chan, u32 gate);
TDevStatusEm DevSfu_SetVsrOffDdsRatio(int card, int chan, u32 ratio);
TDevStatusEm DevSfu_SetgVsrOffDdsRatioShiftBit(int card, int chan, u32 shift);

// Marker delay and status

/// Unless `valid`, the unit uses the delay that its own test has found.
TDevStatusEm DevSfu_SetgInt32MarkerDelay(int card, int chan, bool valid, u64 delay);
TDevStatusEm DevSfu_SetDelayTestEn(int card, int chan, bool on);
TDevStatusEm DevSfu_GetSfuDelayTestDone(int card, int chan, u32& done, u32& delay);
TDevStatusEm DevSfu_GetCoarsePhase(int card, int chan, u32& phase);
TDevStatusEm DevSfu_GetSfuStatus(int card, int chan, u32& status);
