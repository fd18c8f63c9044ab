// The facade's entries that only hand their arguments to a module.
#include "fgen/dev/Runtime/fgen_dev.h"

#include "fgen/dev/Mapped/Afg/dev_afg.h"
#include "fgen/dev/Mapped/Afg/dev_afg_range.h"
#include "fgen/dev/Mapped/Awg/dev_awg.h"
#include "fgen/dev/Mapped/Calibration/ddr_calibration.h"
#include "fgen/dev/Mapped/Calibration/phase_calibration.h"
#include "fgen/dev/Mapped/Jesd/dev_jesd.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_dac38j82.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_dac8560.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_kavel.h"
#include "fgen/dev/Mapped/Sfu/dev_sfu.h"
#include "fgen/dev/Mapped/Socu/dev_socu.h"
#include "fgen/dev/Mapped/SysCtrl/dev_sysctrl.h"
#include "fgen/dev/Mapped/Wgu/dev_wgu.h"
#include "fgen/dev/Runtime/facade_state.h"

// DDS

void Dev_SetInitPhase(int card, int chan, s64 phase) {
    DevAfg_SetInitPhase(card, chan, phase);
}

void Dev_SetNoiseEn(int card, int chan, bool on) {
    DevAfg_SetNoiseEn(card, chan, on);
}

void Dev_SetSquaCoef(int card, int chan, double coefficient) {
    DevAfg_SetSquaCoef(card, chan, coefficient);
}

void Dev_SetSquaShift(int card, int chan, int shift) {
    DevAfg_SetSquaShift(card, chan, shift);
}

void Dev_SetNoiseModuEn(int card, int chan, bool on) {
    DevAfg_SetNoiseModuEn(card, chan, on);
}

void Dev_SetExtModuSel(int card, int chan, bool select) {
    DevAfg_SetExtModuSel(card, chan, select);
}

void Dev_SetFreqOffset(int card, int chan, s64 deviation) {
    DevAfg_SetFreqOffset(card, chan, deviation);
}

void Dev_SetPhasOffset(int card, int chan, s64 deviation) {
    DevAfg_SetPhasOffset(card, chan, deviation);
}

void Dev_SetInitAmpl(int card, int chan, double level) {
    DevAfg_SetInitAmpl(card, chan, level);
}

void Dev_SetHopAmpl(int card, int chan, double level) {
    DevAfg_SetHopAmpl(card, chan, level);
}

void Dev_SetHopFreq(int card, int chan, s64 frequency) {
    DevAfg_SetHopFreq(card, chan, frequency);
}

void Dev_SetHopPhase(int card, int chan, s64 phase) {
    DevAfg_SetHopPhase(card, chan, phase);
}

void Dev_SetKeyPol(int card, int chan, bool polarity) {
    DevAfg_SetKeyPol(card, chan, polarity);
}

void Dev_SetMarkEn(int card, int chan, bool on) {
    DevAfg_SetMarkEn(card, chan, on);
    channelStates[card][chan].g_bEnMark = on;
}

void Dev_SetBurstMode(int card, int chan, int mode) {
    DevAfg_SetBurstMode(card, chan, mode);
}

void Dev_SetNCycleNum(int card, int chan, s64 cycles) {
    DevAfg_SetNCycleNum(card, chan, cycles);
}

void Dev_SetIdelDat(int card, int chan, s64 level) {
    DevAfg_SetIdelDat(card, chan, level);
}

void Dev_SetModRate(int card, int chan, s64 rate, bool noise) {
    DevAfg_SetRunFreq(card, chan, rate, noise);
}

void Dev_SetMarkSignalMode(int card, int chan, int mode) {
    DevAfg_SetSyncMode(card, chan, mode);
}

// Waveform-generation unit

void Dev_SetTrigPol(int card, int chan, bool polarity) {
    DevWgu_SetTrigPol(card, chan, polarity);
}

void Dev_SetTrigExecCnt(int card, int chan, u32 count) {
    DevWgu_SetTrigExecCnt(card, chan, count);
}

void Dev_SetTrigAbort(int card, int chan, bool abort) {
    DevWgu_SetTrigAbort(card, chan, abort);
}

void Dev_SetTrigCont(int card, int chan, bool continuous) {
    DevWgu_SetTrigCont(card, chan, continuous);
}

void Dev_SetTrigInit(int card, int chan) {
    DevWgu_SetTrigInit(card, chan);
}

void Dev_SetDelayCnt(int card, int chan, s64 delay) {
    DevWgu_SetTrigDelay(card, chan, delay);
}

void Dev_SetSyncModeEn(int card, int chan, bool on) {
    channelStates[card][chan].g_bEnSyncMode = on;
    DevWgu_SetChSyncMode(card, chan, on);
}

void Dev_SeArbFlag(int card, int chan, bool arb) {
    DevWgu_SetSequenArbFlag(card, chan, arb);
}

// Sequencer and sample-rate filter unit

void Dev_SetSequenceCtrl(int card, int chan, int sequenceMode, int triggerMode) {
    DevAwg_SetSequenceCtrl(card, chan, sequenceMode, triggerMode);
}

void Dev_SetDynamicOnoff(int card, int chan, bool on) {
    DevAwg_SetDynamicOnoff(card, chan, on);
}

void Dev_SetInternalWaitReset(int card, int chan, bool on) {
    DevAwg_SetInternalWaitReset(card, chan, on);
}

void Dev_SetSequenceAnalogOutput0ptions(int card, int chan, int stop, int wait) {
    DevAwg_SetSequenceAnalogOutput0ptions(card, chan, stop, wait);
}

void Dev_SetSequenceMarkerOutput0ptions(int card, int chan, int stop, int wait) {
    DevAwg_SetSequenceMarkerOutput0ptions(card, chan, stop, wait);
}

void Dev_SetSequenceMarkerOutputFirstValue(int card, int chan, int value) {
    DevAwg_SetSequenceMarkerOutputFirstValue(card, chan, value);
}

void Dev_SetForceJump(int card, int chan, u32 entry) {
    DevAwg_SetForceJump(card, chan, entry);
}

void Dev_SetPRBSEnable(int card, int chan, bool on) {
    DevAwg_SetPRBSEnable(card, chan, on);
}

void Dev_SetPRBSrateOrder(int card, int chan, u32 rate, int order) {
    DevAwg_SetPRBSrateOrder(card, chan, rate, order);
}

void Dev_SetPRBSEdgetime(int card, int chan, u32 edgeTime) {
    DevAwg_SetPRBSEdgetime(card, chan, edgeTime);
}

TDevStatusEm Dev_GetCoarsePhase(int card, int chan, u32& phase) {
    return DevSfu_GetCoarsePhase(card, chan, phase);
}

TDevStatusEm Dev_GetSfuStatus(int card, int chan, u32& status) {
    return DevSfu_GetSfuStatus(card, chan, status);
}

TDevStatusEm Dev_GetSfuDelayTestDone(int card, int chan, u32& done, u32& delay) {
    return DevSfu_GetSfuDelayTestDone(card, chan, done, delay);
}

// Link and high-speed DAC

void Dev_SetChanOutputMode(int card, int chan, int mode) {
    DevJesd_SetChanOutputMode(card, chan, mode);
}

void Dev_SetIdleValue(int card, int chan, int value) {
    DevJesd_SetIdleValue(card, chan, value);
}

void Dev_SetNcoFreq(int card, s64 hertz) {
    Devperi_SetNcoFreq(card, hertz);
}

TDevStatusEm Dev_initNcoOutp(int card) {
    return Devperi_initNcoOutp(card);
}

void Dev_SetConstantValue(int card, u16 value) {
    Devperi_SetConstantValue(card, value);
}

void Dev_SetDacQMCgain(int card, u16 gainA, u16 gainB) {
    Devperi_SetDacQMCgain(card, gainA, gainB);
}

void Dev_SetNcoEn(int card, bool on) {
    Devperi_SetDacNcoEn(card, on);
}

TDevStatusEm Dev_DacWrite(int card, u32 address, u32 data) {
    return Fun_DacWrite(card, address, data);
}

// Gain, offset and front end

void Dev_GetAmpGainChange(int card, int chan, s64 amplitude, s64 offset, bool limitLink, int& coarse, int& fine,
                          bool& highRange) {
    DevAfg_GetAmpGainChange(card, chan, amplitude, offset, limitLink, coarse, fine, highRange);
}

void Dev_SetOffset(int card, int chan, s64 amplitude, s64 offset, s64 adjustedOffset) {
    DevAfg_SetOffset(card, chan, amplitude, offset, adjustedOffset);
}

void Dev_SetAmplGainBoundMap(int card, int chan, std::span<const s64> table, int rows) {
    DevAfg_SetAmplGainBoundMap(card, chan, table, rows, SING_MODE);
}

void Dev_SetAmplGainBoundMapDiff(int card, int chan, std::span<const s64> table, int rows) {
    DevAfg_SetAmplGainBoundMap(card, chan, table, rows, DIFF_MODE);
}

void Dev_SetKavelAfePara(int card, int chan, std::span<const u32> sgaTable, std::span<const u32> regTable,
                         std::span<const u32> /*limitSgaTable*/, bool apply) {
    DevPeri_SetKavelAfePara(card, chan, sgaTable, regTable, apply);
}

void Dev_SetKavelAfeSmbPara(int card, int chan, std::span<const u32> regTable) {
    DevPeri_SetKavelAfeSmbPara(card, chan, regTable);
}

void Dev_SetKavelPaPara(int card, int chan, std::span<const u32> pairs) {
    DevPeri_SetKavelPaPara(card, chan, pairs);
}

void Dev_SetLinkKavelPaPara(int card, int chan, std::span<const u32> pairs) {
    DevPeri_SetLinkKavelPaPara(card, chan, pairs);
}

void Dev_SetLShiftAmpl(int card, int chan, int coarse, bool highRange) {
    DevPeri_SetLShiftAmpl(card, chan, coarse, highRange);
}

void Dev_SetKavelOffSet(int card, int chan, int code) {
    DevPeri_SetKavelOffSet(card, chan, code);
}

void Dev_SetKavelAmpl(int card, int chan, int trim) {
    DevPeri_SetKavelAmpl(card, chan, trim);
}

void Dev_SetPseudoDiffEn(int card, int chan, bool on) {
    DevPeri_SetPseudoDiffEn(card, chan, on);
}

TDevStatusEm Dev_SetOffsetDac(int card, int chan, s64 code) {
    return DevPeri_SetOffsetDac(card, chan, code);
}

void Dev_SetSyncPol(int card, int chan, bool polarity) {
    DevPeri_SetKavelSyncPol(card, chan, polarity);
}

TDevStatusEm Dev_KavelAfeWrite(int card, int chan, u32 address, u32 data) {
    return Fun_KavelAfeWrite(card, chan, address, data);
}

TDevStatusEm Dev_KavelAfeRead(int card, int chan, u32 address, u32& data) {
    return Fun_KavelAfeRead(card, chan, address, data);
}

TDevStatusEm Dev_KavelPaWrite(int card, int chan, u32 address, u32 data) {
    return Fun_KavelPaWrite(card, chan, address, data);
}

TDevStatusEm Dev_KavelPaRead(int card, int chan, u32 address, u32& data) {
    return Fun_KavelPaRead(card, chan, address, data);
}

// Peripheral block

void Dev_SetOuptSwCtrl(int card, bool on) {
    DevPeri_SetOuptSwCtrl(card, on);
}

void Dev_GetOxpState(int card, int chan, bool& overTemperature, bool& overVoltage) {
    DevPeri_GetOxpState(card, chan, overTemperature, overVoltage);
}

TDevStatusEm Dev_SetStateClr(int card, int chan) {
    return DevPeri_SetStateClr(card, chan);
}

void Dev_GetXadcData(int card, int chan, int& value) {
    DevPeri_GetXadcData(card, chan, value);
}

TDevStatusEm Dev_SetSyncGlobDlyTap(int card, u32 tap) {
    return DevPeri_SetSyncGlobDlyTap(card, tap);
}

TDevStatusEm Dev_SetSyncRearDlyTap(int card, u32 tap) {
    return DevPeri_SetSyncRearDlyTap(card, tap);
}

TDevStatusEm Dev_SetSync204BDlyTap(int card, u32 tap) {
    return DevPeri_SetSync204BDlyTap(card, tap);
}

TDevStatusEm Dev_SetSyncDlyTapEn(int card) {
    return DevPeri_SetSyncDlyTapEn(card);
}

// Main board

void Dev_SetMultiChSync() {
    DevSocu_SetMultiChSync();
}

void Dev_SetExtTrigMode(u32 mode) {
    DevSocu_SetExtTrigMode(mode);
}

void Dev_SetCaliModeSel(u32 mode) {
    DevSocu_SetCaliModeSel(mode);
}

void Dev_GetAvgDlyTime(u32& time) {
    DevSocu_GetAvgDlyTime(time);
}

void Dev_GetAvgDlyTimeVld(bool& valid) {
    DevSocu_GetAvgDlyTimeVld(valid);
}

void Dev_SetAuxOutMode(u32 mode) {
    DevSocu_SetAuxOutMode(mode);
}

void Dev_SetAuxOutPulse() {
    DevSocu_SetAuxOutPulse();
}

void Dev_SetAuxOutPeriod(u32 period) {
    DevSocu_SetAuxOutPeriod(period);
}

void Dev_GetExtTriggerLevel(u32& level) {
    DevSysctrl_ExtTriggerLevel(level);
}

void Dev_FgenTrigLevel(int code) {
    DevSysctrl_OstrelWriteData(OSTREL_TRIGGER_LEVEL, code);
}

void Dev_FgenCalFreq(int /*card*/, int codeA, int codeB) {
    DevSysctrl_FreqCali(codeA, codeB);
}

void Dev_GetMbuUnlockCount(u32& extClockCount, u32& sysClockCount) {
    DevSysctrl_MbuUnlockCntRead(extClockCount, sysClockCount);
}

void Dev_SetPllUnlockClear() {
    DevSysctrl_MbuUnlockCntClear();
}

// Calibrations

void Dev_FgenCalPhase(u32 cardCount, std::span<const s32, DEV_CARD_COUNT> corrections) {
    DevPhaseCal_v3(cardCount, corrections);
}

void Dev_FgenCalPhase_v2(u32 cardCount, std::span<u32, DEV_CARD_COUNT> fineDelays) {
    DevPhaseCal_v2(cardCount, fineDelays);
}

void Dev_SetDdrCalRst(int card, bool reset) {
    DevDdrCali_SetDdrCalRst(card, DEV_CH1, reset);
}

void Dev_GetDdrCalComplete(int card, bool& done) {
    DevDdrCali_GetDdrCalInitCalibComplete(card, DEV_CH1, done);
}

// Identity and health

void Dev_GetFpgaSubVersion0(int card, u32& version) {
    DevSysCtrl_GetFpgaSubVersion0(card, version);
}

void Dev_GetFpgaSubVersion1(int card, u32& version) {
    DevSysCtrl_GetFpgaSubVersion1(card, version);
}

void Dev_GetFpgaSubCardID(int card, u32& id) {
    DevSysCtrl_GetFpgaSubCardID(card, id);
}

void Dev_GetHwSubVersion(int card, u32& version) {
    DevSysCtrl_GetHwSubVersion(card, version);
}

void Dev_GetFpgaDna(int card, u64& dna) {
    DevSysCtrl_GetFpgaDna(card, dna);
}

void Dev_GetFpgaMbuVersion0(int card, u32& version) {
    DevSysCtrl_GetFpgaMbuVersion0(card, version);
}

void Dev_GetFpgaMbuVersion1(int card, u32& version) {
    DevSysCtrl_GetFpgaMbuVersion1(card, version);
}

void Dev_GetFpgaMbuCardID(int card, u32& id) {
    DevSysCtrl_GetFpgaMbuCardID(card, id);
}

void Dev_GetHwMbuVersion(int card, u32& version) {
    DevSysCtrl_GetHwMbuVersion(card, version);
}

void Dev_GetFpgaMbuCarryState(int card, u32& state) {
    DevSysCtrl_GetFpgaMbuCarryState(card, state);
}

void Dev_GetFPGASubVintTemp(int card, double& vint, double& temperature) {
    DevSysCtrl_GetFpgaSubVintTemp(card, vint, temperature);
}

void Dev_GetFPGAMbuVintTemp(int card, double& vint, double& temperature) {
    DevSysCtrl_GetFpgaMbuVintTemp(card, vint, temperature);
}
