#pragma once

#include "fgen/api/source/phase/phase.h"
#include "scpi/scpifunc/adapter_frame.h"

/// Constants, whatever a coupling allows.
inline constexpr Limits START_PHASES{-FULL_TURN, FULL_TURN, 0};
