#include "platform/trace.h"

#include "platform/log.h"
#include "platform/settings.h"

#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

int traceFile = -1;
std::function<void(std::string_view)> traceListener;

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
    if (traceFile >= 0 && ::write(traceFile, line, length) < 0)
        LOG("Cannot write the trace: %s\n", std::strerror(errno));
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
    traceFile = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (traceFile < 0)
        failStart("HARROWMERE_TRACE: cannot open %s: %s", path.c_str(), std::strerror(errno));
}

void setTraceListener(std::function<void(std::string_view)> listener) {
    traceListener = std::move(listener);
}

} // namespace platform
