// Power requests to the board controller. Results are 0, or -1 for a failure.
#pragma once

/// 1 switches off, 2 asks to; anything lower sends nothing, anything higher is refused.
int DevBoardPower_SetPowerOff(int status);
int DevBoardPower_SendAppUICancelPowerOffStatus();

/// Whether the instrument starts as soon as it has power.
int DevBoardPower_SetPowerOnMode(bool on);

// These two flash the power LED. `id` has the controller's address above its low byte, which is the flash time.
int DevBoardPower_SetSystemPowerOff(int id); ///< addresses from 5
int DevBoard_Power_Led_SetColor(int id);     ///< addresses from 4
