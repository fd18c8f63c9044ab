// SOURce:FUNCtion:ADVance:MTONe
#include "fgen/api/source/advance/advance.h"
#include "include/type/units.h"
#include "scpi/scpifunc/source_forms.h"

namespace {

constexpr Limits LOW_LIMITS{CApiMTone::MIN_FREQ, CApiMTone::MAX_FREQ, CApiMTone::DEFAULT_FREQ};
constexpr Limits SPACING_LIMITS{CApiMTone::MIN_FREQ, CApiMTone::MAX_FREQ - CApiMTone::MIN_FREQ,
                                CApiMTone::DEFAULT_FREQ};
constexpr Limits TONE_LIMITS = limitsFrom(CApiMTone::TONE_NUMBERS);
constexpr Limits POWER_LIMITS = limitsFrom(CApiMTone::POWER_RANGE, CApiMToneItem{}.s32MTonePower);
constexpr Limits PHASE_LIMITS = limitsFrom(CApiMTone::PHASE_RANGE, CApiMToneItem{}.s32MTonePhase);

const CApiMTone& generatorOf(const CApiSource& source) { return *source.m_advance->m_MTone; }

/// Nothing for a tone that the generator does not have. The present count plays no part.
std::optional<s32> readTone(Param param, const Limits& keywords = TONE_LIMITS) {
    const s64 tone = readNumber(param, plainNumber<1>, keywords).value_or(0);
    return CApiMTone::TONE_NUMBERS.contains(tone) ? std::optional(static_cast<s32>(tone)) : std::nullopt;
}

template <auto Setter>
s32 setFrequency(const Command& command, const Limits& limits) {
    return whilePlaying(API_ADVANCETYPE_MTONE, command,
                        [&](CApiSource&) { return setNumber<Setter>(command, readFrequency, limits); });
}

/// Gives `value` to the tone that the first parameter names.
template <class T>
s32 setTone(const Command& command, ApiStatus (CApiSource::*setter)(T, s32), std::optional<T> value) {
    return whilePlaying(API_ADVANCETYPE_MTONE, command, [&](CApiSource& source) {
        const auto tone = readTone(command[0]);
        return tone && value ? s32{(source.*setter)(*value, *tone)} : ADAPTER_REFUSED;
    });
}

std::optional<s32> toneValue(Param param, NumberReader reader, const Limits& limits) {
    const auto value = readNumber(param, reader, limits);
    return value ? std::optional(saturate<s32>(*value)) : std::nullopt;
}

s32 queryAllTones(const Command& command, std::string (CApiMToneItem::*text)() const) {
    return with<CApiSource>(
        command, [text](CApiSource& source) { return replyText(commaList(generatorOf(source).comb(), text)); });
}

s32 SCPISourFuncAdvMToneItemStateQueryALL(const Command& command) {
    return queryAllTones(command, &CApiMToneItem::stateText);
}

s32 SCPISourFuncAdvMToneItemPowerQueryALL(const Command& command) {
    return queryAllTones(command, &CApiMToneItem::powerText);
}

s32 SCPISourFuncAdvMToneItemPhaseQueryAll(const Command& command) {
    return queryAllTones(command, &CApiMToneItem::phaseText);
}

/// A second parameter that is no limit keyword is ignored.
s32 queryTone(const Command& command, ApiStatus (CApiSource::*getter)(s32&, s32) const, const Limits& limits,
              s64 ratio) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        const auto tone = readTone(command[0]);
        s32 present = 0;
        if (!tone || (source.*getter)(present, *tone) != API_OK)
            return ADAPTER_REFUSED;
        return replyFixed(matchLimit(command[1], limits).value_or(present), ratio);
    });
}

} // namespace

s32 SCPISourFuncAdvMToneNumSet(const Command& command) {
    return setNumber<&CApiSource::ApiSourceAdvance_SetMToneNum>(command, plainNumber<1>);
}

s32 SCPISourFuncAdvMToneNumQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetMToneNum>(command, asInteger);
}

s32 SCPISourFuncAdvMToneLowFreqSet(const Command& command) {
    return setFrequency<&CApiSource::ApiSourceAdvance_SetMToneLowFreq>(command, LOW_LIMITS);
}

s32 SCPISourFuncAdvMToneLowFreqQuery(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        const ValueRange range = generatorOf(source).lowFreqRange();
        return replyPresentOrLimit(command[0], get<&CApiSource::ApiSourceAdvance_GetMToneLowFreq>(source),
                                   limitsFrom(range, LOW_LIMITS.def), asFixed<FREQ_RATIO>);
    });
}

s32 SCPISourFuncAdvMToneSpacingFreqSet(const Command& command) {
    return setFrequency<&CApiSource::ApiSourceAdvance_SetMToneSpacingFreq>(command, SPACING_LIMITS);
}

s32 SCPISourFuncAdvMToneSpacingFreqQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetMToneSpacingFreq>(command, asFixed<FREQ_RATIO>);
}

s32 SCPISourFuncAdvMToneSRateQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetMToneRate>(command, asShortReal<FREQ_RATIO>);
}

s32 SCPISourFuncAdvMToneApply(const Command& command) {
    return applyWhilePlaying(API_ADVANCETYPE_MTONE, command, &CApiSource::ApiSourceAdvance_MToneApply);
}

s32 SCPISourFuncAdvMToneItemStateSet(const Command& command) {
    return setTone(command, &CApiSource::ApiSourceAdvance_SetMToneItemState, matchKeyword(command[1], ON_OFF));
}

/// Unlike its siblings, it knows its keywords only in capitals.
s32 SCPISourFuncAdvMToneItemStateQuery(const Command& command) {
    if (command[0] == "ALL")
        return SCPISourFuncAdvMToneItemStateQueryALL(command);
    return with<CApiSource>(command, [&](CApiSource& source) {
        const auto tone = readTone(command[0], inCapitals(command[0]) ? TONE_LIMITS : Limits{});
        bool on = false;
        return tone && source.ApiSourceAdvance_GetMToneItemState(on, *tone) == API_OK ? replyInteger(on)
                                                                                      : ADAPTER_REFUSED;
    });
}

s32 SCPISourFuncAdvMToneItemPowerSet(const Command& command) {
    return setTone(command, &CApiSource::ApiSourceAdvance_SetMToneItemPower,
                   toneValue(command[1], plainNumber<CApiMTone::POWER_RATIO>, POWER_LIMITS));
}

s32 SCPISourFuncAdvMToneItemPowerQuery(const Command& command) {
    if (isKeyword(command[0], "ALL"))
        return SCPISourFuncAdvMToneItemPowerQueryALL(command);
    return queryTone(command, &CApiSource::ApiSourceAdvance_GetMToneItemPower, POWER_LIMITS, CApiMTone::POWER_RATIO);
}

s32 SCPISourFuncAdvMToneItemPhaseSet(const Command& command) {
    return setTone(command, &CApiSource::ApiSourceAdvance_SetMToneItemPhase,
                   toneValue(command[1], scaledNumber<PHASE_RATIO>, PHASE_LIMITS));
}

s32 SCPISourFuncAdvMToneItemPhaseQuery(const Command& command) {
    if (isKeyword(command[0], "ALL"))
        return SCPISourFuncAdvMToneItemPhaseQueryAll(command);
    return queryTone(command, &CApiSource::ApiSourceAdvance_GetMToneItemPhase, PHASE_LIMITS, PHASE_RATIO);
}
