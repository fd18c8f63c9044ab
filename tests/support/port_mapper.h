// A port mapper for one test, in a network of its own.
#pragma once

#include "platform/descriptor.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace support {

/// The ONC RPC program of the VXI-11 core channel.
inline constexpr std::uint32_t VXI11_CORE = 0x0607AF;

/// Moves this process into a network and a mount namespace of its own, with only a loopback interface, and runs
/// Debian's rpcbind on its port 111 there, or a listener that never answers. Nothing of it reaches the machine's port
/// mapper, the network that the process had (see own_network.h) or other tests. Build it before anything that opens a
/// socket or starts a thread: before the service, whose processes then share the namespaces. A process that may not
/// make namespaces gets none, and unavailable() says so; so does one in whose user namespace (own_network.h) rpcbind
/// cannot run.
class PrivatePortMapper {
public:
    enum class Kind { Rpcbind, Silent };

    explicit PrivatePortMapper(Kind kind = Kind::Rpcbind);
    PrivatePortMapper(const PrivatePortMapper&) = delete;
    PrivatePortMapper& operator=(const PrivatePortMapper&) = delete;
    /// Stops rpcbind and goes back to the namespaces that the process had, which needs the threads of the test to have
    /// ended.
    ~PrivatePortMapper();

    /// Why there is none; empty when it runs.
    const std::string& unavailable() const { return m_unavailable; }

    // Calls of version 2 over TCP. They throw when it does not answer.
    /// 0 when the program is not registered.
    std::uint32_t portOf(std::uint32_t program, std::uint32_t version) const;
    /// Stands for another server of the program, which has registered it over TCP on `port`.
    void registerOther(std::uint32_t program, std::uint32_t version, std::uint16_t port) const;

private:
    std::string m_unavailable;
    platform::Descriptor m_formerNetwork;
    platform::Descriptor m_formerMounts;
    platform::Descriptor m_silentListener;
    pid_t m_rpcbind = 0;
    bool m_entered = false; ///< into the namespaces of its own
};

/// Withdraws the registration that a killed server of `program` `version` on `port` has left with the port mapper of
/// this process's network, as the server's own stop would have: only while it still gives that port. Nothing happens
/// where none runs or it does not answer.
void withdrawLeftRegistration(std::uint32_t program, std::uint32_t version, std::uint16_t port);

} // namespace support
