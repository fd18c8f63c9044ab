// Amplitudes are stored as open-circuit Vpp in 1e-7 V. These conversions give what stands across the load (ohms, or
// LOAD_HIGH_Z) in the user's unit, in 1e-7 V or 1e-7 dB. dBm has no meaning at high impedance and gives 0 there.
#pragma once

#include "include/type/signal_types.h"
#include "include/type/types.h"
#include "include/type/wave_types.h"

/// The share of an open-circuit voltage that the load gets.
f64 acrossLoad(s64 value, s64 load);

/// Rounded as the front panel shows values: six significant digits, five if negative, dBm to 0.0001 dB.
/// (Remote replies round differently and have their own pair of functions.)
namespace panel {
s64 vpp2ll(s64 vpp, s64 load, TBasicWaveTypeEnum wave, TAmplUnitEnum target);
/// For an offset or a level.
s64 vdc2ll(s64 value, s64 load);
} // namespace panel

// Truncating conversions that carry an rms or dBm amplitude over a change of waveform. They know nothing of the
// voltage divider, and a waveform without a crest factor passes its value through.
s64 veriVpp2Vrms(TBasicWaveTypeEnum wave, s64 vpp);
s64 veriVrms2Vpp(TBasicWaveTypeEnum wave, s64 vrms);
s64 veriVpp2Vdbm(TBasicWaveTypeEnum wave, s64 vpp, s64 load);
s64 veriVdbm2Vpp(TBasicWaveTypeEnum wave, s64 dbm, s64 load);

/// The Vpp at which the waveform `to` shows the same number in `unit` as `from` does at `vpp`.
s64 amplitudeForNewWave(s64 vpp, TAmplUnitEnum unit, s64 load, TBasicWaveTypeEnum from, TBasicWaveTypeEnum to);
