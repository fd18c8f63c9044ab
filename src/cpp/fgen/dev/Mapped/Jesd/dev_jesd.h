// The two JESD204B links from a card's FPGA to its DAC, and the last digital stage of each channel.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

TDevStatusEm DevSourceJesd_JesdWrite(int card, int link, u32 address, u32 data);
TDevStatusEm DevJesd_InitSerdes(int card);
TDevStatusEm DevJesd_SetChanOutputMode(int card, int chan, int mode);
TDevStatusEm DevJesd_SetFpgaAmpl(int card, int chan, s64 coefficient); ///< 100000 is full scale
TDevStatusEm DevJesd_SetLimitLinkEn(int card, int chan, bool on);
TDevStatusEm DevJesd_SetIdleValue(int card, int chan, int value);
