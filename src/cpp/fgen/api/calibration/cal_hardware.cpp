// The trims and readings that the factory reaches directly.
#include "fgen/api/calibration/calibration.h"

#include "fgen/api/calibration/card_maintenance.h"
#include "fgen/api/calibration/comparator_search.h"
#include "fgen/api/memory/memory.h"
#include "fgen/ivifgen/ivifgen.h"
#include "include/type/numeric.h"
#include "platform/log.h"
#include "platform/pause.h"

namespace {

constexpr s64 COMPARATOR_SETTLING = platform::MILLISECOND;
/// The factory gives a card its identity in this slot.
constexpr int IDENTITY_SLOT = 4;

/// The peripheral file would count as damaged with a duty that is no number.
ApiStatus keepDuty(f32& kept, f32 duty) {
    if (!std::isfinite(duty))
        return API_ERROR;
    kept = duty;
    return API_OK;
}

u32 cardCount() {
    return static_cast<u32>(CApiMemory::getMaxChanNum());
}

} // namespace

ApiStatus CApiCalibration::ApiCalibration_SetKavelZero(s32 range, s64 value) {
    IviFgen_ConfigureCalZeroOffset(m_s32ViCard, m_s32IVIChannelId, range, value);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetOtPwm(f32 duty) {
    IviFgen_ConfigureOtPwm(m_s32ViCard, m_s32IVIChannelId, duty);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetXadcPwmDuty(f32 duty) {
    IviFgen_ConfigureExtModulationCalData(m_s32ViCard, m_s32IVIChannelId, duty);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetAdcValue(s32 code) {
    LOG("Reference frequency code %d on card %d\n", code, m_s32ViCard);
    IviFgen_ConfigureCalibrationFreq(m_s32ViCard, code, code);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetOTData(f32 duty) {
    return keepDuty(stPeriCal.f32OTDuty, duty);
}

ApiStatus CApiCalibration::ApiCalibration_SetExtModData(f32 duty) {
    return keepDuty(stPeriCal.f32ExtModDuty, duty);
}

ApiStatus CApiCalibration::ApiCalibration_GetXadcData(s32& reading) const {
    IviFgen_ReadExtModulationCalData(m_s32ViCard, m_s32IVIChannelId, reading);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_GetOxpState(bool& overTemperature, bool& overVoltage) const {
    IviFgen_ReadOxpState(m_s32ViCard, m_s32IVIChannelId, overTemperature, overVoltage);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_GetExtDacData(u32& code) const {
    code = findComparatorThreshold([](s32 level) {
        IviFgen_ConfigureTriggerLevel(level);
        platform::pauseMicroseconds(COMPARATOR_SETTLING);
        return IviFgen_QueryTriggerLevel();
    });
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetNcoState(bool on) {
    m_bNcoCalState = m_bNco = on;
    IviFgen_ConfigureNcoState(m_s32ViCard, on);
    if (on)
        IviFgen_ConfigureNcoFreq(m_s32ViCard, NCO_CAL_FREQUENCY);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetPpuCal() {
    LOG("Calibrating the links of card %d\n", m_s32ViCard);
    IviFgen_ConfigureCalibrationPpu(m_s32ViCard);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_GetPhaseFineDelayData() {
    IviFgen_ConfigurePhaseDelayV2(cardCount(), m_u32PhaseFineDelay);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetPhaseDelayData(s32 delay2, s32 delay3, s32 delay4) {
    const auto withFineDelay = [this](size_t position, s32 delay) {
        return m_s32PhaseDelay[position] = saturatingAdd(delay, static_cast<s32>(m_u32PhaseFineDelay[position]));
    };
    stPhaseCal = {withFineDelay(1, delay2), withFineDelay(2, delay3), withFineDelay(3, delay4)};
    IviFgen_ConfigurePhaseDelay(cardCount(), m_s32PhaseDelay);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetCalMode(bool on) {
    m_bCalMode = on;
    return statusOf(maintenance::readAllIdentities());
}

ApiStatus CApiCalibration::ApiCalibration_SetDDRData(s32 cardNumber) {
    if (cardNumber < 1 || cardNumber > MAX_CHANNELS)
        return API_OK;
    const auto taps = maintenance::measureDdrTaps((cardNumber + 1) / 2, m_s32ViCard, m_s32IVIChannelId);
    if (taps)
        stDDRCal.at(static_cast<size_t>(m_s32ViCard)) = *taps;
    return statusOf(taps.has_value());
}

ApiStatus CApiCalibration::ApiCalibration_SetCardDna(std::string_view identity) {
    return maintenance::writeIdentity(IDENTITY_SLOT, identity);
}

ApiStatus CApiCalibration::ApiCalibration_GetCardDna(RString& identity) const {
    return maintenance::storedIdentity(m_s32ViCard, identity);
}
