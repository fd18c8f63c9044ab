// Limits of amplitude (Vpp), offset and levels, all open-circuit values in 1e-7 V. Amplitude and offset share the
// output's swing, which shrinks as the highest frequency that the channel produces rises.
#pragma once

#include "fgen/api/source/range_check.h"
#include "include/type/signal_types.h"

class CApiSource;

/// The highest frequency that the channel produces. Of the advanced signals only the tones count; the rest get 0.
s64 effectiveCarrier(const CApiSource& source);

/// Stores the amplitude limits and the clamped amplitude; reports nothing.
/// For CheckOrigin::Voltage coupling may stop the value inside the limits.
CheckedValue verifyVoltage(CApiSource& source, s64 amplitude, CheckOrigin origin);
/// Stores the offset limits that the stored amplitude leaves, and the clamped offset; reports nothing.
CheckedValue verifyOffset(CApiSource& source, s64 offset);
/// The peak-to-peak window, centred on 0 V, in which both levels must lie.
s64 verifyLevel(const CApiSource& source);
/// After a change of anything else: checks `amplitude`, then the offset, and reports both, the unit and the levels.
void verifyAmplAndOffset(CApiSource& source, s64 amplitude, CheckOrigin origin);

// The steps that the checks above share with the setters of CApiVoltage.

/// The load set on the channel's output: ohms, or LOAD_HIGH_Z.
s64 loadOf(const CApiSource& source);
/// The stored unit, or its peak-to-peak counterpart where the signal has no known crest factor.
TAmplUnitEnum displayUnit(const CApiSource& source);
LimitNotices amplitudeNotices(TAmplUnitEnum unit);
/// Value and limits of an amplitude as the front panel shows them.
CheckedValue shownAmplitude(const CApiSource& source, const CheckedValue& amplitude, TAmplUnitEnum unit);
/// The same for an offset or a level.
CheckedValue shownLevel(const CApiSource& source, const CheckedValue& level);
/// Which of a voltage's two lines goes out first. The value is always forced.
enum class ReportOrder { RangeFirst, ValueFirst };
void reportWithRange(const PanelParam& param, const CheckedValue& shown, ReportOrder order);
/// The notice, if the offset was clamped, and both its lines.
void reportOffset(const CApiSource& source, const CheckedValue& offset, ReportOrder order);
/// Derives both levels from amplitude and offset, and reports them.
void updateLevels(CApiSource& source);
/// In modulation mode sets the SUM ratio, AM depth or ASK amplitude again, since their limits follow the amplitude.
void recheckAmplitudeModulation(CApiSource& source);
