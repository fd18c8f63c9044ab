// SOURce:FUNCtion:ADVance:IQ. All settings belong to the I channel, and a missing channel is refused.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "scpi/scpifunc/scpi2ApiAdvance/advance_state.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

namespace {

// The order of the rows decides what a mere beginning of a keyword selects.
constexpr Keyword<IQModCodeTypeEnum> BIT_SOURCES[] = {
    {"ALL0", IQ_CODETYPE_ALL0},     {"ALL1", IQ_CODETYPE_ALL1},     {"PRBS9", IQ_CODETYPE_PRBS9},
    {"PRBS11", IQ_CODETYPE_PRBS11}, {"PRBS15", IQ_CODETYPE_PRBS15}, {"PRBS16", IQ_CODETYPE_PRBS16},
    {"PRBS20", IQ_CODETYPE_PRBS20}, {"PRBS21", IQ_CODETYPE_PRBS21}, {"PRBS23", IQ_CODETYPE_PRBS23},
};
constexpr Keyword<IQModTypeEnum> MODULATIONS[] = {
    {"BPSK", IQ_MODTYPE_BPSK},     {"QPSK", IQ_MODTYPE_QPSK},     {"8PSK", IQ_MODTYPE_8PSK},
    {"16QAM", IQ_MODTYPE_16QAM},   {"32QAM", IQ_MODTYPE_32QAM},   {"64QAM", IQ_MODTYPE_64QAM},
    {"128QAM", IQ_MODTYPE_128QAM}, {"256QAM", IQ_MODTYPE_256QAM},
};
constexpr Keyword<IQModEncodingTypeEnum> ENCODINGS[] = {
    {"OFF", IQ_ENCODINGTYPE_OFF},
    {"DIFF", IQ_ENCODINGTYPE_DIFF},
    {"DGRay", IQ_ENCODINGTYPE_DGRAY},
    {"GRAY", IQ_ENCODINGTYPE_GRAY},
};
constexpr Keyword<IQModFilterTypeEnum> FILTERS[] = {
    {"RECTangular", IQ_FILTERTYPE_RECTANGULAR}, {"COSine", IQ_FILTERTYPE_COSINE}, {"ROOT", IQ_FILTERTYPE_ROOT}};

constexpr Limits CENTER_LIMITS = limitsFrom(CApiIQMod::CENTER_RANGE, CApiIQMod::DEFAULT_CENTER);

/// A bare decimal number times `ratio`, or a beginning of MINimum or MAXimum.
std::optional<s64> bareNumberOrLimit(Param param, ValueRange range, s64 ratio) {
    if (param && isNR1(*param))
        return leadingNumber(*param, ratio);
    const Keyword<s64> limits[] = {{"MINimum", range.min}, {"MAXimum", range.max}};
    return matchBeginning(param, limits);
}

std::optional<s64> readWholeHertz(std::string_view text) {
    const auto frequency = readFrequency(text);
    return frequency ? std::optional(*frequency / FREQ_RATIO) : std::nullopt;
}

template <class Body>
s32 onIChannel(const Command& command, Body&& body) {
    return cardOutputOf(command.channel) == DRV_CH1 ? with<CApiSource>(command, body, ADAPTER_REFUSED)
                                                    : ADAPTER_REFUSED;
}

template <class Body>
s32 askIChannel(const Command& command, Body&& body) {
    const auto query = addressedToIChannel(command);
    return query ? with<CApiSource>(*query, body, ADAPTER_REFUSED) : ADAPTER_REFUSED;
}

template <auto Setter, class T, size_t N>
s32 setChoice(const Command& command, const Keyword<T> (&table)[N]) {
    return onIChannel(command,
                      [&](CApiSource& source) { return store<Setter>(source, matchBeginning(command[0], table)); });
}

/// Refuses to answer a stored choice that has no keyword.
template <auto Getter, class T, size_t N>
s32 queryChoice(const Command& command, const Keyword<T> (&table)[N]) {
    return askIChannel(command, [&](CApiSource& source) { return replyKeyword(get<Getter>(source), table); });
}

template <auto Setter>
s32 setAmount(const Command& command, ValueRange range, s64 ratio = 1) {
    return onIChannel(command, [&](CApiSource& source) {
        return store<Setter>(source, bareNumberOrLimit(command[0], range, ratio));
    });
}

template <auto Getter>
s32 queryAmount(const Command& command, ValueRange range, s64 ratio = 1) {
    return askIChannel(command, [&](CApiSource& source) {
        const auto value = presentOrLimit(command[0], get<Getter>(source), limitsFrom(range));
        return value ? replyFixed(*value, ratio) : ADAPTER_REFUSED;
    });
}

} // namespace

s32 SCPISourFuncAdvIQSignalLengthSet(const Command& command) {
    return setAmount<&CApiSource::ApiSourceAdvance_SetIQCodeLength>(command, CApiIQMod::CODE_LENGTH_RANGE);
}

s32 SCPISourFuncAdvIQSignalLengthQuery(const Command& command) {
    return queryAmount<&CApiSource::ApiSourceAdvance_GetIQCodeLength>(command, CApiIQMod::CODE_LENGTH_RANGE);
}

s32 SCPISourFuncAdvIQSignalCTypeSet(const Command& command) {
    return setChoice<&CApiSource::ApiSourceAdvance_SetIQCodeType>(command, BIT_SOURCES);
}

s32 SCPISourFuncAdvIQSignalCTypeQuery(const Command& command) {
    return queryChoice<&CApiSource::ApiSourceAdvance_GetIQCodeType>(command, BIT_SOURCES);
}

s32 SCPISourFuncAdvIQSignalCenterSet(const Command& command) {
    return onIChannel(command, [&](CApiSource& source) {
        const s32 result = setNumber<&CApiSource::ApiSourceAdvance_SetIQCenter>(command, readWholeHertz, CENTER_LIMITS);
        if (result == ADAPTER_DONE && source.carriesIq())
            reapplyPairAmplitude(source); // the amplitude limits follow the centre
        return result;
    });
}

/// A parameter other than MINimum and MAXimum is ignored.
s32 SCPISourFuncAdvIQSignalCenterQuery(const Command& command) {
    return askIChannel(command, [&](CApiSource& source) {
        const auto limit = matchLimit(command[0], CENTER_LIMITS.withoutDefault());
        return replyFixed(limit.value_or(get<&CApiSource::ApiSourceAdvance_GetIQCenter>(source)), 1);
    });
}

s32 SCPISourFuncAdvIQSignalRateSet(const Command& command) {
    return setAmount<&CApiSource::ApiSourceAdvance_SetIQCodeRate>(command, CApiIQMod::CODE_RATE_RANGE);
}

s32 SCPISourFuncAdvIQSignalRateQuery(const Command& command) {
    return queryAmount<&CApiSource::ApiSourceAdvance_GetIQCodeRate>(command, CApiIQMod::CODE_RATE_RANGE);
}

s32 SCPISourFuncAdvIQSourceTypeSet(const Command& command) {
    return setChoice<&CApiSource::ApiSourceAdvance_SetIQModType>(command, MODULATIONS);
}

s32 SCPISourFuncAdvIQSourceTypeQuery(const Command& command) {
    return queryChoice<&CApiSource::ApiSourceAdvance_GetIQModType>(command, MODULATIONS);
}

s32 SCPISourFuncAdvIQSourceCTypeSet(const Command& command) {
    return setChoice<&CApiSource::ApiSourceAdvance_SetIQEncodingType>(command, ENCODINGS);
}

s32 SCPISourFuncAdvIQSourceCTypeQuery(const Command& command) {
    return queryChoice<&CApiSource::ApiSourceAdvance_GetIQEncodingType>(command, ENCODINGS);
}

s32 SCPISourFuncAdvIQSourceOverSet(const Command& command) {
    return setAmount<&CApiSource::ApiSourceAdvance_SetIQOverSampleRate>(command, CApiIQMod::OVERSAMPLE_RANGE);
}

s32 SCPISourFuncAdvIQSourceOverQuery(const Command& command) {
    return queryAmount<&CApiSource::ApiSourceAdvance_GetIQOverSampleRate>(command, CApiIQMod::OVERSAMPLE_RANGE);
}

s32 SCPISourFuncAdvIQSourceFilterSet(const Command& command) {
    return setChoice<&CApiSource::ApiSourceAdvance_SetIQFilterType>(command, FILTERS);
}

s32 SCPISourFuncAdvIQSourceFilterQuery(const Command& command) {
    return queryChoice<&CApiSource::ApiSourceAdvance_GetIQFilterType>(command, FILTERS);
}

s32 SCPISourFuncAdvIQSourceAlphaSet(const Command& command) {
    return setAmount<&CApiSource::ApiSourceAdvance_SetIQAlpha>(command, CApiIQMod::ALPHA_RANGE, CApiIQMod::ALPHA_RATIO);
}

s32 SCPISourFuncAdvIQSourceAlphaQuery(const Command& command) {
    return queryAmount<&CApiSource::ApiSourceAdvance_GetIQAlpha>(command, CApiIQMod::ALPHA_RANGE,
                                                                 CApiIQMod::ALPHA_RATIO);
}

s32 SCPISourFuncAdvIQPowerSet(const Command& command) {
    return setAmount<&CApiSource::ApiSourceAdvance_SetIQPower>(command, CApiIQMod::POWER_RANGE, CApiIQMod::POWER_RATIO);
}

s32 SCPISourFuncAdvIQPowerQuery(const Command& command) {
    return queryAmount<&CApiSource::ApiSourceAdvance_GetIQPower>(command, CApiIQMod::POWER_RANGE,
                                                                 CApiIQMod::POWER_RATIO);
}

s32 SCPISourFuncAdvIQApply(const Command& command) {
    return onIChannel(command, [](CApiSource& source) {
        if (source.playsAdvanced(API_ADVANCETYPE_IQ))
            source.ApiSourceAdvance_SetIQApply();
        return ADAPTER_DONE;
    });
}
