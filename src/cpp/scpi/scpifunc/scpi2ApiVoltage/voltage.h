// Voltage parameters of a channel, for every command that takes one. A text gives the voltage at the load; the results
// are open-circuit values in 1e-7 V, and nothing for a text that cannot be used.
#pragma once

#include "include/type/signal_types.h"
#include "scpi/scpifunc/adapter_frame.h"

/// Peak to peak, for the waveform `wave`. `unit` applies to a bare number and takes the unit that the text names.
std::optional<s64> readAmplitude(const CApiSource& source, Param param, TBasicWaveTypeEnum wave, TAmplUnitEnum& unit);
std::optional<s64> readOffset(const CApiSource& source, Param param);

/// What the load gets of an amplitude, truncated.
s64 amplitudeAtLoad(const CApiSource& source, s64 amplitude);
