// A channel's analog front end (Kavel) and the power amplifier (PA) behind it.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"

#include <span>

// Registers of the two chips

TDevStatusEm Fun_KavelAfeWrite(int card, int chan, u32 address, u32 data);
TDevStatusEm Fun_KavelAfeRead(int card, int chan, u32 address, u32& data);
/// Waits, for a limited time, until the word has been shifted out.
TDevStatusEm Fun_KavelPaWrite(int card, int chan, u32 address, u32 data);
TDevStatusEm Fun_KavelPaRead(int card, int chan, u32 address, u32& data);

// Start-up

TDevStatusEm DevPeri_KavelAfeInit(int card, int chan);
TDevStatusEm DevPeri_KavelPaInit(int card, int chan);

// Gain

/// The coarse gain. A code that the range lacks writes nothing.
TDevStatusEm DevPeri_SetLShiftAmpl(int card, int chan, int coarse, bool highRange);
/// The fine gain. The stages are always written, offset and PA only when they change.
/// A code outside 0..30 writes nothing.
void DevPeri_SetPShiftAmpl(int card, int chan, int fine, bool limitLink);
TDevStatusEm DevPeri_SetKavelGpo0(int card, int chan, bool on); ///< writes only a change
TDevStatusEm DevPeri_SetKavelGpo1(int card, int chan, bool on); ///< writes only a change
TDevStatusEm DevPeri_SetKavelOffSet(int card, int chan, int code);
TDevStatusEm DevPeri_SetKavelAmpl(int card, int chan, int trim);

// What the next fine gain must know. Neither touches a register.

void DevPeri_SetNcoEn(int card, bool on);
void DevPeri_SetSmbState(int card, int chan, bool differential);

// Sync signal and output paths

TDevStatusEm DevPeri_SetKavelSyncDiv(int card, int chan, int divider); ///< 2, 4 or 8; any other does not divide
TDevStatusEm DevPeri_SetKavelSyncPol(int card, int chan, bool polarity);
TDevStatusEm DevPeri_SetSmbEn(int card, int chan, bool on);
TDevStatusEm DevPeri_SetPseudoDiffEn(int card, int chan, bool on);

// Calibration tables. One that is too short changes nothing and gives DEV_PARAMETER_ERR.

/// Takes 21 stage offsets and 16 register words, and starts the chip up again. Does nothing unless `apply`.
TDevStatusEm DevPeri_SetKavelAfePara(int card, int chan, std::span<const u32> sgaTable, std::span<const u32> regTable,
                                     bool apply);
TDevStatusEm DevPeri_SetKavelAfeSmbPara(int card, int chan, std::span<const u32> regTable);
/// Takes 23 pairs of PA registers 0 and 1, and sets the PA to the one for fine code 0.
TDevStatusEm DevPeri_SetKavelPaPara(int card, int chan, std::span<const u32> pairs);
/// Takes 20 pairs, for fine codes 0 to 19 with the limit link.
TDevStatusEm DevPeri_SetLinkKavelPaPara(int card, int chan, std::span<const u32> pairs);
