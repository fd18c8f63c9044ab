// The adapters: which operation of the device layer stands behind each attribute. The rest of the driver reaches the
// hardware only through these. They keep no state and check nothing.
#pragma once

#include "fgen/dev/Runtime/fgen_dev.h"
#include "fgen/ivifgen/Dev2Drv/direct_access.h"

// Values that the hardware takes together, so that they are compared and written as one.

struct PulseShape {
    // IviFgen_ConfigurePulse fills this struct by position, so reordering the members would
    // silently swap times and frequency.
    s64 riseEdge = 0;
    s64 fallEdge = 0;
    s64 width = 0;
    // Part of the shape, so a change of frequency alone sends both edges and the width again.
    s64 freq = 0;

    // Compares member by member. A member added later takes part by itself, and so triggers writes
    // when it changes.
    bool operator==(const PulseShape&) const = default;
};

struct ChannelSkew {
    // The adapter sends both parts in one call, with zeros for the device's last two arguments.
    int coarse = 0;
    int fine = 0;

    // Compares the parts and not their sum, so the same total delay split differently counts as a
    // change.
    bool operator==(const ChannelSkew&) const = default;
};

struct PrbsSetting {
    // Held in 64 bits although the adapter passes on only 32. Two rates that are 4294967296 apart
    // therefore compare as different but reach the device as the same number.
    s64 bitRate = 0;
    int order = 0;

    // Rate and order share one device call, so a change of either has to send both.
    bool operator==(const PrbsSetting&) const = default;
};

struct AnalogLevels {
    // Changing only `wait` sends `stop` again with its present value, since one call carries both.
    int stop = 0;
    int wait = 0;

    bool operator==(const AnalogLevels&) const = default;
};

struct GainChoice {
    // Compared together with `highRange`: a change of either makes LevelChange open the relay of a
    // live output and write both.
    int coarse = 0;
    // Compared on its own. A change pauses generation but does not by itself open the relay.
    int fine = 0;
    // Also decides whether LevelChange writes the offset before or after the amplitude on an
    // output that stays connected.
    bool highRange = false;
};

// Adapters that convert or rearrange their values.

GainChoice IviFgen_AttrAmplGain_ReadCallback(int card, int channel, s64 amp, s64 offset, bool limitLink);
// Narrows to f32, so about seven significant digits of the coefficient survive.
void IviFgen_AttrEnlargeSquare_WriteDevice(int card, int channel, f64 coefficient);
void IviFgen_AttrBasicPulse_WriteDevice(int card, int channel, PulseShape pulse);
// The device takes a bool: 0 gives false, and modes 1 and 2 both give true.
void IviFgen_AttrRunMode_WriteDevice(int card, int channel, int workMode);
void IviFgen_AttrOutputMultiChanSkew_WriteDevice(int card, int channel, ChannelSkew skew);
// Converts s64 to f64, which is exact for whole numbers up to 2^53. The unit is not changed.
void IviFgen_AttrModulationASKInitAmp_WriteDevice(int card, int channel, s64 amp);
void IviFgen_AttrModulationASKHopAmp_WriteDevice(int card, int channel, s64 amp);
void IviFgen_AttrAWG_PrbsEdgeTime_WriteDevice(int card, int channel, s64 edgeTime);
void IviFgen_AttrAWG_PrbsPolynomial_WriteDevice(int card, int channel, PrbsSetting prbs);
// Takes a channel so that it has the same form as the other adapters, then ignores it. Enabling
// through one channel and disabling through the other would act on the same DAC.
void IviFgen_AttrAWG_EnIQ_WriteDevice(int card, int channel, bool enable);
// Takes whole hertz, while IviFgen_ConfigureNcoFreq_WriteDevice takes µHz. Both end in
// Dev_SetNcoFreq, so 5 Hz is 5 here and 5000000 there.
void IviFgen_AttrAWG_NcoFreq_WriteDevice(int card, int channel, s64 hertz);
void IviFgen_AttrAWG_AnalogLevel_WriteDevice(int card, int channel, AnalogLevels levels);
void IviFgen_AdvanceExtModulationMode_WriteDevice(int card, int channel, int port);
void IviFgen_AttrKavel_WriteDevice(int card, int channel, std::span<const u32> sgaTable, std::span<const u32> regTable,
                                   bool apply);
// Returns the taps by value, so the caller gets a copy of its own.
TDevDDRCalStru IviFgen_DdrSkipTap_ReadDevice(int card);
void IviFgen_ConfigureNcoFreq_WriteDevice(int card, s64 microHertz);

// All others pass them on as they are.
// clang-format off

// Basic waveform
inline constexpr auto IviFgen_AttrBasicFreq_WriteDevice                     = Dev_SetInitFreq;
// These names are compile-time function pointers, which lets them serve as template arguments of
// TDrvstruGenericData as well as be called. `auto` needs a single candidate, so a second overload
// of the device function would stop the line from compiling.
inline constexpr auto IviFgen_AttrBasicPhase_WriteDevice                    = Dev_SetInitPhase;
inline constexpr auto IviFgen_AttrBasicAmpCofe_WriteDevice                  = Dev_SetFpgaAmpl;
// Takes the coarse gain and the range flag together. There is no cached wrapper for the pair;
// writeRange notes both in `levels` after the call.
inline constexpr auto IviFgen_AttrBasicHighAmp_WriteDevice                  = Dev_SetLShiftAmpl;
// Takes the path flag besides the gain. Callers have to supply it with each write.
inline constexpr auto IviFgen_AttrBasicLowAmp_WriteDevice                   = Dev_SetPShiftAmpl;
inline constexpr auto IviFgen_AttrSquareTrimmerAmplCofe_WriteDevice         = Dev_SetKavelAmpl;
// Needs the amplitude along with the two offsets, so a caller that only moves the offset must
// still know the present amplitude.
inline constexpr auto IviFgen_AttrBasicOffset_WriteDevice                   = Dev_SetOffset;
inline constexpr auto IviFgen_AttrEnablePulse_WriteDevice                   = Dev_SetPulseEn;
inline constexpr auto IviFgen_AttrEnableSquare_WriteDevice                  = Dev_SetSquaEn;
inline constexpr auto IviFgen_AttrOffsetCofeSquare_WriteDevice              = Dev_SetSquaShift;
inline constexpr auto IviFgen_AttrBasicEnableNoise_WriteDevice              = Dev_SetNoiseEn;
// Starts and pauses generation. It is separate from the output relay, so a channel can be
// connected and paused at once.
inline constexpr auto IviFgen_AttrDDSStatus_WriteDevice                     = Dev_SetWguEn;

// Output
inline constexpr auto IviFgen_AttrOutputRelayStatus_WriteDevice             = Dev_SetOuptEn;
inline constexpr auto IviFgen_AttrOutputSyncSignalStatus_WriteDevice        = Dev_SetMarkSignalEn;
inline constexpr auto IviFgen_AttrOutputArbSyncSignalStatus_WriteDevice     = Dev_SetArbEn;
inline constexpr auto IviFgen_AttrOutputSyncSignalMode_WriteDevice          = Dev_SetMarkSignalMode;
// Not the same switch as IviFgen_AttrOutputSyncSignalStatus_WriteDevice, which goes to
// Dev_SetMarkSignalEn.
inline constexpr auto IviFgen_AttrOutputMarkFreqEnableStatus_WriteDevice    = Dev_SetMarkEn;
inline constexpr auto IviFgen_AttrOutputMarkLaction_WriteDevice             = Dev_SetMarkLoca;
// Shares its device call with IviFgen_AttrOutputSyncSignalStatus_WriteDevice. A value cached under
// one name does not show what was written through the other.
inline constexpr auto IviFgen_AttrOutputTriggerOutStatus_WriteDevice        = Dev_SetMarkSignalEn;
inline constexpr auto IviFgen_AttrOutputSyncPolStatus_WriteDevice           = Dev_SetSyncPol;
inline constexpr auto IviFgen_AttrOutputSyncGroupStatus_WriteDevice         = Dev_SetSyncModeEn;
inline constexpr auto IviFgen_AttrOutputAlignStatus_WriteDevice             = Dev_SetMultiChSync;
inline constexpr auto IviFgen_AttrOutputPol_WriteDevice                     = Dev_SetChanOutputMode;
inline constexpr auto IviFgen_AttrOutputDiff_WriteDevice                    = Dev_SetSmbEn;
// Separate from IviFgen_AttrOutputDiff_WriteDevice: the two reach different device calls, so
// setting one does not send the other.
inline constexpr auto IviFgen_AttrOutputAmpDiff_WriteDevice                 = Dev_SetPseudoDiffEn;
inline constexpr auto IviFgen_SetIdleLevel_WriteDevice                      = Dev_SetIdleValue;

// Modulation
inline constexpr auto IviFgen_AttrModulationMode_WriteDevice                = Dev_SetModuMode;
inline constexpr auto IviFgen_AttrModulationAmDepthAndDSSC_WriteDevice      = Dev_SetModDepth;
// Noise as the modulating signal has its own call; IviFgen_AttrBasicEnableNoise_WriteDevice
// switches noise as the waveform itself.
inline constexpr auto IviFgen_AttrModulationEnableNoise_WriteDevice         = Dev_SetNoiseModuEn;
inline constexpr auto IviFgen_AttrModulationRate_WriteDevice                = Dev_SetModRate;
// Only the switch. The input port is chosen through IviFgen_AdvanceExtModulationMode_WriteDevice.
inline constexpr auto IviFgen_AttrExtModulationStatus_WriteDevice           = Dev_SetExtModuEn;
inline constexpr auto IviFgen_AttrModulationEnableStatus_WriteDevice        = Dev_SetModuEn;
inline constexpr auto IviFgen_AttrModulationFMFreqOffset_WriteDevice        = Dev_SetFreqOffset;
inline constexpr auto IviFgen_AttrModulationPMPhaseOffset_WriteDevice       = Dev_SetPhasOffset;
inline constexpr auto IviFgen_AttrModulationFSKHopFreq_WriteDevice          = Dev_SetHopFreq;
inline constexpr auto IviFgen_AttrModulationPSKHopPhase_WriteDevice         = Dev_SetHopPhase;
inline constexpr auto IviFgen_AttrModulationKeyPolarity_WriteDevice         = Dev_SetKeyPol;
inline constexpr auto IviFgen_AttrModulationPWMDutyOffset_WriteDevice       = Dev_SetDutyOffset;
inline constexpr auto IviFgen_AttrModulationSumRatio_WriteDevice            = Dev_SetSumRatio;

// Burst, sweep and trigger
inline constexpr auto IviFgen_AttrBurstEnableStatus_WriteDevice             = Dev_SetBurstEn;
inline constexpr auto IviFgen_AttrBurstModeType_WriteDevice                 = Dev_SetBurstMode;
inline constexpr auto IviFgen_AttrBurstNcycles_WriteDevice                  = Dev_SetNCycleNum;
// Goes to Dev_SetIdelDat, while IviFgen_SetIdleLevel_WriteDevice goes to Dev_SetIdleValue. Writing
// one does not write the other.
inline constexpr auto IviFgen_AttrBurstIdleData_WriteDevice                 = Dev_SetIdelDat;
inline constexpr auto IviFgen_AttrSweepEnableStatus_WriteDevice             = Dev_SetSweepEn;
// The start hold, sweep, stop hold and return times each have a call of their own, so unlike a
// PulseShape they can be changed one at a time.
inline constexpr auto IviFgen_AttrSweepStartHoldTime_WriteDevice            = Dev_SetStartHoldTime;
inline constexpr auto IviFgen_AttrSweepTime_WriteDevice                     = Dev_SetSweepTime;
inline constexpr auto IviFgen_AttrSweepStopHoldTime_WriteDevice             = Dev_SetStopHoldTime;
inline constexpr auto IviFgen_AttrSweepReturnTime_WriteDevice               = Dev_SetReturnTime;
inline constexpr auto IviFgen_AttrTriggerMannualEn_WriteDevice              = Dev_SetTrigManu;
inline constexpr auto IviFgen_AttrTriggerSource_WriteDevice                 = Dev_SetTrigType;
inline constexpr auto IviFgen_AttrTriggerIntPeriod_WriteDevice              = Dev_SetInterTrigTh;
inline constexpr auto IviFgen_AttrTriggerDelay_WriteDevice                  = Dev_SetDelayCnt;
inline constexpr auto IviFgen_AttrTriggerPolarity_WriteDevice               = Dev_SetTrigPol;
inline constexpr auto IviFgen_AttrTriggerContInit_WriteDevice               = Dev_SetTrigCont;
inline constexpr auto IviFgen_AttrTriggerCount_WriteDevice                  = Dev_SetTrigExecCnt;
inline constexpr auto IviFgen_AttrTriggerInit_WriteDevice                   = Dev_SetTrigInit;
inline constexpr auto IviFgen_AttrTriggerAbort_WriteDevice                  = Dev_SetTrigAbort;

// Sample playback
inline constexpr auto IviFgen_AttrAWGSFU_WriteDevice                        = Dev_SetSfuParam;
// Only the switch. Edge time, and bit rate with order, go through the two converting adapters
// above, so a full PRBS setup takes three calls.
inline constexpr auto IviFgen_AttrAWG_EnPrbs_WriteDevice                    = Dev_SetPRBSEnable;
inline constexpr auto IviFgen_AttrAWG_FirstValue_WriteDevice                = Dev_SetSequenceMarkerOutputFirstValue;
// Not to be mixed up with IviFgen_AttrOutputArbSyncSignalStatus_WriteDevice, which goes to
// Dev_SetArbEn.
inline constexpr auto IviFgen_AttrAWG_ArbFlag_WriteDevice                   = Dev_SeArbFlag;

// Downloads
inline constexpr auto IviFgen_AttrBasicWaveData_WriteDevice                 = Dev_SetBasicWave;
inline constexpr auto IviFgen_AttrModulationWaveData_WriteDevice            = Dev_SetModuWave;
inline constexpr auto IviFgen_AttrSweepWaveData_WriteDevice                 = Dev_SetSweepWave;
inline constexpr auto IviFgen_AttrCompensateWaveData_WriteDevice            = Dev_SetCompWave;
inline constexpr auto IviFgen_AttrSquenceWaveData_WriteDevice               = Dev_SetSequenceWave;
inline constexpr auto IviFgen_AttrListData_WriteDevice                      = Dev_SetSequenceList;
// A different call from the one behind IviFgen_AttrKavel_WriteDevice, with its own parameters.
inline constexpr auto IviFgen_AttrSmbKavel_WriteDevice                      = Dev_SetKavelAfeSmbPara;

// Calibration
inline constexpr auto IviFgen_ConfigureDDRCalRst_WriteDevice                = Dev_SetDdrCalRst;
// More than a store of taps: the device call behind it is the DDR initialisation, so do not use it
// on a card whose memory is busy.
inline constexpr auto IviFgen_DdrSkipTap_WriteDevice                        = Dev_FgenDDRInit;
inline constexpr auto IviFgen_CardDna_ReadDevice                            = Dev_GetFpgaDna;
inline constexpr auto IviFgen_ConfigureAD5312_WriteDevice                   = Dev_FgenCalFreq;
// The same device call as IviFgen_AttrBasicLowAmp_WriteDevice, as the next two match the coarse
// gain and trim adapters. The waveform's cache does not see these writes, so a later configuration
// with the cached gain may skip its own.
inline constexpr auto IviFgen_ConfigureShiftAttr_WriteDevice                = Dev_SetPShiftAmpl;
inline constexpr auto IviFgen_ConfigureHighAttr_WriteDevice                 = Dev_SetLShiftAmpl;
inline constexpr auto IviFgen_ConfigureKavelAmplCofe_WriteDevice            = Dev_SetKavelAmpl;
inline constexpr auto IviFgen_ConfigureKavelPaAttrRange_WriteDevice         = Dev_SetKavelPaPara;
inline constexpr auto IviFgen_ConfigureLinkKavelPaAttrRange_WriteDevice     = Dev_SetLinkKavelPaPara;
// Takes the row count after the span; the calibration code derives it from the span's length.
inline constexpr auto IviFgen_ConfigureKavelSquareAttrRange_WriteDevice     = Dev_SetAmplGainBoundMap;
inline constexpr auto IviFgen_ConfigureKavelSquareDiffAttrRange_WriteDevice = Dev_SetAmplGainBoundMapDiff;
inline constexpr auto IviFgen_ConfigurePhaseDelay_WriteDevice               = Dev_FgenCalPhase;
inline constexpr auto IviFgen_ConfigurePhaseDelayV2_WriteDevice             = Dev_FgenCalPhase_v2;
inline constexpr auto IviFgen_ConfigureNcoState_WriteDevice                 = Dev_SetNcoEn;
// The caller cuts the code to 16 bits before this call.
inline constexpr auto IviFgen_ConfigureNcoCode_WriteDevice                  = Dev_SetConstantValue;
inline constexpr auto IviFgen_ConfigureCalPpu_WriteDevice                   = Dev_FgenPPUInit;
inline constexpr auto IviFgen_CalExtModulationOffset_ReadDevice             = Dev_GetXadcData;
inline constexpr auto IviFgen_ConfigureExtModulationOffset_WriteDevice      = Dev_SetXadcPwmDuty;
// Hands back two flags by reference, over-temperature first and over-voltage second; both are
// bool, so a swap would compile.
inline constexpr auto IviFgen_ReadOxpState_ReadDevice                       = Dev_GetOxpState;
inline constexpr auto IviFgen_ConfigureOtPwmDuty_WriteDevice                = Dev_SetOtPwmDuty;

// Identity and health
inline constexpr auto IviFgen_QueryMbuFPGAVersion0_ReadCallback             = Dev_GetFpgaMbuVersion0;
inline constexpr auto IviFgen_QueryMbuFPGAVersion1_ReadCallback             = Dev_GetFpgaMbuVersion1;
inline constexpr auto IviFgen_QueryMbuHwVersion_ReadCallback                = Dev_GetHwMbuVersion;
inline constexpr auto IviFgen_QueryMbuCarryState_ReadCallback               = Dev_GetFpgaMbuCarryState;
inline constexpr auto IviFgen_QueryMbuFPGAVintTemp_ReadCallback             = Dev_GetFPGAMbuVintTemp;
inline constexpr auto IviFgen_QuerySubFPGAVersion0_ReadCallback             = Dev_GetFpgaSubVersion0;
inline constexpr auto IviFgen_QuerySubFPGAVersion1_ReadCallback             = Dev_GetFpgaSubVersion1;
inline constexpr auto IviFgen_QuerySubHwVersion_ReadCallback                = Dev_GetHwSubVersion;
inline constexpr auto IviFgen_QuerySubFPGAVintTemp_ReadCallback             = Dev_GetFPGASubVintTemp;
// Not the call that IviFgen_ReadDdrCalCompleteStatus uses, which goes through
// IviFgen_DdrCalInitComplete_ReadDevice.
inline constexpr auto IviFgen_QuerySubFPGADdrState_ReadCallback             = Dev_DdrCaliSelbtest;
inline constexpr auto IviFgen_QuerySubFPGAPpuState_ReadCallback             = Dev_MainPpuSelbtest;
inline constexpr auto IviFgen_ConfigureTriggerLevel_ReadCallback            = Dev_FgenTrigLevel;
inline constexpr auto IviFgen_QueryTriggerLevel_ReadCallback                = Dev_GetExtTriggerLevel;
inline constexpr auto IviFgen_QueryPllUnlockCheck_ReadCallback              = Dev_GetPllUnlockCount;
inline constexpr auto IviFgen_QueryMbuUnlockCheck_ReadCallback              = Dev_GetMbuUnlockCount;
// Goes to a setter in spite of its ReadCallback ending, so do not call it as a mere query.
inline constexpr auto IviFgen_SetPllUnlockClear_ReadCallback                = Dev_SetPllUnlockClear;

// clang-format on
