// The range tables of one output and the coefficients that follow from them. Pure arithmetic: no service, no file.
// Amplitudes are in 1e-7 Vpp, voltages in 1e-7 V, frequencies in µHz, loads in ohms or LOAD_HIGH_Z.
#pragma once

#include "fgen/api/calibration/cal_data_stream.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "include/type/system_types.h"
#include "include/type/units.h"

namespace cal {

/// Above this frequency the carrier comes from the DAC's NCO.
inline constexpr s64 NCO_THRESHOLD = BASEBAND_TOP;
/// Up to here a fast square is shaped from a pulse; above, it is an overdriven sine.
inline constexpr s64 SQUARE_PULSE_LIMIT = 100 * KILOHERTZ;
/// Flatness has one table up to here and one above.
inline constexpr s64 LOW_BAND_END = 200 * KILOHERTZ;

inline constexpr s64 MIN_AMPLITUDE = SMALLEST_AMPLITUDE;
/// Smaller amplitudes share this one's analog gain and are scaled down digitally.
inline constexpr s64 SMALL_AMPLITUDE = 160 * MILLIVOLT + 1;
/// The largest amplitude, and the largest peak voltage, without the power amplifier.
inline constexpr s64 DIRECT_AMPLITUDE_MAX = 4 * VOLT_RATIO;
inline constexpr s64 DIRECT_PEAK_MAX = 2 * VOLT_RATIO;
inline constexpr s64 MAX_AMPLITUDE = FULL_SWING;
/// A gain step of the high-bandwidth path ends here; the amplitude itself is played on the next one.
inline constexpr s64 HBW_STEP_AMPLITUDE = 400 * MILLIVOLT;

/// The amplitude coefficient that uses the DAC's whole range.
inline constexpr f64 FULL_SCALE_COEFFICIENT = 100'000;

/// The end of the front end's amplitude trim.
inline constexpr s32 FULL_SCALE_TRIM = 8'191;

/// |offset| + amplitude / 2.
s64 peakVoltage(s64 amplitude, s64 offset);

} // namespace cal

/// y = k × x + b
struct CalLine {
    f64 k = 1;
    f64 b = 0;
};

/// Every lookup has a default, which applies when its table is not calibrated and when the table cannot give an
/// answer (no matching range, or a gain of 0 to divide by).
class CCalTables {
public:
    /// The amplitude coefficient before flatness and load, single-ended and high-bandwidth. Default 63100.
    f64 acCalVal(s64 vpeak, f64 amplitude) const;
    f64 SinDiffCalVal(s64 vpeak, f64 amplitude) const;

    /// `value` corrected for the true source impedance; every finite load counts as 50 ohms. Default `value`.
    f64 innerCalVal(s64 vpeak, s64 load, f64 value) const;
    f64 innerSquCalVal(s64 vpeak, s64 load, f64 value) const { return innerCalVal(vpeak, load, value); }

    /// From the offset wanted to the one to program. Default the identity.
    CalLine offsetCalVal(s64 vpeak, f64 amplitude) const;
    /// `offset` less the zero error at this amplitude.
    s64 offseZerotCal(f64 amplitude, f64 offset) const;

    // The register code that gives this offset or amplitude. Default its value in volts.
    f64 diffOffsetCalVal(f64 amplitude, f64 offset) const;
    f64 hbwOffsetCalVal(f64 amplitude, f64 offset) const;
    f64 squAmplCalVal(s64 vpeak, f64 amplitude) const;
    f64 squDiffAmplCalVal(s64 vpeak, f64 amplitude) const;
    f64 hbwAmplCalVal(f64 amplitude) const;

    // `coefficient` times the flatness factor: single-ended, high-bandwidth, NCO. Default factor 1.
    f64 faltCalVal(s64 frequency, f64 amplitude, s64 load, f64 coefficient, s64 vpeak) const;
    f64 faltDiffCalVal(s64 frequency, f64 coefficient) const;
    f64 faltHBWCalVal(s64 frequency, f64 coefficient) const;

    /// The fast square's edge value: 1.8 when not calibrated, 0 outside the calibrated ranges.
    f64 squEdgeCalVal(s64 frequency) const;
    f64 squDiffEdgeCalVal(s64 frequency) const;

    // The front end's amplitude trim for a fast square: by default 0, and 8191 on the high-bandwidth path.
    f64 calibration_SquAmplAdjust(s64 amplitude, s64 offset) const;
    f64 calibration_SquDiffAmplAdjust(s64 amplitude, s64 offset) const;
    /// Has no effect: no table holds a zero point of the front end's offset DAC.
    void calibration_KavelDacZero(s64 amplitude) const;
    /// The constant that the NCO modulates. Default 1000.
    f64 calibration_HBWAmplAdjust(s64 frequency, s64 amplitude) const;

    /// Linear from `startValue` at `start` to `endValue` at `end`, which differ.
    static f64 servFlatCalVal(s64 frequency, f64 start, f64 end, f64 startValue, f64 endValue);
    /// The amplitude of a sine of this power into 50 ohms.
    static f64 caldBmToVpp(f64 dBm);

    CCalDataStream m_CalAC, m_CalOffset, m_CalOffsetZero, m_CalInnerLoad, m_CalLFFlat, m_CalHFFlat;
    CCalDataStream m_CalSinDiff, m_CalSinDiffOffset, m_CalLFFlatDiff, m_CalHFFlatDiff;
    CCalDataStream m_CalHBWDiff, m_CalSinHbwOffset, m_CalHBWHFFlatDiff;
    CCalDataStream m_SquAmpl, m_SquDiffAmpl, m_SquEdge, m_SquEdgeDiff, m_SquOffset;
    CCalDataStream m_CalFreq; ///< has no file and no calibration item
};

/// The amplitude coefficient of one signal as a function of its frequency. What does not depend on the frequency is
/// settled once, so a point costs only its table scans. Valid until the tables change.
class CAmplitudeCurve {
public:
    struct Signal {
        TOutputTypeEnum outputType = OUTPUT_TYPE_SINGLE;
        s64 load = LOAD_HIGH_Z;
        s64 amplitude = 0;
        s64 offset = 0;
        bool isNoise = false; ///< has no frequency to be flat at
    };

    CAmplitudeCurve(const CCalTables& tables, const Signal& signal);

    /// At most cal::FULL_SCALE_COEFFICIENT.
    f64 exactAt(s64 frequency) const;
    /// The same, truncated.
    s64 at(s64 frequency) const;

private:
    const CCalTables& m_tables;
    Signal m_signal;
    s64 m_vpeak;
    f64 m_rangeCoefficient;
    f64 m_loadRatio;
};
