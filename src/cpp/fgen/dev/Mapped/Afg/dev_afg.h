// A channel's DDS: turns µHz, 0.01° and flags into its register words. It keeps no policy.
// Words are computed in double precision, truncated, and cut to their fields; an unsigned word is never below 0.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

// Carrier

/// With noise on, a fixed word stands for the frequency.
TDevStatusEm DevAfg_SetInitFreq(int card, int chan, s64 frequency, bool noise);
TDevStatusEm DevAfg_SetInitPhase(int card, int chan, s64 phase);
TDevStatusEm DevAfg_SetNoiseEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetPulseEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetPulseUpdateEn(int card, int chan, bool on); ///< writes only a change
TDevStatusEm DevAfg_SetSquaEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetLimitEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetSquaCoef(int card, int chan, double coefficient); ///< as an unsigned 8.10 number
TDevStatusEm DevAfg_SetSquaShift(int card, int chan, int shift);

// Modulation

TDevStatusEm DevAfg_SetModuEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetModuMode(int card, int chan, int mode); ///< an unknown mode selects none
TDevStatusEm DevAfg_SetExtModuEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetExtModuSel(int card, int chan, bool select);
TDevStatusEm DevAfg_SetNoiseModuEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetKeyPol(int card, int chan, bool polarity);
/// The rate of the modulation or of the sweep. With noise on, a fixed word stands for it.
TDevStatusEm DevAfg_SetRunFreq(int card, int chan, s64 rate, bool noise);
/// Scale the carrier and the modulating signal; 0x7FFF is full scale.
TDevStatusEm DevAfgSetCompAndDev(int card, int chan, u32 compensation, u32 deviation);
TDevStatusEm DevAfg_SetFreqOffset(int card, int chan, s64 deviation);
TDevStatusEm DevAfg_SetPhasOffset(int card, int chan, s64 deviation);
/// A whole pulse period, in the unit of DevAfg_SetDutyOffset.
inline constexpr double DUTY_OFFSET_PERIOD = 1e8;
TDevStatusEm DevAfg_SetDutyOffset(int card, int chan, s64 deviation);
/// 100 %, in the unit of DevAfg_SetSumRatio.
inline constexpr double FULL_SUM_RATIO = 1000;
TDevStatusEm DevAfg_SetSumRatio(int card, int chan, s64 ratio);
TDevStatusEm DevAfg_SetInitAmpl(int card, int chan, double level); ///< 0 to 200000, with 100000 as the middle
TDevStatusEm DevAfg_SetHopAmpl(int card, int chan, double level);
TDevStatusEm DevAfg_SetHopFreq(int card, int chan, s64 frequency);
TDevStatusEm DevAfg_SetHopPhase(int card, int chan, s64 phase);

// Sweep. The time of each segment is given as its reciprocal, a rate.

/// Bits of the sweep state: which of the optional segments the sweep has.
enum SweepSegment : u32 { SWEEP_START_HOLD = 1, SWEEP_STOP_HOLD = 2, SWEEP_RETURN = 4 };

TDevStatusEm DevAfg_SetSweepEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetSweepState(int card, int chan, u32 segments);
TDevStatusEm DevAfg_SetStartFreq(int card, int chan, s64 rate);
TDevStatusEm DevAfg_SetStopFreq(int card, int chan, s64 rate);
TDevStatusEm DevAfg_SetRetuFreq(int card, int chan, s64 rate);
TDevStatusEm DevAfg_SetMarkEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetMarkLoca(int card, int chan, s64 location);

// Burst and trigger

TDevStatusEm DevAfg_SetBurstEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetBurstMode(int card, int chan, int mode); ///< an unknown mode writes the register unchanged
TDevStatusEm DevAfg_SetNCycleNum(int card, int chan, s64 cycles);
TDevStatusEm DevAfg_SetIdelDat(int card, int chan, s64 level);
TDevStatusEm DevAfg_SetPointLose(int card, int chan, bool on);
TDevStatusEm DevAfg_SetTrigType(int card, int chan, int type); ///< an unknown type is internal
TDevStatusEm DevAfg_SetAfgTrigSyncTime(int card, int chan, u32 time);
TDevStatusEm DevAfg_SetDelayCnt(int card, int chan, s64 delay); ///< 1e-10 s

// Sync output

TDevStatusEm DevAfg_SetSyncEn(int card, int chan, bool on);
TDevStatusEm DevAfg_SetSyncMode(int card, int chan, int mode);
TDevStatusEm DevAfgSetFPGASyncDiv(int card, int chan, int divider); ///< 2, 4 or 8; any other does not divide
