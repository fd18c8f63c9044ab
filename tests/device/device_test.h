#pragma once

#include "fgen/dev/Runtime/fgen_dev.h"
#include "fgen/dev/cmu/dev_cmu.h"
#include "platform/zhal/simulation.h"
#include "support/temp_root.h"
#include "support/trace_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

/// A write to a register of a board or of a chip.
struct Write {
    u32 address;
    u32 value;

    bool operator==(const Write&) const = default;
    friend void PrintTo(const Write& write, std::ostream* out) {
        *out << std::hex << write.address << '=' << write.value << std::dec;
    }
};
using Writes = std::vector<Write>;
using Values = std::vector<u32>;

inline constexpr int CARD = 2; ///< the card under test
inline constexpr int BUS = 3;  ///< its bus

// The address registers of its bridges
inline constexpr u32 DAC = 0x04800100;
inline constexpr u32 KAVEL = 0x04800600;
inline constexpr u32 PA = 0x04800610;

/// Cards in slots 3 and 4, no pauses, and the transport still closed.
class ClosedDeviceTest : public testing::Test {
protected:
    ClosedDeviceTest() { root.adopt(); }

    /// The register writes since the last call, on all buses.
    Writes writes() {
        Writes result;
        for (const std::string& line : trace.take())
            if (Write write{}; std::sscanf(line.c_str(), "W %*d %x %x", &write.address, &write.value) == 2)
                result.push_back(write);
        return result;
    }

    /// What these register writes send to the chip behind a bridge.
    static Writes toChip(u32 bridge, const Writes& all) {
        Writes result;
        u32 data = 0;
        for (const Write& write : all) {
            if (write.address == bridge + 4)
                data = write.value;
            else if (write.address == bridge && write.value >> 29 == 1)
                result.push_back({write.value & 0xFFF, data});
        }
        return result;
    }

    /// What `action` writes to the log.
    static std::string logOf(const std::function<void()>& action) {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }

    support::TempRoot root;
    support::TraceRecorder trace;
};

/// The same with the transport open and no card brought up.
class DeviceTest : public ClosedDeviceTest {
protected:
    DeviceTest() { DevCmu_Open(CARD); }

    struct Step {
        const char* what;
        std::function<void()> action;
        Writes expected;
    };

    /// Runs the steps in turn.
    void expectWrites(std::initializer_list<Step> steps) { expectChipWrites(std::nullopt, steps); }

    /// With a bridge, only what reaches its chip is compared.
    void expectChipWrites(std::optional<u32> bridge, std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            trace.clear();
            step.action();
            EXPECT_EQ(bridge ? toChip(*bridge, writes()) : writes(), step.expected) << step.what;
        }
    }
};

/// A row for expectWrites: a call, and the writes that it must make.
#define STEP(call, ...)                                                                                                \
    Step {                                                                                                             \
#call, [&] { call; }, Writes(std::initializer_list <Write>{__VA_ARGS__})                                       \
    }
