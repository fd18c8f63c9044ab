// The relay and the signal path. The sync and trigger connector is in output_connector.cpp.
#include "fgen/api/output/output.h"

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/fem/message_entry.h"
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"
#include "platform/pause.h"
#include "utility/utility.h"

namespace {

/// Between a relay and the generator, so that the contacts never move under a signal.
constexpr s64 RELAY_SETTLING = 3 * platform::MILLISECOND;
// Twice RELAY_SETTLING. ApiOutput_SetStatusNotSyncUI waits this long whenever it puts the signal
// back, whether or not the NCO is in use.
constexpr s64 NCO_RELAY_SETTLING = 6 * platform::MILLISECOND;

constexpr s64 SKEW_COARSE_STEP = 8; ///< 0.8 ns
constexpr s64 PICOSECONDS_PER_SKEW_COUNT = 100;

/// Until start-up has created the utility service, outputs stay as they are.
bool instrumentIsUp() {
    return CApiBase::findService(SERV_ID_UTILITY) != nullptr;
}

// The threshold itself is still outside the band. The mode is not looked at, so switching off can
// use this wider test and clear the NCO in advance mode too.
bool inNcoBand(const CApiSource& source) {
    return source.m_freq->m_s64Freq > cal::NCO_THRESHOLD;
}

bool playsThroughNco(const CApiSource& source) {
    return inNcoBand(source) && source.m_s32Mode != API_MODE_ADVANCE;
}

bool playsAsk(const CApiSource& source) {
    return source.m_s32Mode == API_MODE_MOD && source.m_mod->m_ask->m_bAskState;
}

// The relay closes while the generator is still stopped, and the generator starts only after the
// pause. The last argument of IviFgen_AbortGeneration is the running state: true starts, false
// stops.
void connectAndRun(s32 card, s32 output, s64 settling = RELAY_SETTLING) {
    IviFgen_ConfigureOutputEnable(card, output, true);
    platform::pauseMicroseconds(settling);
    IviFgen_AbortGeneration(card, output, true);
}

// The reverse order of connectAndRun: the signal stops first and the contacts open after the
// pause.
void stopAndDisconnect(s32 card, s32 output) {
    IviFgen_AbortGeneration(card, output, false);
    platform::pauseMicroseconds(RELAY_SETTLING);
    IviFgen_ConfigureOutputEnable(card, output, false);
}

/// Programs the signal anew for the single-ended path.
void leaveDifferential(CApiSource& source, CApiCalibration& calibration) {
    const CApiFrequency& frequency = *source.m_freq;
    const CApiVoltage& voltage = *source.m_vol;
    // Reads voltage and phase through references when it is called, so after the setters below it
    // corrects for the values they have stored, not for the ones on entry.
    const auto correctAt = [&](s64 carrier) {
        calibration.ApiCalibration_ParamAdjust(carrier, voltage.m_s64Ampl, voltage.m_s64Offset,
                                               source.m_phase->m_s64Phase);
    };
    // A running sweep has no single carrier, so the correction is taken at its middle: 10 MHz to
    // 30 MHz is corrected at 20 MHz. Frequency, amplitude and offset are not set again in this
    // case.
    if (source.m_s32Mode == API_MODE_SWEEP && source.m_sweep->m_bSweepEnState) {
        correctAt((frequency.m_s64SweepStartFreq + frequency.m_s64SweepStopFreq) / 2);
        return;
    }

    // Each setter may clamp the values that come after it.
    const s64 amplitude = voltage.m_s64Ampl;
    const s64 offset = voltage.m_s64Offset;
    const s64 askVoltage = source.m_mod->m_ask->m_s64AskModVoltage;
    // Frequency goes first, then amplitude, then offset. The later ones are restored from the
    // copies above, so a clamp on the way does not replace the value that the user had set.
    source.ApiSourceFrequency_SetFrequency(frequency.m_s64Freq);
    source.ApiSourceVoltage_SetVoltage(amplitude);
    if (playsAsk(source)) {
        source.ApiSourceMod_SetAskModVoltage(askVoltage);
        return;
    }
    source.ApiSourceVoltage_SetOffset(offset);
    // The frequency is read again here because the setter above may have clamped it.
    correctAt(frequency.m_s64Freq);
}

} // namespace

bool playsFastSquare(const CApiSource& source) {
    return source.m_s32Mode == API_MODE_CONT && source.m_func->m_function == BASIC_WAVE_SQU &&
           source.m_func->m_bSquFastTranStatus;
}

// The id gives the channel and the slot gives the driver's card: slot 2 becomes card 1.
// cardOutputOf reads m_ApiChan, so that member must stay declared before m_s32IviChannel; members
// are initialised in the order of their declaration.
CApiOutput::CApiOutput(const RString& name, int eId, int card)
    : CApiCore(name, eId), m_s32ServId(eId), m_ApiChan(static_cast<ApiChan>(eId - SERV_ID_OUTPUT)),
      m_s32ViCard(card - 1), m_s32IviChannel(cardOutputOf(m_ApiChan)) {}

MessageTable CApiOutput::getCmdEntry() const {
    static constexpr stMessageEntry _cmdEntry[] = {
        onSet<&CApiOutput::ApiOutput_SetStatus>(UI_OUTPUT_STATE),
        onGet<&CApiOutput::ApiOutput_GetStatus>(UI_OUTPUT_STATE),
    };
    return _cmdEntry;
}

// Resets these three members and no others; skew, polarity, de-emphasis and the connector settings
// keep their values.
void CApiOutput::init() {
    m_bOnOff = false;
    m_s64HighLoad = LOAD_HIGH_Z;
    m_s64Load = LOAD_DEFAULT;
}

// On a follower `change` is not run, yet the call goes on to the partner copy and returns API_OK,
// since the guard has already warned the user. `change` runs before this returns, so callers may
// capture their arguments by reference.
ApiStatus CApiOutput::applySetting(const std::function<ApiStatus(CApiSource&)>& change) {
    if (!refusedAsFollower(m_ApiChan)) {
        CApiSource* source = findSource(m_ApiChan);
        if (!source || change(*source) != API_OK)
            return API_ERROR;
    }
    return mirrorToPartner();
}

// Returns API_OK whatever the copy reports, so a setter's result depends only on its own channel.
ApiStatus CApiOutput::mirrorToPartner() const {
    if (instrumentIsUp() && isAmplified())
        SendDiff_ConfigureOutputPara(m_ApiChan);
    return API_OK;
}

// The path is chosen from the source's present mode and wave at each call; it is not remembered
// from the last time the relay was switched.
void CApiOutput::switchRelay(const CApiSource& source, s32 output, bool on) const {
    if (playsFastSquare(source))
        IviFgen_ConfigureFastTranOutputEnable(m_s32ViCard, output, on);
    else
        IviFgen_ConfigureOutputEnable(m_s32ViCard, output, on);
}

// With amplified outputs the card's second output is started first. The NCO and the IQ modulator
// are set up before this channel's own relay closes, and its generator starts last.
void CApiOutput::switchOn(const CApiSource& source, bool throughNco) const {
    const CApiIQMod& iq = *source.m_advance->m_iq;
    if (isAmplified()) {
        if (playsFastSquare(source) || !iq.m_bIQState)
            switchRelay(source, DRV_CH2, true);
        IviFgen_AbortGeneration(m_s32ViCard, DRV_CH2, true);
    }
    if (throughNco)
        IviFgen_ConfigureNcoState(m_s32ViCard, true);
    if (iq.m_bIQState)
        IviFgen_ConfigureIQModulation(m_s32ViCard, DRV_CH1, true, iq.m_s64Center);
    switchRelay(source, m_s32IviChannel, true);
    IviFgen_AbortGeneration(m_s32ViCard, m_s32IviChannel, true);
}

// Outside IQ mode only the relay opens and the generator is not stopped here. The NCO is cleared
// first, on the band alone.
void CApiOutput::switchOff(const CApiSource& source) const {
    if (inNcoBand(source))
        IviFgen_ConfigureNcoState(m_s32ViCard, false);
    if (const CApiIQMod& iq = *source.m_advance->m_iq; iq.m_bIQState) {
        IviFgen_ConfigureIQModulation(m_s32ViCard, DRV_CH1, false, iq.m_s64Center);
        IviFgen_AbortGeneration(m_s32ViCard, m_s32IviChannel, false);
    }
    switchRelay(source, m_s32IviChannel, false);
    if (isAmplified())
        switchRelay(source, DRV_CH2, false);
}

// Has no follower guard, so a tracking channel can be switched by itself. Before start-up is
// complete, or without a source, it returns API_OK and leaves even the stored state alone.
ApiStatus CApiOutput::ApiOutput_SetStatus(bool on) {
    const CApiSource* source = findSource(m_ApiChan);
    if (!source || !instrumentIsUp())
        return API_OK;
    if (on)
        switchOn(*source, playsThroughNco(*source) && source->m_func->m_function == BASIC_WAVE_SIN);
    else
        switchOff(*source);
    m_bOnOff = on;
    panel(UI_OUTPUT_STATE).reportForced(on);
    return API_OK;
}

ApiStatus CApiOutput::ApiOutput_SetAllStatus(bool on) {
    const CApiSource* source = findSource(m_ApiChan);
    if (!source || !instrumentIsUp())
        return API_OK;
    if (on && !m_bOnOff)
        switchOn(*source, playsThroughNco(*source));
    else if (!on && m_bOnOff)
        switchOff(*source);
    m_bOnOff = on;
    // Runs even when this output did not change, because other channels switched in the same round
    // may have.
    if (firstPairTracks())
        IviFgen_ConfigureOutputAlignStatus(m_s32ViCard, m_s32IviChannel, true);
    return API_OK;
}

// m_bOnOff keeps its value, so the caller must restore the output itself and should consult
// m_bOnOff before putting a signal back.
ApiStatus CApiOutput::ApiOutput_SetStatusNotSyncUI(bool on) {
    const CApiSource* source = findSource(m_ApiChan);
    if (!source || !instrumentIsUp())
        return API_OK;
    if (on ? playsThroughNco(*source) : inNcoBand(*source))
        IviFgen_ConfigureNcoState(m_s32ViCard, on);
    if (on) {
        connectAndRun(m_s32ViCard, m_s32IviChannel, NCO_RELAY_SETTLING);
    } else {
        IviFgen_AbortGeneration(m_s32ViCard, m_s32IviChannel, false);
        IviFgen_ConfigureOutputEnable(m_s32ViCard, m_s32IviChannel, false);
    }
    return API_OK;
}

ApiStatus CApiOutput::ApiOutput_SetStatusIQOpen(bool on) {
    if (!instrumentIsUp())
        return API_OK;
    // Only a change is programmed. Switching on pauses four times 3 ms, 12 ms in all, and
    // switching off three times, 9 ms; the call blocks for that time.
    if (on && !m_bOnOff) {
        for (const s32 output : {DRV_CH1, DRV_CH2}) {
            connectAndRun(m_s32ViCard, output);
            platform::pauseMicroseconds(RELAY_SETTLING);
        }
        IviFgen_ConfigureOutputAlignStatus(m_s32ViCard, DRV_CH1, true);
    } else if (!on && m_bOnOff) {
        stopAndDisconnect(m_s32ViCard, DRV_CH1);
        platform::pauseMicroseconds(RELAY_SETTLING);
        stopAndDisconnect(m_s32ViCard, DRV_CH2);
    }
    m_bOnOff = on;
    panel(UI_OUTPUT_STATE).report(on);
    return API_OK;
}

// Stores the value as given and programs nothing. The load in effect, m_s64HighLoad, stays as it
// is, and the limits are applied only in ApiOutput_SetHighLoad.
ApiStatus CApiOutput::ApiOutput_SetLoad(s64 load) {
    m_s64Load = load;
    panel(UI_LOAD).report(load);
    return API_OK;
}

ApiStatus CApiOutput::ApiOutput_SetHighLoad(s64 load) {
    return applySetting([&](CApiSource& source) {
        if (!isSingleEnded() && load != SOURCE_IMPEDANCE)
            return API_ERROR;

        // High-Z bypasses the limits, and the result of the check is then unused. A finite 20'000
        // ohms is clamped to 10'000, stored in both load members and reported with a notice.
        const bool highZ = load == LOAD_HIGH_Z;
        const CheckedValue ohms = checkValue(load, {LOAD_MIN, LOAD_MAX});
        m_s64HighLoad = highZ ? LOAD_HIGH_Z : ohms.value;
        // High-Z leaves m_s64Load at the last finite load. dBm is a power and needs a finite load,
        // so the unit falls back to Vpp.
        if (!highZ)
            m_s64Load = ohms.value;
        else if (source.m_vol->m_euAmplUnit == AMPL_UNIT_DBM)
            source.m_vol->m_euAmplUnit = AMPL_UNIT_VPP;

        CApiASK& ask = *source.m_mod->m_ask;
        // Saved before the amplitude check, which may alter it, and then set again so that it is
        // checked against the new load.
        const s64 askVoltage = ask.m_s64AskModVoltage;
        verifyAmplAndOffset(source, source.m_vol->m_s64Ampl, CheckOrigin::Output);
        ask.SetAskModVoltage(askVoltage, m_ApiChan);

        if (highZ) {
            showForced(m_s32ServId, UI_LOAD, SHOWN_INFINITY);
        } else if (ohms.clamped()) {
            panel(UI_LOAD).notify(ohms.status, {LIMIT_LOAD_LOW, LIMIT_LOAD_HIGH}, ohms.value);
        } else {
            panel(UI_LOAD).reportForced(ohms.value);
        }
        // The correction of amplitude and offset depends on the load, so the signal is corrected anew for it.
        source.ApiFunction2Drv();
        // Comes last so that followers copy the final load and amplitude. It has an effect only if
        // this channel is the reference.
        SendSyncTrack_ConfigureOutputPara(m_ApiChan);
        return API_OK;
    });
}

ApiStatus CApiOutput::ApiOutput_SetInvert(bool invert) {
    return applySetting([&](CApiSource&) {
        m_bInvert = invert;
        IviFgen_ConfigureAttrOutputPolarity(m_s32ViCard, m_s32IviChannel, invert);
        panel(UI_OUTPUT_INVERTED).report(invert);
        SendSyncTrack_ConfigureOutputPara(m_ApiChan);
        return API_OK;
    });
}

/// The differential path drives only 50 ohms and has no offset.
void CApiOutput::enterDifferential(CApiSource& source) {
    // Each setter may clamp the values that come after it.
    const s64 amplitude = source.m_vol->m_s64Ampl;
    const s64 askVoltage = source.m_mod->m_ask->m_s64AskModVoltage;
    const CApiAdvance& advance = *source.m_advance;
    const s64 iqPower = advance.m_iq->m_s64IqPower;

    // Must come first, so that the setters below check against 50 ohms. It is a complete setter in
    // its own right, with its own guard, report and copies to followers and partner.
    ApiOutput_SetHighLoad(SOURCE_IMPEDANCE);
    source.ApiSourceVoltage_SetVoltage(amplitude);
    if (playsAsk(source))
        source.ApiSourceMod_SetAskModVoltage(askVoltage);
    source.ApiSourceVoltage_SetOffset(0);
    if (advance.m_iq->m_bIQState)
        source.ApiSourceAdvance_SetIQPower(iqPower);
    if (advance.m_Pattern->m_bPatternEn)
        source.ApiSourceAdvance_SetPatternVoltageType(PatternVoltageTypeEnum::USER);
}

ApiStatus CApiOutput::ApiOutput_SetDiffState(bool on) {
    return applySetting([&](CApiSource& source) {
        // Looked up before anything is stored or programmed, so a missing service leaves the state
        // untouched.
        CApiCalibration* calibration = findCalibration(m_ApiChan);
        if (!calibration)
            return API_ERROR;

        m_bDiffState = on;
        // The path is switched with the relay open. m_bOnOff stays true meanwhile, and that is
        // what reconnects the output further down.
        if (m_bOnOff)
            stopAndDisconnect(m_s32ViCard, m_s32IviChannel);
        IviFgen_ConfigureOutputDiffEnable(m_s32ViCard, m_s32IviChannel, on);
        if (on)
            enterDifferential(source);
        else
            leaveDifferential(source, *calibration);
        if (m_bOnOff)
            connectAndRun(m_s32ViCard, m_s32IviChannel);

        panel(UI_DIFFERENTIAL).report(on);
        SendSyncTrack_ConfigureOutputPara(m_ApiChan);
        // The basic group goes too, because changing the path may have altered amplitude, offset
        // or frequency.
        SendSyncTrack_ConfigureBaiscPara(m_ApiChan);
        return API_OK;
    });
}

ApiStatus CApiOutput::ApiOutput_SetChannelSkew(s64 skew) {
    return applySetting([&](CApiSource&) {
        constexpr ValueRange LIMITS{SKEW_MIN, SKEW_MAX};
        const PanelParam shown = panel(UI_SKEW, SKEW_RATIO);
        m_s64SkewDelay = shown.clamp(skew, LIMITS, {LIMIT_SKEW_LOW, LIMIT_SKEW_HIGH});
        shown.reportRange(m_s64SkewDelay, LIMITS);
        shown.reportForced(m_s64SkewDelay);

        // A skew of 13 (1.3 ns) gives coarse 1 and fine 5 * 100 = 500 ps. Division truncates
        // towards zero, so -13 gives -1 and -500: both parts carry the same sign.
        const auto coarse = static_cast<int>(m_s64SkewDelay / SKEW_COARSE_STEP);
        const auto fine = static_cast<int>(m_s64SkewDelay % SKEW_COARSE_STEP * PICOSECONDS_PER_SKEW_COUNT);
        IviFgen_ConfigureAttrOutputChannelDelay(m_s32ViCard, m_s32IviChannel, coarse, fine);
        SendSyncTrack_ConfigureOutputPara(m_ApiChan);
        return API_OK;
    });
}

ApiStatus CApiOutput::ApiOutput_SetDebState(bool on) {
    // In the NCO band the request becomes off. The warning appears only if de-emphasis was on or
    // was asked for; off to off passes silently.
    if (const CApiSource* source = findSource(m_ApiChan); source && inNcoBand(*source)) {
        if (m_bDebState || on)
            showWarning(WARN_DEEMPHASIS_DROPPED);
        on = false;
    }
    return applySetting([&](CApiSource&) {
        m_bDebState = on;
        IviFgen_ConfigureOutputDebEnable(m_s32ViCard, m_s32IviChannel, on);
        // After the change the relay is programmed again to match the stored state, so an output
        // that was off stays off.
        if (m_bOnOff)
            connectAndRun(m_s32ViCard, m_s32IviChannel);
        else
            IviFgen_ConfigureOutputEnable(m_s32ViCard, m_s32IviChannel, false);

        panel(UI_DEEMPHASIS).reportForced(on);
        SendSyncTrack_ConfigureOutputPara(m_ApiChan);
        SendSyncTrack_ConfigureBaiscPara(m_ApiChan);
        return API_OK;
    });
}
