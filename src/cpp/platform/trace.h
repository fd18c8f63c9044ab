// The file named by HARROWMERE_TRACE: what the simulated boards receive, and the pauses in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

/// Whether trace lines go anywhere, for callers that would have to compute them first.
bool tracing();

/// Each line is in the file when the call returns.
void traceWrite(int bus, std::uint32_t address, std::uint32_t value);
void traceData(int bus, std::uint32_t firstAddress, std::size_t bytes, std::uint32_t crc);
void tracePause(std::int64_t microseconds);

/// Opens the trace file, if one is set. One that cannot be opened ends the start.
void openTrace();

/// For tests in the service's own process: `listener` gets each line, without its line feed. Null removes it.
void setTraceListener(std::function<void(std::string_view)> listener);

} // namespace platform
