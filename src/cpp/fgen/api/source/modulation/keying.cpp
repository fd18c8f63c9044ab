/*
 * Sets, checks and shows the parameters of ASK, FSK and PSK. The setters work through a
 * short-lived KeyModulator, which modulator() builds from the fields and panel numbers of the
 * type. Each type adds one keyed value with its own limits: the ASK voltage follows the carrier's
 * amplitude range, the FSK hop follows the highest modulated frequency, and the PSK phase has a
 * fixed range. ASK also keeps the higher and the lower of its two levels, which storeVoltage
 * updates together with the voltage.
 */
#include "fgen/api/source/modulation/keying.h"

#include "fgen/api/output/output.h"
#include "fgen/api/source/modulation/modulator.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/amplitude_units.h"
#include "fgen/api/source/voltage/voltage.h"

namespace {

constexpr KeyPanel ASK_PANEL{MOD_ASK, UI_ASK_SOURCE, UI_ASK_RATE, UI_ASK_POLARITY, UI_ASK_PORT, true};
constexpr KeyPanel FSK_PANEL{MOD_FSK, UI_FSK_SOURCE, UI_FSK_RATE, UI_FSK_POLARITY, UI_FSK_PORT};
constexpr KeyPanel PSK_PANEL{MOD_PSK, UI_PSK_SOURCE, UI_PSK_RATE, UI_PSK_POLARITY, UI_PSK_PORT};

constexpr ModeParam ASK_VOLTAGE{UI_ASK_VOLTAGE, VOLT_RATIO, {LIMIT_ASK_VOLTAGE_LOW, LIMIT_ASK_VOLTAGE_HIGH}};
constexpr ModeParam FSK_HOP{UI_FSK_HOP_FREQUENCY, FREQ_RATIO, {LIMIT_FSK_HOP_LOW, LIMIT_FSK_HOP_HIGH}};
// The panel files the notices of this phase under the rate's numbers.
constexpr ModeParam PSK_PHASE{UI_PSK_PHASE, PHASE_RATIO, {LIMIT_KEY_RATE_LOW, LIMIT_KEY_RATE_HIGH}};

// The three overloads let a setter pass *this and get the panel numbers that belong to its type.
KeyModulator modulator(CApiASK& k, ApiChan channel) {
    return {{channel, k.m_bAskState}, ASK_PANEL,         k.m_euAskModSource,
            k.m_s64AskModRate,        k.m_euAskPolarity, k.m_s32AskPort};
}

KeyModulator modulator(CApiFSK& k, ApiChan channel) {
    return {{channel, k.m_bFskState}, FSK_PANEL,         k.m_euFskModSource,
            k.m_s64FskModRate,        k.m_euFskPolarity, k.m_s32FskPort};
}

KeyModulator modulator(CApiPSK& k, ApiChan channel) {
    return {{channel, k.m_bPskState}, PSK_PANEL,         k.m_euPskModSource,
            k.m_s64PskModRate,        k.m_euPskPolarity, k.m_s32PskPort};
}

// Serves FSK and PSK, whose keyed value is shown as stored. ASK has its own sequence, because its
// voltage must first be checked and converted for the load.
ApiStatus showAll(const KeyModulator& key, const ModeParam& keyedParam, s64 keyedValue) {
    key.showSourceAndRate();
    key.show(keyedParam.id, {keyedValue, keyedParam.ratio});
    key.showPolarityAndType();
    return API_OK;
}

} // namespace

// ---- ASK ----

ApiStatus CApiASK::SetAskModState(bool on, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    const CApiOutput* output = findOutput(channel);
    // Both services are checked before anything is stored, so a failed call leaves the ASK
    // settings as they were.
    if (source == nullptr || output == nullptr)
        return API_ERROR;
    m_bAskState = on;
    if (on) {
        const KeyModulator ask = modulator(*this, channel);
        ask.showSourceAndRate();
        // The stored voltage is checked again, since the carrier's amplitude or its limits may
        // have changed while ASK was off. This also renews the high and low levels.
        const TApiVerifyStatusEnum status = storeVoltage(m_s64AskModVoltage, *source);
        ASK_VOLTAGE.notify(channel, status, m_s64AskModVoltage);
        ASK_VOLTAGE.report(channel, toInteger<s64>(acrossLoad(m_s64AskModVoltage, output->m_s64HighLoad)));
        ask.showPolarityAndType();
    }
    return API_OK;
}

ApiStatus CApiASK::SetAskModSource(TModSourceTypeEnum source, ApiChan channel) {
    return modulator(*this, channel).setSource(source);
}

ApiStatus CApiASK::SetAskModRate(s64 rate, ApiChan channel) {
    return modulator(*this, channel).setRate(rate);
}

ApiStatus CApiASK::SetAskModVoltage(s64 voltage, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    const CApiOutput* output = findOutput(channel);
    if (source == nullptr || output == nullptr)
        return API_ERROR;
    const TApiVerifyStatusEnum status = storeVoltage(voltage, *source);
    // Converts the member and not the argument: storeVoltage takes its voltage by value, so only
    // the member holds the result of the check.
    const s64 atLoad = vpp2ll(m_s64AskModVoltage, output->m_s64HighLoad);
    ASK_VOLTAGE.notify(channel, status, atLoad);
    // Into a high-impedance load the stored voltage is reported directly, without the conversion.
    if (m_bAskState)
        ASK_VOLTAGE.report(channel, output->m_s64HighLoad == LOAD_HIGH_Z ? m_s64AskModVoltage : atLoad);
    return API_OK;
}

ApiStatus CApiASK::SetAskPolarity(TPolarityEnum polarity, ApiChan channel) {
    return modulator(*this, channel).setPolarity(polarity);
}

ApiStatus CApiASK::SetAskExtSourPort(s32 port, ApiChan channel) {
    return modulator(*this, channel).setPort(port);
}

s64 CApiASK::vpp2ll(s64 vpp, s64 load) {
    return panel::vdc2ll(vpp, load);
}

// The signal switches between the two amplitudes, so the larger one is the peak: a carrier of 2 V
// keyed with 5 V gives 5 V.
s64 CApiASK::peakAmplitude(s64 amplitude) const {
    return std::max(amplitude, m_s64AskModVoltage);
}

// The high and low levels are sorted after the check, so they use the voltage that is really
// stored. With a carrier of 4 V and a maximum of 10 V, a request for 12 V is stored as 10 V, the
// high level becomes 10 V and the low level 4 V. Both use the carrier's amplitude at the time of
// the call.
TApiVerifyStatusEnum CApiASK::storeVoltage(s64 voltage, const CApiSource& source) {
    const CApiVoltage& carrier = *source.m_vol;
    const TApiVerifyStatusEnum status = verifyRange(voltage, {carrier.m_s64AmplMin, carrier.m_s64AmplMax});
    m_s64AskModVoltage = voltage;
    m_s64AskModHighVoltage = std::max(carrier.m_s64Ampl, voltage);
    m_s64AskModLowVoltage = std::min(carrier.m_s64Ampl, voltage);
    return status;
}

// ---- FSK ----

ApiStatus CApiFSK::SetFskModState(bool on, ApiChan channel) {
    m_bFskState = on;
    // The panel gets the values when FSK is switched off as well as on.
    return showAll(modulator(*this, channel), FSK_HOP, m_s64FskHopFreq);
}

ApiStatus CApiFSK::SetFskModSource(TModSourceTypeEnum source, ApiChan channel) {
    return modulator(*this, channel).setSource(source);
}

ApiStatus CApiFSK::SetFskModRate(s64 rate, ApiChan channel) {
    return modulator(*this, channel).setRate(rate);
}

ApiStatus CApiFSK::SetFskHopFreq(s64 hop, ApiChan channel) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const TApiVerifyStatusEnum status = verifyModFskHopFreq(hop, channel);
    modulator(*this, channel).storeChecked(FSK_HOP, m_s64FskHopFreq, hop, status);
    // Comes after the store, so that the carrier is checked against the new hop frequency.
    recheckForPeakFrequency(*source);
    return API_OK;
}

ApiStatus CApiFSK::SetFskPolarity(TPolarityEnum polarity, ApiChan channel) {
    return modulator(*this, channel).setPolarity(polarity);
}

ApiStatus CApiFSK::SetFskExtSourPort(s32 port, ApiChan channel) {
    return modulator(*this, channel).setPort(port);
}

TApiVerifyStatusEnum CApiFSK::verifyModFskHopFreq(s64& hop, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    // The upper limit comes from the same function that bounds the FM deviation. Without a source
    // the hop is left unchanged and passes.
    return source != nullptr ? verifyRange(hop, {HOP_MIN, modulatedFrequencyMaximum(*source)}) : API_VERIFY_OK;
}

// ---- PSK ----

ApiStatus CApiPSK::SetPskModState(bool on, ApiChan channel) {
    m_bPskState = on;
    // As with FSK, the values are sent for either state, and the phase needs no new check because
    // its range is fixed.
    return showAll(modulator(*this, channel), PSK_PHASE, m_s64PskPhase);
}

ApiStatus CApiPSK::SetPskModSource(TModSourceTypeEnum source, ApiChan channel) {
    return modulator(*this, channel).setSource(source);
}

ApiStatus CApiPSK::SetPskModRate(s64 rate, ApiChan channel) {
    return modulator(*this, channel).setRate(rate);
}

ApiStatus CApiPSK::SetPskModPhase(s64 phase, ApiChan channel) {
    // Shares its range with the phase deviation of PM, so a change to MOD_PHASE_RANGE affects
    // both.
    return modulator(*this, channel).store(PSK_PHASE, m_s64PskPhase, phase, MOD_PHASE_RANGE);
}

ApiStatus CApiPSK::SetPskPolarity(TPolarityEnum polarity, ApiChan channel) {
    return modulator(*this, channel).setPolarity(polarity);
}

ApiStatus CApiPSK::SetPskExtSourPort(s32 port, ApiChan channel) {
    return modulator(*this, channel).setPort(port);
}
