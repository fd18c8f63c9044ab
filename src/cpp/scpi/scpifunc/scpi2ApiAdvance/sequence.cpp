// SOURce:FUNCtion:ADVance:SEQuence: the settings of the whole sequence.
#include "scpi/scpifunc/scpi2ApiAdvance/sequence.h"

#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/sequence/sequence.h"
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "scpi/scpifunc/sample_chunk.h"
#include "scpi/scpifunc/scpi2ApiAdvance/playback_params.h"
#include "scpi/scpifunc/source_forms.h"

namespace {

// CODE and VOLTage chunks come as separate numbers, BINary as a single block; readChunk treats
// them accordingly.
constexpr Keyword<DAC16TypeEnum> SAMPLE_FORMS[] = {{"CODE", DAC_CODE}, {"VOLTage", DAC_VOLTAGE}, {"BINary", DAC_BIN}};

/// These keywords are known in capitals only.
Limits timerLimits(Param param) {
    // Without capitals the limits stay empty, so "min" is not taken as a keyword but read like any
    // other time.
    if (!inCapitals(param))
        return {};
    return limitsFrom(CApiSequence::TIMER_RANGE, CApiSequence::DEFAULT_TIMER);
}

/// Writing the trigger takes a second, so the front panel shows its busy sign.
template <auto Setter, class T>
s32 setTrigger(const Command& command, const std::optional<T>& value) {
    // The channel is checked first, then the value, and the busy sign goes up after both, so a
    // refused command does not make it flash.
    return whilePlaying(API_ADVANCETYPE_SEQ, command, [&](CApiSource& source) {
        if (!value)
            return ADAPTER_REFUSED;
        whileLoading(command.channel, [&] { return (source.*Setter)(*value); });
        return ADAPTER_DONE;
    });
}

// BINary reads the first text alone, so texts must not be empty; its 16-bit samples are widened to
// f64 so that all three forms hand on the same type. In the other two, a text without a number
// counts as 0 and keeps its place, so that later samples do not shift: "1.5", "x", "3" gives 1.5,
// 0, 3.
std::optional<std::vector<f64>> readChunk(DAC16TypeEnum form, std::span<const std::string_view> texts) {
    if (form == DAC_BIN)
        return isBlock(texts[0]) ? readBlock<s16, f64>(texts[0]) : std::nullopt;
    std::vector<f64> values;
    for (const std::string_view text : texts)
        values.push_back(leadingReal(text).value_or(0));
    return values;
}

} // namespace

s32 SCPISourFuncAdvSeqFilterSet(const Command& command) {
    return setKeyword<&CApiSource::ApiSourceAdvance_SetSequenceFilter>(command, PLAYBACK_FILTERS);
}

s32 SCPISourFuncAdvSeqFilterQuery(const Command& command) {
    return with<CApiSource>(command, [](CApiSource& source) {
        return replyKeyword(get<&CApiSource::ApiSourceAdvance_GetSequenceFilter>(source), PLAYBACK_FILTERS);
    });
}

s32 SCPISourFuncAdvSeqEdgeSet(const Command& command) {
    return setNumber<&CApiSource::ApiSourceAdvance_SetSequenceEdge>(command, readTime);
}

s32 SCPISourFuncAdvSeqEdgeQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetSequenceEdge>(command, asFixed<TIME_RATIO>, EDGE_LIMITS);
}

s32 SCPISourFuncAdvSeqSrateSet(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        s64 rate = 0;
        if (const s32 result = readSampleRate(command[0], rate); result != ADAPTER_DONE)
            return result;
        source.ApiSourceAdvance_SetSequenceSampleRate(rate);
        CApiSource* partner = findSource(cardPartnerOf(command.channel));
        // When the channel carries IQ, its card partner gets the same rate, so that both halves of
        // the signal keep one clock. The null test covers an output without a partner.
        if (source.carriesIq() && partner != nullptr)
            partner->ApiSourceAdvance_SetSequenceSampleRate(rate);
        return ADAPTER_DONE;
    });
}

s32 SCPISourFuncAdvSeqSrateQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetSequenceSampleRate>(command, asFixed<FREQ_RATIO>,
                                                                            SAMPLE_RATE_LIMITS);
}

s32 SCPISourFuncAdvSeqTTypeSet(const Command& command) {
    return setTrigger<&CApiSource::ApiSourceAdvance_SetSequenceTType>(command, matchKeyword(command[0], TRIGGER_EDGES));
}

s32 SCPISourFuncAdvSeqTTypeQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetSequenceTType>(command, TRIGGER_EDGES);
}

s32 SCPISourFuncAdvSeqTimerSet(const Command& command) {
    // The parameter goes in twice, because the limits that apply depend on how its keyword is
    // written.
    return setTrigger<&CApiSource::ApiSourceAdvance_SetSequenceTimer>(
        command, readNumber(command[0], readTime, timerLimits(command[0])));
}

s32 SCPISourFuncAdvSeqTimerQuery(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        const s64 present = get<&CApiSource::ApiSourceAdvance_GetSequenceTimer>(source);
        // The present value is read even when a limit is asked for; the helper chooses between
        // them, and both are formatted as a time.
        return replyPresentOrLimit(command[0], present, timerLimits(command[0]), asFixed<TIME_RATIO>);
    });
}

s32 SCPISourFuncAdvSeqApply(const Command& command) {
    // Refused unless the channel plays a sequence. SCPISourFuncAdvSeqClear makes no such test and
    // works in other modes too.
    return whilePlaying(API_ADVANCETYPE_SEQ, command, std::mem_fn(&CApiSource::ApiSourceAdvanceSequence_ApplyItems));
}

s32 SCPISourFuncAdvSeqApplyQuery(const Command& command) {
    return queryInteger<&CApiSource::ApiSourceAdvanceSequence_ApplyItemsQuery>(command);
}

s32 SCPISourFuncAdvSeqHasManQuery(const Command& command) {
    return queryInteger<&CApiSource::ApiSourceAdvance_GetSeqHasManualTrig>(command);
}

s32 SCPISourFuncAdvSeqClear(const Command& command) {
    return with<CApiSource>(command, [](CApiSource& source) { return source.ApiSourceAdvanceSequence_ClearItems(); });
}

s32 SCPITracDataDAC16Val(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) -> s32 {
        const auto form = matchKeyword(command[0], SAMPLE_FORMS);
        const auto part = matchKeyword(command[1], CHUNK_PARTS);
        if (!form || !part)
            return ADAPTER_REFUSED;
        // A chunk without samples has a result of its own. The test also keeps subspan(2) here and
        // texts[0] in readChunk within the parameters.
        if (!command[2])
            return ADAPTER_NO_PARAMETER;
        auto values = readChunk(*form, command.params.subspan(2));
        if (!values)
            return ADAPTER_REFUSED;
        // The length counts values, not bytes, and the values are f64 whatever the form. The
        // buffer dies when this lambda returns, so the pointer must not be kept beyond the call.
        return source.ApiSourceAdvance_SetSequenceDAC16Data(
            {*form, *part, static_cast<s64>(values->size()), static_cast<void*>(values->data())});
    });
}
