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

/// Before the root is taken: opens the trace file, if one is set, without waiting for a reader. A trace that cannot be
/// opened, such as a folder, a FIFO that no program reads or a file in a missing folder, ends the start with one line;
/// a missing file in a folder that can take it is only checked for, so that a start that ends makes nothing.
void openTrace();

/// Once the start holds the root: makes the trace file that openTrace() found missing.
void createTrace();

/// For tests in the service's own process: `listener` gets each line, without its line feed. Null removes it.
void setTraceListener(std::function<void(std::string_view)> listener);

} // namespace platform
