// The parameters of AM, FM, PM and PWM, and the library wave with which they and SUM can modulate.
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/wave_library.h"
#include "scpi/scpifunc/scpi2ApiMod/mod_settings.h"

using namespace mod_settings;

namespace {

constexpr Limits PHASE_DEVIATIONS{0, FULL_TURN, CApiPM::DEVIATION_DEFAULT};

// MAXimum asks PWM for more than any pulse allows; the setter finds the limit and tells the front panel.
constexpr Limits WIDTHS_TO_SET{0, s64{1} << 60, CApiPWM::WIDTH_DEV_DEFAULT};
constexpr Limits DUTIES_TO_SET{0, 50 * DUTY_RATIO, CApiPWM::DUTY_DEV_DEFAULT};

Limits widths(const S& source) { return {0, CApiPWM::widthDevMaximum(source)}; }
Limits duties(const S& source) { return {0, CApiPWM::dutyDevMaximum(source)}; }
Limits depths(const S& source) { return {0, source.m_mod->m_am->depthMaximum(source)}; }
Limits deviationsToSet(const S& source) { return {0, CApiFM::deviationMaximum(source), CApiFM::DEVIATION_DEFAULT}; }

/// A query goes by the design's highest carrier, even where the model's is lower.
Limits deviations(const S& source) {
    const s64 highest = carrierCap(source.m_func->m_function).value_or(modulatedFrequencyMaximum(source));
    return {0, CApiFM::deviationMaximum(source.m_freq->m_s64Freq, highest)};
}

/// A duty out of range is passed on as just out of range.
std::optional<s64> readDuty(std::string_view text) {
    const auto duty = plainNumber<DUTY_RATIO>(text);
    return duty ? std::optional(std::clamp(*duty, *DUTIES_TO_SET.min - 1, *DUTIES_TO_SET.max + 1)) : std::nullopt;
}

template <s64 Ratio>
s32 asRealWithBlank(s64 value) {
    return replyReal(static_cast<f64>(value) * (1.0 / Ratio), BLANK);
}

s32 setFrequency(const Command& command, const AnalogSettings& type) {
    return withSource(command, [&](S& source) {
        if (type.source.of(source) == MOD_SOURCE_EXTERNAL || type.shape.of(source) == MOD_WAVE_NOISE)
            return ADAPTER_REFUSED;
        return type.frequency.store(source, readNumber(command[0], readFrequency, FREQUENCIES));
    });
}

s32 queryFrequency(const Command& command, const AnalogSettings& type, NumberWriter writer = asReal<FREQ_RATIO>) {
    return queryValue(command, type.frequency, writer, FREQUENCIES);
}

s32 setShape(const Command& command, const AnalogSettings& type) {
    return withSource(command, [&](S& source) {
        if (type.source.of(source) == MOD_SOURCE_EXTERNAL)
            return ADAPTER_REFUSED;
        return type.shape.store(source, matchKeyword(command[0], SHAPES));
    });
}

/// Has no effect unless the type is on and its shape is ARB. The user's file cannot modulate.
s32 setLibraryWave(const Command& command, TModTypeEnum type) {
    return with<S>(command, [&](S& source) {
        const auto wave = findArbShape(upperCase(command[0].value_or("")));
        if (!wave)
            return ADAPTER_REFUSED;
        CApiMod& mod = *source.m_mod;
        if (!mod.isOn(type) || mod.shapeOf(type) != MOD_WAVE_ARB)
            return ADAPTER_DONE;
        return mod.ApiSourceMod_SetArbType(*wave, command.channel) == WAVE_READ_INVALID ? ADAPTER_REFUSED
                                                                                        : ADAPTER_DONE;
    });
}

s32 queryLibraryWave(const Command& command, TBasicWaveTypeEnum CApiMod::*wave) {
    return with<S>(command, [&](S& source) { return replyText(arbShapeName(*source.m_mod.*wave)); });
}

} // namespace

s32 SCPISourModAMDepthSet(const Command& command) {
    return command[0] ? setValue(command, AM.amount, plainNumber<AM_DEPTH_RATIO>, depths) : ADAPTER_DONE;
}

s32 SCPISourModAMDepthQuery(const Command& command) {
    return queryValue(command, AM.amount, asRealWithBlank<AM_DEPTH_RATIO>, depths);
}

s32 SCPISourModAMDsscSet(const Command& command) { return setChoice(command, AM_DSSC, ON_OFF); }

s32 SCPISourModAMDsscQuery(const Command& command) {
    return queryKeyword<&S::ApiSourceMod_GetAmDssc>(command, ON_OFF, BLANK, NO_CHANNEL_RESULT);
}

s32 SCPISourModFMDevSet(const Command& command) {
    return command[0] ? setValue(command, FM.amount, readFrequency, deviationsToSet) : ADAPTER_REFUSED;
}

s32 SCPISourModFMDevQuery(const Command& command) {
    return queryValue(command, FM.amount, asReal<FREQ_RATIO>, deviations);
}

s32 SCPISourModPMDevSet(const Command& command) {
    return setValue(command, PM.amount, plainNumber<PHASE_RATIO>, PHASE_DEVIATIONS);
}

s32 SCPISourModPMDevQuery(const Command& command) {
    return queryValue(command, PM.amount, asReal<PHASE_RATIO>, PHASE_DEVIATIONS);
}

// clang-format off
s32 SCPISourModPWMDevWidthSet(const Command& c)     { return setValue(c, PWM_WIDTH, readTime, WIDTHS_TO_SET); }
s32 SCPISourModPWMDevWidthQuery(const Command& c)   { return queryValue(c, PWM_WIDTH, asReal<TIME_RATIO>, widths); }
s32 SCPISourModPWMDevDutySet(const Command& c)      { return setValue(c, PWM.amount, readDuty, DUTIES_TO_SET); }
s32 SCPISourModPWMDevDutyQuery(const Command& c)    { return queryValue(c, PWM.amount, asReal<DUTY_RATIO>, duties); }

s32 SCPISourModAMSourSet(const Command& c)          { return setChoice(c, AM.source, SOURCES); }
s32 SCPISourModFMSourSet(const Command& c)          { return setChoice(c, FM.source, SOURCES); }
s32 SCPISourModPMSourSet(const Command& c)          { return setChoice(c, PM.source, SOURCES); }
s32 SCPISourModPWMSourSet(const Command& c)         { return setChoice(c, PWM.source, SOURCES); }
s32 SCPISourModAMSourQuery(const Command& c)        { return queryChoice(c, AM.source, SOURCES, MOD_SOURCE_EXTERNAL); }
s32 SCPISourModFMSourQuery(const Command& c)        { return queryChoice(c, FM.source, SOURCES, MOD_SOURCE_EXTERNAL); }
s32 SCPISourModPMSourQuery(const Command& c)        { return queryChoice(c, PM.source, SOURCES, MOD_SOURCE_EXTERNAL); }
s32 SCPISourModPWMSourQuery(const Command& c)       { return queryChoice(c, PWM.source, SOURCES, MOD_SOURCE_EXTERNAL); }

s32 SCPISourModAMIntFreqSet(const Command& c)       { return setFrequency(c, AM); }
s32 SCPISourModFMIntFreqSet(const Command& c)       { return setFrequency(c, FM); }
s32 SCPISourModPMIntFreqSet(const Command& c)       { return setFrequency(c, PM); }
s32 SCPISourModPWMIntFreqSet(const Command& c)      { return setFrequency(c, PWM); }
s32 SCPISourModAMIntFreqQuery(const Command& c)     { return queryFrequency(c, AM); }
s32 SCPISourModFMIntFreqQuery(const Command& c)     { return queryFrequency(c, FM); }
s32 SCPISourModPMIntFreqQuery(const Command& c)     { return queryFrequency(c, PM, asRealWithBlank<FREQ_RATIO>); }
s32 SCPISourModPWMIntFreqQuery(const Command& c)    { return queryFrequency(c, PWM); }

s32 SCPISourModAMIntFuncSet(const Command& c)       { return setShape(c, AM); }
s32 SCPISourModFMIntFuncSet(const Command& c)       { return setShape(c, FM); }
s32 SCPISourModPMIntFuncSet(const Command& c)       { return setShape(c, PM); }
s32 SCPISourModPWMIntFuncSet(const Command& c)      { return setShape(c, PWM); }
s32 SCPISourModAMIntFuncQuery(const Command& c)     { return queryChoice(c, AM.shape, SHAPES); }
s32 SCPISourModFMIntFuncQuery(const Command& c)     { return queryChoice(c, FM.shape, SHAPES); }
s32 SCPISourModPMIntFuncQuery(const Command& c)     { return queryChoice(c, PM.shape, SHAPES); }
s32 SCPISourModPWMIntFuncQuery(const Command& c)    { return queryChoice(c, PWM.shape, SHAPES); }

s32 SCPISourModAMIntFuncArbSet(const Command& c)    { return setLibraryWave(c, MOD_AM); }
s32 SCPISourModFMIntFuncArbSet(const Command& c)    { return setLibraryWave(c, MOD_FM); }
s32 SCPISourModPMIntFuncArbSet(const Command& c)    { return setLibraryWave(c, MOD_PM); }
s32 SCPISourModPWMIntFuncArbSet(const Command& c)   { return setLibraryWave(c, MOD_PWM); }
s32 SCPISourModSUMIntFuncArbSet(const Command& c)   { return setLibraryWave(c, MOD_SUM); }
s32 SCPISourModAMIntFuncArbQuery(const Command& c)  { return queryLibraryWave(c, &CApiMod::m_amFuncArb); }
s32 SCPISourModFMIntFuncArbQuery(const Command& c)  { return queryLibraryWave(c, &CApiMod::m_fmFuncArb); }
s32 SCPISourModPMIntFuncArbQuery(const Command& c)  { return queryLibraryWave(c, &CApiMod::m_pmFuncArb); }
s32 SCPISourModPWMIntFuncArbQuery(const Command& c) { return queryLibraryWave(c, &CApiMod::m_pwmFuncArb); }
s32 SCPISourModSUMIntFuncArbQuery(const Command& c) { return queryLibraryWave(c, &CApiMod::m_sumFuncArb); }
// clang-format on
