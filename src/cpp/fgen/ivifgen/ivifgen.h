// The function-generator driver: how the services reach the hardware.
//
// `card` is 0..3 (the slot minus 1) and `channel` the card's output, 0 or 1. The driver remembers what it last wrote
// and, unless a function says otherwise, writes only what changed. A function that returns int gives DRV_OK, or
// DRV_FAILED with no effect for a card that is not registered; failures of the hardware are not reported.
//
// The driver takes no lock: its caller holds the InstrumentLock.
#pragma once

#include "fgen/ivifgen/Advance/drvconfigureadvance.h"
#include "fgen/ivifgen/Awg/drvconfigureawg.h"
#include "fgen/ivifgen/BasicWaveform/drvbasicwaveform.h"
#include "fgen/ivifgen/Burst/drvconfigureBurst.h"
#include "fgen/ivifgen/Calibration/drvconfigurecalibration.h"
#include "fgen/ivifgen/Dev2Drv/direct_access.h"
#include "fgen/ivifgen/Modulation/drvconfigureMod.h"
#include "fgen/ivifgen/Output/drvconfigureoutput.h"
#include "fgen/ivifgen/Sweep/drvconfiguresweep.h"
#include "fgen/ivifgen/Trigger/drvconfiguretrigger.h"
#include "fgen/ivifgen/Utility/drvsysteminfo.h"
#include "fgen/ivifgen/WaveformData/drvwaveformloadwaveform.h"
#include "fgen/ivifgen/driver_status.h"

/// Registers a card that IviFgen_Attr_InitWriteDevice() has brought up. Writes nothing to it.
int IviFgen_Init(int card);

/// Forgets the card and all that is cached for it.
int IviFgen_Destory(int card);

/// False pauses generation, true resumes it. Always written.
void IviFgen_AbortGeneration(int card, int channel, bool run);

/// 1 running, 0 paused, DRV_FAILED for a card that is not registered.
int IviFgen_GetAbortGeneration(int card, int channel);

/// `workMode` is a TDrvWorkModeEnum. DRV_OK even for a card that is not registered.
int IviFgen_ConfigureOutputWorkMode(int card, int channel, int workMode);

/// Pauses a running channel for as long as it lives, so that its waveform can be reloaded. A paused one stays paused.
class GenerationPause {
public:
    GenerationPause(int card, int channel);
    GenerationPause(const GenerationPause&) = delete;
    GenerationPause& operator=(const GenerationPause&) = delete;
    ~GenerationPause();

private:
    int m_card;
    int m_channel;
    bool m_wasRunning;
};
