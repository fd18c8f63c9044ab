#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::int64_t MILLISECOND = 1'000; ///< in µs
inline constexpr std::int64_t SECOND = 1'000'000;  ///< in µs

/// Waits for hardware to settle: traced, and scaled by HARROWMERE_DELAY_SCALE. Not for the periods of threads.
void pauseMicroseconds(std::int64_t microseconds);

} // namespace platform
