// The DDS signal path. Voltages are in 1e-7 V, frequencies in µHz, phases in 0.01° and times in 1e-10 s; an amplitude
// coefficient is the digital gain, with full scale 100000.
//
// The two waveform functions keep switching transients off a live output: they open the relay around a change of the
// coarse gain and pause generation around a change of the fine gain. With the relay open the offset is only noted, and
// a pause lasts until the caller resumes.
#pragma once

#include "include/type/types.h"

/// `waveform` is a TBasicWaveTypeEnum; square, pulse and noise have paths of their own. The frequency is always
/// written.
int IviFgen_ConfigureStandardWaveform(int card, int channel, s64 amp, s64 ampCofe, s64 calOffset, s64 offset, s64 freq,
                                      s64 phase, int waveform);

/// The variant for square and pulse with shaped edges; `squAmplCofe` is the front end's amplitude trim.
int IviFgen_ConfigureSquare(int card, int channel, s64 amp, s64 ampCofe, s64 calOffset, s64 offset, s64 freq, s64 phase,
                            f64 enlargeCofe, bool enableSquare, bool enablePulse, int offsetCofe, int squAmplCofe);

int IviFgen_ConfigurePulse(int card, int channel, s64 riseEdge, s64 fallEdge, s64 width, s64 freq);

/// Notes the calibrated amplitude, which the next switch of the relay works with.
int IviFgen_ConfigureAmplCal_WriteCallback(int card, int channel, s64 amp);
