// Changing a channel's waveform.
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/function_verify.h"
#include "fgen/api/source/function/wavegenerate/basic_waves.h"
#include "fgen/api/source/mode_rules.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/phase/phase_verify.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

namespace {

/// Noise has no cycles to count and no phase.
void prepareNoiseBurst(CApiSource& source) {
    // Asked before the burst type can change, so the answer describes the burst as it was on
    // entry.
    const bool idleFits = idlesAsNoiseMust(source);
    if (!source.m_burst->isGated()) {
        showWarning(WARN_NOISE_BURST_IS_GATED);
        source.ApiSourceBurst_SetType(BURST_GATE);
    }
    if (!idleFits) {
        notifyNoiseIdle(source);
        source.ApiSourceBurst_SetIdle(IDLE_USER);
        source.ApiSourceBurst_SetIdleUser(CApiBurst::IDLE_POINT_CENTER);
    }
    // SetType enables this item again for other waveforms, but passes over noise and harmonics.
    enableItem(source.em_ApiChanId, UI_BURST_PHASE, false);
}

/// Leaves a mode that cannot play `wave`, and adapts a burst that can.
void matchModeToWave(CApiSource& source, TBasicWaveTypeEnum wave) {
    // A value means that the mode and the waveform conflict, and it is also the warning to show.
    // The burst is adapted only if the mode survives.
    if (const auto warning = modeConflict(source.m_s32Mode, wave)) {
        showWarning(*warning);
        source.ApiSourceBase_SetSystemMode(API_MODE_CONT);
    } else if (source.m_s32Mode == API_MODE_BURST && wave == BASIC_WAVE_NOISE) {
        prepareNoiseBurst(source);
    } else if (source.m_s32Mode == API_MODE_BURST && wave == BASIC_WAVE_PULSE) {
        avoidIdleAtFirstPoint(source);
    }
}

void enterSquare(CApiSource& source) {
    if (source.m_s32Mode == API_MODE_ADVANCE)
        return;
    // Square bypasses matchModeToWave, so the idle point of a burst is dealt with at the end of
    // this function.
    configWave(source, BASIC_WAVE_SQU);
    if (source.playsSquareFromTable())
        source.m_func->buildSquareTable();
    else
        source.m_func->buildSineTable();
    if (source.m_s32Mode == API_MODE_BURST)
        avoidIdleAtFirstPoint(source);
}

/// Sets again the parameters of `mode` whose limits or tables depend on the carrier's waveform.
void reapplyModeSettings(CApiSource& source, TApiSysModeEnum mode) {
    // `mode` is the caller's choice and may differ from the source's present mode. Stored values
    // go back through their setters, which check them against the new waveform.
    const CApiMod& mod = *source.m_mod;
    if (mode == API_MODE_SWEEP) {
        recheckSweepEnds(source);
    } else if (mode == API_MODE_BURST) {
        source.ApiSourceBurst_SetBurstPhase(source.m_burst->m_s64BurPhase);
        source.ApiSourceBurst_SetIntPeriod(source.m_burst->m_s64burstPeriod);
    } else if (mode == API_MODE_MOD && mod.m_euModType == MOD_AM) {
        source.ApiSourceMod_SetAmModShape(mod.shapeOf(MOD_AM));
    } else if (mode == API_MODE_MOD && mod.m_euModType == MOD_FM) {
        source.ApiSourceMod_SetFmModShape(mod.shapeOf(MOD_FM));
    } else if (mode == API_MODE_MOD && mod.m_euModType == MOD_PM) {
        source.ApiSourceMod_SetPmModShape(mod.shapeOf(MOD_PM));
    }
}

} // namespace

bool CApiFunction::enterWave(CApiSource& source, TBasicWaveTypeEnum type) {
    // The arbitrary waveform is read anew every time, since its shape or file may have changed.
    if (type < BASIC_WAVE_SIN || (type == m_function && type != BASIC_WAVE_ARB))
        return false;
    if (type == BASIC_WAVE_SQU) {
        enterSquare(source);
        return true;
    }

    // The mode is settled before the waveform is configured, so the new waveform is not set up in
    // a mode that cannot play it.
    matchModeToWave(source, type);
    configWave(source, type);
    switch (type) {
    case BASIC_WAVE_SIN:
        buildSineTable();
        break;
    case BASIC_WAVE_RAMP:
        buildRampTable();
        break;
    case BASIC_WAVE_ARB:
        ApiSourceBaseFunction_SetArbType(m_euArbFunction, source.em_ApiChanId);
        break;
    case BASIC_WAVE_PULSE:
        // The mode is read afresh here, since matchModeToWave may just have left modulation. A
        // pulse builds no table; if modulation is still on, it becomes PWM.
        if (source.m_s32Mode == API_MODE_MOD)
            source.ApiSourceMod_SetType(MOD_PWM);
        break;
    case BASIC_WAVE_NOISE:
        noiseWaveGenerate(m_as16carrierWave);
        break;
    case BASIC_WAVE_HARM:
        source.buildHarmonicTable();
        break;
    case BASIC_WAVE_DC:
        dcWaveGenerate(m_as16carrierWave);
        break;
    default:
        break;
    }
    return true;
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetType(TBasicWaveTypeEnum type, ApiChan channel) {
    if (type == BASIC_WAVE_DC && !isSingleEnded())
        return API_ERROR;
    CApiSource* source = findSource(channel);
    if (source == nullptr || findOutput(channel) == nullptr)
        return API_ERROR;

    // Kept because enterWave may switch to continuous mode. The settings of the mode that was
    // active on entry are then still applied again below.
    const TApiSysModeEnum previousMode = source->m_s32Mode;
    bool mustLoad = false;
    // This relies on the order of the enum: the built-in arbitrary shapes come after
    // BASIC_WAVE_DC. Such a type selects the arbitrary waveform and its shape together, and
    // mustLoad stays false, so the table and generation are not touched here.
    if (type > BASIC_WAVE_DC) {
        m_function = BASIC_WAVE_ARB;
        m_euArbFunction = type;
    } else {
        mustLoad = enterWave(*source, type);
    }

    source->syncSignalToDriver(type == BASIC_WAVE_ARB || type == BASIC_WAVE_DC ||
                               source->playsAdvanced(API_ADVANCETYPE_ARB));
    showValue(channel, UI_WAVE_TYPE, type);
    // The stored phase is checked again once the new waveform is in place.
    verifyPhase(*source, source->m_phase->m_s64Phase);
    if (m_function != BASIC_WAVE_NOISE && m_function != BASIC_WAVE_HARM)
        enableItem(channel, UI_BURST_PHASE, true);
    reapplyModeSettings(*source, previousMode);

    // False when the waveform was already selected, so setting the same type twice does not stop a
    // running output. The arbitrary waveform is the exception.
    if (mustLoad) {
        // Stays stopped, so that the new table never plays at the old waveform's amplitude.
        if (IviFgen_GetAbortGeneration(m_s32ViCard, m_s32IviChan) > 0) {
            IviFgen_AbortGeneration(m_s32ViCard, m_s32IviChan, false);
            IviFgen_ConfigureNcoState(m_s32ViCard, false);
        }
        // By now generation is stopped, as loadTable requires.
        loadTable();
    }
    return API_OK;
}
