#include "support/own_network.h"

#include "platform/descriptor.h"
#include "platform/sockets.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace support {
namespace {

constexpr std::uint16_t PORT_MAPPER_PORT = 111;

bool writeTo(const char* file, const std::string& text) {
    const platform::Descriptor descriptor(::open(file, O_WRONLY | O_CLOEXEC));
    return descriptor && ::write(descriptor.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

/// Root of a user namespace of its own, standing for the user that it was: the services that it starts may then bind
/// the port mapper's port of their network, as the port-mapper tests need, and they touch no file that the user could
/// not.
bool inOwnUserNamespace = false;

bool becomeRootOfOwnUserNamespace() {
    const std::string user = std::to_string(::getuid());
    const std::string group = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER) != 0)
        return false;
    inOwnUserNamespace = true;
    return writeTo("/proc/self/setgroups", "deny") && writeTo("/proc/self/uid_map", "0 " + user + " 1") &&
           writeTo("/proc/self/gid_map", "0 " + group + " 1");
}

std::string enterOwnNetwork() {
    if (::unshare(CLONE_NEWNET) != 0) {
        const std::string refused = std::strerror(errno);
        // A user namespace can only be made while the process has a single thread, as it has here.
        if (!becomeRootOfOwnUserNamespace() || ::unshare(CLONE_NEWNET) != 0)
            return "no network namespace of its own (" + refused + "), nor a user namespace to make one in (" +
                   std::strerror(errno) + ")";
    }
    try {
        bringUpLoopback();
    } catch (const std::runtime_error& failure) {
        return failure.what();
    }
    return {};
}

/// Made before main(), while the process has no other thread and no socket.
const std::string sharedNetworkReason = enterOwnNetwork();

} // namespace

bool runsInOwnUserNamespace() {
    return inOwnUserNamespace;
}

const std::string& sharedNetwork() {
    return sharedNetworkReason;
}

std::string reasonNotToStartAService() {
    if (sharedNetworkReason.empty() || !platform::connectLoopback(PORT_MAPPER_PORT, 1000))
        return {};
    return "this process has " + sharedNetworkReason +
           ", and a port mapper answers on the machine's port 111, whose registration of VXI-11 every start of the "
           "service would take over";
}

void bringUpLoopback() {
    const platform::Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    ifreq request{};
    std::memcpy(request.ifr_name, "lo", sizeof "lo");
    if (::ioctl(socket.get(), SIOCGIFFLAGS, &request) != 0)
        throw std::runtime_error("no loopback interface");
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    if (::ioctl(socket.get(), SIOCSIFFLAGS, &request) != 0)
        throw std::runtime_error("cannot bring the loopback interface up");
}

} // namespace support
