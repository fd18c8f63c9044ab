// FUNCtion and FUNCtion:ARBitrary: what a channel plays.
#include "scpi/scpifunc/scpi2ApiFunction/function.h"

#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/wave_library.h"
#include "fgen/api/source/range_check.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"

std::string basicShapeName(TBasicWaveTypeEnum shape) {
    return keywordOf(shape <= BASIC_WAVE_DC ? shape : BASIC_WAVE_SIN, BASIC_SHAPES);
}

s32 SCPISourFuncShapeSet(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        if (source.m_s32Mode == API_MODE_ADVANCE) {
            // The front panel may already show the shape that it asked for.
            showForced(command.channel, UI_WAVE_TYPE, source.m_func->m_function);
            return ADAPTER_REFUSED;
        }
        const auto shape = matchKeyword(command[0], BASIC_SHAPES);
        const s32 result = store<&CApiSource::ApiSourceFunction_SetType>(source, shape);
        if (shape == BASIC_WAVE_HARM) {
            source.ApiSourceHarmonic_HarmAmplCheckReset();
            source.ApiSourceHarmonic_HarmAmplSyncOutput();
        }
        return result;
    });
}

s32 SCPISourFuncShapeQuery(const Command& command) {
    return with<CApiSource>(command,
                            [](CApiSource& source) { return replyText(basicShapeName(source.m_func->m_function)); });
}

s32 SCPISourFuncArbShapeSet(const Command& command) {
    return setParsed<&CApiSource::ApiSourceFunction_SetArbType>(command,
                                                                findArbShape(upperCase(command[0].value_or(""))));
}

s32 SCPISourFuncArbShapeQuery(const Command& command) {
    return with<CApiSource>(command, [](CApiSource& source) {
        const TBasicWaveTypeEnum shape = get<&CApiSource::ApiSourceFunction_GetArbType>(source);
        if (shape == BASIC_WAVE_ARB)
            return replyText(get<&CApiSource::ApiSourceFunction_GetArbPathAndName>(source));
        return replyText(arbShapeName(shape));
    });
}
