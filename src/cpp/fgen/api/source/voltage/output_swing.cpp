#include "fgen/api/source/voltage/output_swing.h"

#include <cstdlib>

#include "utility/utility.h"

namespace {

struct Band {
    s64 top; ///< belongs to the band
    s64 swing;
};

constexpr s64 HIGHEST_FREQUENCY = 1000 * MEGAHERTZ;
constexpr Band BANDS[] = {
    {100 * MEGAHERTZ, FULL_SWING},
    {250 * MEGAHERTZ, 10 * VOLT_RATIO},
    {350 * MEGAHERTZ, 4 * VOLT_RATIO},
    {HIGHEST_FREQUENCY, TOP_BAND_SWING},
};

constexpr s64 HIGH_BANDWIDTH_SMALLEST = 800 * MILLIVOLT;

} // namespace

std::optional<s64> bandSwing(s64 frequency) {
    for (const Band& band : BANDS) {
        if (frequency <= band.top)
            return band.swing;
    }
    return std::nullopt;
}

s64 outputGain() {
    return isAmplified() ? 2 : 1;
}

ValueRange amplitudeRange(s64 swing, s64 offset) {
    const s64 gain = outputGain();
    const s64 taken = 2 * std::abs(std::clamp(offset / gain, -swing, swing));
    return {SMALLEST_AMPLITUDE * gain, std::max(swing - taken, SMALLEST_AMPLITUDE) * gain};
}

ValueRange offsetRange(s64 swing, s64 amplitude) {
    const s64 gain = outputGain();
    const s64 room = (swing - std::clamp<s64>(amplitude / gain, 0, swing)) / 2 * gain;
    return {-room, room};
}

ValueRange highBandwidthAmplitudes(s64 frequency) {
    const bool topBand = BASEBAND_TOP < frequency && frequency <= HIGHEST_FREQUENCY;
    return {HIGH_BANDWIDTH_SMALLEST, (topBand ? 2 : 4) * VOLT_RATIO};
}

s64 smallestAmplitude() {
    return isHighBandwidth() ? HIGH_BANDWIDTH_SMALLEST : SMALLEST_AMPLITUDE * outputGain();
}
