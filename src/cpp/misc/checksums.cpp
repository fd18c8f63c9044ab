/*
 * Computes CRC-16/ARC one byte at a time, using a table of the 256 byte remainders that is built
 * at compile time.
 */
#include "misc/checksums.h"

#include <array>

namespace {

// 0x8005 with its bits reversed, since each byte is processed lowest bit first.
constexpr u16 REFLECTED_POLYNOMIAL = 0xA001;

constexpr auto crc16Table = [] {
    std::array<u16, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte) {
        size_t remainder = byte;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder >> 1) ^ ((remainder & 1) != 0 ? REFLECTED_POLYNOMIAL : 0);
        table[byte] = static_cast<u16>(remainder);
    }
    return table;
}();

} // namespace

u16 CCrc16::crc16(std::span<const std::byte> bytes) {
    u16 crc = 0;
    for (const std::byte byte : bytes)
        crc = static_cast<u16>((crc >> 8) ^ crc16Table[(crc ^ std::to_integer<u16>(byte)) & 0xFF]);
    return crc;
}
