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

    /// Scans coarsely, then finely across the last two coarse steps. 0 when nothing changes.
    s32 edge(s32 direction) {
        const s32 origin = direction == RISING ? 0 : MAX_CODE;
        if (const auto coarse = scan(origin, MAX_CODE - origin, direction * COARSE_STEP, origin)) {
            m_windowStart = std::clamp(*coarse - direction * 2 * COARSE_STEP, 0, MAX_CODE);
            m_windowEnd = *coarse;
        }
        return scan(m_windowStart, m_windowEnd, direction, origin).value_or(0);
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
    s32 m_windowStart = 0;
    s32 m_windowEnd = MAX_CODE;
};

} // namespace

u32 findComparatorThreshold(const std::function<u32(s32 code)>& readAt) {
    Search search(readAt);
    const s32 rising = search.edge(RISING);
    const s32 falling = search.edge(FALLING);
    return static_cast<u32>(rising + falling) / 2;
}
