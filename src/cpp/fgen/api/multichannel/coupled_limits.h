// How coupling narrows a channel's limits: no channel may go where another that is coupled to it cannot follow.
#pragma once

#include "fgen/api/multichannel/coupling.h"

/// Clamps a frequency, amplitude or phase to the part of the channel's own limits that coupling leaves.
/// The result carries the own limits, which are the ones to show.
CheckedValue checkCoupleValue(Coupled quantity, ApiChan channel, s64 value, ValueRange own);
