// How the driver's units reach each other's records. Not for the services.
#pragma once

#include "include/type/types.h"

// Registration of a card with each family, and its release.

void IviFgen_AttrStandardWaveform_InitCallback(int card);
int IviFgen_BasicDestoryCallback(int card);
void IviFgen_AttrOutput_InitCallback(int card);
int IviFgen_OutputDestoryCallback(int card);
void IviFgen_AttrLoadWaveform_InitCallback(int card);
int IviFgen_LoadWaveformDestoryCallback(int card);
void IviFgen_AttrModulation_InitCallback(int card);
int IviFgen_ModulationDestoryCallback(int card);
void IviFgen_AttrBurst_InitCallback(int card);
int IviFgen_BurstDestoryCallback(int card);
void IviFgen_AttrSweep_InitCallback(int card);
int IviFgen_SweepDestoryCallback(int card);
void IviFgen_AttrTrigger_InitCallback(int card);
int IviFgen_TriggerDestoryCallback(int card);
void IviFgen_AttrAwg_InitCallback(int card);
int IviFgen_AwgDestoryCallback(int card);
void IviFgen_AttrCal_InitCallback(int card);
int IviFgen_CalDestoryCallback(int card);
void IviFgen_AttrAdv_InitCallback(int card);
int IviFgen_AdvDestoryCallback(int card);

// The basic waveform

/// What the relay sequence needs to know of the signal. Voltages in 1e-7 V.
struct ChannelLevels {
    s64 amp = 0;
    s64 offset = 0;
    s64 calOffset = 0; ///< the offset as the DAC gets it
    int coarseGain = 0;
    bool highRange = false;
};

ChannelLevels IviFgen_AttrChanAmplOffset_ReadCallback(int card, int channel);
s64 IviFgen_AttrChanAmplCal_ReadCallback(int card, int channel);

/// Writes an offset past the cache.
void IviFgen_AttrChanOffset_WriteCallback(int card, int channel, s64 amp, s64 offset, s64 calOffset);

/// The generation enable: 1, 0 or DRV_FAILED. It is written on every call.
int IviFgen_AttrDDSStatus_ReadCallback(int card, int channel);
void IviFgen_AttrDDSStatus_WriteCallback(int card, int channel, bool run);

// The output

/// For the analog path to settle between two steps of a switching sequence.
inline constexpr s64 OUTPUT_SETTLING_US = 3000;

bool IviFgen_AttrOutputRelayStatus_ReadCallback(int card, int channel);

/// Runs the whole relay sequence, unless the relay is in that state already.
void IviFgen_AttrOutputRelayStatus_WriteCallback(int card, int channel, bool on);
