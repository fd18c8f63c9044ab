#include "fgen/api/source/voltage/amplitude_units.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "include/type/numeric.h"
#include "include/type/units.h"

namespace {

constexpr s64 DBM_STEP = 1'000; ///< 0.0001 dB
constexpr f64 WATT_PER_MILLIWATT = 0.001;

/// Vpp / Vrms of the shapes for which the front panel shows an rms value.
std::optional<f64> shownCrestRatio(TBasicWaveTypeEnum wave) {
    switch (wave) {
    case BASIC_WAVE_SIN:
        return 2 * std::numbers::sqrt2;
    case BASIC_WAVE_SQU:
    case BASIC_WAVE_PULSE:
        return 2.0;
    case BASIC_WAVE_RAMP:
        return 2 * std::numbers::sqrt3;
    case BASIC_WAVE_NOISE:
        return 5.26;
    default:
        return std::nullopt;
    }
}

/// A change of waveform takes harmonics for a sine and an arbitrary shape for a square.
std::optional<f64> switchCrestRatio(TBasicWaveTypeEnum wave) {
    if (wave == BASIC_WAVE_HARM)
        return shownCrestRatio(BASIC_WAVE_SIN);
    return shownCrestRatio(wave == BASIC_WAVE_ARB ? BASIC_WAVE_SQU : wave);
}

/// To a multiple of `step`, half away from zero, decided by the first decimal alone.
s64 roundToStep(f64 value, s64 step) {
    const s64 tenths = toInteger<s64>(std::fabs(value) * 10);
    const s64 magnitude = saturatingAdd(tenths, 5 * step) / (10 * step) * step;
    return value < 0 ? -magnitude : magnitude;
}

s64 roundToShownDigits(f64 value) {
    const s64 digitsBound = value < 0 ? 100'000 : 1'000'000; // the sign takes the place of a digit
    s64 step = 1;
    for (s64 digits = toInteger<s64>(std::fabs(value) * 10) / 10; digits >= digitsBound; digits /= 10)
        step *= 10;
    return roundToStep(value, step);
}

} // namespace

f64 acrossLoad(s64 value, s64 load) {
    const f64 ohms = static_cast<f64>(load);
    return load == LOAD_HIGH_Z ? static_cast<f64>(value) : static_cast<f64>(value) * ohms / (ohms + SOURCE_IMPEDANCE);
}

s64 panel::vpp2ll(s64 vpp, s64 load, TBasicWaveTypeEnum wave, TAmplUnitEnum target) {
    if (!isRms(target) && target != AMPL_UNIT_DBM)
        return vdc2ll(vpp, load);
    const f64 rms = acrossLoad(vpp, load) / shownCrestRatio(wave).value_or(1.0);
    if (target != AMPL_UNIT_DBM)
        return roundToShownDigits(rms);
    if (load <= 0 || vpp <= 0)
        return 0;
    // rms² / load, with 14 decades for the unit 1e-7 V squared and 3 for milliwatts.
    const f64 bels = 2 * std::log10(rms) - 14 - std::log10(static_cast<f64>(load)) + 3;
    return roundToStep(bels * 10 * VOLT_RATIO, DBM_STEP);
}

s64 panel::vdc2ll(s64 value, s64 load) {
    return roundToShownDigits(acrossLoad(value, load));
}

s64 veriVpp2Vrms(TBasicWaveTypeEnum wave, s64 vpp) {
    return toInteger<s64>(static_cast<f64>(vpp) / switchCrestRatio(wave).value_or(1.0));
}

s64 veriVrms2Vpp(TBasicWaveTypeEnum wave, s64 vrms) {
    return toInteger<s64>(static_cast<f64>(vrms) * switchCrestRatio(wave).value_or(1.0));
}

s64 veriVpp2Vdbm(TBasicWaveTypeEnum wave, s64 vpp, s64 load) {
    s64 dbm = vpp;
    if (const auto ratio = switchCrestRatio(wave)) {
        const f64 rms = static_cast<f64>(vpp) / VOLT_RATIO / *ratio;
        dbm = toInteger<s64>(10 * std::log10(rms * rms / static_cast<f64>(load) * 1000) * VOLT_RATIO);
    }
    return -DBM_STEP < dbm && dbm < DBM_STEP ? 0 : dbm;
}

s64 veriVdbm2Vpp(TBasicWaveTypeEnum wave, s64 dbm, s64 load) {
    const auto ratio = switchCrestRatio(wave);
    if (!ratio)
        return dbm;
    const f64 milliwatts = std::pow(10.0, static_cast<f64>(dbm) / VOLT_RATIO / 10);
    return toInteger<s64>(*ratio * std::sqrt(static_cast<f64>(load) * WATT_PER_MILLIWATT) * std::sqrt(milliwatts) *
                          VOLT_RATIO);
}

s64 amplitudeForNewWave(s64 vpp, TAmplUnitEnum unit, s64 load, TBasicWaveTypeEnum from, TBasicWaveTypeEnum to) {
    // An arbitrary shape is shown in Vpp whatever the unit, and that number is the one to keep.
    const bool shownAsStored = from == BASIC_WAVE_ARB;
    if (to == BASIC_WAVE_ARB)
        return vpp;
    if (isRms(unit))
        return veriVrms2Vpp(to, shownAsStored ? vpp : veriVpp2Vrms(from, vpp));
    if (unit != AMPL_UNIT_DBM || load == LOAD_HIGH_Z || from == BASIC_WAVE_DC || to == BASIC_WAVE_DC)
        return vpp;

    const s64 dbm = shownAsStored ? vpp : veriVpp2Vdbm(from, toInteger<s64>(acrossLoad(vpp, load)), load);
    const f64 atLoad = static_cast<f64>(veriVdbm2Vpp(to, dbm, load));
    return toInteger<s64>(atLoad * (SOURCE_IMPEDANCE / static_cast<f64>(load) + 1.0));
}
