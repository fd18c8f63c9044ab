/*
 * Collects the trace lines of this process through a listener that the constructor sets and the
 * destructor removes. The listener and take() share m_lines under m_mutex, and the other take
 * functions filter what take() hands them.
 */
#include "support/trace_recorder.h"

#include "platform/trace.h"

#include <cstdio>
#include <utility>

namespace support {

std::string writeLine(int bus, std::uint32_t address, std::uint32_t value) {
    // The longest line needs 32 bytes with its end: 11 for the bus, 8 for each number.
    char line[40];
    std::snprintf(line, sizeof line, "W %d %08x %08x", bus, address, value);
    return line;
}

TraceRecorder::TraceRecorder() {
    platform::setTraceListener([this](std::string_view line) {
        const std::lock_guard lock(m_mutex);
        m_lines.emplace_back(line);
    });
}

TraceRecorder::~TraceRecorder() {
    platform::setTraceListener(nullptr);
}

TraceLines TraceRecorder::take() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_lines, {});
}

TraceLines TraceRecorder::takeWrites() {
    TraceLines lines = take();
    std::erase_if(lines, [](const std::string& line) { return line.starts_with('P'); });
    return lines;
}

std::vector<std::uint32_t> TraceRecorder::takeValues(int bus, std::uint32_t address) {
    // Cuts the value off but keeps the space: "W 3 21818028 00000000" becomes "W 3 21818028 ", and
    // the rest of a matching line is the value.
    std::string prefix = writeLine(bus, address, 0);
    prefix.resize(prefix.rfind(' ') + 1);

    std::vector<std::uint32_t> values;
    for (const std::string& line : take())
        if (line.starts_with(prefix))
            values.push_back(static_cast<std::uint32_t>(std::stoul(line.substr(prefix.size()), nullptr, 16)));
    return values;
}

} // namespace support
