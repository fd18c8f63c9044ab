#include "fgen/api/source/timing.h"

#include <cmath>

#include "include/type/units.h"

namespace {

constexpr s64 SHORTEST_RAMP_SLOPE = 200;
constexpr s64 LONGEST_EDGE = TIME_RATIO;
constexpr f64 FINEST_RESOLUTION = 24;
constexpr f64 STEPS_PER_PERIOD = (1LL << 36) - 1;

// An edge is measured from 10 % to 90 %, so it lasts 1.25 times as long, half of that on either side of the width.
constexpr f64 EDGE_SPAN = 1.25;
constexpr f64 HALF_EDGE_SPAN = EDGE_SPAN / 2;
constexpr f64 EDGE_PER_ROOM = 1 / HALF_EDGE_SPAN;

s64 rounded(f64 value, Rounding rounding) {
    if (rounding == Rounding::Up)
        return toInteger<s64>(std::ceil(value));
    return toInteger<s64>(rounding == Rounding::Nearest ? std::round(value) : value);
}

f64 exactResolution(s64 period) {
    return std::max(FINEST_RESOLUTION, static_cast<f64>(period) / STEPS_PER_PERIOD);
}

ValueRange widthsBesideEdges(s64 period, f64 resolution, f64 edgeFloor, f64 bothEdges, Rounding rounding) {
    const f64 whole = static_cast<f64>(period);
    const f64 shortest = std::max<f64>(SHORTEST_PULSE, FINEST_RESOLUTION + EDGE_SPAN * edgeFloor);
    const f64 edges = HALF_EDGE_SPAN * bothEdges;
    return {rounded(std::max(shortest, resolution + edges), rounding),
            toInteger<s64>(std::min(whole - shortest, whole - edges - resolution))};
}

} // namespace

f64 freq2Per(s64 frequency) {
    return std::ceil(FREQ_TIMES_PERIOD / static_cast<f64>(frequency));
}

s64 periodOf(s64 frequency) {
    return toInteger<s64>(freq2Per(frequency));
}

s64 per2Freq(s64 period, Rounding rounding) {
    return rounded(FREQ_TIMES_PERIOD / static_cast<f64>(period), rounding);
}

s32 verifyRamp2Symm(s64 edge, f64 period) {
    return toInteger<s32>(std::ceil(static_cast<f64>(edge) * FULL_SYMMETRY / period));
}

s64 verifyPulseWidth2Duty(s64 width, s64 period, Rounding rounding) {
    constexpr f64 LARGEST_SHOWN = 99'999.9999;
    const f64 duty = static_cast<f64>(width) * (FULL_DUTY / static_cast<f64>(period));
    return rounded(duty > LARGEST_SHOWN ? duty / 10 : duty, rounding);
}

s64 veriPulseDuty2Width(s64 duty, s64 period, Rounding rounding) {
    return rounded(static_cast<f64>(period) * (static_cast<f64>(duty) / FULL_DUTY), rounding);
}

s32 verifyPulseW2Duty(s64 width, f64 period) {
    return toInteger<s32>(static_cast<f64>(width) * FULL_DUTY / period);
}

s64 verifyPulseDuty2W(s32 duty, f64 period) {
    return toInteger<s64>(period * duty / FULL_DUTY);
}

s32 pulseDutyOf(s64 width, s64 frequency) {
    const f64 share = static_cast<f64>(width) * static_cast<f64>(frequency) / FREQ_TIMES_PERIOD;
    const s32 duty = toInteger<s32>(std::round(share * FULL_DUTY));
    return duty > FULL_DUTY ? FULL_DUTY - 1 : duty;
}

ValueRange squareDutyLimits(s64 frequency) {
    const f64 shortest = SHORTEST_PULSE / (FREQ_TIMES_PERIOD / static_cast<f64>(frequency));
    const s64 min = std::clamp(toInteger<s64>(shortest * FULL_DUTY), DUTY_LIMITS.min, DUTY_LIMITS.max);
    return {min, std::clamp(toInteger<s64>((1 - shortest) * FULL_DUTY), min, DUTY_LIMITS.max)};
}

ValueRange rampSymmetryLimits(s64 frequency) {
    const s32 shortest = std::clamp(verifyRamp2Symm(SHORTEST_RAMP_SLOPE, freq2Per(frequency)), 1, FULL_SYMMETRY / 2);
    return {shortest, FULL_SYMMETRY - shortest};
}

PulseTiming::PulseTiming(s64 period, bool widthHeld)
    : m_period(period), m_widthHeld(widthHeld), m_resolution(std::ceil(exactResolution(period))) {}

f64 PulseTiming::exactShortestEdge() const {
    return std::max<f64>(SHORTEST_EDGE, 2 * static_cast<f64>(m_period) / (EDGE_SPAN * STEPS_PER_PERIOD));
}

s64 PulseTiming::shortestEdge() const {
    return rounded(exactShortestEdge(), Rounding::Up);
}

ValueRange PulseTiming::widthsFor(f64 edgeFloor, s64 leading, s64 trailing, Rounding rounding) const {
    const f64 bothEdges = static_cast<f64>(saturatingAdd(leading, trailing));
    const ValueRange widths = widthsBesideEdges(m_period, m_resolution, edgeFloor, bothEdges, rounding);
    return m_widthHeld ? widths : widths.intersect(widthsOfDuties());
}

ValueRange PulseTiming::widthsOfDuties() const {
    constexpr f64 LARGEST_SHARE = static_cast<f64>(DUTY_LIMITS.max) / FULL_DUTY;
    const f64 period = static_cast<f64>(m_period);
    return {rounded(period / FULL_DUTY, Rounding::Up), toInteger<s64>(LARGEST_SHARE * period)};
}

ValueRange PulseTiming::widthsAtShortestEdges() const {
    const f64 edge = exactShortestEdge();
    const ValueRange widths = widthsBesideEdges(m_period, exactResolution(m_period), edge, 2 * edge, Rounding::Down);
    return {widths.min, std::max(widths.min, widths.max)};
}

ValueRange PulseTiming::widthLimits(s64 leading, s64 trailing) const {
    const ValueRange widths = widthsFor(static_cast<f64>(shortestEdge()), leading, trailing, Rounding::Down);
    const s64 max = std::max(widths.max, SHORTEST_PULSE);
    return {std::min(widths.min, max), max};
}

s64 PulseTiming::longestEdge(s64 room, s64 otherEdge) const {
    return toInteger<s64>((static_cast<f64>(room) - HALF_EDGE_SPAN * static_cast<f64>(otherEdge) - m_resolution) *
                          EDGE_PER_ROOM);
}

ValueRange PulseTiming::edgeLimits(s64 width, s64 otherEdge) const {
    const s64 longest = longestEdge(std::min(saturatingSubtract(m_period, width), width), otherEdge);
    return {shortestEdge(), std::max(shortestEdge(), std::min(longest, LONGEST_EDGE))};
}

s64 PulseTiming::deviationRoom(s64 width, s64 leading, s64 trailing) const {
    const ValueRange widths = widthsFor(exactShortestEdge(), leading, trailing, Rounding::Up);
    return widths.contains(width) ? std::min(widths.max - width, width - widths.min) : 0;
}
