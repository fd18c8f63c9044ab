// MODE: the switch between the operating modes, with the output kept off while the signal path changes.
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/mode_rules.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"

namespace {

using S = CApiSource;

constexpr Keyword<TApiSysModeEnum> MODES[] = {
    {"CONTinuous", API_MODE_CONT}, {"MODulation", API_MODE_MOD},  {"SWEep", API_MODE_SWEEP},
    {"BURSt", API_MODE_BURST},     {"ADVance", API_MODE_ADVANCE},
};

void settleBurstType(S& source) {
    if (source.m_func->m_function == BASIC_WAVE_NOISE)
        source.ApiSourceBurst_SetType(BURST_GATE);
    else if (get<&S::ApiSourceBurst_GetBurstState>(source))
        source.ApiSourceBurst_SetType(get<&S::ApiSourceBurst_GetType>(source));
}

void playAdvanced(S& source, CApiOutput& output, bool entering) {
    const TApiAdvanceTypeEnum kind = source.m_advance->m_euAdvanceType;
    if (entering || kind != API_ADVANCETYPE_PRBS)
        loadSelectedKind(source);
    if (kind == API_ADVANCETYPE_PATTERN)
        source.ApiSourceAdvance_SetPartternApply();
    if (kind != API_ADVANCETYPE_IQ)
        return;

    output.ApiOutput_SetStatus(false);
    if (entering)
        rememberIqPartner(source);
    takeIqPartner(source);
    source.m_advance->m_iq->ApiSourceAdvanceIQ_SetState(true, source.em_ApiChanId);
    source.ApiSourceAdvance_SetIQApply();
}

void finishEnteringAdvanced(S& source, CApiOutput& output) {
    enableSyncPolarityMenus({API_CH1, API_CH2}, false);
    if (source.m_advance->m_euAdvanceType != API_ADVANCETYPE_ARB)
        output.ApiOutput_SetSyncStatus(false);
    output.ApiOutput_SetTrigStat(false);
    settleAdvancedAmplitude(source);
}

void finishLeavingAdvanced(S& source) {
    enableSyncPolarityMenus({API_CH1, API_CH2});
    reapplyAmplitude(source);
    if (source.m_advance->m_euAdvanceType == API_ADVANCETYPE_IQ)
        handBackIqPartner(source, {API_CH1, API_CH2});
}

void switchMode(S& source, CApiOutput& output, TApiSysModeEnum mode) {
    const bool advanced = mode == API_MODE_ADVANCE;
    const bool changesPath = advanced != (source.m_s32Mode == API_MODE_ADVANCE);
    const bool endsFastTransition = source.m_func->m_bSquFastTranStatus && !allowsFastTransition(mode);
    // A change of path leaves the output off, unless it leads into a sweep.
    const bool restoresOutput = output.m_bOnOff && (!changesPath || mode == API_MODE_SWEEP);

    if (endsFastTransition) {
        if (output.m_bOnOff)
            output.ApiOutput_SetStatus(false);
        showSwitching(source.em_ApiChanId, true);
        source.ApiSourceFunction_SetSquareFastTran(false);
    }
    if (changesPath) {
        showSwitching(source.em_ApiChanId, true);
        output.ApiOutput_SetStatus(false);
    }

    source.ApiSourceBase_SetSystemMode(mode);
    if (mode == API_MODE_CONT)
        showValue(source.em_ApiChanId, UI_MODE, API_MODE_CONT);
    else if (mode == API_MODE_BURST)
        settleBurstType(source);
    else if (advanced)
        playAdvanced(source, output, changesPath);
    if (source.m_func->m_function == BASIC_WAVE_HARM)
        source.ApiSourcePhase_SetPhase(get<&S::ApiSourcePhase_GetPhase>(source));

    if (changesPath) {
        output.ApiOutput_SetStatus(false);
        if (advanced)
            finishEnteringAdvanced(source, output);
        else
            finishLeavingAdvanced(source);
        output.ApiOutput_SetStatus(false);
    }
    if (changesPath || (endsFastTransition && !restoresOutput))
        showSwitching(source.em_ApiChanId, false);
    if (restoresOutput) {
        output.ApiOutput_SetStatus(true);
        showSwitching(source.em_ApiChanId, false);
    }
}

} // namespace

s32 SCPISourSysModeSet(const Command& command) {
    if (!command[0])
        return ADAPTER_REFUSED;
    S* source = serviceOf<S>(command.channel);
    CApiOutput* output = serviceOf<CApiOutput>(command.channel);
    if (source == nullptr || output == nullptr)
        return ADAPTER_FAILED;
    if (refusesAsIqPartner(*source))
        return ADAPTER_DONE;
    const auto mode = matchKeyword(command[0], MODES);
    if (!mode)
        return ADAPTER_REFUSED;
    switchMode(*source, *output, *mode);
    return ADAPTER_DONE;
}

/// A stored mode without a name counts as continuous.
s32 SCPISourSysModeQuery(const Command& command) {
    return with<S>(command, [](S& source) {
        return replyText(keywordOr(get<&S::ApiSourceBase_GetSystemMode>(source), MODES, API_MODE_CONT), BLANK);
    });
}
