// Limits of the pulse: width and edges (1e-10 s) must fit into the period, and the PWM deviation around the width.
// Each check clamps, stores and reports, and re-checks the edges that follow it.
#pragma once

#include "fgen/api/source/range_check.h"

class CApiSource;

/// Leaves the duty to the caller unless the width had to be clamped.
void checkPulseWidth(CApiSource& source, s64 width);
void checkPulseDuty(CApiSource& source, s32 duty, CheckOrigin origin = CheckOrigin::Function);
void checkPulseLeading(CApiSource& source, s64 edge);
void checkPulseTrailing(CApiSource& source, s64 edge);

/// `checkPulseWidth`, after which the duty follows the stored width and is reported.
void verifyPulseWidth(CApiSource& source, s64 width);
/// Re-checks the whole pulse, and a running PWM, after a change of period or waveform.
void verifyPulseParams(CApiSource& source, CheckOrigin origin);

/// How far PWM may move the stored width either way.
s64 pwmDeviationRoom(const CApiSource& source);
/// Sets the deviation again, as width or duty, whichever is held, by the whole route of a setting.
void reapplyPwmDeviation(CApiSource& source);
/// After a change of the pulse while PWM runs: checks the deviation again (as width or duty, whichever is held),
/// reports it and hands it to the driver. Does nothing while PWM is off.
void recheckPwmDeviation(CApiSource& source);
