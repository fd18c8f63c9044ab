#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

/// The CRC-32 of IEEE 802.3. To continue over more bytes, pass the result so far as `crc`.
std::uint32_t crc32(std::span<const std::byte> bytes, std::uint32_t crc = 0);

} // namespace platform
