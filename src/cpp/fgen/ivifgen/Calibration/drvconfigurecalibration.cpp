/*
 * Passes calibration commands, tables and readings between the caller and the device adapters.
 * Most functions go through onCard or onChannel, which drop the call when the card or channel is
 * not registered. The exceptions are the DDR reads, which make the check themselves, and the phase
 * calibration, which spans several cards and makes none. Readings come back through reference
 * parameters.
 */
#include "fgen/ivifgen/Calibration/drvconfigurecalibration.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"
#include "include/type/numeric.h"

namespace {

/// Records only which cards are registered.
struct CalibrationRecord : DrvChannel {};

Family<CalibrationRecord> m_CalStorage;

// The pack holds references and is passed on as lvalues, so an adapter that takes an output by
// reference writes straight into the caller's variable. Nothing reports that a call was dropped.
void onCard(auto adapter, int card, auto&&... values) {
    if (m_CalStorage.has(card))
        adapter(card, values...);
}

// Looks up the channel as well as the card, so a bad channel number on a registered card is
// dropped too.
void onChannel(auto adapter, int card, int channel, auto&&... values) {
    if (m_CalStorage.find(card, channel))
        adapter(card, channel, values...);
}

// Counts whole rows only: with five columns, 12 values make 2 rows and the last 2 values are not
// counted. The division comes before the narrowing to int, which saturates.
int rowCount(std::span<const s64> rows) {
    return saturate<int>(rows.size() / DEV_GAIN_BOUND_COLUMNS);
}

} // namespace

void IviFgen_AttrCal_InitCallback(int card) {
    m_CalStorage.add(card);
}

int IviFgen_CalDestoryCallback(int card) {
    return m_CalStorage.remove(card);
}

void IviFgen_ConfigureDdrRst(int card, bool reset) {
    onCard(IviFgen_ConfigureDDRCalRst_WriteDevice, card, reset);
}

void IviFgen_ReadDdrCalData(int card, int /*channel*/, bool ddrInit, u32& coarseTap, u64& writeLevelTaps, u64& mprTaps,
                            u64& prbsDqsTaps, u64& dqIdelayTaps, u32& deviceTemp) {
    // Callers should set the six outputs beforehand, as an early return leaves them as they were.
    if (!ddrInit || !m_CalStorage.has(card))
        return;
    const TDevDDRCalStru taps = IviFgen_DdrSkipTap_ReadDevice(card);
    coarseTap = taps.po_coarse_tap;
    writeLevelTaps = taps.po_stg3_taps;
    mprTaps = taps.po_stg2_taps;
    prbsDqsTaps = taps.pi_stg2_taps;
    dqIdelayTaps = taps.idelay_taps;
    deviceTemp = taps.cal_device_temp;
}

void IviFgen_WriteDdrCalData(int card, u32 coarseTap, u64 writeLevelTaps, u64 mprTaps, u64 prbsDqsTaps,
                             u64 dqIdelayTaps, u32 deviceTemp) {
    // The braces fill TDevDDRCalStru by position, so the arguments must follow its declaration
    // order. Several are u64, and swapping two of those would compile.
    onCard(IviFgen_DdrSkipTap_WriteDevice, card,
           TDevDDRCalStru{coarseTap, writeLevelTaps, mprTaps, prbsDqsTaps, dqIdelayTaps, deviceTemp});
}

void IviFgen_ReadDdrCalCompleteStatus(int card, u32& complete) {
    // The adapter returns its value instead of filling a reference, so onCard cannot be used here.
    if (m_CalStorage.has(card))
        complete = IviFgen_DdrCalInitComplete_ReadDevice(card);
}

void IviFgen_ConfigureCalibrationPpu(int card) {
    onCard(IviFgen_ConfigureCalPpu_WriteDevice, card);
}

void IviFgen_ConfigureNcoState(int card, bool on) {
    onCard(IviFgen_ConfigureNcoState_WriteDevice, card, on);
}

void IviFgen_ConfigureNcoFreq(int card, s64 freq) {
    onCard(IviFgen_ConfigureNcoFreq_WriteDevice, card, freq);
}

void IviFgen_ConfigureNcoCode(int card, int code) {
    // Keeps the low 16 bits without a range check: -1 becomes 65535 and 65536 becomes 0.
    onCard(IviFgen_ConfigureNcoCode_WriteDevice, card, static_cast<u16>(code));
}

void IviFgen_ConfigureCalibrationFreq(int card, int codeA, int codeB) {
    onCard(IviFgen_ConfigureAD5312_WriteDevice, card, codeA, codeB);
}

void IviFgen_ConfigureCalibrationShiftAttr(int card, int channel, int fineGain, bool limitLink) {
    onChannel(IviFgen_ConfigureShiftAttr_WriteDevice, card, channel, fineGain, limitLink);
}

void IviFgen_ConfigureCalibrationHighAttr(int card, int channel, int coarseGain, bool highRange) {
    onChannel(IviFgen_ConfigureHighAttr_WriteDevice, card, channel, coarseGain, highRange);
}

void IviFgen_ConfigureCalibrationKavelAmplCofe(int card, int channel, int trim) {
    onChannel(IviFgen_ConfigureKavelAmplCofe_WriteDevice, card, channel, trim);
}

void IviFgen_ConfigureSquareAmplAttrRangeMaxMin(int card, int channel, std::span<const s64> rows) {
    onChannel(IviFgen_ConfigureKavelSquareAttrRange_WriteDevice, card, channel, rows, rowCount(rows));
}

void IviFgen_ConfigureSquareAmplDiffAttrRangeMaxMin(int card, int channel, std::span<const s64> rows) {
    onChannel(IviFgen_ConfigureKavelSquareDiffAttrRange_WriteDevice, card, channel, rows, rowCount(rows));
}

void IviFgen_ConfigureKavelPaAttrRange(int card, int channel, std::span<const u32> table) {
    onChannel(IviFgen_ConfigureKavelPaAttrRange_WriteDevice, card, channel, table);
}

void IviFgen_ConfigureLinkKavelPaAttrRange(int card, int channel, std::span<const u32> table) {
    onChannel(IviFgen_ConfigureLinkKavelPaAttrRange_WriteDevice, card, channel, table);
}

void IviFgen_ConfigurePhaseDelay(u32 cardCount, std::span<const s32, DEV_CARD_COUNT> delays) {
    // The span has a fixed extent, so the caller provides DEV_CARD_COUNT entries even when
    // `cardCount` is smaller.
    IviFgen_ConfigurePhaseDelay_WriteDevice(cardCount, delays);
}

void IviFgen_ConfigurePhaseDelayV2(u32 cardCount, std::span<u32, DEV_CARD_COUNT> fineDelays) {
    // The span's elements are writable, which is how the measured delays get back to the caller.
    IviFgen_ConfigurePhaseDelayV2_WriteDevice(cardCount, fineDelays);
}

void IviFgen_ReadCardDna(int card, u64& dna) {
    onCard(IviFgen_CardDna_ReadDevice, card, dna);
}

void IviFgen_ReadExtModulationCalData(int card, int channel, s32& value) {
    onChannel(IviFgen_CalExtModulationOffset_ReadDevice, card, channel, value);
}

void IviFgen_ConfigureExtModulationCalData(int card, int channel, f32 duty) {
    onChannel(IviFgen_ConfigureExtModulationOffset_WriteDevice, card, channel, duty);
}

void IviFgen_ReadOxpState(int card, int channel, bool& overTemperature, bool& overVoltage) {
    onChannel(IviFgen_ReadOxpState_ReadDevice, card, channel, overTemperature, overVoltage);
}

void IviFgen_ConfigureOtPwm(int card, int channel, f64 duty) {
    onChannel(IviFgen_ConfigureOtPwmDuty_WriteDevice, card, channel, duty);
}
