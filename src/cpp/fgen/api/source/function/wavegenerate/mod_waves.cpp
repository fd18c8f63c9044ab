#include "fgen/api/source/function/wavegenerate/mod_waves.h"

#include "fgen/api/source/function/wavegenerate/basic_waves.h"

#include <algorithm>
#include <cmath>

namespace {

/// Levels run from -1 to 1 in a signed table and from 0 to 2 in an unsigned one.
f64 midLevel(const SampleTable& table) {
    return table.isSigned() ? 0.0 : 1.0;
}

void setLevel(const SampleTable& table, size_t index, f64 level) {
    table.set(index, (table.isSigned() ? level : level * 0.5) * table.high());
}

void halves(const SampleTable& table, s32 first, s32 second) {
    table.fill(table.fill(0, table.size() / 2, first), table.size(), second);
}

/// `direction` is 1 for a rising ramp and -1 for a falling one.
void fullRamp(const SampleTable& table, f64 direction) {
    const f64 step = 2.0 * direction / static_cast<f64>(std::max<size_t>(table.size(), 2) - 1);
    for (size_t i = 0; i < table.size(); ++i)
        setLevel(table, i, std::fma(step, static_cast<f64>(i), midLevel(table) - direction));
}

} // namespace

void modSineWaveGenerate(SampleTable table, unsigned threads) {
    sineWaveGenerate(table, threads);
}

void modSquareWaveGenerate(SampleTable table) {
    halves(table, table.high(), table.low());
}

void modSquareSKWaveGenerate(SampleTable table) {
    halves(table, table.low(), table.high());
}

void modTriangleWaveGenerate(SampleTable table) {
    const size_t size = table.size();
    const f64 step = 4.0 / static_cast<f64>(std::max<size_t>(size, 1));
    f64 level = midLevel(table);
    for (size_t i = 0; i < size; ++i) {
        // Where the length is no multiple of four the fall can pass the bottom, and such a code would wrap to the top.
        setLevel(table, i, std::max(level, midLevel(table) - 1));
        const bool falling = i >= size / 4 && i < size * 3 / 4;
        level += falling ? -step : step;
    }
}

void modUpRampWaveGenerate(SampleTable table) {
    fullRamp(table, 1.0);
}

void modDownRampWaveGenerate(SampleTable table) {
    fullRamp(table, -1.0);
}
