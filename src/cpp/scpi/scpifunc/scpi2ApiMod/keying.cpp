// The parameters of ASK, FSK and PSK.
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "scpi/scpifunc/scpi2ApiMod/mod_settings.h"
#include "scpi/scpifunc/scpi2ApiVoltage/voltage.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

using namespace mod_settings;

namespace {

constexpr Keyword<s32> PORTS[] = {{"FRONt", KEY_PORT_FRONT}, {"REAR", KEY_PORT_REAR}};
constexpr Limits PHASES{0, FULL_TURN, CApiPSK::PHASE_DEFAULT};
/// What DEFault sets, which is not the hop frequency after a reset.
constexpr s64 DEFAULT_HOP = 100 * FREQ_RATIO;

Limits hopsToSet(const S& source) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    const ValueRange model = waveFrequencyLimits(source);
    if (wave == BASIC_WAVE_SQU || wave == BASIC_WAVE_PULSE)
        return limitsFrom(model, DEFAULT_HOP);
    const bool followsModel = wave == BASIC_WAVE_RAMP || wave == BASIC_WAVE_ARB;
    return {CApiFSK::HOP_MIN, followsModel ? model.max : carrierCap(BASIC_WAVE_SIN), DEFAULT_HOP};
}

Limits hops(const S& source) {
    const Limits toSet = hopsToSet(source);
    return {toSet.min, carrierCap(source.m_func->m_function).value_or(*toSet.max)};
}

s32 setRate(const Command& command, const KeySettings& type) {
    return withSource(command, [&](S& source) {
        if (type.source.of(source) == MOD_SOURCE_EXTERNAL)
            return ADAPTER_REFUSED;
        return type.rate.store(source, readNumber(command[0], readFrequency, FREQUENCIES.withoutDefault()));
    });
}

/// Ignored, whatever the parameter, while the selected type is one that a waveform modulates.
s32 setPort(const Command& command, const KeySettings& type) {
    return withSource(command, [&](S& source) {
        const TModTypeEnum selected = source.m_mod->m_euModType;
        if (selected != MOD_ASK && selected != MOD_FSK && selected != MOD_PSK && selected != MOD_NONE)
            return ADAPTER_DONE;
        return type.port.store(source, matchKeyword(command[0], PORTS));
    });
}

} // namespace

s32 SCPISourModASKAmplSet(const Command& command) {
    return withSource(command, [&](S& source) {
        TAmplUnitEnum unit = source.m_vol->m_euAmplUnit; // a unit in the text does not become the channel's
        return ASK.amount.store(source, readAmplitude(source, command[0], source.m_func->m_function, unit));
    });
}

s32 SCPISourModASKAmplQuery(const Command& command) {
    return withSource(command, [&](S& source) {
        const CApiVoltage& voltage = *source.m_vol;
        const auto vpp =
            presentOrLimit(command[0], ASK.amount.of(source), {voltage.m_s64AmplMin, voltage.m_s64AmplMax});
        if (!vpp)
            return ADAPTER_REFUSED;
        return replyFixed(vpp2ll(*vpp, loadOf(source), source.m_func->m_function, voltage.m_euAmplUnit), VOLT_RATIO);
    });
}

s32 SCPISourModFSKFreqSet(const Command& command) {
    return command[0] ? setValue(command, FSK.amount, readFrequency, hopsToSet) : ADAPTER_REFUSED;
}

s32 SCPISourModFSKFreqQuery(const Command& command) {
    return queryValue(command, FSK.amount, asReal<FREQ_RATIO>, hops);
}

// clang-format off
s32 SCPISourModPSKPhaseSet(const Command& c)     { return setValue(c, PSK.amount, plainNumber<PHASE_RATIO>, PHASES); }
s32 SCPISourModPSKPhaseQuery(const Command& c)   { return queryValue(c, PSK.amount, asReal<PHASE_RATIO>, PHASES); }

s32 SCPISourModASKSourSet(const Command& c)      { return setChoice(c, ASK.source, SOURCES); }
s32 SCPISourModFSKSourSet(const Command& c)      { return setChoice(c, FSK.source, SOURCES); }
s32 SCPISourModPSKSourSet(const Command& c)      { return setChoice(c, PSK.source, SOURCES); }
s32 SCPISourModASKSourQuery(const Command& c)    { return queryChoice(c, ASK.source, SOURCES, MOD_SOURCE_EXTERNAL); }
s32 SCPISourModFSKSourQuery(const Command& c)    { return queryChoice(c, FSK.source, SOURCES, MOD_SOURCE_EXTERNAL); }
s32 SCPISourModPSKSourQuery(const Command& c)    { return queryChoice(c, PSK.source, SOURCES, MOD_SOURCE_EXTERNAL); }

s32 SCPISourModASKIntRateSet(const Command& c)   { return setRate(c, ASK); }
s32 SCPISourModFSKIntRateSet(const Command& c)   { return setRate(c, FSK); }
s32 SCPISourModPSKIntRateSet(const Command& c)   { return setRate(c, PSK); }
s32 SCPISourModASKIntRateQuery(const Command& c) { return queryValue(c, ASK.rate, asReal<FREQ_RATIO>, FREQUENCIES); }
s32 SCPISourModFSKIntRateQuery(const Command& c) { return queryValue(c, FSK.rate, asReal<FREQ_RATIO>, FREQUENCIES); }
s32 SCPISourModPSKIntRateQuery(const Command& c) { return queryValue(c, PSK.rate, asReal<FREQ_RATIO>, FREQUENCIES); }

s32 SCPISourModASKPolSet(const Command& c)       { return setChoice(c, ASK.polarity, POSITIVE_NEGATIVE); }
s32 SCPISourModFSKPolSet(const Command& c)       { return setChoice(c, FSK.polarity, POSITIVE_NEGATIVE); }
s32 SCPISourModPSKPolSet(const Command& c)       { return setChoice(c, PSK.polarity, POSITIVE_NEGATIVE); }
s32 SCPISourModASKPolQuery(const Command& c)     { return queryChoice(c, ASK.polarity, POSITIVE_NEGATIVE, POSITIVE); }
s32 SCPISourModFSKPolQuery(const Command& c)     { return queryChoice(c, FSK.polarity, POSITIVE_NEGATIVE, POSITIVE); }
s32 SCPISourModPSKPolQuery(const Command& c)     { return queryChoice(c, PSK.polarity, POSITIVE_NEGATIVE, POSITIVE); }

s32 SCPISourModASKExtPortSet(const Command& c)   { return setPort(c, ASK); }
s32 SCPISourModFSKExtPortSet(const Command& c)   { return setPort(c, FSK); }
s32 SCPISourModPSKExtPortSet(const Command& c)   { return setPort(c, PSK); }
s32 SCPISourModASKExtPortQuery(const Command& c) { return queryChoice(c, ASK.port, PORTS, KEY_PORT_REAR); }
s32 SCPISourModFSKExtPortQuery(const Command& c) { return queryChoice(c, FSK.port, PORTS, KEY_PORT_REAR); }
s32 SCPISourModPSKExtPortQuery(const Command& c) { return queryChoice(c, PSK.port, PORTS, KEY_PORT_REAR); }
// clang-format on
