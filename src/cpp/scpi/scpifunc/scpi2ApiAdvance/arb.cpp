// SOURce:FUNCtion:ADVance:ARB
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "scpi/scpifunc/scpi2ApiAdvance/playback_params.h"
#include "scpi/scpifunc/source_forms.h"

s32 SCPISourFuncAdvARBRateSet(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        // The rate reaches the source only after a successful conversion. Otherwise the command
        // ends with the reader's own result and the setter is not called.
        s64 rate = 0;
        const s32 result = readSampleRate(command[0], rate);
        if (result == ADAPTER_DONE)
            source.ApiSourceAdvance_SetArbSRate(rate);
        return result;
    });
}

s32 SCPISourFuncAdvARBRateQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetArbSRate>(command, asFixed<FREQ_RATIO>, SAMPLE_RATE_LIMITS);
}

s32 SCPISourFuncAdvArbFilterSet(const Command& command) {
    return setKeyword<&CApiSource::ApiSourceAdvance_SetArbFilter>(command, PLAYBACK_FILTERS);
}

s32 SCPISourFuncAdvArbFilterQuery(const Command& command) {
    return with<CApiSource>(command, [](CApiSource& source) {
        return replyKeyword(get<&CApiSource::ApiSourceAdvance_GetArbFilter>(source), PLAYBACK_FILTERS);
    });
}

s32 SCPISourFuncAdvArbEdgeSet(const Command& command) {
    return setNumber<&CApiSource::ApiSourceAdvance_SetArbEdge>(command, readTime);
}

s32 SCPISourFuncAdvArbEdgeQuery(const Command& command) {
    // EDGE_LIMITS spans all sample rates, so these limits are not narrowed to the channel's
    // present rate.
    return queryNumber<&CApiSource::ApiSourceAdvance_GetArbEdge>(command, asFixed<TIME_RATIO>, EDGE_LIMITS);
}

s32 SCPISourFuncAdvArbLoad(const Command& command) {
    return whilePlaying(API_ADVANCETYPE_ARB, command, [&](CApiSource& source) -> s32 {
        // Reading params[0] relies on a row whose count rule asks for at least one parameter.
        const RString name(command.params[0]);
        // Missing options matter for a text file alone: "a.txt" without them is refused, while a
        // name of any other kind goes on with ENTer and VOLtage.
        const auto options = readWaveFileOptions(name, command[1], command[2]);
        return options ? source.ApiSourceAdvance_LoadArbData(name, options->separator, options->dataType)
                       : ADAPTER_REFUSED;
    });
}
