// The shift register that switches the 14 dB gain stage of each channel.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

TDevStatusEm DevPeri_SetAMP595Gain(int card, int chan, bool on);
