#include "fgen/dev/Mapped/Afg/dev_afg_pulse.h"

#include "fgen/dev/Mapped/Afg/dds_words.h"
#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"
#include "include/type/units.h"

#include <optional>

namespace {

/// An edge time runs from 10 % to 90 %; the whole ramp is this much longer.
constexpr double RAMP_PER_EDGE = 1.25;
constexpr unsigned THRESHOLD_BITS = 36;

// The register cut_bit, and the slope registers.
constexpr Field rise_cut_bit{0, 6}, fall_cut_bit{6, 6}, rise_th_h{12, 4}, high_th_h{16, 4}, fall_th_h{20, 4};
constexpr Field SLOPE{0, 18};

/// A slope as a mantissa of at least one half, with the number of doublings that took it there.
struct Slope {
    u32 mantissa = 0;
    u32 doublings = 0;
};

struct TDevAfgPulseDatUnion {
    u64 riseEnd = 0;
    u64 fallStart = 0;
    u64 fallEnd = 0;
    Slope rise;
    Slope fall;
    u64 frequency = 0;
};

double Fun_changeEdgeTime(s64 edgeTime) {
    return static_cast<double>(edgeTime);
}

/// `slope` is positive. An infinite one, of an edge that takes no time, gives all ones.
Slope normalise(double slope) {
    u32 doublings = 0;
    for (; slope < 0.5; slope *= 2)
        ++doublings;
    return {SLOPE.holding(toInteger<u32>(slope * fullScale(SLOPE.width - 1))), doublings};
}

std::optional<TDevAfgPulseDatUnion> pulseWords(const TypePulseStru& pulse) {
    const double period = pulse.cycl_time;
    if (period == 0)
        return TDevAfgPulseDatUnion{};

    const double rise = RAMP_PER_EDGE * Fun_changeEdgeTime(pulse.rise_time);
    const double fall = RAMP_PER_EDGE * Fun_changeEdgeTime(pulse.fall_time);
    const double high = pulse.duty_ratio / PULSE_FULL_DUTY * period;
    const auto phaseAt = [period](double time) { return time / period * fullScale(THRESHOLD_BITS); };
    const double riseEnd = phaseAt(rise);
    const double fallStart = phaseAt(0.5 * (rise + 2 * high - fall));
    const double fallEnd = phaseAt(0.5 * (rise + 2 * high + fall));

    const double riseSlope = 1 / riseEnd;
    const double fallSlope = 1 / (fallEnd - fallStart);
    if (!(riseSlope > 0 && fallSlope > 0))
        return std::nullopt;
    return TDevAfgPulseDatUnion{.riseEnd = toInteger<u64>(riseEnd),
                                .fallStart = toInteger<u64>(fallStart),
                                .fallEnd = toInteger<u64>(fallEnd),
                                .rise = normalise(riseSlope),
                                .fall = normalise(fallSlope),
                                .frequency = frequencyWord(TIME_RATIO / period, DDS_CLOCK)};
}

} // namespace

TDevStatusEm DevAfgSetPulsWave(int card, int chan, TypePulseStru pulse) {
    const auto words = pulseWords(pulse);
    if (!words)
        return DEV_NOT_WRITTEN;

    const u32 cutBits = rise_cut_bit.holding(words->rise.doublings) | fall_cut_bit.holding(words->fall.doublings) |
                        rise_th_h.holding(words->riseEnd >> 32) | high_th_h.holding(words->fallStart >> 32) |
                        fall_th_h.holding(words->fallEnd >> 32);
    const TAfgRegAddrTableStru& afg = gu32AfgRegAddrTable[chan];
    TDevStatusEm status = writeRegisterPair(card, afg.pulse_freq_1, afg.pulse_freq_2, words->frequency, FREQUENCY_BITS);
    status |= DevCmu_WriteReg(card, afg.cut_bit, cutBits);
    status |= DevCmu_WriteReg(card, afg.fall_slop, words->fall.mantissa);
    status |= DevCmu_WriteReg(card, afg.rise_slop, words->rise.mantissa);
    status |= DevCmu_WriteReg(card, afg.fall_th, static_cast<u32>(words->fallEnd));
    status |= DevCmu_WriteReg(card, afg.high_th, static_cast<u32>(words->fallStart));
    return status |= DevCmu_WriteReg(card, afg.rise_th, static_cast<u32>(words->riseEnd));
}
