// Switching a channel between its operating modes.
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/advance/iq/iq.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/mode_rules.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"

#include <algorithm>
#include <vector>

namespace {

using enum SetterStep;

// Moves a channel between continuous, modulation, sweep, burst and advanced operation.
// ApiSourceBase_SetSystemMode pauses the output and calls the method of the requested mode, and
// applyMode then programs what the resulting mode implies. In each of these methods the assignment
// to m_s32Mode is the dividing line: the steps before it still see the previous mode, those after
// it the new one, so their order matters. A modulation, sweep or burst that the waveform does not
// allow ends in refuseMode, which leaves the channel continuous.
constexpr SetterRoute CONTINUOUS_ENTRY{.accepted = {TrackBasic}, .always = {DiffBasic}};
constexpr SetterRoute MODULATION_ENTRY{.accepted = {TrackModulation}, .always = {DiffModulation}};
constexpr SetterRoute SWEEP_ENTRY{.accepted = {TrackSweep, TrackTrigger}, .always = {DiffSweep, DiffTrigger}};
constexpr SetterRoute BURST_ENTRY{.accepted = {TrackBasic, TrackTrigger}, .always = {DiffBasic, DiffTrigger}};

// From these on, one cycle and the pause behind it no longer fit into the longest burst period.
constexpr s64 TOO_SLOW_FOR_BURST = 125; // µHz
constexpr s64 TOO_LONG_FOR_BURST = CApiBurst::PERIOD_MAX - CApiBurst::PERIOD_MIN;

// Channel numbers run from API_CH1 up to and including channelCount(). Channels without a service
// are skipped, so the result holds no null pointers.
std::vector<CApiSyncTrack*> groupServices() {
    std::vector<CApiSyncTrack*> services;
    for (int channel = API_CH1; channel <= CApiSyncTrack::channelCount(); ++channel) {
        if (CApiSyncTrack* service = findSyncTrack(channel))
            services.push_back(service);
    }
    return services;
}

/// Only continuous channels can be coupled: ends this channel's couplings, or everybody's if it is the reference.
void releaseCoupling(ApiChan channel) {
    // For a channel other than the reference the list has one entry, which may be null.
    const auto affected =
        channel == CApiSyncTrack::m_euReferenceChan ? groupServices() : std::vector{findSyncTrack(channel)};
    const auto coupled = [](const CApiSyncTrack* service) { return service != nullptr && service->anyCoupling(); };
    // Also keeps a null entry from the loop below: a list made of nothing else has no coupling and
    // ends here.
    if (std::none_of(affected.begin(), affected.end(), coupled))
        return;
    showWarning(WARN_COUPLING_RELEASED);
    for (CApiSyncTrack* service : affected)
        service->releaseCouplings();
}

void releaseFollowers() {
    const auto group = groupServices();
    // Without followers there is neither a warning nor a change.
    if (std::ranges::none_of(group, &CApiSyncTrack::tracks))
        return;
    showWarning(WARN_TRACKING_RELEASED);
    for (CApiSyncTrack* service : group) {
        // The reference follows nobody, so only the others are switched off and shown as such.
        if (service->isReference())
            continue;
        service->ApiSyncTrack_SetSyncTrackMode(SYNC_TRACK_OFF);
        showForced(service->m_s32ApiChannel, UI_TRACK_MODE, SYNC_TRACK_OFF);
    }
}

/// To be called while the mode is still the previous one.
void releaseMarker(CApiSource& source) {
    // The test reads m_s32Mode; called after the assignment it would no longer see the sweep, and
    // the marker would stay on.
    if (source.m_s32Mode == API_MODE_SWEEP && source.m_sweep->m_bMark)
        source.ApiSourceSweep_SetMarkState(false);
}

void releaseTriggerOutput(CApiOutput& output) {
    // Keeps the warning from appearing when no trigger output is lost.
    if (!output.m_bTrig)
        return;
    showWarning(WARN_TRIGGER_OUTPUT_DROPPED);
    output.ApiOutput_SetTrigStat(false);
}

void switchModulationsOff(CApiSource& source) {
    // Every modulation is named here; one added to TModTypeEnum but not to this list would stay on
    // after a switch to continuous, sweep or burst.
    for (const TModTypeEnum type : {MOD_AM, MOD_FM, MOD_PM, MOD_ASK, MOD_PSK, MOD_FSK, MOD_PWM, MOD_SUM})
        source.switchModulation(type, false);
}

/// Readies the carrier for modulation, sweep or burst. True if its frequency had to be capped.
bool prepareCarrier(CApiSource& source) {
    CApiFunction& function = *source.m_func;
    const std::optional<s64> cap = carrierCap(function.m_function);
    // Waveforms without a cap never count as capped. A frequency equal to the cap does: it is set
    // again and reported as true.
    const bool capped = cap && source.m_freq->m_s64Freq >= *cap;
    if (capped)
        source.ApiSourceFrequency_SetFrequency(*cap);
    // Outside continuous and advanced mode a square is played from the table, which may still hold
    // the sine that continueMode loaded.
    if (function.m_function == BASIC_WAVE_SQU) {
        function.buildSquareTable();
        function.loadTable();
    }
    return capped;
}

/// A pulse can only be modulated in its width, and nothing else can.
void matchModulationToWave(CApiSource& source) {
    CApiMod& mod = *source.m_mod;
    const ApiChan channel = source.em_ApiChanId;
    if (source.m_func->m_function == BASIC_WAVE_PULSE) {
        mod.ApiSourceMod_SetType(MOD_PWM, channel);
        // Sends the stored deviation through its setter again, as a width or as a duty depending
        // on what the pulse holds.
        if (source.m_func->m_bHold)
            mod.ApiSourceModPwm_SetPwmDevWidth(mod.m_pwm->m_s64PwmDevWidth, channel);
        else
            mod.ApiSourceModPwm_SetPwmDutyDev(mod.m_pwm->m_s64PwmDutyDev, channel);
    } else if (mod.m_euModType == MOD_PWM) {
        // PWM is given up for AM when the wave is not a pulse; any other selected type stays.
        mod.ApiSourceMod_SetType(MOD_AM, channel);
    }
}

void recheckFmDeviation(CApiSource& source) {
    // Writing the stored deviation back looks idle, but takes it through the setter while the
    // current carrier applies.
    if (source.m_mod->m_euModType == MOD_FM)
        source.ApiSourceMod_SetFmFreqDeviation(source.m_mod->m_fm->m_s64FmFreqDeviation);
}

std::optional<UiText> burstConflict(const CApiSource& source) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    // Either limit is enough, and a value exactly on it counts as too slow. One cycle at 125 µHz
    // lasts 8000 s. Noise is exempt from this test, but not from modeConflict.
    const bool tooSlow =
        source.m_freq->m_s64Freq <= TOO_SLOW_FOR_BURST || source.m_freq->m_s64Period >= TOO_LONG_FOR_BURST;
    if (tooSlow && wave != BASIC_WAVE_NOISE)
        return WARN_CARRIER_TOO_SLOW_FOR_BURST;
    return modeConflict(API_MODE_BURST, wave);
}

void matchIdleToWave(CApiSource& source) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    if (wave == BASIC_WAVE_NOISE) {
        // The notice appears only if the idle setting really has to change; the two setters run in
        // any case, the level before the switch to it.
        if (!idlesAsNoiseMust(source))
            notifyNoiseIdle(source);
        source.ApiSourceBurst_SetIdleUser(CApiBurst::IDLE_POINT_CENTER);
        source.ApiSourceBurst_SetIdle(IDLE_USER);
    } else if (wave == BASIC_WAVE_PULSE || wave == BASIC_WAVE_SQU) {
        avoidIdleAtFirstPoint(source);
    }
}

/// What follows from the mode that the channel is in, whether or not it has just changed.
void applyMode(const CApiSource& source, CApiOutput& output) {
    // Called after every request, including one for the mode already set, so it must be harmless
    // to repeat.
    const s32 card = source.m_s32ViCard;
    const s32 cardOutput = source.m_s32IviChan;
    // Sends the stored sync state again, without changing it.
    output.ApiOutput_SetSyncStatus(output.m_bSync);
    source.workModeToDriver();
    const bool continuous = source.m_s32Mode == API_MODE_CONT;
    if (continuous) {
        for (const SourceParamId item : {UI_PHASE, UI_BURST_PHASE, UI_FREQUENCY})
            enableItem(source.em_ApiChanId, item, true);
    }
    // The DAC's oscillator can only make a plain sine; the calibration switches it on where it applies.
    if (!continuous || source.m_func->m_function != BASIC_WAVE_SIN)
        IviFgen_ConfigureNcoState(card, false);
    if (firstPairTracks())
        IviFgen_ConfigureOutputAlignStatus(card, cardOutput, true);
}

} // namespace

ApiStatus CApiSource::ApiSourceBase_SetSystemMode(TApiSysModeEnum mode) {
    CApiOutput* output = findOutput(em_ApiChanId);
    if (output == nullptr)
        return API_ERROR;
    // A request for the current mode skips the switch and its pause and goes straight to
    // applyMode.
    if (mode != m_s32Mode) {
        const GenerationPause pause(m_s32ViCard, m_s32IviChan);
        // Checked before the switch, as leaving for continuous mode clears the advanced state.
        // Only the card's first output hands its partner back.
        if (mode != API_MODE_ADVANCE && carriesIq() && m_s32IviChan == DRV_CH1)
            handBackIqPartner(*this, {API_CH2});
        if (mode >= API_MODE_CONT && mode <= API_MODE_ADVANCE)
            enableSyncPolarityMenus({API_CH1, API_CH2});
        // clang-format off
        switch (mode) {
        // A value outside these cases changes nothing; applyMode then works with the old mode.
        case API_MODE_CONT:    continueMode(*output); break;
        case API_MODE_MOD:     modulationMode(*output); break;
        case API_MODE_SWEEP:   sweepMode(*output); break;
        case API_MODE_BURST:   burstMode(*output); break;
        case API_MODE_ADVANCE: sequenceMode(); break;
        }
        // clang-format on
    }
    // Runs after the pause has ended. The mode methods return nothing, so API_OK also follows a
    // refused entry; m_s32Mode tells which mode was reached.
    applyMode(*this, *output);
    return API_OK;
}

/// Leaves the channel continuous, and returns the error that ends the route of the refused entry.
ApiStatus CApiSource::refuseMode(TApiSysModeEnum mode, int warning, CApiOutput& output) {
    showWarning(warning);
    // A channel that is already continuous keeps its state and only has the display corrected.
    if (m_s32Mode != API_MODE_CONT)
        continueMode(output);
    if (mode == API_MODE_SWEEP)
        enableItem(em_ApiChanId, UI_PHASE, true);
    showForced(em_ApiChanId, UI_MODE, API_MODE_CONT);
    return API_ERR_INVALID_CONFIG;
}

void CApiSource::continueMode(CApiOutput& output) {
    applySetting(CONTINUOUS_ENTRY, [&] {
        if (m_s32Mode != API_MODE_SWEEP)
            enableItem(em_ApiChanId, UI_FREQUENCY, true);
        // These item states are for the transition; the phase item is enabled again at the end of
        // this function.
        if (m_s32Mode == API_MODE_BURST) {
            enableItem(em_ApiChanId, UI_PHASE, false);
            enableItem(em_ApiChanId, UI_BURST_PHASE, true);
        } else if (m_func->m_function != BASIC_WAVE_HARM) {
            enableItem(em_ApiChanId, UI_PHASE, true);
        }
        releaseMarker(*this);
        // A continuous square is made by the pulse generator, or with fast transitions from an overdriven sine.
        if (m_func->m_function == BASIC_WAVE_SQU) {
            // Where playsSquareFromTable holds, ApiFunction2Drv further down replaces this sine
            // with the square table.
            m_func->buildSineTable();
            m_func->loadTable();
        }
        releaseTriggerOutput(output);

        // Has to precede ApiFunction2Drv, which picks shape and signal by the mode and would
        // otherwise still fit them to the old one.
        m_s32Mode = API_MODE_CONT;
        switchModulationsOff(*this);
        ApiSourceBurst_SetBurstState(false);
        ApiSourceSweep_SetSweepState(false);
        m_advance->ApiAdvance_SetState(false);
        // Stores the same frequency again, directly on m_freq, before the hand-off below reads it.
        m_freq->ApiSourceBaseFrequency_SetFrequency(m_freq->m_s64Freq, em_ApiChanId);
        ApiFunction2Drv();

        PanelParam{em_ApiChanId, UI_PHASE, PHASE_RATIO}.report(m_phase->m_s64Phase);
        showForced(em_ApiChanId, UI_MODE, m_s32Mode);
        enableItem(em_ApiChanId, UI_PHASE, true);
    });
}

void CApiSource::modulationMode(CApiOutput& output) {
    trySetting(MODULATION_ENTRY, [&] {
        if (const auto warning = modeConflict(API_MODE_MOD, m_func->m_function))
            return refuseMode(API_MODE_MOD, *warning, output);
        // Comes before the FM check, since it may change the selected modulation type.
        matchModulationToWave(*this);
        recheckFmDeviation(*this);
        releaseTriggerOutput(output);
        releaseMarker(*this);

        m_s32Mode = API_MODE_MOD;
        releaseCoupling(em_ApiChanId);
        // A capped carrier is a new basis for the FM deviation, so it is checked a second time; a
        // ramp gets this check even without a cap.
        if (prepareCarrier(*this) || m_func->m_function == BASIC_WAVE_RAMP)
            recheckFmDeviation(*this);
        ApiSourceBurst_SetBurstState(false);
        ApiSourceSweep_SetSweepState(false);
        // Selects the type that is already stored, now that the channel is in modulation mode.
        ApiSourceMod_SetType(m_mod->m_euModType);
        showForced(em_ApiChanId, UI_MODE, API_MODE_MOD);
        return API_OK;
    });
}

void CApiSource::sweepMode(CApiOutput& output) {
    trySetting(SWEEP_ENTRY, [&] {
        if (const auto warning = modeConflict(API_MODE_SWEEP, m_func->m_function))
            return refuseMode(API_MODE_SWEEP, *warning, output);

        // No marker needs releasing here: the caller comes only from another mode, where
        // releaseMarker does nothing.
        m_s32Mode = API_MODE_SWEEP;
        releaseCoupling(em_ApiChanId);
        prepareCarrier(*this);
        ApiSourceBurst_SetBurstState(false);
        switchModulationsOff(*this);
        // The sweep starts last, after burst and modulations are off and the carrier is within its
        // cap.
        ApiSourceSweep_SetSweepState(true);
        showValue(em_ApiChanId, UI_MODE, API_MODE_SWEEP);
        return API_OK;
    });
}

void CApiSource::burstMode(CApiOutput& output) {
    trySetting(BURST_ENTRY, [&] {
        // Checked before anything is changed, so a refusal in continuous mode leaves the settings
        // alone.
        if (const auto warning = burstConflict(*this))
            return refuseMode(API_MODE_BURST, *warning, output);
        releaseMarker(*this);

        m_s32Mode = API_MODE_BURST;
        releaseCoupling(em_ApiChanId);
        prepareCarrier(*this);
        switchModulationsOff(*this);
        ApiSourceSweep_SetSweepState(false);
        ApiSourceBurst_SetBurstState(true);
        showValue(em_ApiChanId, UI_MODE, API_MODE_BURST);
        // Follows the burst's start, because noise, pulse and square restrict where the output may
        // rest between bursts.
        matchIdleToWave(*this);
        return API_OK;
    });
}

void CApiSource::sequenceMode() {
    releaseMarker(*this);
    // The sweep is ended while the mode still says so.
    if (m_s32Mode == API_MODE_SWEEP && m_sweep->m_bSweepEnState)
        ApiSourceSweep_SetSweepState(false);

    m_s32Mode = API_MODE_ADVANCE;
    releaseCoupling(em_ApiChanId);
    // Followers cannot copy an advanced mode, so they are released when the reference enters it; a
    // follower releases only its own couplings.
    if (em_ApiChanId == CApiSyncTrack::m_euReferenceChan)
        releaseFollowers();
    showForced(em_ApiChanId, UI_MODE, API_MODE_ADVANCE);
}

ApiStatus CApiSource::ApiSourceAdvance_SetAdvStateOn(ApiChan channel) {
    CApiSource* source = findSource(channel);
    CApiOutput* output = findOutput(channel);
    if (source == nullptr || output == nullptr)
        return API_ERROR;

    // The output goes off before the switch and is not turned on again here.
    output->ApiOutput_SetStatus(false);
    source->ApiSourceBase_SetSystemMode(API_MODE_ADVANCE);
    source->ApiSourceAdvance_SetState(true);
    // Only the arbitrary type keeps its sync output.
    if (!source->playsAdvanced(API_ADVANCETYPE_ARB))
        output->ApiOutput_SetSyncStatus(false);
    enableItem(channel, UI_SYNC_POLARITY, false);

    settleAdvancedAmplitude(*source);
    CApiOutput* partnerOutput = findOutput(cardPartnerOf(channel));
    // IQ uses both outputs of the card, so both get the same load setting.
    if (carriesIq() && partnerOutput != nullptr) {
        output->ApiOutput_SetHighLoad(SOURCE_IMPEDANCE);
        partnerOutput->ApiOutput_SetHighLoad(SOURCE_IMPEDANCE);
    }
    showForced(channel, UI_MODE, API_MODE_ADVANCE);
    return API_OK;
}
