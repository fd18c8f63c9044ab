#pragma once

#include "include/type/types.h"

#include <functional>

/// The code of the 14-bit trigger-level DAC at which the comparator switches: the middle of its hysteresis, or 0 when
/// it never does. `readAt` sets a code and gives the settled comparator output.
u32 findComparatorThreshold(const std::function<u32(s32 code)>& readAt);
