// Identity and health of the boards. Nothing here is cached, and a card need not be registered; 4 is the main board.
#pragma once

#include "include/type/types.h"

u32 IviFgen_QueryMbuFPGAVersion0(int card);
u32 IviFgen_QueryMbuFPGAVersion1(int card);
u32 IviFgen_QueryMbuHwVersion(int card);
u32 IviFgen_QueryMbuCarryState(int card);
void IviFgen_QueryMbuFPGAVintTemp(int card, f64& coreVolts, f64& celsius);

u32 IviFgen_QuerySubFPGAVersion0(int card);
u32 IviFgen_QuerySubFPGAVersion1(int card);
u32 IviFgen_QuerySubHwVersion(int card);
void IviFgen_QuerySubFPGAVintTemp(int card, f64& coreVolts, f64& celsius);

/// 1 when the card's DDR calibration is complete, else 0.
u32 IviFgen_QuerySubFPGADdrState(int card);

/// The main board's view of the card's two links; 3 is calibrated.
void IviFgen_QuerySubFPGAPpuState(int card, u32& dataState, u32& commandState);

/// Sets the 14-bit code of the external trigger's threshold.
void IviFgen_ConfigureTriggerLevel(int code);

/// The logic level at the external trigger input, 0 or 1.
u32 IviFgen_QueryTriggerLevel();

/// How often the card's PLL has lost lock. If it has, its link is calibrated anew and the count is reset.
u32 IviFgen_QueryPllUnlockCheck(int card);

/// How often the main board's two PLLs have lost lock since IviFgen_SetPllUnlockClear().
void IviFgen_QueryMbuUnlockCheck(u32& extClockCount, u32& sysClockCount);
void IviFgen_SetPllUnlockClear();
