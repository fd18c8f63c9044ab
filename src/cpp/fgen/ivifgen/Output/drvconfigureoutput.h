// The output relay, the output path and the sync connector.
#pragma once

#include "include/type/types.h"

enum TDrvWorkModeEnum : int { DRV_WORK_MODE_AWG, DRV_WORK_MODE_DDS };

/// Switches the relay, with the output held at 0 V while it moves. Switching off pauses generation; switching on does
/// not resume it. DRV_FAILED also when the relay is in that state already.
int IviFgen_ConfigureOutputEnable(int card, int channel, bool on);

/// The same for the fast-transition square, which idles at its low level.
int IviFgen_ConfigureFastTranOutputEnable(int card, int channel, bool on);

/// What the sync connector carries; `sync` wins over `triggerOut`. `markerPoint` is a point of the sweep table.
int IviFgen_ConfigureOutputSyncSignal(int card, int channel, bool sync, bool triggerOut, bool polarity,
                                      bool sweepMarker, int markerPoint, bool arbSync);

/// The differential (SMB) and the pseudo-differential path. Always written.
int IviFgen_ConfigureOutputDiffEnable(int card, int channel, bool enable);
int IviFgen_ConfigureOutputAmpDiffEnable(int card, int channel, bool enable);

/// Whether the relay switches while the DAC idles at the code nearest to 0 V, in place of at zero offset.
int IviFgen_ConfigureOutputDebEnable(int card, int channel, bool enable);

/// `code` is a signed DAC code. Always written.
int IviFgen_ConfigureIdleLevel(int card, int channel, int code);

/// The offset (1e-7 V) that gives 0 V in attenuation `range` 0..4, applied while the relay is open.
int IviFgen_ConfigureCalZeroOffset(int card, int channel, int range, s64 offset);

/// `workMode` is a TDrvWorkModeEnum.
int IviFgen_ConfigureWorkMode(int card, int channel, int workMode);

int IviFgen_ConfigureOutputSyncGroupStatus(int card, int channel, bool member);

/// Every true request fires the main board's pulse that aligns all cards.
int IviFgen_ConfigureOutputAlignStatus(int card, int channel, bool align);

int IviFgen_ConfigureAttrOutputPolarity(int card, int channel, bool inverted);

/// `coarse` in steps of 800 ps, `fine` in ps.
int IviFgen_ConfigureAttrOutputChannelDelay(int card, int channel, int coarse, int fine);
