// For tests in the service's own process: looks into the simulated boards and makes them fail.
//
// Bus 0 is the main board and bus s the card in slot s. The cards of settings().simulatedSlots are present, and all
// four when that is not set. An absent card swallows writes, which are traced all the same, and reads 0.
// Every function may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace simulation {

/// What a read of the register gives now.
std::uint32_t registerValue(int bus, std::uint32_t address);

/// A register of the chip behind the serial bridge whose address register is `bridge`.
std::uint16_t chipRegister(int bus, std::uint32_t bridge, unsigned number);

/// Makes the register read `value` whatever is written to it; std::nullopt ends that.
void forceRegister(int bus, std::uint32_t address, std::optional<std::uint32_t> value);

void setCardPresent(int bus, bool present);

/// The next `count` calls of zhal_open fail.
void failOpens(int count);

/// The next `count` register reads, register writes or batches fail with ZHAL_IO_ERROR and have no effect.
void failTransfers(int count);

/// Each of the card's next `count` batches sets its CRC flag, which stays set until it is cleared.
void injectCrcErrors(int bus, int count);

/// Bit t set: both links of the card see bit errors at delay tap t.
void setLinkErrorTaps(int bus, std::uint32_t taps);
inline constexpr std::uint32_t LINK_NEVER_LOCKS = 0xFFFFFFFF;

/// What a board has received in packets since the start.
struct DataTotals {
    std::size_t batches = 0;
    std::size_t packets = 0;
    std::size_t bytes = 0;    ///< of samples
    std::uint32_t crc = 0;    ///< CRC-32 over all these bytes
    std::size_t rejected = 0; ///< batches that held a malformed or misrouted packet
};
DataTotals dataTotals(int bus);

/// All batches of one download. An odd number of samples arrives with one zero sample behind it.
struct Download {
    int bus = 0;
    std::uint32_t address = 0;
    std::vector<std::uint16_t> samples;
};

/// While on, the boards keep the samples of each download. It is off at the start.
void captureDownloads(bool on = true);

/// The downloads kept since the last call, oldest first.
std::vector<Download> takeDownloads();

/// The samples of the newest kept download to `address`; empty when there is none.
std::vector<std::uint16_t> lastDownload(int bus, std::uint32_t address);

} // namespace simulation
