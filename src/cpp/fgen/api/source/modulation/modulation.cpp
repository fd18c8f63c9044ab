/*
 * Selects a channel's modulation type and carries each changed setting to the driver. A setter
 * stores the value through the type's own object, then ends in apply, or in applyWithWave where
 * the modulating waveform may have to be built again. Both endings reach handOff, which takes no
 * value but reads the stored settings back, so storing has to come first. Selecting a type works
 * through the channel's source service instead, which is asked to switch the types one by one. The
 * types share one waveform table and one modulator, which is why the others are switched off
 * before the chosen one goes on.
 */
#include "fgen/api/source/modulation/modulation.h"

#include "fgen/api/output/output.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"

namespace {

// Makes two passes over the types: the first switches off all but the chosen one, the second
// switches that one on. For MOD_FM, the first pass skips FM and the second skips the other seven.
// In the reverse order two types would be on at once, and activeChoice could pick the library wave
// of the old one.
void switchToType(CApiSource& source, TModTypeEnum type) {
    for (const bool on : {false, true})
        for (const TModTypeEnum each : MOD_SWITCHING_ORDER)
            if ((each == type) == on)
                source.switchModulation(each, on);
}

} // namespace

// Slot and channel count from 1 outside and from 0 in here: slot 1 gives card index 0. channel()
// adds the 1 again, so the two must change together.
CApiMod::CApiMod(ApiChan channel, int card)
    : m_vi(card - 1), m_euIviChan(cardOutputOf(channel)), m_euChan(channel - 1) {}

ApiStatus CApiMod::ApiSourceMod_SetType(TModTypeEnum type, ApiChan channel) {
    CApiSource* source = findSource(channel);
    CApiOutput* output = findOutput(channel);
    if (source == nullptr || output == nullptr)
        return API_ERROR;
    const bool known = type >= MOD_AM && type < MOD_NONE;
    // Read before the switching, so it reflects the sync output as the selection found it. SUM is
    // left out because its source is a TSumSourceEnum, which cannot be compared with
    // MOD_SOURCE_EXTERNAL.
    const bool dropsSync = known && type != MOD_SUM && sourceOf(type) == MOD_SOURCE_EXTERNAL && output->m_bSync;

    // Stored before the switching, so that whatever switchModulation runs already finds the new
    // type here. A value outside the known types is stored too, while AM is the one switched on.
    m_euModType = type;
    switchToType(*source, known ? type : MOD_AM);
    if (dropsSync) {
        output->ApiOutput_SetSyncStatus(false);
        showWarning(WARN_SYNC_OUTPUT_DROPPED);
    }
    showValue(channel, UI_MOD_TYPE, m_euModType);
    return API_OK;
}

// The flag is held once here and once in each type's object; a new type has to be added to this
// list.
void CApiMod::ApiSourceMod_SetDefState(bool isDefault) {
    m_bDefState = isDefault;
    m_am->SetDefState(isDefault);
    m_fm->SetDefState(isDefault);
    m_pm->SetDefState(isDefault);
    m_pwm->SetDefState(isDefault);
    m_ask->SetDefState(isDefault);
    m_fsk->SetDefState(isDefault);
    m_psk->SetDefState(isDefault);
    m_sum->SetDefState(isDefault);
}

// FM, FSK and PWM have their stored value checked directly, while ASK stores its own voltage again
// so that the setter's clamp runs against the present amplitude. The width deviation matters only
// for a pulse carrier. AM, PM, PSK and SUM pass through unchanged, and no hand-off is made here.
void CApiMod::verifyModTypeChange(TModTypeEnum type, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (type == MOD_FM)
        CApiFM::verifyModFMFreqDeviation(m_fm->m_s64FmFreqDeviation, channel);
    else if (type == MOD_ASK)
        m_ask->SetAskModVoltage(m_ask->m_s64AskModVoltage, channel);
    else if (type == MOD_FSK)
        CApiFSK::verifyModFskHopFreq(m_fsk->m_s64FskHopFreq, channel);
    else if (type == MOD_PWM && source != nullptr && source->m_func->m_function == BASIC_WAVE_PULSE)
        CApiPWM::verifyModPwmWidthDev(m_pwm->m_s64PwmDevWidth, channel);
}

// The one place that maps the differently named members of the types to common ones; isOn,
// shapeOf, sourceOf and keysFromRear all read through it. The result is a copy, so changing it
// changes no setting. Types without a key connector get the front port by default.
CApiMod::CommonSettings CApiMod::settingsOf(TModTypeEnum type) const {
    // clang-format off
    switch (type) {
    case MOD_AM:  return {m_am->m_bAmState,   m_am->m_euAmModSource,   m_am->m_euAmModWave};
    case MOD_FM:  return {m_fm->m_bFmState,   m_fm->m_euFmModSource,   m_fm->m_euFmModWave};
    case MOD_PM:  return {m_pm->m_bPmState,   m_pm->m_euPmModSource,   m_pm->m_euPmModWave};
    case MOD_PWM: return {m_pwm->m_bPwmState, m_pwm->m_euPwmModSource, m_pwm->m_euPwmModWave};
    case MOD_SUM: return {m_sum->m_bSumState, m_sum->m_sumSource,      m_sum->m_sumFunction};
    case MOD_ASK: return {m_ask->m_bAskState, m_ask->m_euAskModSource, MOD_WAVE_SQUARE_SK, m_ask->m_s32AskPort};
    case MOD_FSK: return {m_fsk->m_bFskState, m_fsk->m_euFskModSource, MOD_WAVE_SQUARE_SK, m_fsk->m_s32FskPort};
    case MOD_PSK: return {m_psk->m_bPskState, m_psk->m_euPskModSource, MOD_WAVE_SQUARE_SK, m_psk->m_s32PskPort};
    // MOD_NONE and unknown values count as switched off, so isOn is false for them.
    default:      return {false,              MOD_SOURCE_INTERNAL,     MOD_WAVE_SINE};
    }
    // clang-format on
}

// Both conditions are needed, since the port keeps its value while the source is internal. For SUM
// the port is always the front one, so the result is false whatever its source number is.
bool CApiMod::keysFromRear(TModTypeEnum type) const {
    return sourceOf(type) == MOD_SOURCE_EXTERNAL && settingsOf(type).port == KEY_PORT_REAR;
}

// The waveform is built before the hand-off, so the type starts with its own table. A type that is
// off must not build one: the channel has a single table, and storing an AM shape while FM is on
// would overwrite FM's wave. The hand-off runs in either case, because it also disables.
ApiStatus CApiMod::applyWithWave(TModTypeEnum type) {
    if (isOn(type))
        ApiSourceMod_SetModWaveData(shapeOf(type), channel());
    return apply(type);
}

ApiStatus CApiMod::apply(TModTypeEnum type) {
    handOff(type);
    return API_OK;
}

// ---- AM ----

ApiStatus CApiMod::ApiSourceModAm_SetAmModState(bool on, ApiChan channel) {
    m_am->SetAmModState(on, channel);
    // Switching on builds the waveform again even if the shape is unchanged, since another type
    // may have filled the table meanwhile.
    return applyWithWave(MOD_AM);
}

ApiStatus CApiMod::ApiSourceModAm_SetAmModSource(TModSourceTypeEnum source, ApiChan channel) {
    m_am->SetAmModSource(source, channel);
    // The source does not affect the table, so the plain ending is enough; handOff still sends all
    // settings of the type again.
    return apply(MOD_AM);
}

ApiStatus CApiMod::ApiSourceModAm_SetAmModFreq(s64 frequency, ApiChan channel) {
    m_am->SetAmModFreq(frequency, channel);
    return apply(MOD_AM);
}

ApiStatus CApiMod::ApiSourceModAm_SetAmModShape(TModShapeEnum shape, ApiChan channel) {
    m_am->SetAmModShape(shape, channel);
    return applyWithWave(MOD_AM);
}

ApiStatus CApiMod::ApiSourceModAm_SetAmDepth(s64 depth, ApiChan channel) {
    m_am->SetAmDepth(depth, channel);
    // The depth takes part in AM's peak, so while AM plays the hand-off also sets the output stage
    // again.
    return apply(MOD_AM);
}

ApiStatus CApiMod::ApiSourceModAm_SetAmDssc(bool on, ApiChan channel) {
    m_am->SetAmDssc(on, channel);
    return apply(MOD_AM);
}

// ---- FM ----

ApiStatus CApiMod::ApiSourceModFm_SetFmModState(bool on, ApiChan channel) {
    m_fm->SetFmModState(on, channel);
    return applyWithWave(MOD_FM);
}

ApiStatus CApiMod::ApiSourceModFm_SetFmModSource(TModSourceTypeEnum source, ApiChan channel) {
    m_fm->SetFmModSource(source, channel);
    return apply(MOD_FM);
}

ApiStatus CApiMod::ApiSourceModFm_SetFmModFreq(s64 frequency, ApiChan channel) {
    m_fm->SetFmModFreq(frequency, channel);
    return apply(MOD_FM);
}

ApiStatus CApiMod::ApiSourceModFm_SetFmModShape(TModShapeEnum shape, ApiChan channel) {
    m_fm->SetFmModShape(shape, channel);
    // If the shape is MOD_WAVE_ARB, this loads the library wave remembered for FM.
    return applyWithWave(MOD_FM);
}

ApiStatus CApiMod::ApiSourceModFm_SetFmFreqDeviation(s64 deviation, ApiChan channel) {
    m_fm->SetFmFreqDeviation(deviation, channel);
    // The carrier's amplitude is not affected, so play makes no amplitude correction for FM.
    return apply(MOD_FM);
}

// ---- PM ----

ApiStatus CApiMod::ApiSourceModPm_SetPmModState(bool on, ApiChan channel) {
    m_pm->SetPmModState(on, channel);
    return applyWithWave(MOD_PM);
}

ApiStatus CApiMod::ApiSourceModPm_SetPmModSource(TModSourceTypeEnum source, ApiChan channel) {
    m_pm->SetPmModSource(source, channel);
    return apply(MOD_PM);
}

ApiStatus CApiMod::ApiSourceModPm_SetPmModFreq(s64 frequency, ApiChan channel) {
    m_pm->SetPmModFreq(frequency, channel);
    return apply(MOD_PM);
}

ApiStatus CApiMod::ApiSourceModPm_SetPmModShape(TModShapeEnum shape, ApiChan channel) {
    m_pm->SetPmModShape(shape, channel);
    return applyWithWave(MOD_PM);
}

ApiStatus CApiMod::ApiSourceModPm_SetPmPhaseDeviation(s64 deviation, ApiChan channel) {
    m_pm->SetPmPhaseDeviation(deviation, channel);
    return apply(MOD_PM);
}

// ---- PWM ----

ApiStatus CApiMod::ApiSourceModPwm_SetPwmModState(bool on, ApiChan channel) {
    m_pwm->SetPwmModState(on, channel);
    return applyWithWave(MOD_PWM);
}

ApiStatus CApiMod::ApiSourceModPwm_SetPwmModSource(TModSourceTypeEnum source, ApiChan channel) {
    m_pwm->SetPwmModSource(source, channel);
    return apply(MOD_PWM);
}

ApiStatus CApiMod::ApiSourceModPwm_SetPwmModFreq(s64 frequency, ApiChan channel) {
    m_pwm->SetPwmModFreq(frequency, channel);
    return apply(MOD_PWM);
}

ApiStatus CApiMod::ApiSourceModPwm_SetPwmModShape(TModShapeEnum shape, ApiChan channel) {
    m_pwm->SetPwmModShape(shape, channel);
    return applyWithWave(MOD_PWM);
}

ApiStatus CApiMod::ApiSourceModPwm_SetPwmDevWidth(s64 width, ApiChan channel) {
    m_pwm->SetPwmDevWidth(width, channel);
    // Reaches the driver only while the pulse holds its width; otherwise widthDeviation uses the
    // duty deviation.
    return apply(MOD_PWM);
}

ApiStatus CApiMod::ApiSourceModPwm_SetPwmDutyDev(s64 duty, ApiChan channel) {
    m_pwm->SetPwmDutyDev(duty, channel);
    // The driver takes a width, so the duty deviation is converted with the carrier's present
    // period during the hand-off.
    return apply(MOD_PWM);
}

// ---- ASK ----

ApiStatus CApiMod::ApiSourceModAsk_SetAskModState(bool on, ApiChan channel) {
    m_ask->SetAskModState(on, channel);
    // The shape of a keying type is fixed, but the table may still hold the wave of an analog
    // type.
    return applyWithWave(MOD_ASK);
}

ApiStatus CApiMod::ApiSourceModAsk_SetAskModSource(TModSourceTypeEnum source, ApiChan channel) {
    m_ask->SetAskModSource(source, channel);
    return apply(MOD_ASK);
}

ApiStatus CApiMod::ApiSourceModAsk_SetAskModRate(s64 rate, ApiChan channel) {
    m_ask->SetAskModRate(rate, channel);
    return apply(MOD_ASK);
}

ApiStatus CApiMod::ApiSourceModAsk_SetAskModVoltage(s64 voltage, ApiChan channel) {
    m_ask->SetAskModVoltage(voltage, channel);
    // The driver gets both levels as shares of the larger one: 2 V keyed against an amplitude of 5
    // V gives 40000 and 100000.
    return apply(MOD_ASK);
}

ApiStatus CApiMod::ApiSourceModAsk_SetAskPolarity(TPolarityEnum polarity, ApiChan channel) {
    m_ask->SetAskPolarity(polarity, channel);
    // A negative polarity inverts the key and, for a key at the rear, the trigger input as well.
    return apply(MOD_ASK);
}

ApiStatus CApiMod::ApiSourceModAsk_SetAskExtSourPort(s32 port, ApiChan channel) {
    m_ask->SetAskExtSourPort(port, channel);
    return apply(MOD_ASK);
}

// ---- FSK ----

ApiStatus CApiMod::ApiSourceModFsk_SetFskModState(bool on, ApiChan channel) {
    m_fsk->SetFskModState(on, channel);
    return applyWithWave(MOD_FSK);
}

ApiStatus CApiMod::ApiSourceModFsk_SetFskModSource(TModSourceTypeEnum source, ApiChan channel) {
    m_fsk->SetFskModSource(source, channel);
    return apply(MOD_FSK);
}

ApiStatus CApiMod::ApiSourceModFsk_SetFskModRate(s64 rate, ApiChan channel) {
    m_fsk->SetFskModRate(rate, channel);
    return apply(MOD_FSK);
}

ApiStatus CApiMod::ApiSourceModFsk_SetFskHopFreq(s64 hop, ApiChan channel) {
    m_fsk->SetFskHopFreq(hop, channel);
    // The driver gets the hop frequency as the object stored it, which may differ from the
    // argument after its checks.
    return apply(MOD_FSK);
}

ApiStatus CApiMod::ApiSourceModFsk_SetFskPolarity(TPolarityEnum polarity, ApiChan channel) {
    m_fsk->SetFskPolarity(polarity, channel);
    return apply(MOD_FSK);
}

ApiStatus CApiMod::ApiSourceModFsk_SetFskExtSourPort(s32 port, ApiChan channel) {
    m_fsk->SetFskExtSourPort(port, channel);
    // The port is sent whatever the source is, but the trigger logic is set up only for an
    // external key at the rear.
    return apply(MOD_FSK);
}

// ---- PSK ----

ApiStatus CApiMod::ApiSourceModPsk_SetPskModState(bool on, ApiChan channel) {
    m_psk->SetPskModState(on, channel);
    return applyWithWave(MOD_PSK);
}

ApiStatus CApiMod::ApiSourceModPsk_SetPskModSource(TModSourceTypeEnum source, ApiChan channel) {
    m_psk->SetPskModSource(source, channel);
    return apply(MOD_PSK);
}

ApiStatus CApiMod::ApiSourceModPsk_SetPskModRate(s64 rate, ApiChan channel) {
    m_psk->SetPskModRate(rate, channel);
    return apply(MOD_PSK);
}

ApiStatus CApiMod::ApiSourceModPsk_SetPskModPhase(s64 phase, ApiChan channel) {
    m_psk->SetPskModPhase(phase, channel);
    return apply(MOD_PSK);
}

ApiStatus CApiMod::ApiSourceModPsk_SetPskPolarity(TPolarityEnum polarity, ApiChan channel) {
    m_psk->SetPskPolarity(polarity, channel);
    return apply(MOD_PSK);
}

ApiStatus CApiMod::ApiSourceModPsk_SetPskExtSourPort(s32 port, ApiChan channel) {
    m_psk->SetPskExtSourPort(port, channel);
    return apply(MOD_PSK);
}

// ---- SUM ----

ApiStatus CApiMod::ApiSourceModSum_SetSumState(bool on, ApiChan channel) {
    m_sum->SetSumState(on, channel);
    // Switching SUM off while it plays also hands the carrier's function to the driver again,
    // because SUM had set the output stage for its peak.
    return applyWithWave(MOD_SUM);
}

ApiStatus CApiMod::ApiSourceModSum_SetSumFrequency(s64 frequency, ApiChan channel) {
    m_sum->SetSumFrequency(frequency, channel);
    return apply(MOD_SUM);
}

ApiStatus CApiMod::ApiSourceModSum_SetSumScale(s64 scale, ApiChan channel) {
    m_sum->SetSumScale(scale, channel);
    // The scale changes the peak of the sum, so the amplitude correction in play has to follow it.
    return apply(MOD_SUM);
}

ApiStatus CApiMod::ApiSourceModSum_SetSumFunction(TModShapeEnum function, ApiChan channel) {
    m_sum->SetSumFunction(function, channel);
    return applyWithWave(MOD_SUM);
}

ApiStatus CApiMod::ApiSourceModSum_SetSumSource(TSumSourceEnum source, ApiChan channel) {
    m_sum->SetSumSource(source, channel);
    if (!CApiSUM::isChannel(source))
        return apply(MOD_SUM);
    // A channel as source needs a partner. Without one the call ends in API_ERROR after the
    // object's setter has run, and nothing is handed to the driver.
    return CApiSUM::findPartner(channel) != nullptr ? applyWithWave(MOD_SUM) : API_ERROR;
}
