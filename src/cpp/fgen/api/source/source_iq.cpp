// The channel source's way to the IQ modulator, and the modulator's hand-off to the driver.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/awg_handoff.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"
#include "include/type/units.h"
#include "platform/pause.h"

#include <optional>

namespace {

AwgClock clockOf(const CApiIQMod& iq) {
    return {FILTER_INTER, iq.m_s64CodeRate * iq.m_s64OverSampleRate * FREQ_RATIO};
}

} // namespace

// The setters here use no setter route, unlike those of the harmonics; the steps that follow a
// change are left to m_advance, whose status is returned as it is.
ApiStatus CApiSource::ApiSourceAdvance_SetIQState(bool on) {
    return m_advance->ApiAdvance_SetIQState(on, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQState(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetIQState());
}

ApiStatus CApiSource::ApiSourceAdvance_SetIQCodeLength(s64 bits) {
    return m_advance->ApiAdvance_SetIQCodeLength(bits, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQCodeLength(s64& bits) const {
    return copyOut(bits, m_advance->ApiAdvance_GetIQCodeLength());
}

ApiStatus CApiSource::ApiSourceAdvance_SetIQCodeType(IQModCodeTypeEnum bitSource) {
    return m_advance->ApiAdvance_SetIQCodeType(bitSource, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQCodeType(IQModCodeTypeEnum& bitSource) const {
    return copyOut(bitSource, m_advance->ApiAdvance_GetIQCodeType());
}

// The stored centre goes unscaled to the IQ modulation in ApiIQ2Drv, but is multiplied by
// FREQ_RATIO when ApiFunction2Drv hands the signal to the calibration.
ApiStatus CApiSource::ApiSourceAdvance_SetIQCenter(s64 frequency) {
    return m_advance->ApiAdvance_SetIQCenter(frequency, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQCenter(s64& frequency) const {
    return copyOut(frequency, m_advance->ApiAdvance_GetIQCenter());
}

ApiStatus CApiSource::ApiSourceAdvance_SetIQCodeRate(s64 rate) {
    return m_advance->ApiAdvance_SetIQCodeRate(rate, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQCodeRate(s64& rate) const {
    return copyOut(rate, m_advance->ApiAdvance_GetIQCodeRate());
}

ApiStatus CApiSource::ApiSourceAdvance_SetIQModType(IQModTypeEnum modulation) {
    return m_advance->ApiAdvance_SetIQModType(modulation, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQModType(IQModTypeEnum& modulation) const {
    return copyOut(modulation, m_advance->ApiAdvance_GetIQModType());
}

ApiStatus CApiSource::ApiSourceAdvance_SetIQEncodingType(IQModEncodingTypeEnum encoding) {
    return m_advance->ApiAdvance_SetIQEncodingType(encoding, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQEncodingType(IQModEncodingTypeEnum& encoding) const {
    return copyOut(encoding, m_advance->ApiAdvance_GetIQEncodingType());
}

// Enters the clock as a factor: a stored code rate of 1000 with 8 samples makes 8000 * FREQ_RATIO.
ApiStatus CApiSource::ApiSourceAdvance_SetIQOverSampleRate(s64 samples) {
    return m_advance->ApiAdvance_SetIQOverSampleRate(samples, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQOverSampleRate(s64& samples) const {
    return copyOut(samples, m_advance->ApiAdvance_GetIQOverSampleRate());
}

ApiStatus CApiSource::ApiSourceAdvance_SetIQFilterType(IQModFilterTypeEnum filter) {
    return m_advance->ApiAdvance_SetIQFilterType(filter, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQFilterType(IQModFilterTypeEnum& filter) const {
    return copyOut(filter, m_advance->ApiAdvance_GetIQFilterType());
}

ApiStatus CApiSource::ApiSourceAdvance_SetIQAlpha(s64 rollOff) {
    return m_advance->ApiAdvance_SetIQAlpha(rollOff, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQAlpha(s64& rollOff) const {
    return copyOut(rollOff, m_advance->ApiAdvance_GetIQAlpha());
}

ApiStatus CApiSource::ApiSourceAdvance_SetIQPower(s64 power) {
    return m_advance->ApiAdvance_SetIQPower(power, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetIQPower(s64& power) const {
    return copyOut(power, m_advance->ApiAdvance_GetIQPower());
}

ApiStatus CApiSource::ApiSourceAdvance_SetIQApply() {
    // The only setter here that runs inside whileLoading; the others just forward their value.
    return whileLoading(em_ApiChanId, [this] { return m_advance->ApiAdvance_SetIQApply(em_ApiChanId); });
}

ApiStatus CApiSource::ApiIQ2Drv(const CApiAwgItem& i, const CApiAwgItem& q) {
    constexpr s64 SETTLE_TIME = 3 * platform::MILLISECOND;
    const CApiIQMod& iq = *m_advance->m_iq;
    const AwgClock clock = clockOf(iq);
    const AwgOutput iOutput{m_s32ViCard, DRV_CH1};
    const AwgOutput qOutput{m_s32ViCard, DRV_CH2};

    // I stops first and also restarts first, which nested scopes cannot give.
    std::optional<GenerationPause> iPause(std::in_place, m_s32ViCard, DRV_CH1);
    // Taken after the pause of I, so both outputs stand still before the first clock is changed.
    std::optional<GenerationPause> qPause(std::in_place, m_s32ViCard, DRV_CH2);
    iOutput.setClock(clock);
    iOutput.setArbFlag(false);
    iOutput.setWaitLevel();
    iOutput.load(i);
    platform::pauseMicroseconds(SETTLE_TIME);
    // Q gets the same clock as I; a different one would let the two drift apart.
    qOutput.setClock(clock);
    qOutput.load(q);
    // reset() destroys the pause and so ends it here. Left to the end of the function, the pauses
    // would be destroyed in reverse order, Q first, and only after the modulation had been set up.
    iPause.reset();
    qPause.reset();

    platform::pauseMicroseconds(SETTLE_TIME);
    // Set on the first output only, once both outputs have their data and are running again.
    IviFgen_ConfigureIQModulation(m_s32ViCard, DRV_CH1, true, iq.m_s64Center);
    IviFgen_ConfigureOutputAlignStatus(m_s32ViCard, DRV_CH1, true);
    return API_OK;
}

ApiStatus CApiSource::ApiIQClock2Drv() {
    const CApiIQMod& iq = *m_advance->m_iq;
    // Without IQ, or when called for the second output, there is nothing to do and that counts as
    // success. The work is thus done once per card.
    if (!iq.m_bIQState || m_s32IviChan != DRV_CH1)
        return API_OK;
    {
        // The inner block ends the pause before the alignment is set, so the second output is
        // running again by then.
        const GenerationPause pause(m_s32ViCard, DRV_CH2);
        AwgOutput{m_s32ViCard, DRV_CH2}.setClock(clockOf(iq));
    }
    IviFgen_ConfigureOutputAlignStatus(m_s32ViCard, DRV_CH1, true);
    return API_OK;
}
