// A channel's waveform-generation unit: the choice of DDS or arbitrary path, its triggers and its output delay.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

TDevStatusEm DevWgu_SetWguEn(int card, int chan, bool on);
TDevStatusEm DevWgu_SetWguMode(int card, int chan, bool afg);
TDevStatusEm DevWgu_SetSequenArbFlag(int card, int chan, bool arb);
TDevStatusEm DevWgu_SetChSyncMode(int card, int chan, bool on);
TDevStatusEm DevWgu_SetPowerFlag(int card, int chan, bool on);

// Triggers

TDevStatusEm DevWgu_SetTrigPol(int card, int chan, bool polarity);
TDevStatusEm DevWgu_SetTrigExecCnt(int card, int chan, u32 count);
TDevStatusEm DevWgu_SetTrigAbort(int card, int chan, bool abort);
TDevStatusEm DevWgu_SetTrigCont(int card, int chan, bool continuous);
TDevStatusEm DevWgu_SetTrigInit(int card, int chan);
TDevStatusEm DevWgu_SetTrigRst(int card, int chan);
TDevStatusEm DevWgu_SetManuTrig(int card, int chan);
/// Restarts the internal trigger's timer with a period of `count` cycles of the DDS clock.
TDevStatusEm DevWgu_SetInterTrigTh(int card, int chan, u64 count);
TDevStatusEm DevWgu_SetInterTrigEn(int card, int chan, bool on);
TDevStatusEm DevWgu_SetTrigDelay(int card, int chan, s64 delay); ///< 1e-10 s
TDevStatusEm DevWgu_SetWguTrigSyncTime(int card, int chan, u32 time);

// Output delays, in coarse steps and ps. Values wrap within their fields.

TDevStatusEm DevWgu_SetChannDelay(int card, int chan, s64 coarse, s64 fine);
TDevStatusEm DevWgu_SetChannInitialDelay(int card, int chan, s64 coarse, s64 fine);
