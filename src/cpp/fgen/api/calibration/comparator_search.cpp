#include "fgen/api/calibration/comparator_search.h"

#include <algorithm>
#include <optional>

namespace {

constexpr s32 MAX_CODE = 0x3FFF;
constexpr s32 COARSE_STEP = 256;
constexpr s32 RISING = 1;
constexpr s32 FALLING = -1;

class Search {
public:
    explicit Search(const std::function<u32(s32)>& readAt) : m_readAt(readAt) {}

    /// Scans coarsely, then finely across the last two coarse steps. An edge that the coarse scan misses may lie
    /// beyond its last code: it is looked for from `fallbackStart`, if there is one, to the end.
    std::optional<s32> edge(s32 direction, std::optional<s32> fallbackStart) {
        const s32 origin = direction == RISING ? 0 : MAX_CODE;
        const s32 end = MAX_CODE - origin;
        if (const auto coarse = scan(origin, end, direction * COARSE_STEP, origin))
            return scan(std::clamp(*coarse - direction * 2 * COARSE_STEP, 0, MAX_CODE), *coarse, direction, origin);
        return fallbackStart ? scan(*fallbackStart, end, direction, origin) : std::nullopt;
    }

private:
    /// The first code at which the reading changes. A change at `origin` only tells where the scan starts from.
    std::optional<s32> scan(s32 first, s32 last, s32 step, s32 origin) {
        for (s32 code = first; step > 0 ? code <= last : code >= last; code += step) {
            const u32 reading = m_readAt(code);
            if (reading != m_lastReading && code != origin)
                return code;
            m_lastReading = reading;
        }
        return std::nullopt;
    }

    const std::function<u32(s32)>& m_readAt;
    u32 m_lastReading = 0;
};

} // namespace

u32 findComparatorThreshold(const std::function<u32(s32 code)>& readAt) {
    Search search(readAt);
    const std::optional<s32> rising = search.edge(RISING, 0);
    const std::optional<s32> falling = search.edge(FALLING, rising);
    return static_cast<u32>(rising.value_or(0) + falling.value_or(0)) / 2;
}
