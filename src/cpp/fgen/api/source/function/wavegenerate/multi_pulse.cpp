/*
 * Lays out a pulse train as alternating high and low parts, each starting at the index where the
 * one before ended. One layout gives the parts a linear edge at their start; the other has steps,
 * a low delay in front and extra points shared among the parts.
 */
#include "fgen/api/source/function/wavegenerate/multi_pulse.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr f64 EDGE_TIME_SHARE = 0.8; ///< an edge is timed from 10 % to 90 % of its height

size_t pointsIn(f64 time, f64 sampleRate) {
    return toInteger<u32>(time * sampleRate);
}

/// A linear rise whose first sample is one step above the low level and whose last is at the top.
class Edge {
public:
    // An edge time of 8 µs means 10 µs over the full height, or 10 points at 1 MHz. The minimum of
    // one point keeps m_step finite and makes the edge a plain step.
    Edge(const SampleTable& table, f64 edgeTime, f64 sampleRate)
        : m_points(std::max<size_t>(pointsIn(edgeTime / EDGE_TIME_SHARE, sampleRate), 1)),
          m_lowLevel(table.isSigned() ? -1.0f : 0.0f), m_step((1.0f - m_lowLevel) / static_cast<f32>(m_points)),
          m_highCode(table.high()) {}

    size_t points() const { return m_points; }

    // With 4 points an unsigned rise takes 0.25, 0.5, 0.75 and 1 of the high code; the limit
    // catches a step that was rounded up.
    s32 code(size_t k) const {
        const f64 level = std::fma(static_cast<f64>(k + 1), f64{m_step}, f64{m_lowLevel});
        return std::min(toInteger<s32>(level * m_highCode), m_highCode);
    }

private:
    size_t m_points;
    f32 m_lowLevel;
    f32 m_step;
    s32 m_highCode;
};

/// Returns the index behind the part.
size_t writePart(const SampleTable& table, size_t first, size_t points, const Edge& edge, bool high) {
    const size_t end = table.fill(first, points, high ? table.high() : table.low());
    // The edge overwrites the start of the flat part, and a part shorter than the edge gets just
    // its beginning. A fall reads the rise backwards, so it starts at the top.
    for (size_t k = 0; k < std::min(edge.points(), end - first); ++k)
        table.set(first + k, edge.code(high ? k : edge.points() - 1 - k));
    return end;
}

} // namespace

size_t MpulseWaveLength(f64 sampleRate, std::span<const PulseTimes> pulses) {
    size_t length = 0;
    for (const PulseTimes& pulse : pulses)
        length += pointsIn(pulse.high, sampleRate) + pointsIn(pulse.low, sampleRate);
    return length;
}

void MpulseLevelGenerateWithEdge(SampleTable table, f64 sampleRate, std::span<const PulseTimes> pulses, f64 edgeTime) {
    const Edge edge(table, edgeTime, sampleRate);
    size_t next = 0;
    for (const PulseTimes& pulse : pulses) {
        next = writePart(table, next, pointsIn(pulse.high, sampleRate), edge, true);
        next = writePart(table, next, pointsIn(pulse.low, sampleRate), edge, false);
    }
    // The rise starts above the low level, so the first sample is set to that level here, unless
    // nothing was written.
    if (next > 0)
        table.set(0, table.low());
}

void MpulseLevelGenerateWithNum(SampleTable table, f64 sampleRate, std::span<const PulseTimes> pulses, f64 delayTime,
                                u32 extraPoints) {
    const size_t parts = 2 * pulses.size();
    size_t next = table.fill(0, pointsIn(delayTime, sampleRate), table.low());
    for (size_t part = 0; part < parts; ++part) {
        const bool high = part % 2 == 0;
        const PulseTimes& pulse = pulses[part / 2];
        // The first parts take the remainder: 10 extra points over 4 parts make 3, 3, 2 and 2.
        const size_t extra = extraPoints / parts + (part < extraPoints % parts ? 1 : 0);
        const size_t points = pointsIn(high ? pulse.high : pulse.low, sampleRate) + extra;
        next = table.fill(next, points, high ? table.high() : table.low());
    }
}

void MpulseLevelGenerate(SampleTable table, bool high) {
    table.fill(high ? table.high() : table.low());
}
