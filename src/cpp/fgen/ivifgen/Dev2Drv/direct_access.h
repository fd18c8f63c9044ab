// The adapters that start-up, the register test and calibration call directly, for any card, registered or not.
#pragma once

#include "include/type/types.h"

/// Opens the card's bus and brings its hardware up.
int IviFgen_Attr_InitWriteDevice(int card);

/// Starts the main board, once all cards are up, and runs the self-tests. In `slotMask` bit 3 is slot 1.
int IviFgen_MainBoardInit_Callback(int slotMask);

void IviFgen_AttrKavelAfe_WriteDevice(int card, int channel, u32 address, u32 value);
u32 IviFgen_AttrKavelAfe_ReadDevice(int card, int channel, u32 address);
void IviFgen_AttrKavelPa_WriteDevice(int card, int channel, u32 address, u32 value);
u32 IviFgen_AttrKavelPa_ReadDevice(int card, int channel, u32 address);
void IviFgen_AttrDAC_WriteDevice(int card, u32 address, u32 value);
void IviFgen_AttrDACOffset_WriteDevice(int card, int channel, s64 code);

/// The analog front end's offset register.
void IviFgen_AttrKavelOffset_WriteDevice(int card, int channel, int code);

/// 1 when the card's DDR calibration is complete, else 0.
u32 IviFgen_DdrCalInitComplete_ReadDevice(int card);
