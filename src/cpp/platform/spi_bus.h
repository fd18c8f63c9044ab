#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

/// The SPI bus to the sub-card slots.
class SpiBus {
public:
    virtual ~SpiBus() = default;

    /// One chip-select assertion: sends `out`, then receives `in`, which may be empty. Negative on failure.
    virtual int transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) = 0;
};

/// The spidev device at 10 MHz, or the simulated bus when HARROWMERE_CARDS is set. Null when it cannot be set up.
std::unique_ptr<SpiBus> openSpiBus();

/// Why openSpiBus() gave null, such as "/dev/spidev1.0 cannot be set up (No such file or directory)" with the host's
/// path; empty where it has not. For the main thread, once the bus has been opened.
const std::string& spiBusFailure();

} // namespace platform
