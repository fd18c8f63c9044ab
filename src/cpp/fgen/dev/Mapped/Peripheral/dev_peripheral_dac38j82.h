// The high-speed DAC that converts both channels of a card.
#pragma once

#include "fgen/dev/shadow.h"

/// The register that delays each channel by a fraction of a coarse step.
inline constexpr u32 DAC_FINE_DELAY = 0x75;
struct TDevDacSineDelayUnion {
    static constexpr PerChannel<Field> delay{{3, 3}, {0, 3}}; ///< the first channel has the upper field
};

TDevStatusEm Fun_DacWrite(int card, u32 address, u32 data);
TDevStatusEm Fun_DacRead(int card, u32 address, u32& data);

TDevStatusEm Devperi_InitDac(int card);
TDevStatusEm Devperi_ResetDac(int card);
TDevStatusEm Devperi_SetDacOutputEn(int card, bool on);
TDevStatusEm Devperi_SetDacIQEn(int card, bool on);
TDevStatusEm Devperi_SetDacQMCgain(int card, u16 gainA, u16 gainB);

/// On: the chip mixes its constant value, not the channels' samples, with the NCO.
TDevStatusEm Devperi_SetDacNcoEn(int card, bool on);
TDevStatusEm Devperi_SetConstantValue(int card, u16 value);
TDevStatusEm Devperi_SetNcoFreq(int card, s64 hertz);
/// A test output of 100 MHz from the NCO alone.
TDevStatusEm Devperi_initNcoOutp(int card);
