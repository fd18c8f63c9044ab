// The channel source's modulation settings.
#include "fgen/api/source/source.h"

#include "fgen/api/source/function/function.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"

namespace {

using enum SetterStep;

constexpr SetterRoute MOD_ROUTE{.accepted = {TrackModulation}, .always = {DiffModulation}};
/// For the settings of FM and FSK that change which frequencies the signal passes through.
constexpr SetterRoute SPAN_ROUTE{.accepted = {TrackModulation}, .always = {RebuildCompensation, DiffModulation}};

} // namespace

ApiStatus CApiSource::ApiSourceMod_SetType(TModTypeEnum type) {
    return applySetting(MOD_ROUTE, [&] {
        // A running channel stops for a change of type, and is restarted even when the type stays.
        const bool running = IviFgen_GetAbortGeneration(m_s32ViCard, m_s32IviChan) != 0;
        if (running && type != m_mod->m_euModType)
            IviFgen_AbortGeneration(m_s32ViCard, m_s32IviChan, false);
        m_mod->ApiSourceMod_SetType(type, em_ApiChanId);
        if (running)
            IviFgen_AbortGeneration(m_s32ViCard, m_s32IviChan, true);
    });
}

ApiStatus CApiSource::ApiSourceMod_GetType(TModTypeEnum& type) const {
    return m_mod->ApiSourceMod_GetType(type);
}

ApiStatus CApiSource::switchModulation(TModTypeEnum type, bool on) {
    // clang-format off
    switch (type) {
    case MOD_AM:  return ApiSourceMod_SetAmModState(on);
    case MOD_FM:  return ApiSourceMod_SetFmModState(on);
    case MOD_PM:  return ApiSourceMod_SetPmModState(on);
    case MOD_SUM: return ApiSourceMod_SetSumState(on);
    case MOD_ASK: return ApiSourceMod_SetAskModState(on);
    case MOD_FSK: return ApiSourceMod_SetFskModState(on);
    case MOD_PSK: return ApiSourceMod_SetPskModState(on);
    case MOD_PWM: return ApiSourceMod_SetPwmModState(on);
    default:      return API_ERR_INVALID_CONFIG;
    }
    // clang-format on
}

// ---- AM ----

ApiStatus CApiSource::ApiSourceMod_SetAmModState(bool on) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAm_SetAmModState(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAmModState(bool& on) const {
    return m_mod->ApiSourceModAm_GetAmModState(on);
}

ApiStatus CApiSource::ApiSourceMod_SetAmModSource(TModSourceTypeEnum source) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAm_SetAmModSource(source, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAmModSource(TModSourceTypeEnum& source) const {
    return m_mod->ApiSourceModAm_GetAmModSource(source);
}

ApiStatus CApiSource::ApiSourceMod_SetAmModFreq(s64 frequency) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAm_SetAmModFreq(frequency, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAmModFreq(s64& frequency) const {
    return m_mod->ApiSourceModAm_GetAmModFreq(frequency);
}

ApiStatus CApiSource::ApiSourceMod_SetAmModShape(TModShapeEnum shape) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAm_SetAmModShape(shape, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAmModShape(TModShapeEnum& shape) const {
    return m_mod->ApiSourceModAm_GetAmModShape(shape);
}

ApiStatus CApiSource::ApiSourceMod_SetAmDepth(s64 depth) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAm_SetAmDepth(depth, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAmDepth(s64& depth) const {
    return m_mod->ApiSourceModAm_GetAmDepth(depth);
}

ApiStatus CApiSource::ApiSourceMod_SetAmDssc(bool on) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAm_SetAmDssc(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAmDssc(bool& on) const {
    return m_mod->ApiSourceModAm_GetAmDssc(on);
}

// ---- FM ----

ApiStatus CApiSource::ApiSourceMod_SetFmModState(bool on) {
    return applySetting(SPAN_ROUTE, [&] { m_mod->ApiSourceModFm_SetFmModState(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFmModState(bool& on) const {
    return m_mod->ApiSourceModFm_GetFmModState(on);
}

ApiStatus CApiSource::ApiSourceMod_SetFmModSource(TModSourceTypeEnum source) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModFm_SetFmModSource(source, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFmModSource(TModSourceTypeEnum& source) const {
    return m_mod->ApiSourceModFm_GetFmModSource(source);
}

ApiStatus CApiSource::ApiSourceMod_SetFmModFreq(s64 frequency) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModFm_SetFmModFreq(frequency, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFmModFreq(s64& frequency) const {
    return m_mod->ApiSourceModFm_GetFmModFreq(frequency);
}

ApiStatus CApiSource::ApiSourceMod_SetFmModShape(TModShapeEnum shape) {
    return applySetting(SPAN_ROUTE, [&] { m_mod->ApiSourceModFm_SetFmModShape(shape, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFmModShape(TModShapeEnum& shape) const {
    return m_mod->ApiSourceModFm_GetFmModShape(shape);
}

ApiStatus CApiSource::ApiSourceMod_SetFmFreqDeviation(s64 deviation) {
    return applySetting(SPAN_ROUTE, [&] { m_mod->ApiSourceModFm_SetFmFreqDeviation(deviation, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFmFreqDeviation(s64& deviation) const {
    return m_mod->ApiSourceModFm_GetFmFreqDeviation(deviation);
}

// ---- PM ----

ApiStatus CApiSource::ApiSourceMod_SetPmModState(bool on) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPm_SetPmModState(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPmModState(bool& on) const {
    return m_mod->ApiSourceModPm_GetPmModState(on);
}

ApiStatus CApiSource::ApiSourceMod_SetPmModSource(TModSourceTypeEnum source) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPm_SetPmModSource(source, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPmModSource(TModSourceTypeEnum& source) const {
    return m_mod->ApiSourceModPm_GetPmModSource(source);
}

ApiStatus CApiSource::ApiSourceMod_SetPmModFreq(s64 frequency) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPm_SetPmModFreq(frequency, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPmModFreq(s64& frequency) const {
    return m_mod->ApiSourceModPm_GetPmModFreq(frequency);
}

ApiStatus CApiSource::ApiSourceMod_SetPmModShape(TModShapeEnum shape) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPm_SetPmModShape(shape, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPmModShape(TModShapeEnum& shape) const {
    return m_mod->ApiSourceModPm_GetPmModShape(shape);
}

ApiStatus CApiSource::ApiSourceMod_SetPmPhaseDeviation(s64 deviation) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPm_SetPmPhaseDeviation(deviation, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPmPhaseDeviation(s64& deviation) const {
    return m_mod->ApiSourceModPm_GetPmPhaseDeviation(deviation);
}

// ---- PWM ----

ApiStatus CApiSource::ApiSourceMod_SetPwmModState(bool on) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPwm_SetPwmModState(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPwmModState(bool& on) const {
    return m_mod->ApiSourceModPwm_GetPwmModState(on);
}

ApiStatus CApiSource::ApiSourceMod_SetPwmModSource(TModSourceTypeEnum source) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPwm_SetPwmModSource(source, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPwmModSource(TModSourceTypeEnum& source) const {
    return m_mod->ApiSourceModPwm_GetPwmModSource(source);
}

ApiStatus CApiSource::ApiSourceMod_SetPwmModFreq(s64 frequency) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPwm_SetPwmModFreq(frequency, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPwmModFreq(s64& frequency) const {
    return m_mod->ApiSourceModPwm_GetPwmModFreq(frequency);
}

ApiStatus CApiSource::ApiSourceMod_SetPwmModShape(TModShapeEnum shape) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPwm_SetPwmModShape(shape, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPwmModShape(TModShapeEnum& shape) const {
    return m_mod->ApiSourceModPwm_GetPwmModShape(shape);
}

ApiStatus CApiSource::ApiSourceMod_SetPwmDevWidth(s64 width) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPwm_SetPwmDevWidth(width, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPwmDevWidth(s64& width) const {
    return m_mod->ApiSourceModPwm_GetPwmDevWidth(width);
}

ApiStatus CApiSource::ApiSourceMod_SetPwmDutyDev(s64 duty) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPwm_SetPwmDutyDev(duty, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPwmDutyDev(s64& duty) const {
    return m_mod->ApiSourceModPwm_GetPwmDutyDev(duty);
}

// ---- ASK ----

ApiStatus CApiSource::ApiSourceMod_SetAskModState(bool on) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAsk_SetAskModState(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAskModState(bool& on) const {
    return m_mod->ApiSourceModAsk_GetAskModState(on);
}

ApiStatus CApiSource::ApiSourceMod_SetAskModSource(TModSourceTypeEnum source) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAsk_SetAskModSource(source, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAskModSource(TModSourceTypeEnum& source) const {
    return m_mod->ApiSourceModAsk_GetAskModSource(source);
}

ApiStatus CApiSource::ApiSourceMod_SetAskModRate(s64 rate) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAsk_SetAskModRate(rate, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAskModRate(s64& rate) const {
    return m_mod->ApiSourceModAsk_GetAskModRate(rate);
}

ApiStatus CApiSource::ApiSourceMod_SetAskModVoltage(s64 voltage) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAsk_SetAskModVoltage(voltage, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAskModVoltage(s64& voltage) const {
    return m_mod->ApiSourceModAsk_GetAskModVoltage(voltage);
}

ApiStatus CApiSource::ApiSourceMod_SetAskPolarity(TPolarityEnum polarity) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAsk_SetAskPolarity(polarity, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAskPolarity(TPolarityEnum& polarity) const {
    return m_mod->ApiSourceModAsk_GetAskPolarity(polarity);
}

ApiStatus CApiSource::ApiSourceMod_SetAskExtSourPort(s32 port) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModAsk_SetAskExtSourPort(port, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetAskExtSourPort(s32& port) const {
    return m_mod->ApiSourceModAsk_GetAskExtSourPort(port);
}

// ---- FSK ----

ApiStatus CApiSource::ApiSourceMod_SetFskModState(bool on) {
    return applySetting(SPAN_ROUTE, [&] { m_mod->ApiSourceModFsk_SetFskModState(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFskModState(bool& on) const {
    return m_mod->ApiSourceModFsk_GetFskModState(on);
}

ApiStatus CApiSource::ApiSourceMod_SetFskModSource(TModSourceTypeEnum source) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModFsk_SetFskModSource(source, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFskModSource(TModSourceTypeEnum& source) const {
    return m_mod->ApiSourceModFsk_GetFskModSource(source);
}

ApiStatus CApiSource::ApiSourceMod_SetFskModRate(s64 rate) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModFsk_SetFskModRate(rate, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFskModRate(s64& rate) const {
    return m_mod->ApiSourceModFsk_GetFskModRate(rate);
}

ApiStatus CApiSource::ApiSourceMod_SetFskHopFreq(s64 hop) {
    return applySetting(SPAN_ROUTE, [&] { m_mod->ApiSourceModFsk_SetFskHopFreq(hop, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFskHopFreq(s64& hop) const {
    return m_mod->ApiSourceModFsk_GetFskHopFreq(hop);
}

ApiStatus CApiSource::ApiSourceMod_SetFskPolarity(TPolarityEnum polarity) {
    return applySetting(SPAN_ROUTE, [&] { m_mod->ApiSourceModFsk_SetFskPolarity(polarity, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFskPolarity(TPolarityEnum& polarity) const {
    return m_mod->ApiSourceModFsk_GetFskPolarity(polarity);
}

ApiStatus CApiSource::ApiSourceMod_SetFskExtSourPort(s32 port) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModFsk_SetFskExtSourPort(port, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetFskExtSourPort(s32& port) const {
    return m_mod->ApiSourceModFsk_GetFskExtSourPort(port);
}

// ---- PSK ----

ApiStatus CApiSource::ApiSourceMod_SetPskModState(bool on) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPsk_SetPskModState(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPskModState(bool& on) const {
    return m_mod->ApiSourceModPsk_GetPskModState(on);
}

ApiStatus CApiSource::ApiSourceMod_SetPskModSource(TModSourceTypeEnum source) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPsk_SetPskModSource(source, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPskModSource(TModSourceTypeEnum& source) const {
    return m_mod->ApiSourceModPsk_GetPskModSource(source);
}

ApiStatus CApiSource::ApiSourceMod_SetPskModRate(s64 rate) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPsk_SetPskModRate(rate, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPskModRate(s64& rate) const {
    return m_mod->ApiSourceModPsk_GetPskModRate(rate);
}

ApiStatus CApiSource::ApiSourceMod_SetPskModPhase(s64 phase) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPsk_SetPskModPhase(phase, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPskModPhase(s64& phase) const {
    return m_mod->ApiSourceModPsk_GetPskModPhase(phase);
}

ApiStatus CApiSource::ApiSourceMod_SetPskPolarity(TPolarityEnum polarity) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPsk_SetPskPolarity(polarity, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPskPolarity(TPolarityEnum& polarity) const {
    return m_mod->ApiSourceModPsk_GetPskPolarity(polarity);
}

ApiStatus CApiSource::ApiSourceMod_SetPskExtSourPort(s32 port) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModPsk_SetPskExtSourPort(port, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetPskExtSourPort(s32& port) const {
    return m_mod->ApiSourceModPsk_GetPskExtSourPort(port);
}

// ---- SUM ----

ApiStatus CApiSource::ApiSourceMod_SetSumState(bool on) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModSum_SetSumState(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetSumState(bool& on) const {
    return m_mod->ApiSourceModSum_GetSumState(on);
}

ApiStatus CApiSource::ApiSourceMod_SetSumFrequency(s64 frequency) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModSum_SetSumFrequency(frequency, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetSumFrequency(s64& frequency) const {
    return m_mod->ApiSourceModSum_GetSumFrequency(frequency);
}

ApiStatus CApiSource::ApiSourceMod_SetSumScale(s64 scale) {
    return applySetting(MOD_ROUTE, [&] { m_mod->ApiSourceModSum_SetSumScale(scale, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceMod_GetSumScale(s64& scale) const {
    return m_mod->ApiSourceModSum_GetSumScale(scale);
}

ApiStatus CApiSource::ApiSourceMod_SetSumFunction(TModShapeEnum function) {
    return trySetting(MOD_ROUTE, [&] {
        if (m_mod->m_sum->m_sumSource != SUM_SOURCE_INT)
            return API_ERR_INVALID_CONFIG;
        return m_mod->ApiSourceModSum_SetSumFunction(function, em_ApiChanId);
    });
}

ApiStatus CApiSource::ApiSourceMod_GetSumFunction(TModShapeEnum& function) const {
    return m_mod->ApiSourceModSum_GetSumFunction(function);
}

ApiStatus CApiSource::ApiSourceMod_SetSumSource(TSumSourceEnum source) {
    return trySetting(MOD_ROUTE, [&] {
        m_mod->ApiSourceModSum_SetSumSource(source, em_ApiChanId);
        const CApiSource* partner = CApiSUM::findPartner(em_ApiChanId);
        if (!CApiSUM::isChannel(source) || partner == nullptr || partner->m_func->m_function != BASIC_WAVE_DC)
            return API_OK;
        showWarning(WARN_SUM_PARTNER_IS_DC);
        return API_ERR_INVALID_CONFIG;
    });
}

ApiStatus CApiSource::ApiSourceMod_GetSumSource(TSumSourceEnum& source) const {
    return m_mod->ApiSourceModSum_GetSumSource(source);
}
