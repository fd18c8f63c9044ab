// Binds the VXI-11 links to the engine's slots. The VXI-11 thread changes it; the parser thread looks links up in it.
#pragma once

#include "include/type/types.h"
#include "platform/wakeup.h"

inline constexpr s32 VXI_NONE = -1;

/// Frees all six entries and clears their semaphores.
void VXI_Interface_Init();

/// The slot of a link. For VXI_NONE, the index of a free entry instead. VXI_NONE when there is no such thing.
s32 vxiScpiIdGet(s32 s32LinkId);

void vxiBindScpiLinkId(s32 s32Index, s32 s32LinkId, s32 s32ScpiId);
void vxiUnBindScpiLinkId(s32 s32LinkId, s32 s32ScpiId);

/// The semaphore that is posted when a reply may be ready; null for a link or slot that is not bound.
/// It stays valid for the life of the process.
const platform::Wakeup* vxiSemLinkIdGet(s32 s32LinkId);
const platform::Wakeup* vxiSemScpiIdGet(s32 s32ScpiId);
