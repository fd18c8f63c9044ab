// The DISPlay and HCOPy commands.

#include "utility/display/display.h"

#include "scpi/scp_api.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "scpi/scpifunc/scpi2ApiSystem/system.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"
#include "utility/utility.h"

namespace {

using Display = CApiDisplay;

// The limit counts the quotes too: 40 characters between two quotes make 42 and pass, 41 make 43
// and are refused.
constexpr size_t MAX_QUOTED_TEXT_LENGTH = 42;

constexpr Keyword<TPeriodDisplayEnum> RATE_UNITS[] = {{"FREQuency", DISPLAY_FREQUENCY}, {"PERiod", DISPLAY_PERIOD}};
constexpr Keyword<TPulseDisplayEnum> PULSE_UNITS[] = {{"WIDTh", DISPLAY_WIDTH}, {"DUTY", DISPLAY_DUTY}};
constexpr Keyword<TSweepDisplayEnum> SWEEP_UNITS[] = {{"STARtstop", START_STOP}, {"CENTerspan", CENTER_SPAN}};
constexpr Keyword<TVoltDisplayEnum> VOLTAGE_UNITS[] = {{"AMPLitudeoff", AMPL_OFFSET}, {"HIGHlow", HIGH_LOW}};
constexpr Keyword<TDisplayViewEnum> VIEWS[] = {
    {"AUTO", VIEW_AUTO}, {"SINGle", VIEW_SINGLE}, {"DUAL", VIEW_DUAL}, {"FOUR", VIEW_FOUR}, {"EIGHt", VIEW_EIGHT}};
// JPEG and JPG are two spellings of one format.
constexpr Keyword<TDisplayFormatEnum> FORMATS[] = {{"BMP", DISPLAY_FORMAT_BMP},
                                                   {"PNG", DISPLAY_FORMAT_PNG},
                                                   {"JPEG", DISPLAY_FORMAT_JPG},
                                                   {"JPG", DISPLAY_FORMAT_JPG}};
// These are spelled out in capitals because they are compared through matchBeginning(), not
// matchKeyword() like the tables above.
constexpr Keyword<int> BRIGHTNESS_LIMITS[] = {{"MINIMUM", Display::BRIGHTNESS_MIN},
                                              {"MAXIMUM", Display::BRIGHTNESS_MAX}};

/// An unknown unit queues an error row of its own.
template <auto Setter, class T, size_t N>
s32 setUnit(const Command& command, const Keyword<T> (&units)[N]) {
    const s32 result = setKeyword<Setter>(command, units);
    // Only a refusal with a parameter present becomes E141. A missing parameter and every other
    // result pass through unchanged, so they are not reported as a wrong word.
    return result == ADAPTER_REFUSED && command[0] ? refuseWith(E141_INVALID_CHARACTER_DATA) : result;
}

} // namespace

// clang-format off
s32 SCPIDispStateSet(const Command& c)         { return setParsed<&Display::ApiDisplay_SetState>(c, matchBeginning(unlessEmpty(c[0]), ON_OFF)); }
s32 SCPIDispStateQuery(const Command& c)       { return queryKeyword<&Display::ApiDisplay_GetState>(c, ON_OFF); }
s32 SCPIDispFocusSet(const Command& c)         { return setParsed<&Display::ApiDisplay_SetFocus>(c, channelToFocus(c[0])); }
// The focus is the current channel, so the query is answered by the SYSTem command and the two
// cannot disagree.
s32 SCPIDispFocusQuery(const Command& c)       { return SCPISystChannelCurrentQuery(c); }
s32 SCPIDispTextQuery(const Command& c)        { return queryText<&Display::ApiDisplay_GetText>(c); }
// Clearing stores an empty text directly, since SCPIDispTextSet() refuses an empty string.
s32 SCPIDispTextClearSet(const Command& c)     { return perform(c, &Display::ApiDisplay_SetText, RString()); }
s32 SCPIDispRateUnitSet(const Command& c)      { return setUnit<&Display::ApiDisplay_SetFreqUnit>(c, RATE_UNITS); }
s32 SCPIDispPulseUnitSet(const Command& c)     { return setUnit<&Display::ApiDisplay_SetPulseUnit>(c, PULSE_UNITS); }
s32 SCPIDispPulseUnitQuery(const Command& c)   { return queryKeyword<&Display::ApiDisplay_GetPulseUnit>(c, PULSE_UNITS); }
s32 SCPIDispSweepUnitSet(const Command& c)     { return setUnit<&Display::ApiDisplay_SetSweepUnit>(c, SWEEP_UNITS); }
s32 SCPIDispUnitSweepQuery(const Command& c)   { return queryKeyword<&Display::ApiDisplay_GetSweepUnit>(c, SWEEP_UNITS); }
s32 SCPIDispVoltageUnitSet(const Command& c)   { return setUnit<&Display::ApiDisplay_SetVoltUnit>(c, VOLTAGE_UNITS); }
s32 SCPIDispVoltageUnitQuery(const Command& c) { return queryKeyword<&Display::ApiDisplay_GetVoltUnit>(c, VOLTAGE_UNITS); }
s32 SCPIDispViewQuery(const Command& c)        { return queryKeyword<&Display::ApiDisplay_GetView>(c, VIEWS); }
// The format chosen here decides how SCPIDispDataQuery() encodes the screen. An unknown one is
// refused without the E141 that setUnit() adds for units.
s32 SCPIDispDataFormatSet(const Command& c)    { return setKeyword<&Display::ApiDisplay_SetFormat>(c, FORMATS); }
s32 SCPIDispDataFormatQuery(const Command& c)  { return queryKeyword<&Display::ApiDisplay_GetFormat>(c, FORMATS); }
// clang-format on

s32 SCPIDispRateUnitQuery(const Command& command) {
    return with<Display>(command, [](const Display& display) {
        TPeriodDisplayEnum unit{};
        display.ApiDisplay_GetFreqUnit(unit);
        // Any unit other than DISPLAY_PERIOD is answered as frequency, so the lookup always finds
        // a keyword in RATE_UNITS.
        return replyText(keywordOf(unit == DISPLAY_PERIOD ? DISPLAY_PERIOD : DISPLAY_FREQUENCY, RATE_UNITS));
    });
}

s32 SCPIDispTextSet(const Command& command) {
    if (!command[0])
        return ADAPTER_NO_PARAMETER;
    const std::string_view quoted = *command[0];
    const std::string_view text = unquoted(quoted);
    // If removing the quotes changes nothing, there were none: a bare abc gives E150.
    if (text == quoted || quoted.size() > MAX_QUOTED_TEXT_LENGTH)
        return refuseWith(E150_STRING_DATA_ERROR);
    // This must follow the quote test. A pair of quotes with nothing inside passes that test and
    // gets E151 here, while a wholly empty parameter has already been refused with E150.
    if (text.empty())
        return refuseWith(E151_INVALID_STRING_DATA);
    return perform(command, &Display::ApiDisplay_SetText, RString(text));
}

s32 SCPIDispBrightSet(const Command& command) {
    // A plain integer is taken as the brightness itself; everything else, a missing parameter
    // included, goes to the MINIMUM and MAXIMUM words. So "50" is read as a number, but "50.5" is
    // compared with the words and matches neither.
    if (command[0] && isNR1(*command[0]))
        return setNumber<&Display::ApiDisplay_SetBrightness>(command, plainNumber<1>);
    return setParsed<&Display::ApiDisplay_SetBrightness>(command,
                                                         matchBeginning(unlessEmpty(command[0]), BRIGHTNESS_LIMITS));
}

s32 SCPIDispBrightQuery(const Command& command) {
    // The limits let the query report the ends of the range as well as the present brightness.
    return queryNumber<&Display::ApiDisplay_GetBrightness>(command, asInteger,
                                                           Limits{Display::BRIGHTNESS_MIN, Display::BRIGHTNESS_MAX});
}

s32 SCPIDispViewSet(const Command& command) {
    return with<Display>(command, [&](Display& display) {
        const auto view = matchKeyword(command[0], VIEWS);
        // The display has the last word: a known view that it does not accept is refused just like
        // an unknown keyword. The setter is not called unless the keyword matched.
        return view && display.ApiDisplay_SetView(*view) == API_OK ? ADAPTER_DONE : ADAPTER_REFUSED;
    });
}

s32 SCPIDispDataQuery(const Command& command) {
    return with<Display>(command, [](const Display& display) {
        // The image comes in the format last set with SCPIDispDataFormatSet(). If no image could
        // be had, no data block is sent, yet the command still counts as done.
        if (const auto image = CApiUtility::getScreenData(display.m_euDispFormat))
            g_stSCPIIO.pfunRspFmtDataBlock(*image, DT_8BITS, false);
        return ADAPTER_DONE;
    });
}
