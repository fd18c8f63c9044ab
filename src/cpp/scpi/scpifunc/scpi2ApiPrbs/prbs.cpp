// SOURce:FUNCtion:ADVance:PRBS
#include "fgen/api/source/advance/prbs/prbs.h"

#include "fgen/api/source/source.h"
#include "include/type/rstring.h"
#include "include/type/units.h"
#include "scpi/scpifunc/scpi2ApiAdvance/playback_params.h"

s32 SCPISourFuncAdvPRBSRateSet(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        s64 rate = 0;
        if (const s32 result = readSampleRate(command[0], rate); result != ADAPTER_DONE)
            return result;
        const bool faster = rate > get<&CApiSource::ApiSourceAdvance_GetPRBSRate>(source);
        source.ApiSourceAdvance_SetPRBSRate(rate);
        if (faster) // the edge may no longer fit the bit period
            source.ApiSourceAdvance_SetPRBSEdge(get<&CApiSource::ApiSourceAdvance_GetPRBSEdge>(source));
        return ADAPTER_DONE;
    });
}

s32 SCPISourFuncAdvPRBSRateQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetPRBSRate>(command, asFixed<FREQ_RATIO>,
                                                                  limitsFrom(BIT_RATE_RANGE));
}

s32 SCPISourFuncAdvPRBSTypeSet(const Command& command) {
    return setParsed<&CApiSource::ApiSourceAdvance_SetPRBSType>(command,
                                                                CmdConvertToPRBSTypeEu(upperCase(command.params[0])));
}

s32 SCPISourFuncAdvPRBSTypeQuery(const Command& command) {
    return with<CApiSource>(command, [](CApiSource& source) {
        const auto name = PRBSTypeEuConvertCmd(get<&CApiSource::ApiSourceAdvance_GetPRBSType>(source));
        return name ? replyText(*name) : ADAPTER_REFUSED;
    });
}

s32 SCPISourFuncAdvPRBSEdgeSet(const Command& command) {
    return setNumber<&CApiSource::ApiSourceAdvance_SetPRBSEdge>(command, readTime);
}

s32 SCPISourFuncAdvPRBSEdgeQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetPRBSEdge>(command, asFixed<TIME_RATIO>, EDGE_LIMITS);
}
