/*
 * Brings the driver and the hardware in line with members that a recall has restored.
 * releaseChannels runs first over all channels, while the members still hold the old settings;
 * applyChannel then runs for a channel once its section is restored. applyChannel fills in derived
 * members, switches the outputs off, builds and loads the carrier table, stops all modes and
 * starts the one that the members select. The helpers share the channel's source object and pass
 * data through its members, so the order of the steps matters. The status that an advanced mode
 * returns is dropped.
 */
#include "fgen/api/memory/state_apply.h"

#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/wave_file.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/wavegenerate/basic_waves.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/trigger/trigger.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

namespace {

/// A state file does not hold the separator of a text waveform. The present one stays unless only another one makes
/// the file come to a number of points that `fits`.
template <class Fits>
void findSeparator(StorWaveDataSeparatorEu& separator, std::string_view userPath, Fits fits) {
    // A path whose kind is not recognised counts as Arb and leaves the separator alone.
    if (waveFileKind(userPath).value_or(WaveFileKind::Arb) == WaveFileKind::Arb)
        return;
    // The list holds a copy of the present separator and puts it first, so it wins when several
    // candidates fit, and the assignment below cannot disturb the loop.
    for (const auto candidate :
         {separator, STOR_WAVE_DATA_SEP_ENTER, STOR_WAVE_DATA_SEP_COMMA, STOR_WAVE_DATA_SEP_SEMICOLON}) {
        // A result of 0 means that the file could be read with this candidate. When no candidate
        // passes both tests, the separator keeps its value.
        if (const WaveFileSize size = getWaveSizeFromFile(userFilePath(userPath), candidate);
            size.result == 0 && fits(size.points)) {
            separator = candidate;
            return;
        }
    }
}

/// The members that the file does not hold but that follow from those that it does.
void deriveMembers(const ChannelState& channel) {
    CApiSource& source = channel.source;
    channel.output.m_btrigSlope = channel.output.m_trigSlope != API_TRIG_LEADING;
    // The marker position depends on the sweep limits, so this must come after both frequencies
    // are restored.
    source.m_sweep->m_s64MarkCount =
        source.m_sweep->markerPosition(source.m_freq->m_s64SweepStartFreq, source.m_freq->m_s64SweepStopFreq);
    if (channel.trigger.m_emTrigSource == TRIG_SOURCE_TIMER)
        channel.trigger.m_s64TrigTime = channel.trigger.m_s64TrigPeriod;

    // Arbitrary playback finds its wave by name, and plays a sine when there is none.
    CApiArb& arb = *source.m_advance->m_arb;
    // A type without a list name keeps the path that was restored with it. Sine needs no name,
    // since it is what plays without one.
    if (const auto name = ToListWaveCmdConvertCmd(arb.m_emWaveType); name && arb.m_emWaveType != BASIC_WAVE_SIN)
        arb.m_filePath.assign(*name);

    // The file records no length for this wave, so a usable number of points is enough. A sequence
    // item has a recorded length and must match it: an item of 1000 points rejects a separator
    // that yields 999.
    findSeparator(arb.m_emSeparator, arb.m_filePath, [](s64 points) { return points >= MIN_WAVE_POINTS; });
    CApiSequence& sequence = *source.m_advance->m_Seq;
    for (CApiSequenceItem& item : std::span(sequence.m_ListItems).first(sequence.m_s32ItemCount))
        findSeparator(item.emSeparator, item.strArbPath, [&](s64 points) { return points == item.s64WaveLength; });

    // The bits that the channel imported last may be those of another file.
    CApiPattern& pattern = *source.m_advance->m_Pattern;
    if (pattern.m_EmPatternDataInputType == INPUT_FILE && pattern.namesFile())
        pattern.SetPatternFilePath(pattern.GetPatternFilePath(), channel.number);
}

// Runs before anything is handed to the driver, so that the new settings are loaded with the
// outputs off.
void resetOutput(const ChannelState& channel) {
    channel.output.ApiOutput_SetStatus(false);
    channel.output.ApiOutput_SetSyncStatus(false);
    // A lower amplitude passes unchanged; the setter is called only to bring a larger one down to
    // the limit.
    if (isHighBandwidth() && channel.source.m_vol->m_s64Ampl > RECALLED_HBW_AMPLITUDE_MAX)
        channel.source.ApiSourceVoltage_SetVoltage(RECALLED_HBW_AMPLITUDE_MAX);
    channel.output.ApiOutput_SetHighLoad(recalledLoad());
}

// Fills the carrier table that applyChannel reloads right afterwards. A pulse leaves the table as
// it is.
void buildCarrier(CApiSource& source) {
    CApiFunction& function = *source.m_func;
    switch (function.m_function) {
    case BASIC_WAVE_RAMP:
        return function.buildRampTable();
    case BASIC_WAVE_ARB:
        function.ApiSourceBaseFunction_SetArbType(function.m_euArbFunction, source.em_ApiChanId);
        return;
    case BASIC_WAVE_PULSE:
        return;
    case BASIC_WAVE_NOISE:
        return noiseWaveGenerate(function.m_as16carrierWave);
    case BASIC_WAVE_HARM:
        return source.buildHarmonicTable();
    case BASIC_WAVE_DC:
        return dcWaveGenerate(function.m_as16carrierWave);
    default: // a square that plays from the table is built by the hand-off
        return function.buildSineTable();
    }
}

// Stops each mode whether or not it runs: the members already describe the recalled mode and can
// no longer tell which one was active before.
void stopAllModes(CApiSource& source) {
    const int card = source.m_s32ViCard;
    const int output = source.m_s32IviChan;
    IviFgen_ConfigureBurstEnable(card, output, false);
    IviFgen_ConfigureSweepEnable(card, output, false);
    for (const TModTypeEnum type : {MOD_AM, MOD_FM, MOD_PM, MOD_ASK, MOD_FSK, MOD_PSK, MOD_PWM, MOD_SUM})
        source.m_mod->stop(type);
    const CApiPrbs& prbs = *source.m_advance->m_Prbs;
    IviFgen_ConfigureIQModulation(card, output, false, source.m_advance->m_iq->m_s64Center);
    IviFgen_ConfigurePrbs(card, output, false, prbs.m_s64Edge, prbs.m_s64Rate, prbs.m_euPRBSType);
}

void startContinuous(CApiSource& source) {
    const ApiChan channel = source.em_ApiChanId;
    const bool hasPhase = source.m_func->m_function != BASIC_WAVE_HARM;
    enableItem(channel, UI_BURST_PHASE, hasPhase);
    enableItem(channel, UI_PHASE, hasPhase);
    enableItem(channel, UI_FREQUENCY, true);
    enableItem(channel, UI_BURST_PERIOD, true);
    source.ApiHarmonic2Drv();
}

// Phase is locked for every burst, the burst period just for trigger sources other than the
// immediate one.
void startBurst(CApiSource& source, const CApiTrigger& trigger) {
    enableItem(source.em_ApiChanId, UI_PHASE, false);
    if (trigger.m_emTrigSource != TRIG_SOURCE_IMM)
        enableItem(source.em_ApiChanId, UI_BURST_PERIOD, false);
    source.ApiBurst2Drv();
    source.ApiTrigger2Drv();
}

void startSweep(CApiSource& source) {
    enableItem(source.em_ApiChanId, UI_FREQUENCY, false);
    enableItem(source.em_ApiChanId, UI_PHASE, false);
    source.ApiSourceSweepWaveGenerate();
    source.ApiTrigger2Drv();
    source.ApiSweep2Drv();
    source.isRebuildCompWave();
}

void startModulation(CApiSource& source) {
    constexpr std::pair<TModTypeEnum, SourceParamId> FREQUENCY_ITEMS[] = {
        {MOD_AM, UI_AM_FREQUENCY}, {MOD_FM, UI_FM_FREQUENCY}, {MOD_PM, UI_PM_FREQUENCY}, {MOD_SUM, UI_SUM_FREQUENCY}};
    CApiMod& mod = *source.m_mod;
    // The recalled type may be MOD_NONE, which the key table accepts; SUM is then started in its
    // place.
    const TModTypeEnum type = mod.m_euModType == MOD_NONE ? MOD_SUM : mod.m_euModType;
    for (const auto& [owner, item] : FREQUENCY_ITEMS) {
        // ASK, FSK, PSK and PWM have no row here, so their items stay as they are. Noise has no
        // repetition rate, so its frequency item is disabled.
        if (owner == type)
            enableItem(source.em_ApiChanId, item, mod.shapeOf(type) != MOD_WAVE_NOISE);
    }
    mod.ApiSourceMod_SetModWaveData(mod.shapeOf(type), source.em_ApiChanId);
    mod.handOff(type);
    if (type == MOD_FM || type == MOD_FSK)
        source.isRebuildCompWave();
}

// PRBS needs its base set up before it is applied. The default branch also serves the plain
// arbitrary type.
ApiStatus startAdvanced(CApiAdvance& advance, ApiChan channel) {
    switch (advance.m_euAdvanceType) {
    case API_ADVANCETYPE_PRBS:
        advance.m_Prbs->PRBSBaseInit(channel);
        return advance.m_Prbs->PRBSApply(channel);
    case API_ADVANCETYPE_MPULSE:
        return advance.m_MPulse->MPulseApply(channel);
    case API_ADVANCETYPE_MTONE:
        return advance.m_MTone->MToneApply(channel);
    case API_ADVANCETYPE_PATTERN:
        return advance.m_Pattern->SetPartternApply(channel);
    case API_ADVANCETYPE_IQ:
        return advance.m_iq->ApiSourceAdvanceIQ_Apply(channel);
    case API_ADVANCETYPE_SEQ:
        return advance.m_Seq->ApplyList(channel);
    default:
        return advance.m_arb->SetArbDefaultWave(channel);
    }
}

void startMode(const ChannelState& channel) {
    CApiSource& source = channel.source;
    switch (source.m_s32Mode) {
    case API_MODE_CONT:
        return startContinuous(source);
    case API_MODE_BURST:
        return startBurst(source, channel.trigger);
    case API_MODE_SWEEP:
        return startSweep(source);
    case API_MODE_MOD:
        return startModulation(source);
    case API_MODE_ADVANCE:
        startAdvanced(*source.m_advance, channel.number);
    }
}

} // namespace

void releaseChannels(std::span<const ChannelState> channels) {
    // Tracking ends on all channels before the first output is switched. In a single loop,
    // switching one channel could still reach another that tracks it.
    for (const ChannelState& channel : channels)
        channel.sync.m_emSyncTrackType = SYNC_TRACK_OFF;
    for (const ChannelState& channel : channels)
        channel.output.ApiOutput_SetAllStatus(false);
}

// Expects the members of this channel to be restored and releaseChannels to have run.
void applyChannel(const ChannelState& channel) {
    CApiSource& source = channel.source;
    const int card = source.m_s32ViCard;
    const int output = source.m_s32IviChan;
    deriveMembers(channel);
    resetOutput(channel);
    source.workModeToDriver();
    IviFgen_ConfigureOutputSyncGroupStatus(card, output, channel.sync.m_bChannelSync);

    buildCarrier(source);
    source.m_func->reloadTable();
    stopAllModes(source);
    source.ApiFunction2Drv();
    // The idle level may be a sample of the carrier table, which is complete only now.
    CApiBurst& burst = *source.m_burst;
    // Restoring the idle type already ran this check, but dropped its result and had no new
    // carrier table yet. The level that the driver gets is the one computed here, before a burst
    // can start.
    burst.m_s64IviIdle = burst.verifyIdle(burst.m_burstIdle, channel.number);
    startMode(channel);
    source.ApiFunction2Drv();

    // The flag is true when an arbitrary wave plays, either as the carrier or through the advanced
    // mode.
    source.syncSignalToDriver(source.m_func->m_function == BASIC_WAVE_ARB || source.playsAdvanced(API_ADVANCETYPE_ARB));
    IviFgen_ConfigureAttrOutputPolarity(card, output, channel.output.m_bInvert);
}
