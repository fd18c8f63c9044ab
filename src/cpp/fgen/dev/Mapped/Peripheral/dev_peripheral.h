// A card's slow controls: relays, protection, the modulation input's ADC (XADC), sync routing and PWM outputs.
#pragma once

#include "fgen/dev/shadow.h"

// Outputs and their protection

TDevStatusEm DevPeri_SetOuptEn(int card, int chan, bool on); ///< the output relay
TDevStatusEm DevPeri_SetOuptSwCtrl(int card, bool on);
TDevStatusEm DevPeri_SetOpCloseOutSw(int card, int chan, bool on);
TDevStatusEm DevPeri_GetOxpState(int card, int chan, bool& overTemperature, bool& overVoltage);
TDevStatusEm DevPeri_SetStateClr(int card, int chan);
TDevStatusEm DevPeri_SetOtPwm(int card, int chan, u32 period, u32 width);

// External modulation input

enum XadcMode : int { XADC_MODULATING, XADC_IDLE };

TDevStatusEm DevPeri_SetXadcMode(int card, int mode);
TDevStatusEm DevPeri_SetXadcPwmDuty(int card, int chan, double percent);
TDevStatusEm DevPeri_GetXadcData(int card, int chan, s32& sample); ///< -2048 to 2047

// Routing of sync and trigger signals

struct TDevXadcSyncCtrlUnion {
    static constexpr PerChannel<Field> ext_trig_en{{0}, {1}}, syncin_en{{2}, {3}}, syncout_en{{4}, {5}};
    static constexpr PerChannel<Field> intsync_en{{6}, {7}}, xadc_mod_en{{8}, {9}};
    static constexpr Field channel_cail_sel{10}, channel_cail_en{11};

    static constexpr u32 INITIAL = 0x330; ///< sync outputs and modulation paths of both channels on
};

TDevStatusEm DevPeri_SetExtSyncOutEn(int card, int chan, bool on);
/// On: the sync output comes from the front end's comparator, not from the FPGA.
TDevStatusEm DevPeri_SetKavelSyncEn(int card, int chan, bool on);
TDevStatusEm DevPeri_SetChannelCailSyncEn(int card, int chan, bool on);
/// Writes the sync and trigger routing again as this block holds it, over what the phase calibration left there.
TDevStatusEm DevPeri_RewriteSyncRouting(int card);
TDevStatusEm DevPeri_SetSyncGlobDlyTap(int card, u32 tap);
TDevStatusEm DevPeri_SetSyncRearDlyTap(int card, u32 tap);
TDevStatusEm DevPeri_SetSync204BDlyTap(int card, u32 tap);
TDevStatusEm DevPeri_SetSyncDlyTapEn(int card); ///< closes a set of tap changes

// Clocks

TDevStatusEm DevPeri_SetDacSyncEn(int card, bool request);
TDevStatusEm DevPeri_SetRefClkDir(int card, int direction);
TDevStatusEm DevPeri_SetFreqCaliPwmCtrl(int card, bool on);
TDevStatusEm DevPeri_SetFreqCaliPwmDuty(int card, u32 period, u32 width);

// The Ostrel chip

TDevStatusEm DevPeri_OstrelWrite(int card, u32 address, u32 data);
TDevStatusEm DevPeri_OstrelRead(int card, u32 address, u32& data);
