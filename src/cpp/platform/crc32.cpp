/*
 * Computes a CRC-32 eight bytes a step with tables built at compile time, then takes the remaining
 * bytes singly.
 */
#include "platform/crc32.h"

#include <array>

namespace platform {
namespace {

constexpr std::uint32_t REFLECTED_POLYNOMIAL = 0xEDB88320;
constexpr size_t STRIDE = 8;

/// TABLES[n][b] is the remainder of byte b followed by n zero bytes, which lets the loop take STRIDE bytes a step.
constexpr auto TABLES = [] {
    std::array<std::array<std::uint32_t, 256>, STRIDE> tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t remainder = byte;
        // The remainder carries over from table to table, so each one adds another zero byte.
        for (auto& table : tables) {
            for (int bit = 0; bit < 8; ++bit)
                remainder = (remainder >> 1) ^ ((remainder & 1) != 0 ? REFLECTED_POLYNOMIAL : 0);
            table[byte] = remainder;
        }
    }
    return tables;
}();

} // namespace

std::uint32_t crc32(std::span<const std::byte> bytes, std::uint32_t crc) {
    const auto* next = reinterpret_cast<const std::uint8_t*>(bytes.data());
    size_t left = bytes.size();
    // Inverting here and at the return cancels out between calls, which lets a result be passed
    // on; no bytes give `crc` back unchanged.
    crc = ~crc;
    for (; left >= STRIDE; left -= STRIDE, next += STRIDE) {
        // The old crc overlaps only the first four bytes. Byte 0 has seven more behind it, hence
        // TABLES[7].
        crc = TABLES[7][(next[0] ^ crc) & 0xFF] ^ TABLES[6][(next[1] ^ (crc >> 8)) & 0xFF] ^
              TABLES[5][(next[2] ^ (crc >> 16)) & 0xFF] ^ TABLES[4][next[3] ^ (crc >> 24)] ^ TABLES[3][next[4]] ^
              TABLES[2][next[5]] ^ TABLES[1][next[6]] ^ TABLES[0][next[7]];
    }
    for (; left > 0; --left, ++next)
        crc = TABLES[0][(*next ^ crc) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace platform
