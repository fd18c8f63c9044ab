#include "platform/spi_bus.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/spi/spidev.h>
#include <sys/ioctl.h>

namespace platform {
namespace {

constexpr const char* SPI_DEVICE = "/dev/spidev1.0";
constexpr std::uint32_t SPI_SPEED_HZ = 10'000'000;

class LinuxSpiBus final : public SpiBus {
public:
    explicit LinuxSpiBus(Descriptor device) : m_device(std::move(device)) {}

    int transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override {
        spi_ioc_transfer transfers[2] = {};
        transfers[0].tx_buf = reinterpret_cast<std::uintptr_t>(out.data());
        transfers[0].len = static_cast<std::uint32_t>(out.size());
        transfers[1].rx_buf = reinterpret_cast<std::uintptr_t>(in.data());
        transfers[1].len = static_cast<std::uint32_t>(in.size());
        return ::ioctl(m_device.get(), in.empty() ? SPI_IOC_MESSAGE(1) : SPI_IOC_MESSAGE(2), transfers);
    }

private:
    Descriptor m_device;
};

/// A card in a selected slot flags its answer as valid, and every register reads 0; an empty slot leaves the line low.
class SimulatedSpiBus final : public SpiBus {
public:
    explicit SimulatedSpiBus(unsigned slots) : m_slots(slots) {}

    int transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override {
        std::ranges::fill(in, 0);
        if (!out.empty() && !in.empty() && (out[0] & m_slots) != 0)
            in[0] = 1;
        return static_cast<int>(out.size() + in.size());
    }

private:
    unsigned m_slots;
};

std::string& failure() {
    static std::string text;
    return text;
}

} // namespace

const std::string& spiBusFailure() {
    return failure();
}

std::unique_ptr<SpiBus> openSpiBus() {
    if (const auto slots = settings().simulatedSlots)
        return std::make_unique<SimulatedSpiBus>(*slots);

    Descriptor device(::open(hostPath(SPI_DEVICE).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!device || ::ioctl(device.get(), SPI_IOC_WR_MAX_SPEED_HZ, &SPI_SPEED_HZ) < 0) {
        failure() = hostPath(SPI_DEVICE) + " cannot be set up (" + std::strerror(errno) + ")";
        LOG("Cannot set up %s: %s\n", SPI_DEVICE, std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<LinuxSpiBus>(std::move(device));
}

} // namespace platform
