/*
 * Stores a channel's start phase on request and sends it to the front panel. The request passes
 * the harmonic rule, then clampPhase, then the burst rule, and what is left is stored and
 * reported.
 */
#include "fgen/api/source/phase/phase.h"

#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/phase/phase_verify.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"

ApiStatus CApiPhase::ApiSourceBasePhase_SetPhase(s64 phase, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr || findCalibration(channel) == nullptr || findSyncTrack(channel) == nullptr)
        return API_ERROR;

    const bool adjustable = source->m_func->m_function != BASIC_WAVE_HARM;
    if (!adjustable) {
        phase = 0;
        enableItem(channel, UI_PHASE, false);
    }
    if (adjustable != m_bPhaseCanNotSet) {
        m_bPhaseCanNotSet = adjustable;
        enableItem(channel, UI_PHASE, adjustable);
    }

    phase = clampPhase(*source, phase);
    m_s64Phase = source->m_burst->m_bBurstState ? 0 : phase;
    // Forced because clamping or zeroing can turn the request into the value that the panel
    // already holds.
    PanelParam{channel, UI_PHASE, PHASE_RATIO}.reportForced(m_s64Phase);
    return API_OK;
}
