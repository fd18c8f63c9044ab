#include "platform/vendor_storage.h"

#include "platform/files.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <sys/ioctl.h>

namespace platform {
namespace {

constexpr const char* DEVICE = "/dev/vendor_storage";
constexpr unsigned long WRITE_REQUEST = 0x40047602;

struct Request {
    std::uint32_t tag = 0x56524551;
    std::uint16_t item = 0;
    std::uint16_t length = 0;
    std::array<std::uint8_t, 1024> bytes{};
};

} // namespace

Descriptor openVendorStorage() {
    return Descriptor(::open(hostPath(DEVICE).c_str(), O_RDWR | O_CLOEXEC));
}

bool writeVendorItem(const Descriptor& storage, std::uint16_t item, std::span<const std::uint8_t> bytes) {
    Request request{.item = item, .length = static_cast<std::uint16_t>(bytes.size())};
    if (bytes.size() > request.bytes.size())
        return false;
    std::ranges::copy(bytes, request.bytes.begin());
    return ::ioctl(storage.get(), WRITE_REQUEST, &request) == 0;
}

} // namespace platform
