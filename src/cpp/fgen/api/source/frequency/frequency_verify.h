// Limits of the carrier frequency (µHz) and period (1e-10 s) for the channel's present waveform and mode.
#pragma once

#include <optional>

#include "fgen/api/source/range_check.h"
#include "include/type/wave_types.h"

class CApiSource;

/// What the model allows for the channel's waveform, whatever the mode.
ValueRange waveFrequencyLimits(const CApiSource& source);
/// The highest carrier of a modulation, sweep or burst; only sine, square and ramp have one.
std::optional<s64> carrierCap(TBasicWaveTypeEnum wave);
/// The notices for a clamped carrier or sweep frequency.
LimitNotices frequencyNotices(TBasicWaveTypeEnum wave);
/// The same for a frequency that follows from centre and span, or from a coupling: none for pulse and harmonics.
LimitNotices derivedFrequencyNotices(TBasicWaveTypeEnum wave);

/// Clamps; stores and reports nothing. For CheckOrigin::Frequency coupling may stop the value inside the limits.
CheckedValue verifyCarrierFreq(const CApiSource& source, s64 frequency, CheckOrigin origin);
CheckedValue verifyCarrierPer(const CApiSource& source, s64 period);

/// Clamps, stores frequency and period, reports them, and re-checks the FM, FSK or sweep frequencies.
void checkCarrierFreq(CApiSource& source, s64 frequency, CheckOrigin origin);
/// Clamps, stores period and frequency, and reports them.
void checkCarrierPeriod(CApiSource& source, s64 period, CheckOrigin origin);
/// Sets start and stop again, by the whole route of a setting, since their limits follow the waveform.
void recheckSweepEnds(CApiSource& source);
/// Frequency and period, both forced.
void reportCarrier(const CApiSource& source);
