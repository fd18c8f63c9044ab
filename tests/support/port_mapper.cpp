#include "support/port_mapper.h"

#include "platform/sockets.h"
#include "support/own_network.h"
#include "support/vxi_calls.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>

using namespace std::chrono_literals;

namespace support {
namespace {

constexpr std::uint16_t PORT_MAPPER_PORT = 111;
constexpr const char* RPCBIND = "/usr/sbin/rpcbind";
constexpr std::uint32_t SET = 1;
constexpr std::uint32_t UNSET = 2;
constexpr std::uint32_t GETPORT = 3;
/// How long a test waits for the port mapper, which answers at once when it runs.
constexpr int PATIENCE_MS = 5000;

std::string failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

/// A call of version 2 over TCP, written out without the service's encoders. Throws when it does not answer.
std::uint32_t callPortMapper(std::uint32_t procedure, std::uint32_t program, std::uint32_t version,
                             std::uint16_t port) {
    constexpr std::uint32_t PORT_MAPPER = 100'000;
    constexpr std::uint32_t TCP = 6;
    const platform::Descriptor socket = platform::connectLoopback(PORT_MAPPER_PORT, PATIENCE_MS);
    const std::string request =
        vxi::record(vxi::encode({vxi::XID, 0, 2, PORT_MAPPER, 2, procedure, 0, 0, 0, 0, program, version, TCP, port}));
    if (!socket || !platform::sendAll(socket, request, PATIENCE_MS))
        throw std::runtime_error("the port mapper is not there");
    // The mark, then xid, reply, accepted, an empty verifier, success and the one number of the result.
    constexpr size_t REPLY_SIZE = 4 * 8;
    std::string reply;
    char buffer[256];
    while (reply.size() < REPLY_SIZE) {
        const std::string_view bytes = platform::receiveWithin(socket, buffer, PATIENCE_MS);
        if (bytes.empty())
            throw std::runtime_error("the port mapper does not answer");
        reply += bytes;
    }
    if (reply.substr(4, REPLY_SIZE - 8) != vxi::encode({vxi::XID, 1, 0, 0, 0, 0}))
        throw std::runtime_error("the port mapper refuses the call");
    std::uint32_t value = 0;
    for (const char byte : reply.substr(REPLY_SIZE - 4, 4))
        value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

} // namespace

PrivatePortMapper::PrivatePortMapper(Kind kind)
    : m_formerNetwork(::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC)),
      m_formerMounts(::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC)) {
    if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) {
        m_unavailable = failure("no network namespace of its own for the port mapper");
        return;
    }
    m_entered = true;
    // rpcbind keeps its lock and its local socket in /run. A folder of our own there keeps them from the machine's.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/run", "tmpfs", 0, "mode=0755") != 0)
        throw std::runtime_error(failure("cannot mount a /run of its own"));
    bringUpLoopback();

    if (kind == Kind::Silent) {
        m_silentListener = platform::listenTcp(platform::LOOPBACK, PORT_MAPPER_PORT);
        if (!m_silentListener)
            throw std::runtime_error(failure("cannot listen on port 111"));
        return;
    }
    if (::access(RPCBIND, X_OK) != 0)
        throw std::runtime_error(std::string(RPCBIND) + " is missing: the package rpcbind is");
    m_rpcbind = ::fork();
    if (m_rpcbind == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execl(RPCBIND, RPCBIND, "-f", nullptr);
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!platform::connectLoopback(PORT_MAPPER_PORT, 1000)) {
        const bool ended = ::waitpid(m_rpcbind, nullptr, WNOHANG) != 0;
        if (ended && runsInOwnUserNamespace()) {
            // It gives up its rights to a user that the namespace does not know.
            m_rpcbind = 0;
            m_unavailable = "rpcbind does not run in the user namespace of a process that may make no other";
            return;
        }
        if (ended || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("rpcbind does not start");
        std::this_thread::sleep_for(5ms);
    }
}

PrivatePortMapper::~PrivatePortMapper() {
    if (m_rpcbind > 0) {
        ::kill(m_rpcbind, SIGTERM);
        ::waitpid(m_rpcbind, nullptr, 0);
    }
    m_silentListener.reset();
    if (m_entered) {
        ::setns(m_formerNetwork.get(), CLONE_NEWNET);
        ::setns(m_formerMounts.get(), CLONE_NEWNS);
    }
}

std::uint32_t PrivatePortMapper::portOf(std::uint32_t program, std::uint32_t version) const {
    return callPortMapper(GETPORT, program, version, 0);
}

void PrivatePortMapper::registerOther(std::uint32_t program, std::uint32_t version, std::uint16_t port) const {
    callPortMapper(UNSET, program, version, 0);
    if (callPortMapper(SET, program, version, port) != 1)
        throw std::runtime_error("the port mapper refuses the registration");
}

void withdrawLeftRegistration(std::uint32_t program, std::uint32_t version, std::uint16_t port) {
    try {
        if (callPortMapper(GETPORT, program, version, 0) == port)
            callPortMapper(UNSET, program, version, 0);
    } catch (const std::runtime_error&) {
        // No port mapper, or one that does not answer: there is nothing to withdraw.
    }
}

} // namespace support
