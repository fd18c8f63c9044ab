/*
 * Holds a source's harmonic settings and keeps the rest of the source in step with them. The type,
 * mask and count decide which harmonic is the highest, so their setters store the value first and
 * then have the carrier frequency and the amplitudes checked again. The order's amplitude and
 * phase and those of the combined harmonics go through the same two helpers, which limit, store
 * and report a value through a reference to its field.
 */
#include "fgen/api/source/harmonic/harmonic.h"

#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/harmonic/harmonic_verify.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/amplitude_units.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"

namespace {

constexpr CheckOrigin ORIGIN = CheckOrigin::Harmonic;
constexpr ValueRange HARMONICS{LOWEST_HARMONIC, HIGHEST_HARMONIC};

/// The highest harmonic in use limits the carrier's frequency and all amplitudes.
void recheckForHighestHarmonic(CApiSource& source) {
    checkCarrierFreq(source, source.m_freq->m_s64Freq, ORIGIN);
    harmAmplCheckReset(source, ORIGIN);
}

// `member` is the field to set. Both lookups come before any change, so a failure leaves the field
// and the panel as they were.
ApiStatus setAmplitude(s64& member, s64 amplitude, UiParam id, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr || findOutput(channel) == nullptr)
        return API_ERROR;
    // verifyRange() limits `amplitude` in place, so everything below works with the limited value,
    // and only `status` still tells that a limit was hit.
    const TApiVerifyStatusEnum status = verifyRange(amplitude, harmAmplRangeCheck(*source));
    member = amplitude;

    // The field stays in 1e-7 Vpp; only the value for the panel is converted to the source's
    // amplitude unit, which also depends on load and waveform.
    const s64 shown =
        panel::vpp2ll(amplitude, loadOf(*source), source->m_func->m_function, source->m_vol->m_euAmplUnit);
    const PanelParam param{channel, id, VOLT_RATIO};
    param.notify(status, {LIMIT_HARMONIC_AMPLITUDE_LOW, LIMIT_HARMONIC_AMPLITUDE_HIGH}, shown);
    param.report(shown);
    // Gets the source and not the amplitude, so the field must have been set by now.
    harmAmplSyncOutput(*source);
    return API_OK;
}

ApiStatus setPhase(s64& member, s64 phase, UiParam id, ApiChan channel) {
    // A phase beyond one turn is limited, not wrapped: 370° arrives as 37000 and becomes 36000.
    const TApiVerifyStatusEnum status = verifyRange(phase, {0, FULL_TURN});
    // The notice gives the limit in whole degrees.
    PanelParam{channel, id}.notify(status, {LIMIT_HARMONIC_PHASE_LOW, LIMIT_HARMONIC_PHASE_HIGH}, phase / PHASE_RATIO);
    PanelParam{channel, id, PHASE_RATIO}.report(phase);
    member = phase;
    return API_OK;
}

// A harmonic's number selects an entry, so a wrong one is refused rather than clamped, which would
// change the settings of another harmonic.
ApiStatus refuseNumber(UiText notice, s32 limit, ApiChan channel) {
    SyncUI_ParmLimit(SIGN_UI_PARMLIMIT, channel, UI_HARMONIC_NUMBER, notice, limit);
    return API_ERR_INVALID_CONFIG;
}

} // namespace

// Writes the fields directly, without reports or checks, and so needs neither a channel nor a
// source.
void CApiHarmonic::init() {
    m_euHarmonicType = HARM_ORDER;
    m_u32UserHarmonic = 0;
    m_s32HarmCount = LOWEST_HARMONIC;
    m_s64HarmonicOrderAmpl = DEFAULT_HARMONIC_AMPLITUDE;
    m_s64HarmonicOrderPhase = 0;
    InitHarmItems();
}

s32 CApiHarmonic::highestHarmonic() const {
    if (m_euHarmonicType != HARM_COMBINE)
        return m_s32HarmCount;
    // Searches downwards: with harmonics 2 and 5 combined (mask 0x12) it stops at 5. An empty
    // combination ends at 2, which is never tested itself.
    s32 number = HIGHEST_HARMONIC;
    while (number > LOWEST_HARMONIC && !isCombined(number))
        --number;
    return number;
}

ApiStatus CApiHarmonic::SetEuHarmonicType(THarmonicTypeEnum type, ApiChan channel) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    // Must be stored before the recheck, which is handed only the source and not the new type.
    m_euHarmonicType = type;
    showValue(channel, UI_HARMONIC_TYPE, type);
    recheckForHighestHarmonic(*source);
    return API_OK;
}

ApiStatus CApiHarmonic::SetUserHarmonic(u32 mask, ApiChan channel) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    // The mask is kept as given. Only bits 1 to 19 are ever tested here, so the others affect
    // neither the text nor the highest harmonic, yet GetUserHarmonic() returns them.
    m_u32UserHarmonic = mask;
    showValue(channel, UI_HARMONIC_MASK, maskText());
    recheckForHighestHarmonic(*source);
    verifyAmplAndOffset(*source, source->m_vol->m_s64Ampl, ORIGIN);
    harmAmplSyncOutput(*source);
    return API_OK;
}

std::string CApiHarmonic::maskText() const {
    // Harmonics 2 and 4 (mask 0xA) give X101 followed by sixteen zeros.
    std::string text = "X";
    for (s32 number = LOWEST_HARMONIC; number <= HIGHEST_HARMONIC; ++number)
        text += isCombined(number) ? '1' : '0';
    return text;
}

ApiStatus CApiHarmonic::Sets32HarmonicCount(s32 count, ApiChan channel) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const PanelParam param{channel, UI_HARMONIC_COUNT};
    // A count outside 2 to 20 is limited, not refused: 25 is stored and reported as 20. While the
    // type is HARM_COMBINE it is stored all the same, but highestHarmonic() does not use it.
    m_s32HarmCount = param.clamp(count, HARMONICS, {LIMIT_HARMONIC_COUNT_LOW, LIMIT_HARMONIC_COUNT_HIGH});
    param.report(m_s32HarmCount);
    recheckForHighestHarmonic(*source);
    verifyAmplAndOffset(*source, source->m_vol->m_s64Ampl, ORIGIN);
    return API_OK;
}

ApiStatus CApiHarmonic::Sets64HarmonicOrderAmpl(s64 amplitude, ApiChan channel) {
    return setAmplitude(m_s64HarmonicOrderAmpl, amplitude, UI_HARMONIC_ORDER_AMPLITUDE, channel);
}

ApiStatus CApiHarmonic::Sets32HarmonicOrderPhase(s32 phase, ApiChan channel) {
    return setPhase(m_s64HarmonicOrderPhase, phase, UI_HARMONIC_ORDER_PHASE, channel);
}

ApiStatus CApiHarmonic::Sets64HarmonicCombineAmpl(s32 number, s64 amplitude, ApiChan channel) {
    // Two tests, so that the notice names the limit that was passed: 21 reports 20, and 1 reports
    // 2.
    if (number > HIGHEST_HARMONIC)
        return refuseNumber(LIMIT_HARMONIC_NUMBER_HIGH, HIGHEST_HARMONIC, channel);
    if (number < LOWEST_HARMONIC)
        return refuseNumber(LIMIT_HARMONIC_NUMBER_LOW, LOWEST_HARMONIC, channel);
    // The array does not check its index, so the number must have passed the tests above.
    return setAmplitude(m_HarmonicItems[itemId2RealSeqId(number)].HarmonicAmpl, amplitude,
                        indexed(UI_HARMONIC_AMPLITUDE, number), channel);
}

ApiStatus CApiHarmonic::Sets32HarmonicCombinePhase(s32 number, s32 phase, ApiChan channel) {
    if (!HARMONICS.contains(number))
        return refuseNumber(LIMIT_HARMONIC_NUMBER_HIGH, HIGHEST_HARMONIC, channel);
    return setPhase(m_HarmonicItems[itemId2RealSeqId(number)].HarmonicPhase, phase, indexed(UI_HARMONIC_PHASE, number),
                    channel);
}

ApiStatus CApiHarmonic::Gets64HarmonicCombineAmpl(s32 number, s64& amplitude, ApiChan /*channel*/) const {
    // Unlike the setter, a wrong number sends no notice to the panel, and `amplitude` is left
    // untouched.
    if (!HARMONICS.contains(number))
        return API_ERR_INVALID_CONFIG;
    return copyOut(amplitude, m_HarmonicItems[itemId2RealSeqId(number)].HarmonicAmpl);
}

ApiStatus CApiHarmonic::Gets32HarmonicCombinePhase(s32 number, s32& phase) const {
    if (!HARMONICS.contains(number))
        return API_ERR_INVALID_CONFIG;
    // setPhase() keeps the stored value within one turn, so narrowing it to 32 bits loses nothing.
    return copyOut(phase, static_cast<s32>(m_HarmonicItems[itemId2RealSeqId(number)].HarmonicPhase));
}
