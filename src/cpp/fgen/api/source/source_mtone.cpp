// The channel source's way to the multi-tone generator, and that generator's hand-off to the driver.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/awg_handoff.h"
#include "fgen/api/source/source.h"

// Carries multi-tone settings between a channel source and its m_advance object, and writes a
// finished waveform to the driver. Setters add em_ApiChanId and return the status that comes back.
// Getters for the whole generator pass a returned value through copyOut, while those for a single
// tone let m_advance fill the reference and give the status. No setting is kept here, so each read
// asks m_advance again.
ApiStatus CApiSource::ApiSourceAdvance_SetMToneState(bool on) {
    return m_advance->ApiAdvance_SetMToneState(on, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMToneState(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetMToneState());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMToneNum(s32 count) {
    return m_advance->ApiAdvance_SetMToneNum(count, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMToneNum(s32& count) const {
    return copyOut(count, m_advance->ApiAdvance_GetMToneNum());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMToneLowFreq(s64 frequency) {
    return m_advance->ApiAdvance_SetMToneLowFreq(frequency, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMToneLowFreq(s64& frequency) const {
    return copyOut(frequency, m_advance->ApiAdvance_GetMToneLowFreq());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMToneSpacingFreq(s64 spacing) {
    return m_advance->ApiAdvance_SetMToneSpacingFreq(spacing, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMToneSpacingFreq(s64& spacing) const {
    return copyOut(spacing, m_advance->ApiAdvance_GetMToneSpacingFreq());
}

// This limit has no setter here: a caller can read it, but not choose it.
ApiStatus CApiSource::ApiSourceAdvance_GetMToneMaxFreq(s64& frequency) const {
    return copyOut(frequency, m_advance->ApiAdvance_GetMToneMaxFreq());
}

ApiStatus CApiSource::ApiSourceAdvance_GetMToneRate(s64& rate) const {
    return copyOut(rate, m_advance->ApiAdvance_GetMToneRate());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMToneItemState(bool on, s32 tone) {
    return m_advance->ApiAdvance_SetMToneItemState(on, tone, em_ApiChanId);
}

// The status is m_advance's own, so unlike the copyOut getters this one can pass on a refusal of
// the tone index.
ApiStatus CApiSource::ApiSourceAdvance_GetMToneItemState(bool& on, s32 tone) const {
    return m_advance->ApiAdvance_GetMToneItemState(on, tone, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_SetMToneItemPower(s32 power, s32 tone) {
    return m_advance->ApiAdvance_SetMToneItemPower(power, tone, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMToneItemPower(s32& power, s32 tone) const {
    return m_advance->ApiAdvance_GetMToneItemPower(power, tone, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_SetMToneItemPhase(s32 phase, s32 tone) {
    return m_advance->ApiAdvance_SetMToneItemPhase(phase, tone, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMToneItemPhase(s32& phase, s32 tone) const {
    return m_advance->ApiAdvance_GetMToneItemPhase(phase, tone, em_ApiChanId);
}

// Unlike the setters above, the work runs inside whileLoading for this channel.
ApiStatus CApiSource::ApiSourceAdvance_MToneApply() {
    return whileLoading(em_ApiChanId, [this] { return m_advance->ApiAdvance_MToneApply(em_ApiChanId); });
}

// The rate is read from m_advance and not from the samples, so sum must have been computed at the
// rate now in force. Samples played at twice their intended rate would put each tone at twice its
// frequency.
ApiStatus CApiSource::ApiMTone2Drv(const CApiAwgItem& sum) {
    AwgHandOff({m_s32ViCard, m_s32IviChan}).write([&](const AwgOutput& output) {
        output.setClock({FILTER_INTER, m_advance->ApiAdvance_GetMToneRate()});
        output.setWaitLevel();
        output.load(sum);
    });
    // Runs after write has returned, so it is not part of the hand-off above.
    ApiFunction2Drv();
    return API_OK;
}
