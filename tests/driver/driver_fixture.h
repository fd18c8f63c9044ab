#pragma once

#include "fgen/ivifgen/ivifgen.h"
#include "support/temp_root.h"
#include "support/trace_recorder.h"

#include <gmock/gmock.h>

#include <string>

inline constexpr s64 HERTZ = 1'000'000;
inline constexpr s64 VOLT = 10'000'000;

/// A card that is up and registered, on the simulated boards.
class DriverTest : public testing::Test {
protected:
    static constexpr int CARD = 2;
    static constexpr int BUS = 3;

    DriverTest();

    /// What the boards have received for the card's first output since the last call, as "register=hex" words.
    ///
    /// A write of the offset DAC shows as "offset=" with its code in decimal, and the gain shift register as "range".
    /// A run of accesses to the front end or the high-speed DAC is one word, "frontEnd" or "dac", and the 3 ms between
    /// the steps of a sequence are "settle". Shorter pauses are left out.
    std::string steps();

    support::TempRoot m_root;
    support::TraceRecorder m_trace;
};
