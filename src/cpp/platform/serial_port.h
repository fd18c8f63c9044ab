#pragma once

#include "platform/descriptor.h"

#include <string_view>

namespace platform {

struct SerialSettings {
    int baudRate; ///< one that the port does not know leaves its speed as it is
    int dataBits; ///< 7 or 8
    char parity;  ///< 'N', 'E' or 'O'
    int stopBits; ///< 1 or 2
};

/// Opens the instrument's `path` for writing.
Descriptor openSerialPort(std::string_view path);

/// Puts the port into raw mode with these settings, and discards pending input.
bool configureSerialPort(const Descriptor& port, const SerialSettings& settings);

} // namespace platform
