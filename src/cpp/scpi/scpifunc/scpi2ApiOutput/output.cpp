// The OUTPut commands and ALL. Their keyword replies end with a blank.

#include "fgen/api/output/output.h"
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

namespace {

constexpr Keyword<bool> POLARITIES[] = {{"NORMal", false}, {"INVerted", true}};
constexpr Keyword<TApiTrigSlope> SLOPES[] = {{"POSitive", API_TRIG_LEADING}, {"NEGative", API_TRIG_TRIALING}};
constexpr Limits LOADS{CApiOutput::LOAD_MIN, CApiOutput::LOAD_MAX, CApiOutput::LOAD_DEFAULT};
constexpr Limits SKEWS{CApiOutput::SKEW_MIN, CApiOutput::SKEW_MAX, 0};

std::optional<s64> readLoad(std::string_view text) {
    if (isKeyword(text, "INFinity"))
        return LOAD_HIGH_Z;
    const auto ohms = isNR1(text) ? leadingNumber(text, 1) : std::nullopt;
    // As a number, the code of high impedance is merely too small a load.
    return ohms == LOAD_HIGH_Z ? LOAD_HIGH_Z - 1 : ohms;
}

s32 replyLoad(s64 ohms) { return ohms == LOAD_HIGH_Z ? replyInfinity() : replyReal(static_cast<f64>(ohms)); }

/// The result of `body(output, source)`.
template <class Body>
s32 withChannel(const Command& command, Body body) {
    return with<CApiOutput>(command, [&](CApiOutput& output) {
        return with<CApiSource>(command, [&](CApiSource& source) { return body(output, source); });
    });
}

} // namespace

s32 SCPIOutpStatSet(const Command& command) {
    return withChannel(command, [&](CApiOutput& output, CApiSource& source) {
        if (refusesAsIqPartner(source))
            return ADAPTER_DONE;
        return store<&CApiOutput::ApiOutput_SetStatus>(output, matchKeyword(command[0], ON_OFF));
    });
}

s32 SCPIOutpAllStatSet(const Command& command) {
    const auto on = matchKeyword(command[0], ON_OFF);
    if (!on)
        return ADAPTER_REFUSED;
    for (int channel = API_CH1; channel <= CApiSyncTrack::channelCount(); ++channel) {
        if (auto* output = serviceOf<CApiOutput>(static_cast<ApiChan>(channel))) {
            output->ApiOutput_SetAllStatus(*on);
            showValue(output->getId(), UI_OUTPUT_STATE, *on);
        }
    }
    return ADAPTER_DONE;
}

s32 SCPIOutpLoadSet(const Command& command) {
    return withChannel(command, [&](CApiOutput& output, CApiSource& source) {
        if (source.carriesIq())
            return ADAPTER_DONE;
        return store<&CApiOutput::ApiOutput_SetHighLoad>(output, readNumber(command[0], readLoad, LOADS));
    });
}

s32 SCPIOutpSyncStatSet(const Command& command) {
    return with<CApiOutput>(command, [&](CApiOutput& output) {
        const auto on = matchKeyword(command[0], ON_OFF);
        // The two signals share one connector.
        if (on == true && output.m_bTrig)
            output.ApiOutput_SetTrigStat(false);
        return store<&CApiOutput::ApiOutput_SetSyncStatus>(output, on);
    });
}

s32 SCPIOutpDiffStatSet(const Command& command) {
    return with<CApiOutput>(command, [&](CApiOutput& output) {
        const auto on = matchKeyword(command[0], ON_OFF);
        return on == output.m_bDiffState ? ADAPTER_DONE : store<&CApiOutput::ApiOutput_SetDiffState>(output, on);
    });
}

s32 SCPIOutpChanSkewQuery(const Command& command) {
    const auto reply = [&](const CApiOutput& output) {
        return replyPresentOrLimit(command[0], output.m_s64SkewDelay, SKEWS, asFixed<TIME_RATIO>);
    };
    return with<CApiOutput>(command, reply, ADAPTER_DONE);
}

// clang-format off
s32 SCPIOutpPolSet(const Command& c)         { return setKeyword<&CApiOutput::ApiOutput_SetInvert>(c, POLARITIES); }
s32 SCPIOutpSyncPolSet(const Command& c)     { return setKeyword<&CApiOutput::ApiOutput_SetSyncPolarity>(c, POLARITIES); }
s32 SCPIOutpTriggerSet(const Command& c)     { return setKeyword<&CApiOutput::ApiOutput_SetTrigStat>(c, ON_OFF); }
s32 SCPIOutpTrigSlopeSet(const Command& c)   { return setKeyword<&CApiOutput::ApiOutput_SetTrigSlope>(c, SLOPES); }
s32 SCPIOutpDebStatSet(const Command& c)     { return setKeyword<&CApiOutput::ApiOutput_SetDebState>(c, ON_OFF); }
s32 SCPIOutpChanSkewSet(const Command& c)    { return setNumber<&CApiOutput::ApiOutput_SetChannelSkew>(c, readTime, SKEWS, ADAPTER_DONE); }

s32 SCPIOutpStatQuery(const Command& c)      { return queryKeyword<&CApiOutput::ApiOutput_GetStatus>(c, ON_OFF, BLANK); }
s32 SCPIOutpPolQuery(const Command& c)       { return queryKeyword<&CApiOutput::ApiOutput_GetInvert>(c, POLARITIES, BLANK); }
s32 SCPIOutpSyncStatQuery(const Command& c)  { return queryKeyword<&CApiOutput::ApiOutput_GetSyncStatus>(c, ON_OFF, BLANK); }
s32 SCPIOutpSyncPolQuery(const Command& c)   { return queryKeyword<&CApiOutput::ApiOutput_GetSyncPolarity>(c, POLARITIES, BLANK); }
s32 SCPIOutpTriggerQuery(const Command& c)   { return queryKeyword<&CApiOutput::ApiOutput_GetTrigStat>(c, ON_OFF, BLANK); }
s32 SCPIOutpTrigSlopeQuery(const Command& c) { return queryKeyword<&CApiOutput::ApiOutput_GetTrigSlope>(c, SLOPES, BLANK); }
s32 SCPIOutpDiffStatQuery(const Command& c)  { return queryKeyword<&CApiOutput::ApiOutput_GetDiffState>(c, ON_OFF, BLANK); }
s32 SCPIOutpDebStatQuery(const Command& c)   { return queryKeyword<&CApiOutput::ApiOutput_GetDebState>(c, ON_OFF, BLANK); }
s32 SCPIOutpLoadQuery(const Command& c)      { return queryNumber<&CApiOutput::ApiOutput_GetHighLoad>(c, replyLoad, LOADS); }
// clang-format on
