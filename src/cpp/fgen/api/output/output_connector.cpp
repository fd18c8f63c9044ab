// The connector that carries a channel's sync signal, its sweep marker or its trigger output.
#include "fgen/api/output/output.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/trigger/trigger.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"

#include <optional>

namespace {

bool playsOtherAdvanced(const CApiSource& source) {
    return source.m_s32Mode == API_MODE_ADVANCE && !source.playsAdvanced(API_ADVANCETYPE_ARB);
}

/// Whether the sync pulse marks the start of a table.
bool hasArbitrarySync(const CApiSource& source) {
    return source.m_func->m_function == BASIC_WAVE_ARB || source.playsAdvanced(API_ADVANCETYPE_ARB);
}

/// The source of a sum plays no part in the sync signal.
bool modulationHasSync(const CApiMod& mod) {
    const TModTypeEnum type = mod.m_euModType;
    return (type == MOD_SUM || mod.sourceOf(type) != MOD_SOURCE_EXTERNAL) && mod.shapeOf(type) != MOD_WAVE_NOISE;
}

/// Only a signal whose period the instrument itself sets has a sync signal.
bool hasSync(const CApiSource& source, const CApiTrigger& trigger) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    const bool triggeredExternally = trigger.m_emTrigSource == TRIG_SOURCE_EXT;
    switch (source.m_s32Mode) {
    case API_MODE_CONT:
        return wave != BASIC_WAVE_NOISE && wave != BASIC_WAVE_DC && wave != BASIC_WAVE_HARM;
    case API_MODE_BURST:
        return !source.m_burst->isGated() && !triggeredExternally;
    case API_MODE_SWEEP:
        return !triggeredExternally;
    default:
        return !playsOtherAdvanced(source) && modulationHasSync(*source.m_mod);
    }
}

std::optional<UiText> objectionToTriggerOutput(const CApiSource& source, const CApiTrigger& trigger) {
    if (source.m_s32Mode != API_MODE_SWEEP && source.m_s32Mode != API_MODE_BURST)
        return WARN_TRIGGER_OUTPUT_DROPPED;
    if (source.m_s32Mode == API_MODE_BURST && source.m_burst->isGated())
        return WARN_NO_TRIGGER_OUTPUT_WHEN_GATED;
    if (trigger.m_emTrigSource == TRIG_SOURCE_EXT)
        return WARN_NO_TRIGGER_OUTPUT_WHEN_EXTERNAL;
    return std::nullopt;
}

} // namespace

void CApiOutput::programConnector(const CApiSource& source, bool polarity, bool arbitrarySync) const {
    const CApiSweep& sweep = *source.m_sweep;
    IviFgen_ConfigureOutputSyncSignal(m_s32ViCard, m_s32IviChannel, m_bSync, m_bTrig, polarity, sweep.m_bMark,
                                      saturate<int>(sweep.m_s64MarkCount), arbitrarySync);
}

void CApiOutput::programTriggerOutput(const CApiSource& source) {
    m_btrigSlope = m_trigSlope != API_TRIG_LEADING;
    programConnector(source, m_btrigSlope, hasArbitrarySync(source));
    SendSyncTrack_ConfigureOutputPara(m_ApiChan);
}

ApiStatus CApiOutput::ApiOutput_SetSyncStatus(bool on) {
    if (refusedAsFollower(m_ApiChan))
        return API_OK;
    const CApiSource* source = findSource(m_ApiChan);
    const CApiTrigger* trigger = findTrigger(m_ApiChan);
    if (!source || !trigger)
        return API_ERROR;

    m_bSync = on && hasSync(*source, *trigger);
    if (on && !m_bSync) {
        panel(UI_SYNC_OUTPUT).report(false);
        showWarning(WARN_SYNC_OUTPUT_DROPPED);
        programConnector(*source, m_bSyncPolarity, playsOtherAdvanced(*source));
        return API_OK;
    }
    programConnector(*source, m_bSyncPolarity, hasArbitrarySync(*source));
    panel(UI_SYNC_OUTPUT).reportForced(on);
    SendSyncTrack_ConfigureOutputPara(m_ApiChan);
    return API_OK;
}

ApiStatus CApiOutput::ApiOutput_SetSyncPolarity(bool polarity) {
    return applySetting([&](CApiSource& source) {
        m_bSyncPolarity = polarity;
        panel(UI_SYNC_INVERTED).report(polarity);
        if (m_bSync) {
            programConnector(source, polarity, hasArbitrarySync(source));
            SendSyncTrack_ConfigureOutputPara(m_ApiChan);
        }
        return API_OK;
    });
}

ApiStatus CApiOutput::ApiOutput_SetTrigStat(bool on) {
    if (refusedAsFollower(m_ApiChan))
        return mirrorToPartner();
    const CApiSource* source = findSource(m_ApiChan);
    const CApiTrigger* trigger = findTrigger(m_ApiChan);
    if (!source || !trigger)
        return API_ERROR;

    const PanelParam shown = panel(UI_TRIGGER_OUTPUT);
    if (const std::optional<UiText> objection = objectionToTriggerOutput(*source, *trigger); on && objection) {
        showWarning(*objection);
        // The front panel's switch falls back only on a change.
        shown.report(true);
        shown.report(false);
        return API_OK;
    }
    if (on && m_bSync) {
        m_bSync = false;
        panel(UI_SYNC_OUTPUT).report(false);
    }
    m_bTrig = on;
    shown.report(on);
    programTriggerOutput(*source);
    return mirrorToPartner();
}

ApiStatus CApiOutput::ApiOutput_SetTrigSlope(TApiTrigSlope slope) {
    return applySetting([&](CApiSource& source) {
        m_trigSlope = slope;
        m_btrigSlope = slope != API_TRIG_LEADING;
        panel(UI_TRIGGER_OUTPUT_SLOPE).report(shownSlope(slope));
        if (m_bTrig)
            programTriggerOutput(source);
        return API_OK;
    });
}
