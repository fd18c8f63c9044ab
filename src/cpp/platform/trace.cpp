#include "platform/trace.h"

#include "platform/log.h"
#include "platform/made_at_start.h"
#include "platform/settings.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int traceFile = -1;
std::function<void(std::string_view)> traceListener;
/// Whether the last line failed to go in: a failure is said once, until a line goes in again.
std::atomic<bool> isFailing = false;

/// Without O_NONBLOCK a FIFO without a reader would hold the start for ever; the kernel refuses it instead.
constexpr int OPEN_FLAGS = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

[[noreturn]] void refuse(std::string_view reason) {
    refuseSetting("HARROWMERE_TRACE", "", reason);
}

/// The file that an open with O_CREAT makes for `path`: where the path names a link, the file that the link names, as
/// the kernel follows it.
std::string createdFile(std::string path) {
    std::array<char, PATH_MAX> target{};
    constexpr int KERNEL_HOPS = 40; // more, and the kernel answers ELOOP, not ENOENT
    for (int hop = 0; hop < KERNEL_HOPS; ++hop) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            break;
        std::string next(target.data(), static_cast<size_t>(length));
        if (next.front() != '/')
            next.insert(0, path.substr(0, path.rfind('/') + 1));
        path = std::move(next);
    }
    return path;
}

/// Why the file could not be opened; for a file that is not there, none if its folder can take it.
std::optional<std::string> openFailure(const std::string& given, int error) {
    struct stat status {};
    if (error == ENXIO && ::stat(given.c_str(), &status) == 0 && S_ISFIFO(status.st_mode))
        return "no program reads it";
    if (error != ENOENT)
        return std::strerror(error);
    // A link to nothing is made through: its file is to be in the folder that the link names.
    const std::string path = createdFile(given);
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &status) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(status.st_mode))
        return std::strerror(ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return std::nullopt;
}

/// Writes wait for a reader that is slow, rather than lose lines.
void adopt(int file) {
    traceFile = file;
    ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);
}

[[gnu::format(printf, 1, 2)]] void traceLine(const char* format, ...) {
    if (!tracing())
        return;
    char line[80];
    va_list arguments;
    va_start(arguments, format);
    const auto length = static_cast<size_t>(std::vsnprintf(line, sizeof line, format, arguments));
    va_end(arguments);

    if (traceListener)
        traceListener({line, length - 1});
    if (traceFile < 0)
        return;
    // A file system that has room for only part of the line says why at the rest.
    size_t done = 0;
    ssize_t written = 0;
    while (done < length && (written = ::write(traceFile, line + done, length - done)) > 0)
        done += static_cast<size_t>(written);
    if (done == length)
        isFailing = false;
    else if (!isFailing.exchange(true))
        LOG("Cannot write the trace: %s. Its lines are lost until it takes them again.\n",
            written < 0 ? std::strerror(errno) : "it takes no more of a line");
}

} // namespace

bool tracing() {
    return traceFile >= 0 || traceListener;
}

void traceWrite(int bus, std::uint32_t address, std::uint32_t value) {
    traceLine("W %d %08x %08x\n", bus, address, value);
}

void traceData(int bus, std::uint32_t firstAddress, std::size_t bytes, std::uint32_t crc) {
    traceLine("D %d %08x %zu %08x\n", bus, firstAddress, bytes, crc);
}

void tracePause(std::int64_t microseconds) {
    traceLine("P %" PRId64 "\n", microseconds);
}

void openTrace() {
    const std::string& path = settings().traceFile;
    if (path.empty())
        return;
    const int file = ::open(path.c_str(), OPEN_FLAGS);
    if (file >= 0)
        adopt(file);
    else if (const auto failure = openFailure(path, errno))
        refuse(*failure);
}

void createTrace() {
    const std::string& path = settings().traceFile;
    if (path.empty() || traceFile >= 0)
        return;
    // A file that the start makes is taken away again if the start is refused. Through a link to nothing the file
    // comes where the link points.
    int file = ::open(path.c_str(), OPEN_FLAGS | O_CREAT | O_EXCL, 0666);
    if (file >= 0)
        noteMadeAtStart(path);
    else if (errno == EEXIST)
        file = ::open(path.c_str(), OPEN_FLAGS | O_CREAT, 0666);
    if (file < 0)
        refuse(std::strerror(errno));
    adopt(file);
}

void setTraceListener(std::function<void(std::string_view)> listener) {
    traceListener = std::move(listener);
}

} // namespace platform
