// The parameters of SUM. Unlike the other modulation types it fails on a channel that does not exist, and its queries
// refuse a parameter that names no limit.
#include "fgen/api/memory/memory.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "scpi/scpifunc/scpi2ApiMod/mod_settings.h"

using namespace mod_settings;

namespace {

constexpr Keyword<TSumSourceEnum> SUM_SOURCES[] = {
    {"INT", SUM_SOURCE_INT}, {"CH1", SUM_SOURCE_CH1}, {"CH2", SUM_SOURCE_CH2}};

Limits scales(const S& source) { return {0, CApiSUM::scaleMaximum(source), CApiSUM::SCALE_DEFAULT}; }

/// MAXimum asks for the carrier's highest frequency, which the setter then clamps.
Limits frequenciesToSet(const S& source) {
    const bool arbitrary = source.m_func->m_function == BASIC_WAVE_ARB;
    const s64 max = arbitrary ? get<&S::ApiSourceModel_Gets64SinFreqMax>(source) : waveFrequencyLimits(source).max;
    return {FREQUENCIES.min, max, FREQUENCIES.def};
}

} // namespace

s32 SCPISourSumAmplSet(const Command& command) {
    return setNumber<&S::ApiSourceMod_SetSumScale>(command, plainNumber<CApiSUM::SCALE_RATIO>, scales);
}

s32 SCPISourSumAmplQuery(const Command& command) {
    return queryNumber<&S::ApiSourceMod_GetSumScale>(command, asReal<CApiSUM::SCALE_RATIO>, scales);
}

s32 SCPISourSumIntFreqSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        if (SUM.shape.of(source) == MOD_WAVE_NOISE)
            return ADAPTER_REFUSED;
        return SUM.frequency.store(source, readNumber(command[0], readFrequency, frequenciesToSet(source)));
    });
}

s32 SCPISourSumIntFreqQuery(const Command& command) {
    return queryNumber<&S::ApiSourceMod_GetSumFrequency>(command, asReal<FREQ_RATIO>, FREQUENCIES);
}

s32 SCPISourSumIntFuncSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        const bool modeAllows = source.m_s32Mode == API_MODE_CONT || source.m_s32Mode == API_MODE_MOD;
        if (!modeAllows || source.m_func->m_function == BASIC_WAVE_DC)
            return ADAPTER_REFUSED;
        return SUM.shape.store(source, matchKeyword(command[0], SHAPES));
    });
}

s32 SCPISourSumIntFuncQuery(const Command& command) {
    return with<S>(command, [](S& source) { return replyKeyword(SUM.shape.of(source), SHAPES); });
}

/// No command can choose the source.
s32 SCPISourSumSourceSet(const Command& /*command*/) { return ADAPTER_REFUSED; }

s32 SCPISourSumSourceQuery(const Command& command) {
    return with<S>(command, [](S& source) {
        const bool hasPartner = CApiMemory::getMaxChanNum() > 1;
        return hasPartner ? replyText(keywordOf(SUM.source.of(source), SUM_SOURCES)) : ADAPTER_REFUSED;
    });
}
