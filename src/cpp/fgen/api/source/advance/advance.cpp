#include "fgen/api/source/advance/advance.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/voltage.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"

#include <utility>

namespace {

void reportPattern(const CApiPattern& pattern, ApiChan channel) {
    showValue(channel, UI_PATTERN_RATE, {pattern.GetPatternBaud(), FREQ_RATIO});
    showValue(channel, UI_PATTERN_FILE, pattern.GetPatternFilePath());
    showValue(channel, UI_PATTERN_FILE_KIND, pattern.GetPatternFileDataType());
    showValue(channel, UI_PATTERN_4B5B, pattern.GetPatternB4B5En());
    showValue(channel, UI_PATTERN_DISPARITY, pattern.GetPatternB8B10Disparity());
    showValue(channel, UI_PATTERN_8B10B, pattern.GetPatternB8B10En());
    showValue(channel, UI_PATTERN_LINE_CODE, pattern.GetPatternEncodeType());
    showValue(channel, UI_PATTERN_NOTATION, pattern.GetPatternDataType());
}

/// The channel must not go on playing what its memory held before, and the user did not ask for the default pattern.
void fallBackToDefaults(CApiPattern& pattern, ApiChan channel) {
    if (CApiOutput* output = findOutput(channel))
        output->ApiOutput_SetStatus(false);
    showWarning(WARN_PATTERN_RESET);
    pattern.init();
    reportPattern(pattern, channel);
    pattern.SetPatternState(true);
    pattern.SetPatternVoltageType(pattern.GetPatternVoltageType(), channel);
    pattern.SetPatternDataInputType(INPUT_PATTERN, channel);
    pattern.SetIsApply(channel, true);
    pattern.SetPartternApply(channel);
}

TApiAdvanceTypeEnum orArb(bool on, TApiAdvanceTypeEnum kind) {
    return on ? kind : API_ADVANCETYPE_ARB;
}

} // namespace

CApiAdvance::CApiAdvance(ApiChan channel, int slot)
    : m_s32IviChan(cardOutputOf(channel)), m_s32ViCard(slot - 1), m_iq(std::make_unique<CApiIQMod>(slot)) {}

void CApiAdvance::init() {
    rst();
    m_MPulse->init();
    m_iq->init();
    m_Pattern->init();
}

void CApiAdvance::rst() {
    m_bAdvanceEnState = false;
    m_euAdvanceType = API_ADVANCETYPE_ARB;
    m_Seq->rst();
    m_Prbs->rst();
}

ApiStatus CApiAdvance::ApiAdvance_SetType(TApiAdvanceTypeEnum kind, ApiChan channel) {
    if (kind != m_euAdvanceType || kind == API_ADVANCETYPE_PATTERN || kind == API_ADVANCETYPE_IQ)
        switchTo(kind, channel);
    return API_OK;
}

void CApiAdvance::switchTo(TApiAdvanceTypeEnum kind, ApiChan channel) {
    const TApiAdvanceTypeEnum previous = std::exchange(m_euAdvanceType, kind);
    // The PRBS comes first: switching it off writes its own clock, which the selected generator then replaces.
    ConfigPrbs(kind == API_ADVANCETYPE_PRBS, channel);
    ConfigSequence(kind == API_ADVANCETYPE_SEQ, channel);
    ConfigMPulse(kind == API_ADVANCETYPE_MPULSE, channel);
    ConfigMTone(kind == API_ADVANCETYPE_MTONE, channel);
    ConfigPattern(kind == API_ADVANCETYPE_PATTERN, channel);
    ConfigIQ(kind == API_ADVANCETYPE_IQ, channel);
    ConfigArb(kind == API_ADVANCETYPE_ARB, channel);
    callSource(channel, &CApiSource::ApiFunction2Drv);
    if (previous == API_ADVANCETYPE_MTONE) // which set the other half of an amplified output for the tones' peak too
        SendDiff_ConfigureBaiscPara(channel);
    showValue(channel, UI_ADVANCE_TYPE, kind);
}

ApiStatus CApiAdvance::ApiAdvance_SetArbState(bool on, ApiChan channel) {
    return ApiAdvance_SetType(on ? API_ADVANCETYPE_ARB : API_ADVANCETYPE_PRBS, channel);
}

ApiStatus CApiAdvance::ApiAdvance_SetSequenceState(bool on, ApiChan channel) {
    return ApiAdvance_SetType(orArb(on, API_ADVANCETYPE_SEQ), channel);
}

ApiStatus CApiAdvance::ApiAdvance_SetPatternState(bool on, ApiChan channel) {
    return ApiAdvance_SetType(orArb(on, API_ADVANCETYPE_PATTERN), channel);
}

ApiStatus CApiAdvance::ApiAdvance_SetPRBSState(bool on, ApiChan channel) {
    return ApiAdvance_SetType(orArb(on, API_ADVANCETYPE_PRBS), channel);
}

ApiStatus CApiAdvance::ApiAdvance_SetMPulseState(bool on, ApiChan channel) {
    return ApiAdvance_SetType(orArb(on, API_ADVANCETYPE_MPULSE), channel);
}

ApiStatus CApiAdvance::ApiAdvance_SetMToneState(bool on, ApiChan channel) {
    return ApiAdvance_SetType(orArb(on, API_ADVANCETYPE_MTONE), channel);
}

ApiStatus CApiAdvance::ApiAdvance_SetIQState(bool on, ApiChan channel) {
    return ApiAdvance_SetType(orArb(on, API_ADVANCETYPE_IQ), channel);
}

void CApiAdvance::ConfigPrbs(bool on, ApiChan channel) {
    m_Prbs->SetPRBSState(on);
    if (on)
        m_Prbs->PRBSBaseInit(channel);
    m_Prbs->PRBSApply(channel);
}

void CApiAdvance::ConfigSequence(bool on, ApiChan channel) {
    m_Seq->SetSequenceState(on);
    if (!on)
        return;
    enableItem(channel, UI_SEQ_MENU, false);
    m_Seq->ApplyList(channel);
    enableItem(channel, UI_SEQ_MENU, true);
}

void CApiAdvance::ConfigMPulse(bool on, ApiChan channel) {
    m_MPulse->SetMPulseState(on);
    if (on)
        m_MPulse->MPulseApply(channel);
}

void CApiAdvance::ConfigMTone(bool on, ApiChan channel) {
    m_MTone->SetMToneState(on);
    if (on)
        m_MTone->MToneApply(channel);
}

void CApiAdvance::ConfigPattern(bool on, ApiChan channel) {
    if (CApiSource* source = findSource(channel); on && source)
        source->m_vol->ApiSourceVoltage_VeriPatternLevType(channel);
    m_Pattern->SetPatternState(on);
    if (on && m_Pattern->SetPartternApply(channel) == API_ERROR)
        fallBackToDefaults(*m_Pattern, channel);
}

void CApiAdvance::ConfigIQ(bool on, ApiChan channel) {
    m_iq->ApiSourceAdvanceIQ_SetState(on, channel);
    if (!on)
        return;
    m_iq->ApiSourceAdvanceIQ_Apply(channel);
    // A Q channel that joins after its samples were loaded has just been given the clock of its PRBS.
    if (m_s32IviChan == DRV_CH2)
        callSource(cardPartnerOf(channel), &CApiSource::ApiIQClock2Drv);
}

void CApiAdvance::ConfigArb(bool on, ApiChan channel) {
    m_arb->SetArbState(on);
    if (on)
        m_arb->SetArbDefaultWave(channel);
}
