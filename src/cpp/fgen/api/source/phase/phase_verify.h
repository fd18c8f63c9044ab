// Limits of the start phase, in 0.01°.
#pragma once

#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/range_check.h"

class CApiSource;

inline constexpr ValueRange PHASE_LIMITS{-FULL_TURN, FULL_TURN};

/// The setter's clamp-and-notify: PHASE_LIMITS, narrowed by phase coupling.
s64 clampPhase(const CApiSource& source, s64 phase);
/// After a change of waveform: updates the phase menus, then clamps, stores and reports the phase, which is 0 for
/// harmonics and in burst mode.
void verifyPhase(CApiSource& source, s64 phase);
