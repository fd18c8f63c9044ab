#include "fgen/api/source/advance/advance_mode.h"

#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

bool refusesAsIqPartner(const CApiSource& source) {
    const bool refuses = source.carriesIq() && source.m_s32IviChan == DRV_CH2;
    if (refuses)
        showWarning(WARN_CHANNEL_IS_IQ_PARTNER);
    return refuses;
}

void loadSelectedKind(CApiSource& source) {
    CApiAdvance& advance = *source.m_advance;
    // A kind that was handed back or recalled is stored with its generator still switched off.
    switch (const TApiAdvanceTypeEnum kind = advance.m_euAdvanceType) {
    case API_ADVANCETYPE_ARB:
        source.ApiSourceAdvance_SetArbDefaultWave();
        break;
    case API_ADVANCETYPE_MPULSE:
        advance.m_MPulse->SetMPulseState(true);
        source.ApiSourceAdvance_MPulseAPPly();
        break;
    case API_ADVANCETYPE_MTONE:
        advance.m_MTone->SetMToneState(true);
        source.ApiSourceAdvance_MToneApply();
        break;
    case API_ADVANCETYPE_SEQ:
        advance.m_Seq->SetSequenceState(true);
        source.ApiSourceAdvanceSequence_ApplyItems();
        break;
    default:
        advance.switchTo(kind, source.em_ApiChanId);
    }
}

s64 reapplyAmplitude(CApiSource& source) {
    const s64 amplitude = source.m_vol->m_s64Ampl;
    source.ApiSourceVoltage_SetVoltage(amplitude);
    return amplitude;
}

void reapplyPairAmplitude(CApiSource& source) {
    const s64 amplitude = reapplyAmplitude(source);
    if (CApiSource* partner = findSource(cardPartnerOf(source.em_ApiChanId)))
        partner->ApiSourceVoltage_SetVoltage(amplitude);
}

void settleAdvancedAmplitude(CApiSource& source) {
    if (const TAmplUnitEnum unit = displayUnit(source); unit != source.m_vol->m_euAmplUnit)
        source.ApiSourceVoltage_SetAmplUnit(unit);
    if (source.carriesIq())
        reapplyPairAmplitude(source);
    else
        reapplyAmplitude(source);
}

void rememberIqPartner(const CApiSource& source) {
    if (const CApiSource* partner = findSource(cardPartnerOf(source.em_ApiChanId))) {
        partner->m_advance->m_iq->SetbeforeIQSysMode2(partner->m_s32Mode);
        partner->m_advance->m_iq->SetbeforeIQAdvType2(partner->m_advance->m_euAdvanceType);
    }
}

void takeIqPartner(const CApiSource& source) {
    const ApiChan channel = cardPartnerOf(source.em_ApiChanId);
    CApiOutput* output = findOutput(source.em_ApiChanId);
    CApiSource* partner = findSource(channel);
    CApiOutput* partnerOutput = findOutput(channel);
    if (output == nullptr || partner == nullptr || partnerOutput == nullptr)
        return;

    partnerOutput->ApiOutput_SetStatus(false);
    output->ApiOutput_SetHighLoad(SOURCE_IMPEDANCE);
    partnerOutput->ApiOutput_SetHighLoad(SOURCE_IMPEDANCE);
    if (partner->m_s32Mode != API_MODE_ADVANCE) {
        partner->ApiSourceBase_SetSystemMode(API_MODE_ADVANCE);
        partner->ApiSourceAdvance_SetState(true);
    }
    partner->ApiSourceAdvance_SetType(API_ADVANCETYPE_IQ);
}

void enableSyncPolarityMenus(std::initializer_list<int> channels, bool enabled) {
    for (const int channel : channels)
        enableItem(channel, UI_SYNC_POLARITY, enabled);
}

void handBackIqPartner(CApiSource& source, std::initializer_list<int> menuChannels) {
    const ApiChan channel = cardPartnerOf(source.em_ApiChanId);
    CApiSource* partner = findSource(channel);
    CApiOutput* partnerOutput = findOutput(channel);
    source.m_advance->m_iq->ApiSourceAdvanceIQ_SetState(false, source.em_ApiChanId);
    if (partner == nullptr || partnerOutput == nullptr)
        return;

    CApiIQMod& partnerIq = *partner->m_advance->m_iq;
    // The second half of an amplified output has nothing of its own to go back to: it follows the first.
    const bool isSecondHalf = isAmplified();
    const TApiSysModeEnum mode = isSecondHalf ? source.m_s32Mode : partnerIq.GetbeforeIQSysMode2();
    const TApiAdvanceTypeEnum kind = partnerIq.GetbeforeIQAdvType2();
    partnerOutput->ApiOutput_SetStatusIQOpen(false);
    if (mode == API_MODE_ADVANCE && !isSecondHalf) {
        partner->ApiSourceAdvance_SetType(kind);
        return;
    }
    partnerIq.ApiSourceAdvanceIQ_SetState(false, channel);
    partner->ApiSourceBase_SetSystemMode(mode);
    showValue(channel, UI_MODE, mode);
    partner->m_advance->m_euAdvanceType = kind;
    showValue(channel, UI_ADVANCE_TYPE, kind);
    enableSyncPolarityMenus(menuChannels);
    reapplyAmplitude(*partner);
    source.runSteps({SetterStep::DiffBasic});
}
