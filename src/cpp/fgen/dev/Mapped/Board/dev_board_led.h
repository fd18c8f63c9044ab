// The board controller's 17 LEDs. An id has its group (1 to 3) in bits 8 and 9 and one LED bit in bits 0 to 7;
// the third group has only bit 0. A colour is 0 (off), 1 or 2. Results are 0, or -1 for a failure.
#pragma once

int DevBoardLed_Init();
int SetAllLedOff();
int SetAllLedOn();
int DevBoardLed_SetColor(int id, int color);
int DevBoardLed_GetColor(int id, int& color);

/// The number of LEDs that are lit.
int DevBoardLed_GetCounts(int& count);

/// Keeps the LED mode (1, or 2 for any other) in the vendor storage.
int DevBoardLed_WriteVendor(int mode);
