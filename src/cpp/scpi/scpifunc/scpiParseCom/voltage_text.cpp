// Amplitudes, offsets and levels: from a parameter at the load to the stored open-circuit value, and back.
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

#include "fgen/api/source/voltage/output_swing.h"
#include "include/type/quad.h"
#include "include/type/rstring.h"
#include "include/type/units.h"
#include "misc/unit_text.h"

#include <algorithm>

namespace {

/// Texts are read in nV, a hundred times finer than the stored unit.
constexpr s64 NANOVOLT_RATIO = 1'000'000'000;
constexpr s64 NANOVOLTS_PER_COUNT = NANOVOLT_RATIO / VOLT_RATIO;
constexpr s64 MAX_AMPLITUDE_NV = 10'000 * NANOVOLT_RATIO;

constexpr size_t MAX_KEYWORD_LENGTH = 7;
constexpr s32 NOT_A_WORD = -2;

struct KeywordValues {
    s64 maximum;
    s64 minimum;
    s64 standard;
};

s32 readKeyword(std::string_view text, const KeywordValues& values, s32 notAWord, s64& value) {
    if (text.empty() || text.size() > MAX_KEYWORD_LENGTH)
        return UIP_PARA_INVALID;
    const std::string word = upperCase(text);
    if (!std::ranges::all_of(word, isLetter))
        return notAWord;

    const std::pair<std::string_view, s64> keywords[] = {
        {"MAXIMUM", values.maximum}, {"MINIMUM", values.minimum}, {"DEFAULT", values.standard}};
    for (const auto& [keyword, keywordValue] : keywords) {
        if (keyword.starts_with(word)) {
            value = keywordValue;
            return SCP_OK;
        }
    }
    return UIP_PARA_INVALID;
}

/// An exact half rounds down, and negative values toward zero.
s64 toCounts(s64 nanovolts) {
    return nanovolts / NANOVOLTS_PER_COUNT + (nanovolts % NANOVOLTS_PER_COUNT > NANOVOLTS_PER_COUNT / 2);
}

/// Decided by the first decimal: half up, and negative values toward zero.
s64 roundForReply(Quad value) {
    const s64 tenths = quadToInteger(value * 10);
    return tenths / 10 + (tenths % 10 >= 5);
}

s64 openCircuit(s64 value, s64 load) {
    if (load == LOAD_HIGH_Z)
        return value;
    return load == 0 ? 0 : quadToInteger(Quad(value) * (Quad(load) + SOURCE_IMPEDANCE) / load);
}

Quad atLoad(s64 value, s64 load) {
    return load == LOAD_HIGH_Z ? Quad(value) : Quad(value) * load / (Quad(load) + SOURCE_IMPEDANCE);
}

Quad squaredCrestFactor(TBasicWaveTypeEnum wave) {
    // clang-format off
    switch (wave) {
    case BASIC_WAVE_SIN:   return 2;
    case BASIC_WAVE_RAMP:  return 3;
    case BASIC_WAVE_NOISE: return 6.9169;
    default:               return 1;
    }
    // clang-format on
}

Quad vppPerVrms(TBasicWaveTypeEnum wave) {
    if (wave == BASIC_WAVE_NOISE)
        return 5.26;
    const bool hasRms =
        wave == BASIC_WAVE_SIN || wave == BASIC_WAVE_SQU || wave == BASIC_WAVE_RAMP || wave == BASIC_WAVE_PULSE;
    return hasRms ? 2 * sqrtQuad(squaredCrestFactor(wave)) : 1;
}

/// Nothing for a unit that is unknown, or has no meaning for this wave and load.
std::optional<TAmplUnitEnum> namedUnit(std::string_view name, TBasicWaveTypeEnum wave, s64 load) {
    const bool hasRms = wave != BASIC_WAVE_ARB && wave != BASIC_WAVE_HARM;
    if (std::string_view("VPP").starts_with(name))
        return AMPL_UNIT_VPP;
    if (std::string_view("VRMS").starts_with(name) && hasRms)
        return AMPL_UNIT_VRMS;
    if (std::string_view("DBM").starts_with(name) && hasRms && load != LOAD_HIGH_Z)
        return AMPL_UNIT_DBM;
    return std::nullopt;
}

/// From 1e-9 of `unit` to nV peak to peak.
Quad peakToPeak(s64 value, TAmplUnitEnum unit, TBasicWaveTypeEnum wave, s64 load) {
    if (isRms(unit))
        return 2 * static_cast<f64>(value) * sqrtQuad(squaredCrestFactor(wave));
    if (unit != AMPL_UNIT_DBM)
        return value;
    const Quad milliwatts = powQuad(10, ll2d(value, 10 * NANOVOLT_RATIO));
    return sqrtQuad(milliwatts * load * squaredCrestFactor(wave) * 4 * 0.001) * VOLT_RATIO * NANOVOLTS_PER_COUNT;
}

/// Unlike an amplitude, a level is corrected for the load before it is rounded.
s32 readLevel(std::string_view text, TApiValUnitType unitType, const KeywordValues& keywords, s64 load, s64& value) {
    s64 nanovolts = 0;
    if (str2ll_Volt(text, NANOVOLT_RATIO, nanovolts, unitType) != 0)
        return readKeyword(text, keywords, UIP_PARA_INVALID, value);
    value = toCounts(openCircuit(nanovolts, load));
    return SCP_OK;
}

} // namespace

s32 str2Vpp(std::string_view text, s64 s64MaxVal, s64 s64MinVal, TBasicWaveTypeEnum wave, s64 s64Loads,
            TAmplUnitEnum& unit, s64& s64VppVal) {
    s64 value = 0;
    std::string unitName;
    if (str2ll_Volt(text, NANOVOLT_RATIO, value, UNIT_VPP, &unitName) != 0)
        return readKeyword(text, {s64MaxVal, s64MinVal, DEFAULT_AMPLITUDE}, NOT_A_WORD, s64VppVal);

    const std::optional<TAmplUnitEnum> given = unitName.empty() ? unit : namedUnit(unitName, wave, s64Loads);
    if (!given || wave > BASIC_WAVE_HARM)
        return UIP_PARA_INVALID;
    unit = *given;
    const s64 nanovolts = std::min(quadToInteger(peakToPeak(value, unit, wave, s64Loads)), MAX_AMPLITUDE_NV);
    s64VppVal = openCircuit(toCounts(nanovolts), s64Loads);
    return SCP_OK;
}

s32 str2Vdc(std::string_view text, s64 s64MaxVal, s64 s64MinVal, s64 s64Loads, s64& s64Val) {
    return readLevel(text, UNIT_VDC, {s64MaxVal, s64MinVal, 0}, s64Loads, s64Val);
}

s32 str2HLevel(std::string_view text, s64 s64MaxVal, s64 s64MinVal, s64 s64Loads, s64& s64Val) {
    return readLevel(text, UNIT_V, {s64MaxVal, s64MinVal, DEFAULT_AMPLITUDE / 2}, s64Loads, s64Val);
}

s32 str2LLevel(std::string_view text, s64 s64MaxVal, s64 s64MinVal, s64 s64Loads, s64& s64Val) {
    return readLevel(text, UNIT_V, {s64MaxVal, s64MinVal, -DEFAULT_AMPLITUDE / 2}, s64Loads, s64Val);
}

s64 vdc2ll(s64 s64VdcCal, s64 s64Loads) { return roundForReply(atLoad(s64VdcCal, s64Loads)); }

s64 vpp2ll(s64 s64VppVal, s64 s64Loads, TBasicWaveTypeEnum wave, TAmplUnitEnum unit) {
    if (!isRms(unit) && unit != AMPL_UNIT_DBM)
        return vdc2ll(s64VppVal, s64Loads);
    const Quad rms = atLoad(s64VppVal, s64Loads) / vppPerVrms(wave);
    if (isRms(unit))
        return roundForReply(rms);
    if (s64Loads <= 0 || s64VppVal <= 0)
        return 0;
    // rms² / load, with 3 decades for milliwatts.
    const Quad bels = 2 * log10Quad(rms) - 2 * log10Quad(VOLT_RATIO) - log10Quad(s64Loads) + 3;
    return roundForReply(bels * 10 * VOLT_RATIO);
}
