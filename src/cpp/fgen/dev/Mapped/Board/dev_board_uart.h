// The serial line to the board controller, and its frames: 0xFA, address, data, CRC, 0xAF.
// Results are 0, or -1 for a failure.
#pragma once

#include "include/type/types.h"
#include "platform/descriptor.h"
#include "platform/serial_port.h"

#include <array>
#include <initializer_list>
#include <span>

using uartDepolyInfoStru = platform::SerialSettings;

using BoardFrame = std::array<u8, 5>;
inline constexpr u8 FRAME_HEAD = 0xFA;
inline constexpr u8 FRAME_TAIL = 0xAF;

struct BoardCommand {
    u8 address;
    u8 data;
};

/// Opens the port for writing and sets it up. The result tests false when it cannot be opened.
platform::Descriptor UART_OPen();
int uartSetup(const platform::Descriptor& port, const uartDepolyInfoStru& settings);
/// Sends the bytes in one write.
int uartDataSeed(const platform::Descriptor& port, std::span<const u8> bytes);
int uartDataRecv(const platform::Descriptor& port, std::span<u8> bytes);
void Uart_Close(platform::Descriptor& port);

/// CRC-7 with the polynomial 0x09.
u8 crc7_mmc(std::span<const u8> bytes);

/// 0 for a valid frame, -2 for a wrong first or last byte, -3 for a wrong CRC.
int CheckValidData(const BoardFrame& frame);

/// Opens the port, sends a frame for each command and closes it.
int sendBoardCommands(std::initializer_list<BoardCommand> commands);
