#include "fgen/api/calibration/cal_tables.h"

#include "include/type/numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

using namespace cal;

namespace {

// The upper ends of the amplitude bands below DIRECT_AMPLITUDE_MAX.
constexpr s64 BAND_32MV = 32 * MILLIVOLT;
constexpr s64 BAND_160MV = 160 * MILLIVOLT;
constexpr s64 BAND_800MV = 800 * MILLIVOLT;

/// A fast square is overdriven, so its table reaches beyond MAX_AMPLITUDE.
constexpr s64 SQUARE_AMPLITUDE_MAX = 25 * VOLT_RATIO;

/// Across one step of the analog gain, the DAC's share of full scale runs between these two.
constexpr f64 RANGE_START_SCALE = 0.566;
constexpr f64 RANGE_END_SCALE = 0.631;
constexpr f64 DEFAULT_COEFFICIENT = 63'100;
constexpr f64 DEFAULT_EDGE = 1.8;
constexpr f64 DEFAULT_NCO_CODE = 1'000;

/// The high-bandwidth path has one flatness curve for all amplitudes and loads.
constexpr CalKeys HBW_FLAT_KEYS{VPEAK_BELOW_2, AMPL_IN_800mV_4V, IMP};

bool isDirect(s64 vpeak) {
    return vpeak <= DIRECT_PEAK_MAX;
}

bool within(f64 amplitude, s64 low, s64 high) {
    return amplitude >= static_cast<f64>(low) && amplitude <= static_cast<f64>(high);
}

/// Ranges exclude their lower bound, so the smallest amplitude would be in none.
f64 searchedAmplitude(f64 amplitude) {
    return amplitude == MIN_AMPLITUDE ? MIN_AMPLITUDE + 1 : amplitude;
}

const TCalDataNode* calibratedNode(const CCalDataStream& table, CalLookup kind, f64 value, CalKeys keys = {}) {
    return table.getCalState() ? table.getCalResult(kind, value, keys) : nullptr;
}

/// The amplitude coefficient from a table with one range for each step of the analog gain.
f64 rangeCoefficient(const CCalDataStream& table, CalLookup kind, s64 vpeak, f64 amplitude) {
    if (!table.getCalState() || !within(amplitude, MIN_AMPLITUDE, MAX_AMPLITUDE))
        return DEFAULT_COEFFICIENT;

    // The power amplifier has no gain step below 32 mV: smaller amplitudes are scaled down from there.
    const bool belowSteps = !isDirect(vpeak) && amplitude <= BAND_32MV;
    const f64 searched = belowSteps ? BAND_32MV + 1 : searchedAmplitude(amplitude);

    CalKeys gainKeys{isDirect(vpeak) ? VPEAK_BELOW_2 : VPEAK_ABOVE_2};
    CalKeys boundKeys{belowSteps ? VPEAK_ABOVE_2 : VPEAK_BELOW_2};
    if (amplitude > DIRECT_AMPLITUDE_MAX)
        gainKeys = boundKeys = {VPEAK_INCLUDE};

    const TCalDataNode* range = table.getCalStartEnd(kind, searched, boundKeys);
    if (!range)
        return DEFAULT_COEFFICIENT;
    const TCalDataNode* gain = table.getCalResult(kind, searched, gainKeys);
    const f64 k = gain ? gain->f64CalK : 1.0;

    const auto coefficientAt = [&](f64 value) {
        const f64 rise = (RANGE_END_SCALE - RANGE_START_SCALE) * (value - range->f64CalLowVal) /
                         (range->f64CalHighVal - range->f64CalLowVal);
        return k * (RANGE_START_SCALE + rise) * FULL_SCALE_COEFFICIENT;
    };
    const auto scaledFrom = [&](f64 anchor) { return coefficientAt(anchor) * amplitude / anchor; };

    constexpr f64 MIN_AMPLITUDE_ANCHOR = 21'000;
    const f64 coefficient = amplitude == MIN_AMPLITUDE ? scaledFrom(MIN_AMPLITUDE_ANCHOR)
                            : belowSteps               ? scaledFrom(searched)
                                                       : coefficientAt(amplitude);
    // A range without a lower end has no place in it to interpolate at: it is taken as no range.
    return std::isfinite(coefficient) ? coefficient : DEFAULT_COEFFICIENT;
}

/// Solves `value` = K × code + B for the code.
f64 codeFor(f64 value, const TCalDataNode* node) {
    const CalLine line = node && node->f64CalK != 0 ? CalLine{node->f64CalK, node->f64CalB} : CalLine{};
    return (value - line.b) / line.k / VOLT_RATIO;
}

/// The node of a high-bandwidth table, which covers only the amplitudes that need no power amplifier.
const TCalDataNode* directNode(const CCalDataStream& table, CalLookup kind, f64 amplitude) {
    if (!within(amplitude, MIN_AMPLITUDE, DIRECT_AMPLITUDE_MAX))
        return nullptr;
    return calibratedNode(table, kind, searchedAmplitude(amplitude));
}

/// Interpolates from the factor at the start of the frequency's range to the range's own, which belongs to its end.
/// The former is that of the node at position (range id − `back`).
f64 flatnessFactor(const CCalDataStream& table, CalLookup kind, s64 frequency, CalKeys keys, s64 back) {
    const TCalDataNode* node = calibratedNode(table, kind, static_cast<f64>(frequency), keys);
    if (!node)
        return 1;
    const f64 factor = CCalTables::servFlatCalVal(frequency, node->f64CalLowVal, node->f64CalHighVal,
                                                  table.getIndexResult(node->s32CalRangeID - back), node->f64CalK);
    // As without a range where the range has no lower end to interpolate from.
    return std::isfinite(factor) ? factor : 1;
}

/// Range ids count from 1, so this far back lies the range before.
constexpr s64 PREVIOUS_RANGE = 2;

/// The same, except that a band's first range, which ends at `firstRangeEnd`, has no predecessor and is flat.
f64 upperFlatnessFactor(const CCalDataStream& table, CalLookup kind, s64 frequency, CalKeys keys, s64 firstRangeEnd) {
    return flatnessFactor(table, kind, frequency, keys, frequency < firstRangeEnd ? 1 : PREVIOUS_RANGE);
}

constexpr s64 HIGH_BAND_FIRST_RANGE_END = 300 * KILOHERTZ;
constexpr s64 NCO_BAND_FIRST_RANGE_END = 505 * MEGAHERTZ;

TCalAmplSeekType flatnessBand(f64 amplitude, s64 vpeak) {
    if (!isDirect(vpeak) || amplitude > DIRECT_AMPLITUDE_MAX)
        return AMPL_IN_4V_20V;
    return amplitude > BAND_800MV ? AMPL_IN_800mV_4V : AMPL_IN_160mV_800mV;
}

std::optional<CalKeys> offsetKeys(s64 vpeak, f64 amplitude) {
    const bool direct = isDirect(vpeak);
    if (!within(amplitude, MIN_AMPLITUDE, direct ? DIRECT_AMPLITUDE_MAX : MAX_AMPLITUDE))
        return std::nullopt;
    const TCalAmplSeekType band = amplitude > DIRECT_AMPLITUDE_MAX  ? AMPL_IN_4V_20V
                                  : amplitude > BAND_800MV          ? AMPL_IN_800mV_4V
                                  : amplitude > BAND_160MV          ? AMPL_IN_160mV_800mV
                                  : amplitude > BAND_32MV && direct ? AMPL_IN_32mV_160mV
                                                                    : AMPL_IN_2mV_32mV;
    return direct ? CalKeys{VPEAK_BELOW_2, band, HIGHZ} : CalKeys{VPEAK_ABOVE_2, band, IMP};
}

} // namespace

s64 cal::peakVoltage(s64 amplitude, s64 offset) {
    return saturatingAdd(offset < 0 ? saturatingSubtract<s64>(0, offset) : offset, amplitude / 2);
}

f64 CCalTables::acCalVal(s64 vpeak, f64 amplitude) const {
    if (isDirect(vpeak) && within(amplitude, MIN_AMPLITUDE, SMALL_AMPLITUDE))
        amplitude = SMALL_AMPLITUDE;
    return rangeCoefficient(m_CalAC, CalLookup::Ac, vpeak, amplitude);
}

f64 CCalTables::SinDiffCalVal(s64 vpeak, f64 amplitude) const {
    if (amplitude == HBW_STEP_AMPLITUDE)
        amplitude += 1;
    return rangeCoefficient(m_CalSinDiff, CalLookup::SinDiff, vpeak, amplitude);
}

f64 CCalTables::innerCalVal(s64 vpeak, s64 load, f64 value) const {
    if (load == LOAD_HIGH_Z)
        return value;
    const auto measuredAt = [&](TCalLoadSeekType loadKey) {
        const CalKeys keys{VPEAK_BELOW_2, isDirect(vpeak) ? AMPL_IN_800mV_4V : AMPL_IN_4V_20V, loadKey};
        const TCalDataNode* node = calibratedNode(m_CalInnerLoad, CalLookup::InnerLoad, 0, keys);
        return node ? node->f64CalK : 0.0;
    };
    const f64 open = measuredAt(HIGHZ);
    const f64 loaded = measuredAt(IMP);
    return open == 0 || loaded == 0 ? value : open / loaded / 2 * value;
}

CalLine CCalTables::offsetCalVal(s64 vpeak, f64 amplitude) const {
    const std::optional<CalKeys> keys = offsetKeys(vpeak, amplitude);
    const TCalDataNode* node = keys ? calibratedNode(m_CalOffset, CalLookup::Offset, 0, *keys) : nullptr;
    return node ? CalLine{node->f64CalK, node->f64CalB} : CalLine{};
}

s64 CCalTables::offseZerotCal(f64 amplitude, f64 offset) const {
    const TCalDataNode* node = calibratedNode(m_CalOffsetZero, CalLookup::OffsetZero, searchedAmplitude(amplitude));
    return toInteger<s64>(node ? offset - node->f64CalK : offset);
}

f64 CCalTables::diffOffsetCalVal(f64 amplitude, f64 offset) const {
    return codeFor(offset, directNode(m_CalSinDiffOffset, CalLookup::DiffOffset, amplitude));
}

f64 CCalTables::hbwOffsetCalVal(f64 amplitude, f64 offset) const {
    return codeFor(offset, directNode(m_CalSinHbwOffset, CalLookup::HbwOffset, amplitude));
}

f64 CCalTables::hbwAmplCalVal(f64 amplitude) const {
    return codeFor(amplitude, directNode(m_CalHBWDiff, CalLookup::HbwAmpl, amplitude));
}

f64 CCalTables::squAmplCalVal(s64 vpeak, f64 amplitude) const {
    CalKeys keys;
    if (!isDirect(vpeak)) {
        if (!within(amplitude, MIN_AMPLITUDE, SQUARE_AMPLITUDE_MAX))
            return codeFor(amplitude, nullptr);
        keys.vpeak = amplitude > DIRECT_AMPLITUDE_MAX ? VPEAK_INCLUDE : VPEAK_ABOVE_2;
    }
    return codeFor(amplitude, calibratedNode(m_SquAmpl, CalLookup::SquAmpl, searchedAmplitude(amplitude), keys));
}

f64 CCalTables::squDiffAmplCalVal(s64 vpeak, f64 amplitude) const {
    if (!isDirect(vpeak))
        return codeFor(amplitude, nullptr);
    return codeFor(amplitude, calibratedNode(m_SquDiffAmpl, CalLookup::SquDiffAmpl, searchedAmplitude(amplitude)));
}

f64 CCalTables::faltCalVal(s64 frequency, f64 amplitude, s64 load, f64 coefficient, s64 vpeak) const {
    const TCalAmplSeekType band = flatnessBand(amplitude, vpeak);
    // The amplitude itself is calibrated at 1 kHz, and the output is flat below.
    if (frequency >= KILOHERTZ) {
        const CalKeys keys{VPEAK_BELOW_2, band, load == LOAD_HIGH_Z || band == AMPL_IN_4V_20V ? HIGHZ : IMP};
        coefficient *=
            flatnessFactor(m_CalLFFlat, CalLookup::LowFlat, std::min(frequency, LOW_BAND_END), keys, PREVIOUS_RANGE);
    }
    if (frequency > LOW_BAND_END)
        coefficient *= upperFlatnessFactor(m_CalHFFlat, CalLookup::HighFlat, frequency, {VPEAK_BELOW_2, band, IMP},
                                           HIGH_BAND_FIRST_RANGE_END);
    return coefficient;
}

f64 CCalTables::faltDiffCalVal(s64 frequency, f64 coefficient) const {
    coefficient *= flatnessFactor(m_CalLFFlatDiff, CalLookup::LowFlatDiff, std::min(frequency, LOW_BAND_END),
                                  HBW_FLAT_KEYS, PREVIOUS_RANGE);
    if (frequency > LOW_BAND_END)
        coefficient *= upperFlatnessFactor(m_CalHFFlatDiff, CalLookup::HighFlatDiff, std::min(frequency, NCO_THRESHOLD),
                                           HBW_FLAT_KEYS, HIGH_BAND_FIRST_RANGE_END);
    return coefficient;
}

f64 CCalTables::faltHBWCalVal(s64 frequency, f64 coefficient) const {
    return coefficient * upperFlatnessFactor(m_CalHBWHFFlatDiff, CalLookup::HbwFlat, frequency, HBW_FLAT_KEYS,
                                             NCO_BAND_FIRST_RANGE_END);
}

f64 CCalTables::squEdgeCalVal(s64 frequency) const {
    if (!m_SquEdge.getCalState())
        return DEFAULT_EDGE;
    const TCalDataNode* node = m_SquEdge.getCalResult(CalLookup::SquEdge, static_cast<f64>(frequency));
    return node ? node->f64CalK : 0.0;
}

f64 CCalTables::squDiffEdgeCalVal(s64 frequency) const {
    if (!m_SquEdgeDiff.getCalState())
        return DEFAULT_EDGE;
    const TCalDataNode* node = m_SquEdgeDiff.getCalResult(CalLookup::SquEdgeDiff, static_cast<f64>(frequency));
    return node ? node->f64CalK : squEdgeCalVal(frequency);
}

f64 CCalTables::calibration_SquAmplAdjust(s64 amplitude, s64 offset) const {
    return m_SquAmpl.getCalState() ? squAmplCalVal(peakVoltage(amplitude, offset), static_cast<f64>(amplitude)) : 0;
}

f64 CCalTables::calibration_SquDiffAmplAdjust(s64 amplitude, s64 offset) const {
    if (!m_SquDiffAmpl.getCalState())
        return FULL_SCALE_TRIM;
    return squDiffAmplCalVal(peakVoltage(amplitude, offset), static_cast<f64>(amplitude));
}

void CCalTables::calibration_KavelDacZero(s64 amplitude) const {
    calibratedNode(m_SquAmpl, CalLookup::DacZero, static_cast<f64>(amplitude), {.ampl = AMPL_IN_800mV_4V});
}

f64 CCalTables::calibration_HBWAmplAdjust(s64 frequency, s64 amplitude) const {
    const f64 code = m_CalHBWDiff.getCalState() ? hbwAmplCalVal(static_cast<f64>(amplitude)) : DEFAULT_NCO_CODE;
    return faltHBWCalVal(frequency, code);
}

f64 CCalTables::servFlatCalVal(s64 frequency, f64 start, f64 end, f64 startValue, f64 endValue) {
    return startValue + (startValue - endValue) * (static_cast<f64>(frequency) - start) / (start - end);
}

f64 CCalTables::caldBmToVpp(f64 dBm) {
    constexpr f64 MILLIWATT_TIMES_LOAD = 0.05; // V²
    return 2 * std::numbers::sqrt2 * std::sqrt(MILLIWATT_TIMES_LOAD) * std::sqrt(std::pow(10.0, dBm / 10)) * VOLT_RATIO;
}

CAmplitudeCurve::CAmplitudeCurve(const CCalTables& tables, const Signal& signal)
    : m_tables(tables), m_signal(signal), m_vpeak(peakVoltage(signal.amplitude, signal.offset)),
      m_rangeCoefficient(signal.outputType == OUTPUT_TYPE_HBW
                             ? tables.SinDiffCalVal(m_vpeak, static_cast<f64>(signal.amplitude))
                             : tables.acCalVal(m_vpeak, static_cast<f64>(signal.amplitude))),
      m_loadRatio(tables.innerCalVal(m_vpeak, signal.load, 1)) {}

f64 CAmplitudeCurve::exactAt(s64 frequency) const {
    const bool highBandwidth = m_signal.outputType == OUTPUT_TYPE_HBW;
    f64 coefficient = m_rangeCoefficient;
    if (!m_signal.isNoise)
        coefficient = highBandwidth ? m_tables.faltDiffCalVal(frequency, coefficient)
                                    : m_tables.faltCalVal(frequency, static_cast<f64>(m_signal.amplitude),
                                                          m_signal.load, coefficient, m_vpeak);
    if (!highBandwidth || frequency == KILOHERTZ)
        coefficient *= m_loadRatio;
    return std::min(coefficient, FULL_SCALE_COEFFICIENT);
}

s64 CAmplitudeCurve::at(s64 frequency) const {
    return toInteger<s64>(exactAt(frequency));
}
