// The SYSTem commands that work on the utility service.
#include "scpi/scpifunc/scpi2ApiSystem/system.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/channel_services.h"
#include "io/client/ui_report.h"
#include "platform/settings.h"
#include "scpi/scp_parse.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"
#include "utility/utility.h"

namespace {

using Utility = CApiUtility;

constexpr u8 PLAIN_BEEP = 10;

constexpr Keyword<u8> BEEP_MODES[] = {{"0", 0}, {"1", 1}, {"2", 2}};
constexpr Keyword<bool> POWER_STATES[] = {{"OPEN", true}, {"DEFault", false}};
constexpr Keyword<int> CLOCK_SOURCES[] = {{"INTernal", REF_CLOCK_INTERNAL}, {"EXTernal", REF_CLOCK_EXTERNAL}};
constexpr Keyword<TOutputTypeEnum> OUTPUT_TYPES[] = {
    {"SND", OUTPUT_TYPE_SINGLE}, {"HBW", OUTPUT_TYPE_HBW}, {"AMP", OUTPUT_TYPE_AMP}};
// clang-format off
constexpr Keyword<SystemLanguage> LANGUAGES[] = {
    {"ENGLish",    language_english},  {"SCHinese", language_chinese}, {"TCHinese", language_traditional_chinese},
    {"PORTuguese", language_portugal}, {"GERMan",   language_german},  {"POLIsh",   language_borland},
    {"KORean",     language_korean},   {"JAPanese", language_japan},   {"RUSSian",  language_russia},
};
// clang-format on

constexpr Limits TRIGGER_LEVELS = {-Utility::TRIGGER_LEVEL_MAX, Utility::TRIGGER_LEVEL_MAX,
                                   Utility::TRIGGER_LEVEL_DEFAULT};

/// Passes three integers on; a text without digits counts as 0.
s32 setClock(const Command& command, ApiStatus (Utility::*setter)(int, int, int)) {
    if (!command[2])
        return ADAPTER_REFUSED;
    const auto number = [&](size_t index) { return leadingInteger<int>(*command[index]).value_or(0); };
    return perform(command, setter, number(0), number(1), number(2));
}

/// Stores a text of the unit's identity. One that the setup record cannot hold, of more than 63 characters or with a
/// comma, changes nothing and is refused; so does one that goes into a record that cannot be written.
template <auto Setter>
s32 setIdentity(const Command& command) {
    return with<Utility>(command, [&](Utility& utility) {
        if (!command[0])
            return ADAPTER_NO_PARAMETER;
        switch ((utility.*Setter)(RString(*command[0]))) {
        case API_OK:
            return ADAPTER_DONE;
        case API_ERR_INVALID_CONFIG:
            return refuseWith(E150_STRING_DATA_ERROR);
        default:
            return failWith(E250_MASS_STORAGE_ERROR);
        }
    });
}

} // namespace

std::optional<ApiChan> channelToFocus(Param name) {
    const auto channel = matchKeyword(name, CHANNEL_NAMES);
    if (!channel || *channel > CApiSyncTrack::channelCount())
        return std::nullopt;
    const CApiSource* source = findSource(*channel);
    return source && refusesAsIqPartner(*source) ? cardPartnerOf(*channel) : channel;
}

// clang-format off
s32 SCPISystBeepStatSet(const Command& c)         { return setKeyword<&Utility::ApiUtility_SetBeeperState>(c, ON_OFF); }
s32 SCPISystBeepStatQuery(const Command& c)       { return queryKeyword<&Utility::ApiUtility_GetBeeperState>(c, ON_OFF); }
s32 SCPISystTouchSet(const Command& c)            { return setKeyword<&Utility::ApiUtility_SetTouchState>(c, ON_OFF); }
s32 SCPISystTouchQuery(const Command& c)          { return queryKeyword<&Utility::ApiUtility_GetTouchState>(c, ON_OFF); }
s32 SCPISystKlockSet(const Command& c)            { return setKeyword<&Utility::ApiUtility_SetKeyLock>(c, ON_OFF); }
s32 SCPISystKlockQuery(const Command& c)          { return queryKeyword<&Utility::ApiUtility_GetKeyLock>(c, ON_OFF); }
s32 SCPISystPowerStatusSet(const Command& c)      { return setKeyword<&Utility::ApiUtility_SetPowerStatus>(c, POWER_STATES); }
s32 SCPISystPowerStatusQuery(const Command& c)    { return queryKeyword<&Utility::ApiUtility_GetPowerStatus>(c, POWER_STATES); }
s32 SCPISystLangQuery(const Command& c)           { return queryKeyword<&Utility::ApiUtility_GetLanguage>(c, LANGUAGES); }
s32 SCPISystRoscSourQuery(const Command& c)       { return queryKeyword<&Utility::ApiUtility_GetRefClock>(c, CLOCK_SOURCES); }
s32 SCPISystEnginerModeStateSet(const Command& c) { return setKeyword<&Utility::ApiUtility_SetEngineeringModeState>(c, ON_OFF); }

s32 SCPISystSerialSet(const Command& c)           { return setIdentity<&Utility::ApiUtility_SetSerial>(c); }
s32 SCPISystSerialQuery(const Command& c)         { return queryText<&Utility::ApiUtility_GetSerial>(c); }
s32 SCPISystVendorSet(const Command& c)           { return setIdentity<&Utility::ApiUtility_SetVendor>(c); }
s32 SCPISystVendorQuery(const Command& c)         { return queryText<&Utility::ApiUtility_GetVendor>(c); }
s32 SCPISystModelSet(const Command& c)            { return setIdentity<&Utility::ApiUtility_SetModel>(c); }
s32 SCPISystModelQuery(const Command& c)          { return queryText<&Utility::ApiUtility_GetModel>(c); }
s32 SCPISystCaltimeSet(const Command& c)          { return setIdentity<&Utility::ApiUtility_SetCalTime>(c); }
s32 SCPISystCaltimeSetFac(const Command& c)       { return setIdentity<&Utility::ApiUtility_SetCalTimeScpi>(c); }
s32 SCPISystCaltimeQuery(const Command& c)        { return queryText<&Utility::ApiUtility_GetCalTime>(c); }
s32 SCPISystSoftVersionSet(const Command& c)      { return setText<&Utility::ApiUtility_SetSoftVer>(c); }
s32 SCPISystSoftVersionQuery(const Command& c)    { return queryText<&Utility::ApiUtility_GetSoftVer>(c); }
s32 SCPISystHardVersionQuery(const Command& c)    { return queryText<&Utility::ApiUtility_GetHardVer>(c); }
s32 SCPISystFPGAVersionQuery(const Command& c)    { return queryText<&Utility::ApiUtility_GetFPGAVer>(c); }
s32 SCPISystTempVoltQuery(const Command& c)       { return queryText<&Utility::ApiUtility_GetTempVolt>(c); }
s32 SCPISystFanControlSet(const Command& c)       { return setText<&Utility::ApiUtility_SetFanControl>(c); }

s32 SCPISystDateSet(const Command& c)             { return setClock(c, &Utility::ApiUtility_SetDate); }
s32 SCPISystDateQuery(const Command& c)           { return queryText<&Utility::ApiUtility_GetDate>(c); }
s32 SCPISystTimeSet(const Command& c)             { return setClock(c, &Utility::ApiUtility_SetTime); }
s32 SCPISystTimeQuery(const Command& c)           { return queryText<&Utility::ApiUtility_GetTime>(c); }

s32 SCPISystChannelCurrentQuery(const Command& c) { return queryKeyword<&Utility::ApiUtility_GetChannelCurrent>(c, CHANNEL_NAMES); }
s32 SCPISystChannelNumberQuery(const Command& c)  { return queryNumber<&Utility::ApiUtility_GetChannelNumber>(c, asInteger); }
s32 SCPISystRestartSet(const Command& c)          { return perform(c, &Utility::ApiUtility_Restart); }
s32 SCPISystFactoryExit(const Command& c)         { return perform(c, &Utility::ApiUtility_ExitFactoryMode); }
// clang-format on

s32 SCPISystBeepImm(const Command& command) {
    return command[0] ? setKeyword<&Utility::ApiUtility_Beep>(command, BEEP_MODES)
                      : perform(command, &Utility::ApiUtility_Beep, PLAIN_BEEP);
}

s32 SCPISystLangSet(const Command& command) {
    return command[0] ? setKeyword<&Utility::ApiUtility_SetLanguage>(command, LANGUAGES) : ADAPTER_NO_PARAMETER;
}

s32 SCPISystChannelCurrentSet(const Command& command) {
    const int count = CApiSyncTrack::channelCount();
    const bool readsName = count == API_CH2 || count == API_CH4 || count == API_CH8;
    return setParsed<&Utility::ApiUtility_SetChannelCurrent>(command, channelToFocus(readsName ? command[0] : "CH1"));
}

s32 SCPISystRoscSourSet(const Command& command) {
    return with<Utility>(command, [&](Utility& utility) {
        const auto source = matchKeyword(command[0], CLOCK_SOURCES);
        if (!source)
            return ADAPTER_REFUSED;
        showSwitching(API_CH1, true);
        utility.ApiUtility_SetRefClock(*source);
        showSwitching(API_CH1, false);
        return ADAPTER_DONE;
    });
}

s32 SCPISystModeSet(const Command& command) {
    const auto type = matchKeyword(command[0], OUTPUT_TYPES);
    return type ? perform(command, &Utility::ApiUtility_SetOutputType, *type, true) : ADAPTER_REFUSED;
}

s32 SCPISystModeQuery(const Command& command) {
    return with<Utility>(command,
                         [](Utility&) { return replyText(keywordOf(Utility::getOutputType(), OUTPUT_TYPES)); });
}

s32 SCPISystShutDownSet(const Command& command) {
    const auto choice = leadingDigits(command[0].value_or(""));
    if (choice != 0 && choice != 1)
        return ADAPTER_REFUSED;
    return perform(command, &Utility::ApiUtility_PowerDown, choice == 1);
}

s32 SCPISystTriggerLevelSet(const Command& command) {
    if (!command[0])
        return ADAPTER_REFUSED;
    auto level = matchLimit(command[0], TRIGGER_LEVELS);
    if (!level) {
        TAmplUnitEnum unit = AMPL_UNIT_VPP;
        if (const s32 failure = str2Vpp(*command[0], *TRIGGER_LEVELS.max, *TRIGGER_LEVELS.min, BASIC_WAVE_SIN,
                                        LOAD_HIGH_Z, unit, level.emplace()))
            return failure;
    }
    return setParsed<&Utility::ApiUtility_SetTriggerLevel>(command, level, ADAPTER_DONE);
}

s32 SCPISystTriggerLevelQuery(const Command& command) {
    const auto body = [&](const Utility& utility) {
        return replyPresentOrLimit(command[0], get<&Utility::ApiUtility_GetTriggerLevel>(utility), TRIGGER_LEVELS,
                                   asFixed<VOLT_RATIO>);
    };
    return with<Utility>(command, body, ADAPTER_DONE);
}

s32 SCPISystFactoryEnterQuery(const Command& command) {
    const std::string_view password = command[0].value_or("");
    // A text that no password can be is not checked, and the mode stays as it is; so a reply could only mislead.
    if (password.size() > platform::MAX_FACTORY_PASSWORD_LENGTH)
        return refuseWith(E150_STRING_DATA_ERROR);
    auto* utility = serviceOf<Utility>();
    if (!utility)
        return replyInteger(0);
    utility->ApiUtility_CheckFactoryPassword(password);
    const bool entered = get<&Utility::ApiUtility_GetFactoryMode>(*utility);
    showWarning(entered ? WARN_FACTORY_MODE_ENTERED : WARN_PASSWORD_WRONG);
    return replyInteger(entered);
}

bool factoryPasswordCanBeEntered(std::string_view password) {
    // A line feed ends the message before the parser sees it, even between quotes.
    if (password.size() > platform::MAX_FACTORY_PASSWORD_LENGTH || password.find('\n') != std::string_view::npos)
        return false;
    const std::string message = std::string("SYSTem:FACTory:ENTer? ").append(password).append("\n");
    CommandReader reader(message);
    SCP_COMMAND_S command;
    return reader.SCP_GetOneCmd(command) && !command.hasBadBlock && command.parameters.size() == 1 &&
           command.parameters.front() == password && !reader.SCP_GetOneCmd(command);
}

s32 SCPISystProject(const Command& command) {
    if (!command[1])
        return ADAPTER_REFUSED;
    const bool state = isKeyword(command[1], "1") || isKeyword(command[1], "TRUE");
    return with<Utility>(command, [&](const Utility& utility) {
        CApiCore::send(utility.getId(), UI_PROJECT, {leadingInteger<int>(*command[0]).value_or(0), state});
        return ADAPTER_DONE;
    });
}
