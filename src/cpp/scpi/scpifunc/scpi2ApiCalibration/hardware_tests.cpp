// The commands with which the factory drives a card's converter and front end directly.

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/source/source.h"
#include "fgen/dev/Runtime/fgen_dev.h"
#include "platform/log.h"
#include "scpi/scpifunc/adapter_frame.h"

namespace {

using Cal = CApiCalibration;

// Both NCO commands drive these two cards whatever channel the command names.
constexpr int NCO_TEST_CARDS[] = {DEV_CARD3, DEV_CARD4};

// The setters take a whole register set, so one entry is replaced in a copy and the service's own
// registers stay untouched until the setter runs. Values are held to 32 bits: -5 becomes 0.
calKavelStru::Words changed(const calKavelStru& registers, s32 entry, s64 value) {
    calKavelStru::Words words = registers.words();
    words.at(entry) = saturate<u32>(value);
    return words;
}

// Feeds the channel's present frequency, voltage, offset and phase back into the calibration, so
// that changed coefficients are applied to the running settings. Without a source service for the
// channel it does nothing.
void correctAnew(Cal& cal) {
    if (auto* source = serviceOf<CApiSource>(static_cast<ApiChan>(cal.m_s32ChannelId))) {
        cal.ApiCalibration_ParamAdjust(get<&CApiSource::ApiSourceFrequency_GetFrequency>(*source),
                                       get<&CApiSource::ApiSourceVoltage_GetVoltage>(*source),
                                       get<&CApiSource::ApiSourceVoltage_GetOffset>(*source),
                                       get<&CApiSource::ApiSourcePhase_GetPhase>(*source));
    }
}

/// The indices of ZERO from `first` on, one for each of `count` entries.
struct ZeroAction {
    // Index 76 falls in the row that starts at 74 and reaches its action as entry 2.
    s32 first;
    // Rows must not overlap, because the search does not stop at the first match and would run
    // both actions. Indices between rows, such as 165 to 167, do nothing.
    s32 count;
    // The lambdas capture nothing, which lets them convert to plain function pointers in a
    // constexpr table. Rows with a single index ignore the entry.
    void (*act)(Cal& cal, s32 entry, s64 value);
};

// clang-format off
constexpr ZeroAction ZERO_ACTIONS[] = {
    {  0, 37, [](Cal& cal, s32 entry, s64 value) { cal.ApiCalibration_SetKavelCalValue(changed(cal.struCalKavel, entry, value)); }},
    { 37, 37, [](Cal& cal, s32 entry, s64 value) { cal.ApiCalibration_SetDiffKavelCalValue(changed(cal.struCalDiffKavel, entry, value)); }},
    { 74, 46, [](Cal& cal, s32 entry, s64 value) { cal.m_u32KavelPa.at(entry) = saturate<u32>(value); }},
    {120, 40, [](Cal& cal, s32 entry, s64 value) { cal.m_u32LinkKavelPa.at(entry) = saturate<u32>(value); }},
    {160,  5, [](Cal& cal, s32 entry, s64 value) { cal.ApiCalibration_SetKavelZero(entry, value); }},
    {168,  1, [](Cal& cal, s32, s64 value)       { cal.ApiCalibration_SetNcoState(value != 0); }},
    {169,  1, [](Cal& cal, s32, s64)             { cal.ApiCalibration_SetKavelDataSave(); }},
    {170,  1, [](Cal& cal, s32, s64)             { cal.ApiCalibration_SetDiffKavelDataSave(); }},
    {171,  1, [](Cal& cal, s32, s64)             { cal.ApiCalibration_SetKavelPaSave(); }},
    {172,  1, [](Cal& cal, s32, s64)             { cal.ApiCalibration_SetLinkKavelPaSave(); }},
    {173,  1, [](Cal& cal, s32, s64)             { correctAnew(cal); }},
};
// clang-format on

} // namespace

s32 SCPISourWaveTest(const Command& /*command*/) {
    for (const int card : NCO_TEST_CARDS)
        Dev_initNcoOutp(card);
    return ADAPTER_DONE;
}

s32 SCPISourNCOFreqTest(const Command& command) {
    // Text that is no number sets frequency 0 on both cards.
    for (const int card : NCO_TEST_CARDS)
        Dev_SetNcoFreq(card, leadingNumber(command.params[0], 1).value_or(0));
    return ADAPTER_DONE;
}

s32 SCPISourZeroTestSet(const Command& command) {
    // The value comes first and the index second. Either counts as 0 if it cannot be read, and
    // index 0 is the first entry of the first row.
    const s64 value = leadingNumber(command.params[0], 1).value_or(0);
    const s32 index = leadingInteger<s32>(command.params[1]).value_or(0);
    // The 64-bit value is logged as text, since its printf specifier differs between platforms.
    LOG("index %d, value %s, channel %d\n", index, std::to_string(value).c_str(), command.channel);

    Cal* cal = serviceOf<Cal>(command.channel);
    for (const ZeroAction& action : ZERO_ACTIONS) {
        if (cal != nullptr && index >= action.first && index < action.first + action.count)
            action.act(*cal, index - action.first, value);
    }
    // An index outside the table or a channel without a calibration service is also reported as
    // done.
    return ADAPTER_DONE;
}
