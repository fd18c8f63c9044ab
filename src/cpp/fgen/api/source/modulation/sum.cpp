/*
 * Manages a second signal that is added to a channel's carrier: its frequency, its scale, and
 * whether it comes from an internal shape or from the other channel of the pair. The scale is
 * bounded by the room above the carrier's amplitude. Source and shape are stored before the noise
 * rule runs, because that rule reads them to decide on the frequency item and the sync output.
 */
#include "fgen/api/source/modulation/sum.h"

#include "fgen/api/source/function/function.h"
#include "fgen/api/source/modulation/modulator.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"

namespace {

constexpr ModeParam FREQUENCY{UI_SUM_FREQUENCY, FREQ_RATIO, {LIMIT_SUM_FREQUENCY_LOW, LIMIT_SUM_FREQUENCY_HIGH}};
constexpr ModeParam SCALE{UI_SUM_SCALE, CApiSUM::SCALE_RATIO, {LIMIT_SUM_SCALE_LOW, LIMIT_SUM_SCALE_HIGH}};

// The panel lists the two channel sources among the shapes.
constexpr int SHAPE_ENTRY_CH1 = 7;
constexpr int SHAPE_ENTRY_CH2 = 8;

// A missing source counts as not playing the wave, so callers may pass the result of a lookup
// unchecked.
bool plays(const CApiSource* source, TBasicWaveTypeEnum wave) {
    return source != nullptr && source->m_func->m_function == wave;
}

/// Noise has no frequency to set or to sync to. Unless the source is internal, `other` is taken for the added signal.
void applyNoiseRule(const CApiSUM& sum, const CApiSource* other, CApiOutput& output, ApiChan channel) {
    const bool noise =
        sum.m_sumSource == SUM_SOURCE_INT ? sum.m_sumFunction == MOD_WAVE_NOISE : plays(other, BASIC_WAVE_NOISE);
    enableItem(channel, UI_SUM_FREQUENCY, !noise);
    if (noise)
        dropSyncOutput(output);
}

s64 clampScale(s64 scale, const CApiSource& source) {
    const TApiVerifyStatusEnum status = verifyPara(scale, {0, CApiSUM::scaleMaximum(source)});
    // The notice carries the clamped scale as a real number, divided by SCALE_RATIO, while the
    // integer is what gets stored.
    SCALE.notifyReal(source.em_ApiChanId, status, static_cast<f64>(scale) / CApiSUM::SCALE_RATIO);
    return scale;
}

} // namespace

ApiStatus CApiSUM::SetSumState(bool on, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    CApiOutput* output = findOutput(channel);
    if (source == nullptr || output == nullptr)
        return API_ERROR;
    m_bSumState = on;
    if (on) {
        FREQUENCY.report(channel, m_s64SumFrequency);
        SCALE.report(channel, m_s64SumScale);
        // The limit follows the channel's amplitude, which may have changed since the scale was
        // set.
        m_s64SumScale = clampScale(m_s64SumScale, *source);
        applyNoiseRule(*this, source, *output, channel);
        showValue(channel, UI_MOD_TYPE, MOD_SUM);
    }
    return API_OK;
}

ApiStatus CApiSUM::SetSumFrequency(s64 frequency, ApiChan channel) {
    const TApiVerifyStatusEnum status = verifysumFreqPara(frequency);
    // The value is already clamped, so it skips the range check in store. The temporary view
    // refers to m_bSumState, which decides whether the panel shows it.
    Modulator{channel, m_bSumState}.storeChecked(FREQUENCY, m_s64SumFrequency, frequency, status);
    return API_OK;
}

ApiStatus CApiSUM::SetSumScale(s64 scale, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    m_s64SumScale = clampScale(scale, *source);
    if (m_bSumState)
        SCALE.report(channel, m_s64SumScale);
    return API_OK;
}

ApiStatus CApiSUM::SetSumFunction(TModShapeEnum function, ApiChan channel) {
    CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_ERROR;
    m_sumFunction = function;
    applyNoiseRule(*this, findPartner(channel), *output, channel);
    if (m_bSumState)
        showValue(channel, UI_SUM_SHAPE, m_sumFunction);
    return API_OK;
}

ApiStatus CApiSUM::SetSumSource(TSumSourceEnum source, ApiChan channel) {
    CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_ERROR;
    m_sumSource = source;
    if (isChannel(source))
        showValue(channel, UI_SUM_SHAPE, source == SUM_SOURCE_CH1 ? SHAPE_ENTRY_CH1 : SHAPE_ENTRY_CH2);
    else
        SetSumFunction(m_sumFunction, channel);

    const CApiSource* partner = findPartner(channel);
    // The other channel cannot be added while it plays a harmonic waveform or a pulse. The panel
    // entry goes back to the stored shape and the source to internal, yet the call returns API_OK.
    if (source != SUM_SOURCE_INT && (plays(partner, BASIC_WAVE_HARM) || plays(partner, BASIC_WAVE_PULSE))) {
        showWarning(WARN_SUM_PARTNER_REFUSED);
        showValue(channel, UI_SUM_SHAPE, m_sumFunction);
        m_sumSource = SUM_SOURCE_INT;
    } else {
        applyNoiseRule(*this, partner, *output, channel);
    }
    return API_OK;
}

TApiVerifyStatusEnum CApiSUM::verifysumFreqPara(s64& frequency) {
    return verifyPara(frequency, MOD_FREQ_RANGE);
}

s64 CApiSUM::scaleMaximum(const CApiSource& source) {
    // The carrier itself uses up one FULL_SCALE of the headroom. A maximum of 10 over an amplitude
    // of 8 gives 1.25 times FULL_SCALE and leaves a quarter; an amplitude of 4 would leave 1.5 and
    // is cut to 1.
    return std::clamp<s64>(amplitudeHeadroom(source, FULL_SCALE) - FULL_SCALE, 0, FULL_SCALE);
}

s64 CApiSUM::peakAmplitude(s64 amplitude) const {
    // The added signal raises the peak by its share of the amplitude: 4000 at half of FULL_SCALE
    // gives 6000.
    return toInteger<s64>(static_cast<f64>(amplitude) * (static_cast<f64>(m_s64SumScale) / FULL_SCALE + 1));
}

const CApiSource* CApiSUM::findPartner(ApiChan channel) {
    // Odd channels pair with the next one and even channels with the one before, so 1 and 2 are
    // each other's partners.
    return findSource(channel % 2 != 0 ? channel + 1 : channel - 1);
}
