/*
 * Accesses sub-card registers with five-byte fields: a read sends one and gets one back, while a
 * write sends address and value in a single ten-byte transfer and takes no answer.
 */
#include "misc/subcard_spi.h"

#include "include/type/types.h"

#include <array>

namespace {

constexpr int READ_COMMAND = 0xA0;
constexpr u8 ANSWER_VALID = 0x01;
constexpr int PRESENCE_REGISTER = 0x04000004;

/// Everything on the bus is a head byte and a word, most significant byte first.
using Field = std::array<u8, 5>;

// field(0x02, 0x04000004) gives the bytes 02 04 00 00 04.
Field field(int head, int word) {
    return {static_cast<u8>(head), static_cast<u8>(word >> 24), static_cast<u8>(word >> 16), static_cast<u8>(word >> 8),
            static_cast<u8>(word)};
}

int spislot_read(platform::SpiBus& bus, const Field& request, Field& answer) {
    return bus.transfer(request, answer);
}

int spislot_write(platform::SpiBus& bus, const Field& address, const Field& value) {
    std::array<u8, 2 * sizeof(Field)> frame{};
    std::copy(value.begin(), value.end(), std::copy(address.begin(), address.end(), frame.begin()));
    return bus.transfer(frame, {});
}

} // namespace

int spi_read_slot(platform::SpiBus& bus, int cs, int addr) {
    Field answer{};
    // The answer's head byte holds the valid flag, and only the four bytes after it form the
    // value.
    if (spislot_read(bus, field(cs | READ_COMMAND, addr), answer) < 0 || (answer[0] & ANSWER_VALID) == 0)
        return -1;
    return answer[1] << 24 | answer[2] << 16 | answer[3] << 8 | answer[4];
}

int slot_spi_write(platform::SpiBus& bus, int cs, int addr, int data) {
    return spislot_write(bus, field(cs, addr), field(cs, data)) < 0 ? -1 : 0;
}

bool slotHoldsCard(platform::SpiBus& bus, int slot) {
    // Slot 1 has chip-select bit 2, so its read goes out with the head 0xA2.
    return spi_read_slot(bus, 1 << slot, PRESENCE_REGISTER) != -1;
}
