/*
 * Applies the settings that modulation types share, through references to members that each type
 * lends, so a stored value lands in the type's own object. A number is clamped, announced and
 * stored in that order, then shown if the type is on. The setters for source and shape store the
 * new value before menus and sync are worked out from it. The functions at the end turn to the
 * carrier and its limits of frequency and amplitude.
 */
#include "fgen/api/source/modulation/modulator.h"

#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/function_verify.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/voltage.h"
#include "io/client/ui_report.h"

namespace {

ModeParam frequencyOf(const WavePanel& ids) {
    return {ids.frequency, FREQ_RATIO, {LIMIT_MOD_FREQUENCY_LOW, LIMIT_MOD_FREQUENCY_HIGH}};
}

ModeParam rateOf(const KeyPanel& ids) {
    return {ids.rate, FREQ_RATIO, {LIMIT_KEY_RATE_LOW, LIMIT_KEY_RATE_HIGH}};
}

} // namespace

void Modulator::show(SourceParamId id, const UiValue& value) const {
    if (on)
        showValue(channel, id, value);
}

ApiStatus Modulator::store(const ModeParam& param, s64& stored, s64 value, ValueRange limits) const {
    // verifyRange clamps the local copy in place, so notice, member and panel get the same number.
    // A value out of range is no failure: the caller still gets API_OK, and the status travels
    // with the notice.
    const TApiVerifyStatusEnum status = verifyRange(value, limits);
    storeChecked(param, stored, value, status);
    return API_OK;
}

void Modulator::storeChecked(const ModeParam& param, s64& stored, s64 value, TApiVerifyStatusEnum status) const {
    param.notify(channel, status, value);
    stored = value;
    show(param.id, {value, param.ratio});
}

ApiStatus WaveModulator::setSource(TModSourceTypeEnum value) const {
    CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_ERROR;
    source = value;
    applyMenusAndSync(*output);
    show(ids.source, source);
    return API_OK;
}

ApiStatus WaveModulator::setFrequency(s64 value) const {
    return store(frequencyOf(ids), frequency, value, MOD_FREQ_RANGE);
}

ApiStatus WaveModulator::setShape(TModShapeEnum value) const {
    CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_ERROR;
    if (verifyModEnWave(value))
        shape = value;
    // Noise disables the frequency item under either source. With an external source and a sine
    // the condition is false, and the item stays as it was.
    if (shape == MOD_WAVE_NOISE || source == MOD_SOURCE_INTERNAL)
        enableItem(channel, ids.frequency, shape != MOD_WAVE_NOISE);
    dropSyncForNoise(*output);
    showShape();
    return API_OK;
}

void WaveModulator::showSourceAndFrequency() const {
    show(ids.source, source);
    show(ids.frequency, {frequency, FREQ_RATIO});
}

void WaveModulator::applyMenusAndSync(CApiOutput& output) const {
    const bool internal = source == MOD_SOURCE_INTERNAL;
    const bool noise = shape == MOD_WAVE_NOISE;
    enableItem(channel, ids.frequency, internal);
    enableItem(channel, ids.shape, internal);
    // Comes after the enabling above because the later call has to win: internal noise leaves the
    // shape selectable but not the frequency.
    if (internal && noise)
        enableItem(channel, ids.frequency, false);
    // With dropsSyncWhileOff false, choosing an external source while the type is off leaves the
    // sync output alone.
    if ((!internal || noise) && (on || ids.dropsSyncWhileOff))
        dropSyncOutput(output);
}

void WaveModulator::dropSyncForNoise(CApiOutput& output) const {
    if (shape == MOD_WAVE_NOISE)
        dropSyncOutput(output);
}

ApiStatus KeyModulator::setSource(TModSourceTypeEnum value) const {
    CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_ERROR;
    source = value;
    const bool external = source != MOD_SOURCE_INTERNAL;
    enableItem(channel, ids.rate, !external);
    if (external)
        dropSyncOutput(*output);
    // While the type is off the else branch runs, where show does nothing, so neither path reaches
    // the panel.
    if (on && ids.sourceAsMenuState)
        SyncUI_Menu_Update(SIGN_UI_UPDATE, channel, ids.source, external);
    else
        show(ids.source, source);
    return API_OK;
}

ApiStatus KeyModulator::setRate(s64 value) const {
    return store(rateOf(ids), rate, value, MOD_FREQ_RANGE);
}

ApiStatus KeyModulator::setPolarity(TPolarityEnum value) const {
    polarity = value;
    show(ids.polarity, polarity);
    return API_OK;
}

ApiStatus KeyModulator::setPort(s32 value) const {
    port = value;
    showValue(channel, ids.port, port);
    return API_OK;
}

void KeyModulator::showSourceAndRate() const {
    show(ids.source, source);
    show(ids.rate, {rate, FREQ_RATIO});
}

void KeyModulator::showPolarityAndType() const {
    show(ids.polarity, polarity);
    show(UI_MOD_TYPE, ids.type);
}

// Waves without a branch of their own take the sine's limit. carrierCap can only lower the result;
// where it is empty, the limit stands.
s64 modulatedFrequencyMaximum(const CApiSource& source) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    s64 limit = 0;
    if (wave == BASIC_WAVE_SQU)
        source.ApiSourceModel_Gets64SquareFreqMax(limit);
    else if (wave == BASIC_WAVE_RAMP)
        source.ApiSourceModel_Gets64RampFreqMax(limit);
    else if (wave == BASIC_WAVE_ARB)
        source.ApiSourceModel_Gets64ArbFreqMax(limit);
    else
        source.ApiSourceModel_Gets64SinFreqMax(limit);
    return std::min(limit, carrierCap(wave).value_or(limit));
}

s64 amplitudeHeadroom(const CApiSource& source, s64 unit) {
    const CApiVoltage& voltage = *source.m_vol;
    // Multiplying before dividing keeps the fraction: a maximum of 10 over an amplitude of 4 with
    // a unit of 100 gives 250, not 200. The bounds turn a negative maximum into 0 and keep the
    // divisor at 1 or more.
    return saturatingMultiply(std::max<s64>(voltage.m_s64AmplMax, 0), unit) / std::max<s64>(voltage.m_s64Ampl, 1);
}

void recheckForPeakFrequency(CApiSource& source) {
    const CApiFunction& function = *source.m_func;
    if (function.m_function == BASIC_WAVE_SQU)
        verifySquareDuty(source, function.m_s32SquDuty);
    else if (function.m_function == BASIC_WAVE_RAMP)
        verifyRampSymm(source, function.m_s32RampSymm);
    // Whether or not the type plays: the carrier goes to the driver again with the amplitude checked anew.
    source.ApiSourceVoltage_SetVoltage(source.m_vol->m_s64Ampl);
}
