// The device facade: everything that the driver asks of the boards.
//
// `card` is 0 to 3 (DEV_CARDX, the main board, where noted) and `chan` is 0 or 1. Frequencies are in µHz, phases in
// 0.01°, voltages in 1e-7 V. Nothing here locks: the caller holds the instrument lock. A failed register access is
// logged and the operation carries on; a result that could not be read is 0 or keeps its value.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

#include <span>

// Bring-up and self-tests

/// Opens the transport and brings a sub-card up.
void Dev_FgenInit(int card);
/// Starts the main board's sync unit and self-tests each card of the probe's mask (bit 3 is card 0, bit 0 card 3).
void Dev_MainBoardInit(int cardMask);
void Dev_FgenSelbtest(int card);
void Dev_FgenMainboardSelbtest(int card);
void Dev_FgenSubcardSelbtest(int card);
/// The main board's end of the card's two links: 3 is calibrated.
void Dev_MainPpuSelbtest(int card, u32& dataStatus, u32& cmdStatus);
void Dev_PpuCarrySelbtest(u32& carryStatus);
void Dev_SubcardPpuSelbtest(int card);
/// 1 when the card's DDR calibration is complete.
void Dev_DdrCaliSelbtest(int card, u32& ddrCalStatus);

// Calibration of links, memory, phase and reference

/// Calibrates both links of the card anew, which takes more than 0.6 s.
void Dev_FgenPPUInit(int card);
/// Restores a stored DDR calibration and waits up to 8 ms for the controller to take it.
void Dev_FgenDDRInit(int card, const TDevDDRCalStru& taps);
/// Reads the controller's own calibration; does nothing unless `ddrInit`.
void Dev_GetDdrSkipTap(int card, int chan, bool ddrInit, TDevDDRCalStru& taps);
void Dev_SetDdrCalRst(int card, bool reset);
void Dev_GetDdrCalComplete(int card, bool& done);
/// Aligns the cards' outputs. `cardCount` is 1, 2 or 4; a slot's correction (ps) is added to its measured delay.
void Dev_FgenCalPhase(u32 cardCount, std::span<const s32, DEV_CARD_COUNT> corrections);
/// Aligns in coarse steps only, and returns what is left for each slot (0 to 799 ps).
void Dev_FgenCalPhase_v2(u32 cardCount, std::span<u32, DEV_CARD_COUNT> fineDelays);
/// The two 10-bit codes that tune the main board's reference frequency.
void Dev_FgenCalFreq(int card, int codeA, int codeB);
/// The 14-bit code of the external trigger's threshold.
void Dev_FgenTrigLevel(int code);

// Waveform memories. A table shorter than its memory is refused; of a longer one the beginning is sent.

void Dev_SetBasicWave(int card, int chan, std::span<const u16> samples); ///< DEV_BASIC_WAVE_LENGTH
void Dev_SetCompWave(int card, int chan, std::span<const u16> samples);  ///< DEV_TABLE_WAVE_LENGTH
void Dev_SetModuWave(int card, int chan, std::span<const u16> samples);  ///< DEV_TABLE_WAVE_LENGTH
void Dev_SetSweepWave(int card, int chan, std::span<const u16> samples); ///< replaces the modulation table
void Dev_SetSequenceList(int card, int chan, std::span<const u16> words);
void Dev_SetSequenceWave(int card, int chan, std::span<const u16> samples);

// Carrier

void Dev_SetInitFreq(int card, int chan, s64 frequency, bool noise);
void Dev_SetInitPhase(int card, int chan, s64 phase);
void Dev_SetNoiseEn(int card, int chan, bool on);
void Dev_SetArbEn(int card, int chan, bool on);
void Dev_SetPulseEn(int card, int chan, bool on);
/// Edges and width in 1e-10 s.
void Dev_SetPulsWave(int card, int chan, s64 riseTime, s64 fallTime, s64 frequency, s64 width);
void Dev_SetSquaEn(int card, int chan, bool on);
void Dev_SetSquaCoef(int card, int chan, double coefficient);
void Dev_SetSquaShift(int card, int chan, int shift);

// Modulation

void Dev_SetModuEn(int card, int chan, bool on);
void Dev_SetModuMode(int card, int chan, int mode); ///< TDevModuModeEnum
void Dev_SetModRate(int card, int chan, s64 rate, bool noise);
void Dev_SetNoiseModuEn(int card, int chan, bool on);
void Dev_SetExtModuEn(int card, int chan, bool on);
void Dev_SetExtModuSel(int card, int chan, bool select);
void Dev_SetModDepth(int card, int chan, s64 depth, bool carrierSuppressed); ///< 0.001 %
void Dev_SetFreqOffset(int card, int chan, s64 deviation);
void Dev_SetPhasOffset(int card, int chan, s64 deviation);
void Dev_SetDutyOffset(int card, int chan, s64 widthDeviation); ///< 1e-10 s, against the last pulse period
void Dev_SetSumRatio(int card, int chan, s64 ratio);            ///< 0.1 %
void Dev_SetInitAmpl(int card, int chan, double level);         ///< 0 to 200000, with 100000 as the middle
void Dev_SetHopAmpl(int card, int chan, double level);
void Dev_SetHopFreq(int card, int chan, s64 frequency);
void Dev_SetHopPhase(int card, int chan, s64 phase);
void Dev_SetKeyPol(int card, int chan, bool polarity);

// Sweep (times in 1e-4 s) and burst

void Dev_SetSweepEn(int card, int chan, bool on);
void Dev_SetSweepTime(int card, int chan, s64 time);
void Dev_SetStartHoldTime(int card, int chan, s64 time);
void Dev_SetStopHoldTime(int card, int chan, s64 time);
void Dev_SetReturnTime(int card, int chan, s64 time);
void Dev_SetMarkEn(int card, int chan, bool on);
void Dev_SetMarkLoca(int card, int chan, s64 location);
void Dev_SetBurstEn(int card, int chan, bool on);
void Dev_SetBurstMode(int card, int chan, int mode); ///< TDevBurstModeEnum
void Dev_SetNCycleNum(int card, int chan, s64 cycles);
void Dev_SetIdelDat(int card, int chan, s64 level);

// Trigger (times in 1e-10 s)

void Dev_SetTrigType(int card, int chan, int type); ///< TDevTrigTypeEnum
void Dev_SetTrigManu(int card, int chan, int type); ///< DEV_TRIG_ALL_CHANNELS, or any other for this channel
void Dev_SetInterTrigTh(int card, int chan, u64 period);
void Dev_SetDelayCnt(int card, int chan, s64 delay);
void Dev_SetTrigPol(int card, int chan, bool polarity);
void Dev_SetTrigExecCnt(int card, int chan, u32 count);
void Dev_SetTrigAbort(int card, int chan, bool abort);
void Dev_SetTrigCont(int card, int chan, bool continuous);
void Dev_SetTrigInit(int card, int chan);

// Sync output and alignment

void Dev_SetMarkSignalEn(int card, int chan, bool on);
void Dev_SetMarkSignalMode(int card, int chan, int mode); ///< TDevSyncModeEnum
void Dev_SetSyncPol(int card, int chan, bool polarity);
void Dev_SetSyncModeEn(int card, int chan, bool on);
/// Skew in steps of 800 ps and in ps, on top of the phase calibration's delay. The last two are not used.
void Dev_SetChannDelay(int card, int chan, int coarse, int fine, int coarseInitial, int fineInitial);
TDevStatusEm Dev_SetSyncGlobDlyTap(int card, u32 tap);
TDevStatusEm Dev_SetSyncRearDlyTap(int card, u32 tap);
TDevStatusEm Dev_SetSync204BDlyTap(int card, u32 tap);
TDevStatusEm Dev_SetSyncDlyTapEn(int card);

// Gain and offset

/// Chooses the gain codes for an amplitude. A negative amplitude may leave the three results as they are.
void Dev_GetAmpGainChange(int card, int chan, s64 amplitude, s64 offset, bool limitLink, int& coarse, int& fine,
                          bool& highRange);
void Dev_SetLShiftAmpl(int card, int chan, int coarse, bool highRange);
/// A fine code outside 0..30 writes nothing.
void Dev_SetPShiftAmpl(int card, int chan, int fine, bool limitLink);
void Dev_SetFpgaAmpl(int card, int chan, s64 coefficient); ///< 100000 is full scale
/// `amplitude` and `offset` choose the range; the DAC gets `adjustedOffset`.
void Dev_SetOffset(int card, int chan, s64 amplitude, s64 offset, s64 adjustedOffset);
void Dev_SetKavelOffSet(int card, int chan, int code);
void Dev_SetKavelAmpl(int card, int chan, int trim);

// Calibration tables. One that is too short is refused.

/// `rows` rows of DEV_GAIN_BOUND_COLUMNS values; at most 170 are kept.
void Dev_SetAmplGainBoundMap(int card, int chan, std::span<const s64> table, int rows);
void Dev_SetAmplGainBoundMapDiff(int card, int chan, std::span<const s64> table, int rows);
/// 21 SGA words and 16 register words; the third table is not read. Does nothing unless `apply`.
void Dev_SetKavelAfePara(int card, int chan, std::span<const u32> sgaTable, std::span<const u32> regTable,
                         std::span<const u32> limitSgaTable, bool apply);
void Dev_SetKavelAfeSmbPara(int card, int chan, std::span<const u32> regTable); ///< 16 words
void Dev_SetKavelPaPara(int card, int chan, std::span<const u32> pairs);        ///< 46 words
void Dev_SetLinkKavelPaPara(int card, int chan, std::span<const u32> pairs);    ///< 40 words

// Output path

void Dev_SetOuptEn(int card, int chan, bool on);
void Dev_SetSmbEn(int card, int chan, bool smb);
void Dev_SetPseudoDiffEn(int card, int chan, bool on);
void Dev_SetOuptSwCtrl(int card, bool on);
void Dev_SetChanOutputMode(int card, int chan, int mode);
void Dev_SetIdleValue(int card, int chan, int value);
void Dev_SetWguMode(int card, int chan, bool afg);
void Dev_SetWguEn(int card, int chan, bool on);

// High-speed DAC

void Dev_SetDacIQEn(int card, bool on);
void Dev_SetNcoEn(int card, bool on);
void Dev_SetNcoFreq(int card, s64 hertz);
TDevStatusEm Dev_initNcoOutp(int card);
void Dev_SetConstantValue(int card, u16 value);
void Dev_SetDacQMCgain(int card, u16 gainA, u16 gainB);

// Arbitrary waveforms and PRBS

/// Modes are TDevSfuWorkModeEnum and TDevSfuVsrModeEnum, the rate is in µSa/s and the edge in ps.
void Dev_SetSfuParam(int card, int chan, int workMode, int vsrMode, u64 sampleRate, u64 edgeTime, u32 markerResolution);
TDevStatusEm Dev_GetCoarsePhase(int card, int chan, u32& phase);
TDevStatusEm Dev_GetSfuStatus(int card, int chan, u32& status);
TDevStatusEm Dev_GetSfuDelayTestDone(int card, int chan, u32& done, u32& delay);
void Dev_SeArbFlag(int card, int chan, bool arb);
void Dev_SetSequenceCtrl(int card, int chan, int sequenceMode, int triggerMode);
void Dev_SetDynamicOnoff(int card, int chan, bool on);
void Dev_SetInternalWaitReset(int card, int chan, bool on);
void Dev_SetSequenceAnalogOutput0ptions(int card, int chan, int stop, int wait);
void Dev_SetSequenceMarkerOutput0ptions(int card, int chan, int stop, int wait);
void Dev_SetSequenceMarkerOutputFirstValue(int card, int chan, int value);
void Dev_SetForceJump(int card, int chan, u32 entry);
void Dev_SetPRBSEnable(int card, int chan, bool on);
void Dev_SetPRBSrateOrder(int card, int chan, u32 rate, int order);
void Dev_SetPRBSEdgetime(int card, int chan, u32 edgeTime);

// Slow controls of a card (duties in percent)

void Dev_GetOxpState(int card, int chan, bool& overTemperature, bool& overVoltage);
TDevStatusEm Dev_SetStateClr(int card, int chan);
void Dev_SetOtPwmDuty(int card, int chan, double duty);
void Fun_InitOtPwm(int card, int chan);
void Dev_GetXadcData(int card, int chan, int& value);
void Dev_SetXadcPwmDuty(int card, int chan, double duty);
void Dev_SetRefClk(int card, int direction);
void Dev_SetFreqCaliPwmParam(int card, double duty, bool on);

// The main board's sync and trigger unit

void Dev_SetMultiChSync();
void Dev_GetExtTriggerLevel(u32& level);
void Dev_SetExtTrigMode(u32 mode);
void Dev_SetCaliModeSel(u32 mode);
void Dev_GetAvgDlyTime(u32& time);
void Dev_GetAvgDlyTimeVld(bool& valid);
void Dev_SetAuxOutMode(u32 mode);
void Dev_SetAuxOutPulse();
void Dev_SetAuxOutPeriod(u32 period);

// Identity and health. The Mbu readers take DEV_CARDX; core voltages are in V and temperatures in °C.

void Dev_GetFpgaSubVersion0(int card, u32& version);
void Dev_GetFpgaSubVersion1(int card, u32& version);
void Dev_GetFpgaSubCardID(int card, u32& id);
void Dev_GetHwSubVersion(int card, u32& version);
void Dev_GetFPGASubVintTemp(int card, double& vint, double& temperature);
void Dev_GetFpgaDna(int card, u64& dna);
void Dev_GetFpgaMbuVersion0(int card, u32& version);
void Dev_GetFpgaMbuVersion1(int card, u32& version);
void Dev_GetFpgaMbuCardID(int card, u32& id);
void Dev_GetHwMbuVersion(int card, u32& version);
void Dev_GetFpgaMbuCarryState(int card, u32& state);
void Dev_GetFPGAMbuVintTemp(int card, double& vint, double& temperature);
/// A count other than 0 also calibrates the card's links anew and resets the counter.
void Dev_GetPllUnlockCount(int card, u32& count);
void Dev_GetMbuUnlockCount(u32& extClockCount, u32& sysClockCount);
void Dev_SetPllUnlockClear();

// Raw access to the chips, for the register test

TDevStatusEm Dev_DacWrite(int card, u32 address, u32 data);
TDevStatusEm Dev_SetOffsetDac(int card, int chan, s64 code);
TDevStatusEm Dev_KavelAfeWrite(int card, int chan, u32 address, u32 data);
TDevStatusEm Dev_KavelAfeRead(int card, int chan, u32 address, u32& data);
TDevStatusEm Dev_KavelPaWrite(int card, int chan, u32 address, u32 data);
TDevStatusEm Dev_KavelPaRead(int card, int chan, u32 address, u32& data);
