// The hardware-access library: registers and memories of the boards. Bus 0 is the main board, 1 to 4 the card slots.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

enum ZHAL_STATUS : int {
    ZHAL_SUCCESS = 0,
    ZHAL_INVALID_CARD_NUM = -1,
    ZHAL_INVALID_BUS_TYPE = -2,
    ZHAL_INVALID_FD = -3,
    ZHAL_INVALID_ADDR = -4,
    ZHAL_INVALID_SIZE = -5,
    ZHAL_INVALID_OPERATION = -6,
    ZHAL_IO_ERROR = -7,
    ZHAL_CARD_IN_USED_ERROR = -8,
};

enum ZHAL_DATA_MODE : int { DATA_NONE = -1, DATA_NORMAL, DATA_ACCELERATE, DATA_MAX };

/// These two take the card number (0 to 3), not the bus.
ZHAL_STATUS zhal_open(int card);
ZHAL_STATUS zhal_close(int card);

/// Reads a 32-bit register into four bytes, most significant first.
ZHAL_STATUS zhal_read_cmd(int bus, std::uint32_t address, std::uint8_t* bytes, std::size_t size);

/// Writes a 32-bit register from four bytes, least significant first. It is written when the call returns.
ZHAL_STATUS zhal_write_cmd(int bus, std::uint32_t address, const std::uint8_t* bytes, std::size_t size);

/// Sends a batch of packets, whole and in order. The board routes each packet by its own header.
ZHAL_STATUS zhal_write_data(int bus, std::uint32_t address, const void* bytes, std::size_t size, ZHAL_DATA_MODE mode);
}
