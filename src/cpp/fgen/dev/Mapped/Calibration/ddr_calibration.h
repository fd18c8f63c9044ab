// The calibration of a card's DDR controller: its results can be read, kept, and loaded in place of a new one.
// Both channels address the same registers.
#pragma once

#include "fgen/dev/shadow.h"

struct TDevAwgCalibTapSetUnion {
    static constexpr Field ddr_cal_rst{17}, init_calib_complete{18};
};

TDevStatusEm DevDdrCali_SetDdrCalRst(int card, int chan, bool reset);
/// The word that is read is also what the next DevDdrCali_SetDdrCalRst starts from.
TDevStatusEm DevDdrCali_GetDdrCalInitCalibComplete(int card, int chan, bool& complete);

// Inputs, which the controller takes when it leaves its reset

TDevStatusEm DevDdrCali_SetDdrCalPoCoarseTap(int card, int chan, u32 tap);
TDevStatusEm DevDdrCali_SetDdrCalPoStg3Taps(int card, int chan, u64 taps);
TDevStatusEm DevDdrCali_SetDdrCalPoStg2Taps(int card, int chan, u64 taps);
TDevStatusEm DevDdrCali_SetDdrCalPiStg2Taps(int card, int chan, u64 taps);
TDevStatusEm DevDdrCali_SetDdrCalIdelayTaps(int card, int chan, u64 taps);
TDevStatusEm DevDdrCali_SetDdrCalDeviceTemp(int card, int chan, u32 temperature);
TDevStatusEm DevDdrCali_SetDdrCalDdr3Temp(int card, int chan, u32 temperature);

// Results

TDevStatusEm DevDdrCali_GetDdrCalWrlvlCoarseTapCnt(int card, int chan, u32& tap);
TDevStatusEm DevDdrCali_GetDdrCalPrbsFirstEdgeTaps(int card, int chan, u64& taps);
TDevStatusEm DevDdrCali_GetDdrCalCptTapCnt(int card, int chan, u64& taps);
TDevStatusEm DevDdrCali_GetDdrCalPrbsFinalDqsTap(int card, int chan, u64& taps);
TDevStatusEm DevDdrCali_GetDdrCalDqIdelayTap(int card, int chan, u64& taps);
