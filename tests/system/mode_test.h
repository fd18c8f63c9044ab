// The fixture of the modulation, sweep, burst and trigger tests: the service, and what channel 1's registers hold.
#pragma once

#include "system/service_test.h"

#include <algorithm>
#include <cmath>
#include <sstream>

enum Register : std::uint32_t {
    TRIGGER_EDGE = 0x20000008,
    TRIGGER_COUNT = 0x2000000C,
    TRIGGER_CONTROL = 0x20000010, ///< bit 1 aborts, bit 3 is continuous initiation
    TRIGGER_TIMER = 0x20000024,
    TRIGGER_DELAY = 0x20000040,
    MANUAL_TRIGGER = 0x2000004C,
    START_HOLD_RATE = 0x21818004,
    RATE = 0x2181800C,
    STOP_HOLD_RATE = 0x21818014,
    RETURN_RATE = 0x2181801C,
    MARKER = 0x21818024, ///< the table index, and the enable in bit 10
    CARRIER = 0x21818028,
    HOP_FREQUENCY = 0x21818030,
    START_PHASE = 0x21818038,
    HOP_PHASE = 0x2181803C,
    HOP_LEVEL = 0x21818044,
    SWING = 0x2181804C,
    DEVIATION = 0x21818050,
    SUM_RATIO = 0x21818058,
    BURST_CYCLES = 0x2181805C,
    BURST_IDLE = 0x21818060,
    TRIGGER_TYPE = 0x21818064,  ///< from bit 16: 0 internal, 1 manual, 2 external
    BURST_CONTROL = 0x2181806C, ///< bit 1 is the enable, 2 a counted and 3 a gated burst
    MODULATOR = 0x21818070,     ///< bit 0 is the enable, 1 the external input, 2 to 9 the type, 10 the sweep
    POINT_LOSE = 0x21818074,    ///< set for a burst whose period ends just past a step of the coarse delay
};

/// Channel 1's generator stopped, and running again, as lines of the trace.
inline const std::string GENERATOR_STOPS = "W 3 20000004 00000000";
inline const std::string GENERATOR_STARTS = "W 3 20000004 00000001";

/// Whether the trace writes the register.
inline bool writes(const Lines& trace, Register address) {
    char start[16];
    std::snprintf(start, sizeof start, "W 3 %08x ", static_cast<unsigned>(address));
    return std::ranges::any_of(trace, [&](const std::string& line) { return line.starts_with(start); });
}

/// The memory of channel 1's compensation table, which evens the gain out over the frequencies that it passes.
inline const std::string COMPENSATION_TABLE = "21820000";

/// Whether the trace loads the compensation table, and only while the generator stands.
inline bool loadsWhileStanding(const Lines& trace) {
    bool standing = false;
    bool loads = false;
    for (const std::string& line : trace) {
        if (line == GENERATOR_STOPS || line == GENERATOR_STARTS)
            standing = line == GENERATOR_STOPS;
        if (line.starts_with("D 3 " + COMPENSATION_TABLE)) {
            EXPECT_TRUE(standing) << "loaded while the generator runs";
            loads = true;
        }
    }
    return loads;
}

/// The first and the last line; none of an empty trace.
inline Lines firstAndLast(const Lines& trace) {
    return trace.empty() ? Lines{} : Lines{trace.front(), trace.back()};
}

/// A number as the queries answer it.
inline std::string real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.15E", value);
    return text;
}

class ModeTest : public ServiceTest {
protected:
    ModeTest() { record(service.takeTrace()); }

    /// Runs a message that must succeed, and keeps what it writes.
    Outcome run(const std::string& message) {
        const Outcome outcome = service.run(message);
        EXPECT_THAT(outcome.errors, testing::IsEmpty()) << "after " << message;
        record(outcome.trace);
        return outcome;
    }

    std::uint32_t word(Register address) { return m_words[address]; }
    std::uint64_t pair(Register low) { return std::uint64_t{m_words[low + 4]} << 32 | m_words[low]; }

    /// In Hz: a 51-bit word of the modulator's clock, or of the carrier's.
    double rate(Register low) { return std::ldexp(static_cast<double>(pair(low)), -51) * 156.25e6; }
    double frequency(Register low) { return rate(low) * 8; }
    /// In seconds; the timer counts 0.8 ns and takes 8 counts to restart.
    double triggerPeriod() { return static_cast<double>(pair(TRIGGER_TIMER) + 8) * 0.8e-9; }

    /// The registers and memories of the card that a message leaves with another content, as "address=value". The
    /// message's trace goes to `trace` where one is given.
    Lines changesBy(const std::string& message, Lines* trace = nullptr) {
        auto before = m_words;
        const Outcome outcome = run(message);
        if (trace != nullptr)
            *trace = outcome.trace;
        Lines changes;
        for (const auto& [address, value] : m_words) {
            if (before[address] != value)
                changes.push_back((std::ostringstream() << std::hex << address << '=' << value).str());
        }
        return changes;
    }

    /// The warnings (as "2385") and limit notices (as "1328 2542": item and text) of a message, in their order.
    Lines noticesOf(const std::string& message) {
        Lines notices;
        for (const std::string& line : run(message).panel) {
            std::string code, second, item, text;
            std::istringstream(line) >> code >> second >> item >> text;
            if (code == "301")
                notices.push_back(line.substr(line.rfind(' ') + 1));
            else if (code == "302")
                notices.push_back(item + " " + text);
        }
        return notices;
    }

    struct Clamp {
        std::string header;
        std::string value;
        std::string stored;
        Lines notices;
    };

    void expectClamps(const std::vector<Clamp>& rows) {
        for (const Clamp& row : rows) {
            EXPECT_EQ(noticesOf(row.header + " " + row.value), row.notices) << row.header << " " << row.value;
            EXPECT_EQ(service.ask(row.header + "?"), row.stored) << row.header << " " << row.value;
        }
    }

    void expectRefusedWithoutEffect(const Lines& messages) {
        for (const std::string& message : messages) {
            const Outcome outcome = service.run(message);
            EXPECT_THAT(outcome.errors, testing::ElementsAre(-109)) << message;
            for (const Lines& effects : {outcome.replies, outcome.panel, outcome.trace})
                EXPECT_THAT(effects, testing::IsEmpty()) << message;
        }
    }

private:
    void record(const Lines& trace) {
        for (const std::string& line : trace) {
            if (line.starts_with("W 3 ") || line.starts_with("D 3 "))
                m_words[hexAt(line, 4)] = hexAt(line, line.rfind(' '));
        }
    }

    static std::uint32_t hexAt(const std::string& line, size_t position) {
        return static_cast<std::uint32_t>(std::stoul(line.substr(position), nullptr, 16));
    }

    /// By address; a memory is represented by the CRC of its last download.
    std::map<std::uint32_t, std::uint32_t> m_words;
};
