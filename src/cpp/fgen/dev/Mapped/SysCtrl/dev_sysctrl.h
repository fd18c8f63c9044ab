// System control of both kinds of board: identity, health, the card mask, reference tuning and the trigger threshold.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

// Main board

/// The register of the Ostrel chip that holds the external trigger's threshold.
inline constexpr int OSTREL_TRIGGER_LEVEL = 5;

TDevStatusEm DevSysctrl_OstrelWriteData(int address, int data);
/// Loads the two 10-bit channels of the DAC that tunes the reference frequency.
TDevStatusEm DevSysctrl_FreqCali(int codeA, int codeB);
/// From now on the main board heeds the card's link.
TDevStatusEm DevSysctrl_InitCardMask(int card);
TDevStatusEm DevSysctrl_MbuUnlockCntClear();
TDevStatusEm DevSysctrl_MbuUnlockCntRead(u32& pll_ld1_unlock_cnt, u32& pll_ld2_unlock_cnt);
TDevStatusEm DevSysCtrl_GetFpgaMbuVersion0(int card, u32& version);
TDevStatusEm DevSysCtrl_GetFpgaMbuVersion1(int card, u32& version);
TDevStatusEm DevSysCtrl_GetFpgaMbuCardID(int card, u32& id);
TDevStatusEm DevSysCtrl_GetHwMbuVersion(int card, u32& version);
TDevStatusEm DevSysCtrl_GetFpgaMbuCarryState(int card, u32& state);
TDevStatusEm DevSysCtrl_GetFpgaMbuVintTemp(int card, double& vint, double& temperature); ///< V, °C

// Sub-cards

TDevStatusEm DevSysCtrl_GetFpgaSubVersion0(int card, u32& version);
TDevStatusEm DevSysCtrl_GetFpgaSubVersion1(int card, u32& version);
TDevStatusEm DevSysCtrl_GetFpgaSubCardID(int card, u32& id);
TDevStatusEm DevSysCtrl_GetHwSubVersion(int card, u32& version);
TDevStatusEm DevSysCtrl_GetHwSubDDRState(int card, u32& state);
TDevStatusEm DevSysCtrl_GetFpgaSubVintTemp(int card, double& vint, double& temperature); ///< V, °C
TDevStatusEm DevSysCtrl_GetFpgaDna(int card, u64& dna);
TDevStatusEm DevSysCtrl_SetPowerFlag(int card, bool on);
TDevStatusEm DevSysCtrl_GetPllUnlockCnt(int card, u32& count);
TDevStatusEm DevSysCtrl_ResetPllUnlockCnt(int card);
/// Sends 24 bits to the card's clock chip.
TDevStatusEm Dev_WriteLmkSPI(int card, u32 data);
