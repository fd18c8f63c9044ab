// The clocks of the DDS and the arithmetic that its words share.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "include/type/numeric.h"

inline constexpr double DDS_CLOCK = 1.25e9;    ///< Hz: carrier, pulse and samples
inline constexpr double RATE_CLOCK = 1.5625e8; ///< Hz: modulation, sweep and trigger delay
inline constexpr s64 DDS_CLOCK_PERIOD = 8;     ///< 1e-10 s
inline constexpr s64 RATE_CLOCK_PERIOD = 64;   ///< 1e-10 s

inline constexpr unsigned FREQUENCY_BITS = 51;

/// The FPGA takes all ones, not the next power of two, as the full scale of a word.
constexpr double fullScale(unsigned bits) {
    return static_cast<double>((u64{1} << bits) - 1);
}

constexpr u64 frequencyWord(double hertz, double clock) {
    return toInteger<u64>(hertz / clock * fullScale(FREQUENCY_BITS));
}

/// The FPGA and the front end code their sync dividers alike.
constexpr TDevSyncDivEnum syncDividerCode(int divider) {
    switch (divider) {
    case 2:
        return DEV_SYNC_2DIV;
    case 4:
        return DEV_SYNC_4DIV;
    case 8:
        return DEV_SYNC_8DIV;
    default:
        return DEV_SYNC_0DIV;
    }
}
