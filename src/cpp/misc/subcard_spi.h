// Register frames of the SPI bus to the sub-card slots. `cs` is a slot's chip-select bit, 1 << slot.
#pragma once

#include "platform/spi_bus.h"

/// The register's value; -1 when the transfer fails or no card flags a valid answer.
int spi_read_slot(platform::SpiBus& bus, int cs, int addr);

/// 0, or -1 when the transfer fails.
int slot_spi_write(platform::SpiBus& bus, int cs, int addr, int data);

/// Whether a card answers in `slot` (1 to 4).
bool slotHoldsCard(platform::SpiBus& bus, int slot);
