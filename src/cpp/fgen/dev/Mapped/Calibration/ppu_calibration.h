// Calibration of the two serial links between the main board and a card: the receive delay of the card's end is put
// in the middle of the taps that show no bit errors. `block` is the base of a link end's registers.
#pragma once

#include "include/type/types.h"

#include <optional>

/// What a link end's status register reads once it is calibrated.
inline constexpr u32 LINK_CALIBRATED = 3;

/// Resets both ends of both links.
void PpuCaliRst(int card);

/// Clears the block's CRC flag and resets the data link.
void ppu_crc_clear(int card, u32 block);

/// Whether the block has seen a CRC error since it was last cleared.
bool ppu_crc_check(int card, u32 block);

/// Scans the 32 taps, 10 ms each. False when the link does not get ready or has no window.
[[nodiscard]] bool ppu_calibration(int card, u32 block);

/// The same for eight lanes, 100 ms a tap. A lane without a window is logged and gets tap 0.
void ppu_calibration_8Lane(int card, u32 block);

/// Marks a link end as calibrated without a scan.
void ppu_skip_calibration(int card, u32 block);

/// The middle of the first run of clear bits in `errorTaps` that is at least 7 long, or that reaches tap 31 from below.
std::optional<u32> centreOfWindow(u32 errorTaps);
