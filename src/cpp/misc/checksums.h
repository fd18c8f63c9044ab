/*
 * Offers CRC-16 and CRC-32 over spans of bytes, the latter by handing them to the platform layer.
 */
#pragma once

#include "include/type/types.h"
#include "platform/crc32.h"

#include <span>

struct CCrc16 {
    /// CRC-16/ARC.
    static u16 crc16(std::span<const std::byte> bytes);
};

struct CCrc32 {
    /// The CRC-32 of IEEE 802.3.
    static u32 crc32(std::span<const std::byte> bytes) { return platform::crc32(bytes); }
};
