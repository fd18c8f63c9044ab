// The serial bridges through which a card's FPGA reaches the registers of a chip.
#pragma once

#include "fgen/dev/shadow.h"

#include <span>

/// A row of a chip's register sequence: `count` consecutive registers get the value.
struct ChipWrite {
    u32 address;
    u32 value;
    u32 count = 1;
};

/// A pair of FPGA registers. Nothing confirms an access, so a slow chip needs a pause after each step.
struct Bridge {
    u32 addressRegister;
    u32 dataRegister;
    s64 stepPause = 0; ///< µs
    Field addressField{0, 7};
    Field dataField{0, 16};

    TDevStatusEm write(int card, u32 address, u32 data) const;
    TDevStatusEm writeAll(int card, std::span<const ChipWrite> sequence) const;
    TDevStatusEm read(int card, u32 address, u32& data) const;
};
