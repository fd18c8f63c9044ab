// The settings of the eight modulation types as the commands see them, and the forms that set and query one.
#pragma once

#include "fgen/api/source/modulation/modulation.h"
#include "scpi/scpifunc/source_forms.h"

/// One setting of the channel source, by its setter and its getter.
template <class T>
struct ModSetting {
    ApiStatus (CApiSource::*setter)(T);
    ApiStatus (CApiSource::*getter)(T&) const;

    T of(const CApiSource& source) const {
        T value{};
        (source.*getter)(value);
        return value;
    }

    /// Refuses when no value was read.
    s32 store(CApiSource& source, const std::optional<T>& value) const {
        if (!value)
            return ADAPTER_REFUSED;
        (source.*setter)(*value);
        return ADAPTER_DONE;
    }
};

/// A type that a waveform modulates.
template <class Source>
struct WaveSettings {
    ModSetting<Source> source;
    ModSetting<s64> amount; ///< depth, deviation or scale
    ModSetting<s64> frequency;
    ModSetting<TModShapeEnum> shape;
};
using AnalogSettings = WaveSettings<TModSourceTypeEnum>;

/// A type that a key switches.
struct KeySettings {
    ModSetting<TModSourceTypeEnum> source;
    ModSetting<s64> amount; ///< the keyed amplitude, frequency or phase
    ModSetting<s64> rate;
    ModSetting<TPolarityEnum> polarity;
    ModSetting<s32> port;
};

namespace mod_settings {

using S = CApiSource;

// clang-format off
inline constexpr AnalogSettings AM{
    {&S::ApiSourceMod_SetAmModSource,      &S::ApiSourceMod_GetAmModSource},
    {&S::ApiSourceMod_SetAmDepth,          &S::ApiSourceMod_GetAmDepth},
    {&S::ApiSourceMod_SetAmModFreq,        &S::ApiSourceMod_GetAmModFreq},
    {&S::ApiSourceMod_SetAmModShape,       &S::ApiSourceMod_GetAmModShape}};
inline constexpr ModSetting<bool> AM_DSSC
    {&S::ApiSourceMod_SetAmDssc,           &S::ApiSourceMod_GetAmDssc};
inline constexpr AnalogSettings FM{
    {&S::ApiSourceMod_SetFmModSource,      &S::ApiSourceMod_GetFmModSource},
    {&S::ApiSourceMod_SetFmFreqDeviation,  &S::ApiSourceMod_GetFmFreqDeviation},
    {&S::ApiSourceMod_SetFmModFreq,        &S::ApiSourceMod_GetFmModFreq},
    {&S::ApiSourceMod_SetFmModShape,       &S::ApiSourceMod_GetFmModShape}};
inline constexpr AnalogSettings PM{
    {&S::ApiSourceMod_SetPmModSource,      &S::ApiSourceMod_GetPmModSource},
    {&S::ApiSourceMod_SetPmPhaseDeviation, &S::ApiSourceMod_GetPmPhaseDeviation},
    {&S::ApiSourceMod_SetPmModFreq,        &S::ApiSourceMod_GetPmModFreq},
    {&S::ApiSourceMod_SetPmModShape,       &S::ApiSourceMod_GetPmModShape}};
inline constexpr AnalogSettings PWM{
    {&S::ApiSourceMod_SetPwmModSource,     &S::ApiSourceMod_GetPwmModSource},
    {&S::ApiSourceMod_SetPwmDutyDev,       &S::ApiSourceMod_GetPwmDutyDev},
    {&S::ApiSourceMod_SetPwmModFreq,       &S::ApiSourceMod_GetPwmModFreq},
    {&S::ApiSourceMod_SetPwmModShape,      &S::ApiSourceMod_GetPwmModShape}};
inline constexpr ModSetting<s64> PWM_WIDTH
    {&S::ApiSourceMod_SetPwmDevWidth,      &S::ApiSourceMod_GetPwmDevWidth};
inline constexpr WaveSettings<TSumSourceEnum> SUM{
    {&S::ApiSourceMod_SetSumSource,        &S::ApiSourceMod_GetSumSource},
    {&S::ApiSourceMod_SetSumScale,         &S::ApiSourceMod_GetSumScale},
    {&S::ApiSourceMod_SetSumFrequency,     &S::ApiSourceMod_GetSumFrequency},
    {&S::ApiSourceMod_SetSumFunction,      &S::ApiSourceMod_GetSumFunction}};
inline constexpr KeySettings ASK{
    {&S::ApiSourceMod_SetAskModSource,     &S::ApiSourceMod_GetAskModSource},
    {&S::ApiSourceMod_SetAskModVoltage,    &S::ApiSourceMod_GetAskModVoltage},
    {&S::ApiSourceMod_SetAskModRate,       &S::ApiSourceMod_GetAskModRate},
    {&S::ApiSourceMod_SetAskPolarity,      &S::ApiSourceMod_GetAskPolarity},
    {&S::ApiSourceMod_SetAskExtSourPort,   &S::ApiSourceMod_GetAskExtSourPort}};
inline constexpr KeySettings FSK{
    {&S::ApiSourceMod_SetFskModSource,     &S::ApiSourceMod_GetFskModSource},
    {&S::ApiSourceMod_SetFskHopFreq,       &S::ApiSourceMod_GetFskHopFreq},
    {&S::ApiSourceMod_SetFskModRate,       &S::ApiSourceMod_GetFskModRate},
    {&S::ApiSourceMod_SetFskPolarity,      &S::ApiSourceMod_GetFskPolarity},
    {&S::ApiSourceMod_SetFskExtSourPort,   &S::ApiSourceMod_GetFskExtSourPort}};
inline constexpr KeySettings PSK{
    {&S::ApiSourceMod_SetPskModSource,     &S::ApiSourceMod_GetPskModSource},
    {&S::ApiSourceMod_SetPskModPhase,      &S::ApiSourceMod_GetPskModPhase},
    {&S::ApiSourceMod_SetPskModRate,       &S::ApiSourceMod_GetPskModRate},
    {&S::ApiSourceMod_SetPskPolarity,      &S::ApiSourceMod_GetPskPolarity},
    {&S::ApiSourceMod_SetPskExtSourPort,   &S::ApiSourceMod_GetPskExtSourPort}};
// clang-format on

inline constexpr Keyword<TModSourceTypeEnum> SOURCES[] = {{"INTernal", MOD_SOURCE_INTERNAL},
                                                          {"EXTernal", MOD_SOURCE_EXTERNAL}};
inline constexpr Keyword<TModShapeEnum> SHAPES[] = {
    {"SINusoid", MOD_WAVE_SINE}, {"SQUare", MOD_WAVE_SQUARE}, {"TRIangle", MOD_WAVE_TRIANGLE},
    {"RAMP", MOD_WAVE_UPRAMP},   {"NRAMp", MOD_WAVE_DNRAMP},  {"NOISe", MOD_WAVE_NOISE},
    {"ARB", MOD_WAVE_ARB},
};
inline constexpr Limits FREQUENCIES{MOD_FREQ_MIN, MOD_FREQ_MAX, MOD_FREQ_DEFAULT};

template <class T, size_t N>
s32 setChoice(const Command& command, const ModSetting<T>& setting, const Keyword<T> (&table)[N]) {
    return withSource(command, [&](S& source) { return setting.store(source, matchKeyword(command[0], table)); });
}

template <class T, size_t N>
s32 queryChoice(const Command& command, const ModSetting<T>& setting, const Keyword<T> (&table)[N]) {
    return withSource(command, [&](S& source) { return replyKeyword(setting.of(source), table); });
}

/// The same for a setting whose stored values all have an answer: those that the table lacks answer as `otherwise`.
template <class T, size_t N>
s32 queryChoice(const Command& command, const ModSetting<T>& setting, const Keyword<T> (&table)[N],
                std::type_identity_t<T> otherwise) {
    return withSource(command, [&](S& source) { return replyText(keywordOr(setting.of(source), table, otherwise)); });
}

/// `limits` is a Limits, or a function that takes the source and gives one.
template <class LimitSource>
s32 setValue(const Command& command, const ModSetting<s64>& setting, NumberReader reader, const LimitSource& limits) {
    return withSource(command, [&](S& source) {
        return setting.store(source, readNumber(command[0], reader, limitsOf(source, limits)));
    });
}

/// Ignores a parameter other than MINimum and MAXimum.
template <class LimitSource>
s32 queryValue(const Command& command, const ModSetting<s64>& setting, NumberWriter writer, const LimitSource& limits) {
    return withSource(command, [&](S& source) {
        return writer(matchLimit(command[0], limitsOf(source, limits).withoutDefault()).value_or(setting.of(source)));
    });
}

} // namespace mod_settings
