// MOD:STATe, MOD:TYPE and the STATe of each modulation type. A type is active when it is the selected one and the
// channel is in modulation mode; its own flag can be on in any mode.
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/range_check.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/scpi2ApiMod/mod_settings.h"

#include <functional>
#include <vector>

using namespace mod_settings;

namespace {

constexpr Keyword<TModTypeEnum> TYPES[] = {{"AM", MOD_AM},   {"FM", MOD_FM},   {"PM", MOD_PM},   {"SUM", MOD_SUM},
                                           {"ASK", MOD_ASK}, {"FSK", MOD_FSK}, {"PSK", MOD_PSK}, {"PWM", MOD_PWM}};
constexpr s32 NO_TYPE_SELECTED = 1;

bool isActive(const S& source, TModTypeEnum type) {
    return source.m_s32Mode == API_MODE_MOD && source.m_mod->m_euModType == type;
}

bool playsPulse(const S& source) { return source.m_func->m_function == BASIC_WAVE_PULSE; }

bool carrierTakes(const S& source, TModTypeEnum type) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    if (type == MOD_PWM)
        return wave == BASIC_WAVE_PULSE;
    return wave == BASIC_WAVE_SIN || wave == BASIC_WAVE_SQU || wave == BASIC_WAVE_RAMP || wave == BASIC_WAVE_ARB;
}

/// The parameters of a type as they are now. Setting them again checks them against the limits of that moment and
/// reports them to the front panel.
class StoredParameters {
public:
    enum class Port { Without, With };

    StoredParameters(S& source, TModTypeEnum type, Port port) : m_source(source) {
        switch (type) {
        case MOD_AM:
            keep(AM.source, AM.amount, AM_DSSC, AM.frequency, AM.shape);
            break;
        case MOD_FM:
            keepWave(FM);
            break;
        case MOD_PM:
            keepWave(PM);
            break;
        case MOD_SUM:
            keepWave(SUM);
            break;
        case MOD_PWM:
            // The other form of the deviation is derived from the held one, and may be coarser.
            keep(PWM.source, source.m_func->m_bHold ? PWM_WIDTH : PWM.amount, PWM.frequency, PWM.shape);
            break;
        default:
            keepKey(type == MOD_ASK ? ASK : type == MOD_FSK ? FSK : PSK, port);
        }
    }

    void setAgain() const {
        for (const auto& step : m_steps)
            step();
    }

private:
    template <class T, class... Rest>
    void keep(const ModSetting<T>& setting, const Rest&... rest) {
        m_steps.emplace_back(
            [&source = m_source, setting, value = setting.of(m_source)] { setting.store(source, value); });
        (keep(rest), ...);
    }

    void keepWave(const auto& type) { keep(type.source, type.amount, type.frequency, type.shape); }

    void keepKey(const KeySettings& type, Port port) {
        keep(type.source, type.amount, type.rate, type.polarity);
        if (port == Port::With)
            keep(type.port);
    }

    S& m_source;
    std::vector<std::function<void()>> m_steps;
};

/// Switching `type` on switches this one off ahead of its turn.
TModTypeEnum firstToSwitchOff(TModTypeEnum type) {
    if (type == MOD_FSK || type == MOD_PSK)
        return MOD_ASK;
    return type == MOD_PM ? MOD_FM : MOD_NONE;
}

void switchOnAlone(S& source, TModTypeEnum type) {
    source.switchModulation(type, true);
    const TModTypeEnum first = firstToSwitchOff(type);
    if (first != MOD_NONE)
        source.switchModulation(first, false);
    for (const TModTypeEnum other : MOD_SWITCHING_ORDER) {
        if (other != type && other != first)
            source.switchModulation(other, false);
    }
}

void startSum(S& source) {
    if (playsPulse(source))
        return;
    if (source.m_s32Mode != API_MODE_MOD)
        source.ApiSourceBase_SetSystemMode(API_MODE_MOD);
    source.ApiSourceMod_SetType(MOD_SUM);
    switchOnAlone(source, MOD_SUM);
}

void startType(S& source, TModTypeEnum type) {
    if (type == MOD_SUM)
        return startSum(source);
    if (isActive(source, type)) {
        source.switchModulation(type, true);
        return;
    }
    if (playsPulse(source) && type != MOD_PWM)
        return;

    // Entering the mode may clamp the parameters for the type that was selected before.
    const StoredParameters parameters(source, type, StoredParameters::Port::Without);
    source.ApiSourceBase_SetSystemMode(API_MODE_MOD);
    source.ApiSourceMod_SetType(type);
    if (type != MOD_AM) {
        switchOnAlone(source, type);
        parameters.setAgain();
    }
}

void returnToCarrier(S& source) {
    const TBasicWaveTypeEnum carrier = source.m_func->m_function;
    source.ApiSourceBase_SetSystemMode(API_MODE_CONT);
    source.ApiSourceFunction_SetType(carrier);
}

void stopType(S& source, TModTypeEnum type) {
    const bool active = isActive(source, type);
    source.switchModulation(type, false);
    if (type == MOD_SUM) // whatever the mode and the type: another type's modulation, a sweep or a burst ends too
        source.ApiSourceBase_SetSystemMode(API_MODE_CONT);
    else if (active)
        returnToCarrier(source);
}

s32 missingResult(TModTypeEnum type) { return type == MOD_SUM ? ADAPTER_FAILED : NO_CHANNEL_RESULT; }

s32 setTypeState(const Command& command, TModTypeEnum type) {
    const auto body = [&](S& source) {
        if (type == MOD_AM && !command[0])
            return ADAPTER_REFUSED;
        if (refusesAsIqPartner(source))
            return ADAPTER_DONE;
        const auto on = matchKeyword(command[0], ON_OFF);
        if (!on || (type == MOD_PWM && !playsPulse(source)))
            return ADAPTER_REFUSED;
        (*on ? startType : stopType)(source, type);
        return ADAPTER_DONE;
    };
    return with<S>(command, body, missingResult(type));
}

s32 queryFlag(const Command& command, TModTypeEnum type) {
    return with<S>(
        command, [&](S& source) { return replyInteger(source.m_mod->isOn(type)); }, missingResult(type));
}

s32 queryActive(const Command& command, TModTypeEnum type) {
    return withSource(command, [&](S& source) { return replyInteger(isActive(source, type)); });
}

} // namespace

s32 SCPISourModStatSet(const Command& command) {
    return withSource(command, [&](S& source) {
        if (command[0] && refusesAsIqPartner(source))
            return ADAPTER_DONE;
        const auto on = matchKeyword(command[0], ON_OFF);
        if (!on)
            return ADAPTER_REFUSED;
        if (*on == (source.m_s32Mode == API_MODE_MOD))
            return ADAPTER_DONE;
        if (*on) {
            const TModTypeEnum type = playsPulse(source) ? MOD_PWM : source.m_mod->m_euModType;
            source.ApiSourceBase_SetSystemMode(API_MODE_MOD);
            source.ApiSourceMod_SetType(type);
        } else {
            returnToCarrier(source);
            showValue(command.channel, UI_MOD_STATE, false);
        }
        return ADAPTER_DONE;
    });
}

s32 SCPISourModStatQuery(const Command& command) {
    return withSource(command, [](S& source) { return replyInteger(source.m_s32Mode == API_MODE_MOD); });
}

s32 SCPISourModTypeSet(const Command& command) {
    return withSource(command, [&](S& source) {
        const auto type = matchKeyword(command[0], TYPES);
        if (!type || !carrierTakes(source, *type))
            return ADAPTER_REFUSED;
        source.ApiSourceMod_SetType(*type);
        StoredParameters(source, *type, StoredParameters::Port::With).setAgain();
        return ADAPTER_DONE;
    });
}

s32 SCPISourModTypeQuery(const Command& command) {
    return withSource(command, [](S& source) {
        const std::string name = keywordOf(source.m_mod->m_euModType, TYPES);
        return name.empty() ? NO_TYPE_SELECTED : replyText(name);
    });
}

// clang-format off
s32 SCPISourModAMStatSet(const Command& c)    { return setTypeState(c, MOD_AM); }
s32 SCPISourModFMStatSet(const Command& c)    { return setTypeState(c, MOD_FM); }
s32 SCPISourModPMStatSet(const Command& c)    { return setTypeState(c, MOD_PM); }
s32 SCPISourModASKStatSet(const Command& c)   { return setTypeState(c, MOD_ASK); }
s32 SCPISourModFSKStatSet(const Command& c)   { return setTypeState(c, MOD_FSK); }
s32 SCPISourModPSKStatSet(const Command& c)   { return setTypeState(c, MOD_PSK); }
s32 SCPISourModPWMStatSet(const Command& c)   { return setTypeState(c, MOD_PWM); }
s32 SCPISourSumStatSet(const Command& c)      { return setTypeState(c, MOD_SUM); }

s32 SCPISourModAMStatQuery(const Command& c)  { return queryFlag(c, MOD_AM); }
s32 SCPISourModFMStatQuery(const Command& c)  { return queryFlag(c, MOD_FM); }
s32 SCPISourModPMStatQuery(const Command& c)  { return queryFlag(c, MOD_PM); }
s32 SCPISourModASKStatQuery(const Command& c) { return queryFlag(c, MOD_ASK); }
s32 SCPISourModFSKStatQuery(const Command& c) { return queryFlag(c, MOD_FSK); }
s32 SCPISourModPSKStatQuery(const Command& c) { return queryActive(c, MOD_PSK); }
s32 SCPISourModPWMStatQuery(const Command& c) { return queryActive(c, MOD_PWM); }
s32 SCPISourSumStatQuery(const Command& c)    { return queryFlag(c, MOD_SUM); }
// clang-format on
