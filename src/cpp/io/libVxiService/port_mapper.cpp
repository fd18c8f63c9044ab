#include "io/libVxiService/port_mapper.h"

#include "io/libVxiService/onc_rpc.h"
#include "platform/process.h"
#include "platform/sockets.h"

#include <array>
#include <chrono>
#include <mutex>

namespace {

using std::chrono::steady_clock;

constexpr std::uint16_t PORT_MAPPER_PORT = 111;
constexpr u32 PORT_MAPPER = 100'000;
constexpr u32 PORT_MAPPER_VERSION = 2;
enum Procedure : u32 { PMAPPROC_SET = 1, PMAPPROC_UNSET = 2, PMAPPROC_GETPORT = 3 };
constexpr u32 PROTOCOL_TCP = 6;
constexpr u32 XDR_TRUE = 1;
/// All that a start or a stop waits for the port mapper.
constexpr auto PATIENCE = std::chrono::seconds(1);
constexpr size_t MAX_REPLY_SIZE = 1024;

/// A few calls on one connection, within one time limit. After a failure every call fails.
class PortMapperClient {
public:
    PortMapperClient() : m_socket(platform::connectLoopback(PORT_MAPPER_PORT, millisecondsLeft())) {}

    /// The one number that each of the procedures answers with.
    std::optional<u32> call(Procedure procedure, u32 program, u32 version, u16 port) {
        const u32 xid = ++m_lastXid;
        XdrWriter mapping;
        mapping.number(program).number(version).number(PROTOCOL_TCP).number(port);
        if (!m_socket ||
            !platform::sendAll(m_socket, rpcCallRecord(xid, PORT_MAPPER, PORT_MAPPER_VERSION, procedure, mapping),
                               millisecondsLeft()))
            return fail();
        std::array<char, MAX_REPLY_SIZE> buffer{};
        while (!m_records.front()) {
            const std::string_view bytes = platform::receiveWithin(m_socket, buffer, millisecondsLeft());
            m_records.append(bytes);
            if (bytes.empty() || m_records.isOversized())
                return fail();
        }
        std::optional<XdrReader> results = rpcReplyResults(*m_records.front(), xid);
        const u32 value = results ? results->number() : 0;
        m_records.pop();
        if (!results || !results->ok())
            return fail();
        return value;
    }

private:
    int millisecondsLeft() const {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - steady_clock::now()).count();
        return static_cast<int>(std::max<decltype(left)>(left, 0));
    }

    std::optional<u32> fail() {
        m_socket.reset();
        return std::nullopt;
    }

    steady_clock::time_point m_deadline = steady_clock::now() + PATIENCE;
    platform::Descriptor m_socket;
    RpcRecordReader m_records{MAX_REPLY_SIZE};
    u32 m_lastXid = 0;
};

struct Registration {
    std::mutex mutex; ///< held for each exchange with the port mapper, so a stop waits for a registration under way
    u32 program = 0;
    u32 version = 0;
    u16 port = 0;
    bool isHeld = false;
};

Registration& registration() {
    // Never destroyed: the stop uses it while the process ends.
    static Registration& instance = *new Registration;
    return instance;
}

void withdraw() {
    Registration& ours = registration();
    const std::lock_guard lock(ours.mutex);
    if (!std::exchange(ours.isHeld, false))
        return;
    // A server that has registered the program since keeps it. One that does so between the two calls loses it: the
    // protocol has no withdrawal on condition.
    PortMapperClient portMapper;
    if (portMapper.call(PMAPPROC_GETPORT, ours.program, ours.version, 0) == ours.port)
        portMapper.call(PMAPPROC_UNSET, ours.program, ours.version, 0);
}

} // namespace

bool registerWithPortMapper(u32 program, u32 version, u16 port) {
    platform::atStop(withdraw);
    Registration& ours = registration();
    const std::lock_guard lock(ours.mutex);
    ours.program = program;
    ours.version = version;
    ours.port = port;
    PortMapperClient portMapper;
    // The port mapper refuses a program that it maps already, however dead its server, so ours goes in its place.
    portMapper.call(PMAPPROC_UNSET, program, version, 0);
    ours.isHeld = portMapper.call(PMAPPROC_SET, program, version, port) == XDR_TRUE;
    return ours.isHeld;
}
