// Limits of the square duty (0.01 %) and the ramp symmetry (0.1 %), and the checks of a change of waveform.
#pragma once

#include "fgen/api/source/range_check.h"
#include "include/type/signal_types.h"
#include "include/type/wave_types.h"

class CApiSource;

/// The clamp-and-notify alone: the setters store and report in an order of their own.
CheckedValue clampSquareDuty(const CApiSource& source, s32 duty);
CheckedValue clampRampSymm(const CApiSource& source, s32 symmetry);

/// Clamps, stores and reports. The ramp's table is the caller's to rebuild.
void verifySquareDuty(CApiSource& source, s32 duty);
void verifyRampSymm(CApiSource& source, s32 symmetry);

/// Fits the waveform's own parameters into a new period. `tableSymmetry` is the one that a ramp's table was built with.
void fitShapeToPeriod(CApiSource& source, s32 tableSymmetry);

/// Stores one of the eight basic shapes as the channel's waveform and re-checks all that depends on it: modulation
/// type, carrier, the shape's own parameters, amplitude (which keeps its value in Vrms or dBm), offset, sync output.
void configWave(CApiSource& source, TBasicWaveTypeEnum wave);

/// Stores the level between bursts, which for noise can only be the user's.
void verifyBurstIdle(CApiSource& source, TBurstIdleEnum idle);
