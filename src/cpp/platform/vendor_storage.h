// The computer's store of small numbered items, which outlives its file systems.
#pragma once

#include "platform/descriptor.h"

#include <cstdint>
#include <span>

namespace platform {

Descriptor openVendorStorage();

bool writeVendorItem(const Descriptor& storage, std::uint16_t item, std::span<const std::uint8_t> bytes);

} // namespace platform
