// The DAC that sets a channel's output offset.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

/// `offset` is in 1e-7 V. One outside the range gives the code of the nearer end.
TDevStatusEm DevPeri_SetOuptOffset(int card, int chan, s64 offset, bool highRange);

/// Writes the low 16 bits of `code`.
TDevStatusEm DevPeri_SetOffsetDac(int card, int chan, s64 code);
