// The eight kinds of modulation, which share one modulator for each channel.
//
// `rate` is in µHz and `shape` is a TModShapeEnum, of which only noise matters here; both are ignored while the source
// is external. `source` is a TModSourceTypeEnum, and any other value changes nothing. While another kind or the sweep
// has the modulator, the settings of a kind that is off wait for its switch-on.
#pragma once

#include "include/type/types.h"

int IviFgen_ConfigureAMEnable(int card, int channel, bool enable);
int IviFgen_ConfigureFMEnable(int card, int channel, bool enable);
int IviFgen_ConfigurePMEnable(int card, int channel, bool enable);
int IviFgen_ConfigureSUMEnable(int card, int channel, bool enable);
int IviFgen_ConfigurePWMEnable(int card, int channel, bool enable);
int IviFgen_ConfigureASKEnable(int card, int channel, bool enable);
int IviFgen_ConfigureFSKEnable(int card, int channel, bool enable);
int IviFgen_ConfigurePSKEnable(int card, int channel, bool enable);

int IviFgen_ConfigureAMSource(int card, int channel, int source);
int IviFgen_ConfigureFMSource(int card, int channel, int source);
int IviFgen_ConfigurePMSource(int card, int channel, int source);
int IviFgen_ConfigureSUMSource(int card, int channel, int source);
int IviFgen_ConfigurePWMSource(int card, int channel, int source);
int IviFgen_ConfigureASKSource(int card, int channel, int source);
int IviFgen_ConfigureFSKSource(int card, int channel, int source);
int IviFgen_ConfigurePSKSource(int card, int channel, int source);

/// `depth` in 0.001 %; `dssc` suppresses the carrier.
int IviFgen_ConfigureAMInternal(int card, int channel, s64 rate, bool dssc, s64 depth, int shape);
/// `deviation` in µHz.
int IviFgen_ConfigureFMInternal(int card, int channel, s64 rate, s64 deviation, int shape);
/// `deviation` in 0.01°.
int IviFgen_ConfigurePMInternal(int card, int channel, s64 rate, s64 deviation, int shape);
/// `ratio` in 0.1 %.
int IviFgen_ConfigureSUMInternal(int card, int channel, s64 rate, s64 ratio, int shape);
/// `widthDeviation` in 1e-10 s.
int IviFgen_ConfigurePWMInternal(int card, int channel, s64 rate, s64 widthDeviation, int shape);
/// The larger of the two amplitudes is 100000.
int IviFgen_ConfigureASKInternal(int card, int channel, s64 rate, s64 hopAmp, s64 baseAmp, bool inverted);
/// `hopFreq` in µHz.
int IviFgen_ConfigureFSKInternal(int card, int channel, s64 rate, s64 hopFreq, bool inverted);
/// `hopPhase` in 0.01°.
int IviFgen_ConfigurePSKInternal(int card, int channel, s64 rate, s64 hopPhase, bool inverted);
