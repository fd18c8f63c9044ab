#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace support {

using TraceLines = std::vector<std::string>;

/// The line of a register write, such as "W 3 21818028 6b5fca6a".
std::string writeLine(int bus, std::uint32_t address, std::uint32_t value);

/// Collects this process's trace lines while it lives. There is one at a time.
/// Every take...() forgets all lines so far, also those that it does not return.
class TraceRecorder {
public:
    TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    ~TraceRecorder();

    /// Writes, batches and pauses, in their order.
    TraceLines take();

    /// Writes and batches, without the pauses.
    TraceLines takeWrites();

    /// The values written to one register.
    std::vector<std::uint32_t> takeValues(int bus, std::uint32_t address);

    void clear() { take(); }

private:
    std::mutex m_mutex;
    TraceLines m_lines;
};

} // namespace support
