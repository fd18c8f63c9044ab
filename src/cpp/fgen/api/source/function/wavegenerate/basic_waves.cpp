#include "fgen/api/source/function/wavegenerate/basic_waves.h"

#include "fgen/api/source/function/wavegenerate/sample_ranges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr f64 TWO_PI = 2 * std::numbers::pi;
constexpr f64 HARMONIC_ANGLE_STEP = TWO_PI / 16384;
constexpr f64 RADIANS_PER_CENTIDEGREE = 0.00017453292519943334; // π to 14 digits, over 18000

constexpr size_t NOISE_HOLD = 4; ///< samples for each noise value
constexpr f64 RANDOM_MAX = 2147483647.0;

// clang-format off
constexpr std::array<f64, 36> sinc_fir = {
     0.003,  -0.01,    0.0155, -0.0188,  0.0119,  0.0067, -0.0347,  0.0606, -0.068,
     0.0415,  0.023,  -0.1102,  0.1832, -0.1907,  0.083,   0.1662, -0.5338,  0.8701,
     0.8701, -0.5338,  0.1662,  0.083,  -0.1907,  0.1832, -0.1102,  0.023,   0.0415,
    -0.068,   0.0606, -0.0347,  0.0067,  0.0119, -0.0188,  0.0155, -0.01,    0.003,
};
// clang-format on

f32 angleStep(size_t size) {
    return static_cast<f32>(TWO_PI / static_cast<f64>(std::max<size_t>(size, 1)));
}

/// The step of a slope that covers `height` from the first to the last of `points` samples.
f64 slopeStep(f64 height, size_t points) {
    return points > 1 ? height / static_cast<f64>(points - 1) : 0;
}

/// The extremes of a series, and the codes that stretch it over the full scale.
class FullScale {
public:
    void include(f64 value) {
        m_min = std::min(m_min, value);
        m_max = std::max(m_max, value);
    }

    /// Those of consecutive parts of a series, in order: the same extremes, equal ones included, as the whole gives.
    static FullScale of(std::span<const FullScale> parts) {
        FullScale whole;
        for (const FullScale& part : parts) {
            whole.m_min = std::min(whole.m_min, part.m_min);
            whole.m_max = std::max(whole.m_max, part.m_max);
        }
        return whole;
    }

    /// 0 for a series without any swing.
    s32 code(const SampleTable& table, f64 value) const {
        if (m_max <= m_min)
            return 0;
        const f64 ratio = (value - m_min) / (m_max - m_min);
        return toInteger<s32>((table.isSigned() ? std::fma(ratio, 2.0, -1.0) : ratio) * table.high());
    }

private:
    f64 m_min = HUGE_VAL;
    f64 m_max = -HUGE_VAL;
};

/// One raw noise value, from the process-wide random sequence.
f64 rawNoise(const SampleTable& table) {
    const f64 span = table.isSigned() ? 2 * UNSIGNED_CODE_MID : UNSIGNED_CODE_MAX;
    return span * std::rand() / RANDOM_MAX - UNSIGNED_CODE_MID;
}

/// The band-limiting filter, fed with the raw values in their order.
class NoiseFilter {
public:
    /// `before` are the raw values that precede the first one fed, the latest last; there are none at the start.
    explicit NoiseFilter(std::span<const f64> before) { std::copy(before.rbegin(), before.rend(), m_delay.begin()); }

    f64 next(f64 raw) {
        std::shift_right(m_delay.begin(), m_delay.end(), 1);
        m_delay[0] = raw;
        f64 sum = 0;
        for (size_t k = 0; k < sinc_fir.size(); ++k)
            sum += m_delay[k] * sinc_fir[k];
        return sum;
    }

    static constexpr size_t HISTORY = sinc_fir.size() - 1;

private:
    std::array<f64, sinc_fir.size()> m_delay{};
};

struct Harmonic {
    f64 order;
    f64 amplitude;
    f64 phase; ///< radians
};

Harmonic makeHarmonic(int order, s64 amplitude, s64 phase) {
    return {static_cast<f64>(order), static_cast<f64>(amplitude), static_cast<f64>(phase) * RADIANS_PER_CENTIDEGREE};
}

s64 harmonicWave(SampleTable table, s64 carrierAmp, std::span<const Harmonic> harmonics) {
    std::vector<f64> sums(table.size());
    f64 peak = 0;
    for (size_t i = 0; i < sums.size(); ++i) {
        const f64 x = static_cast<f64>(i) * HARMONIC_ANGLE_STEP;
        f64 sum = static_cast<f64>(carrierAmp) * std::sin(x);
        for (const Harmonic& harmonic : harmonics)
            sum = std::fma(harmonic.amplitude, std::sin(std::fma(x, harmonic.order, harmonic.phase)), sum);
        sums[i] = sum;
        peak = std::max(peak, std::abs(sum));
    }

    if (peak == 0) {
        table.fill(0);
        return 0;
    }
    for (size_t i = 0; i < sums.size(); ++i) {
        const f64 level = sums[i] / peak;
        table.set(i, (table.isSigned() ? level : (level + 1.0) / 2.0) * table.high());
    }
    return toInteger<s64>(peak);
}

} // namespace

void sineWaveGenerate(SampleTable table, unsigned threads) {
    threads = buildThreads(table.size(), threads);
    const f32 step = angleStep(table.size());
    forEachRange(table.size(), threads, [&](SampleRange range) {
        for (size_t i = range.first; i < range.end; ++i) {
            const f32 level = std::sin(step * static_cast<f32>(i));
            if (table.isSigned())
                table.set(i, level * SIGNED_CODE_MAX);
            else
                table.set(i, static_cast<f64>(level + 1.0f) / 2.0 * UNSIGNED_CODE_MAX);
        }
    });
}

void squareWaveGenerate(SampleTable table, f64 duty, s64 edgeTime, s64 period) {
    const size_t size = table.size();
    const s64 edgePoints = period > 0 ? saturatingMultiply(edgeTime, static_cast<s64>(size)) / period : 0;
    const size_t edge = std::min(saturate<size_t>(edgePoints), size);
    const size_t highRun = toInteger<size_t>(std::fma(static_cast<f64>(size), duty, -static_cast<f64>(edge)));
    const f64 step = slopeStep(table.high() - table.low(), edge);

    for (size_t k = 0; k < edge; ++k)
        table.set(k, std::fma(step, static_cast<f64>(k), table.low()));
    size_t next = table.fill(edge, highRun, table.high());
    for (size_t k = 0; k < edge && next < size; ++k)
        table.set(next++, table.high() - toInteger<s32>(step * static_cast<f64>(k)));
    table.fill(next, size, table.low());
}

void rampWaveGenerate(SampleTable table, f64 symmetry) {
    const size_t size = table.size();
    const size_t half = size / 2;
    const size_t rise = std::min(toInteger<size_t>(static_cast<f64>(half) * symmetry), half);
    const size_t fall = size - 2 * rise;
    const f64 halfSwing = table.isSigned() ? SIGNED_CODE_MAX : UNSIGNED_CODE_MID;

    const auto slope = [&table](size_t first, size_t count, s32 start, f64 step) {
        f32 level = static_cast<f32>(start);
        for (size_t i = first; i < first + count; ++i) {
            level = std::max(level, static_cast<f32>(table.low()));
            table.set(i, level);
            level += static_cast<f32>(step);
        }
    };

    slope(rise, fall, table.high(), -slopeStep(2 * halfSwing, fall));
    if (rise > 0) {
        slope(0, rise - 1, table.isSigned() ? 0 : UNSIGNED_CODE_MID, slopeStep(halfSwing, rise));
        table.set(rise - 1, table.high());
        slope(size - rise, rise, table.low(), halfSwing / static_cast<f64>(rise));
    }
}

void noiseWaveGenerate(SampleTable table, unsigned threads) {
    threads = buildThreads(table.size(), threads);
    // Until the extremes are known, each value waits in the four samples that it will fill: a sequence item is too
    // long for a scratch copy.
    static_assert(sizeof(f64) == NOISE_HOLD * sizeof(u16));
    const size_t values = table.size() / NOISE_HOLD;
    const auto valueAt = [&table](size_t m) {
        f64 value = 0;
        std::memcpy(&value, &table.words()[m * NOISE_HOLD], sizeof value);
        return value;
    };
    const auto store = [&table](size_t m, f64 value) {
        std::memcpy(&table.words()[m * NOISE_HOLD], &value, sizeof value);
    };

    // The random sequence cannot be entered part of the way along, so only its draws are made on one thread.
    for (size_t m = 0; m < values; ++m)
        store(m, rawNoise(table));

    // A range is filtered in place, so it first copies the raw values before it, which the range before overwrites.
    const unsigned ranges = rangeCount(values, threads);
    std::vector<std::vector<f64>> histories(ranges);
    for (unsigned index = 0; index < ranges; ++index) {
        const size_t first = sampleRange(values, ranges, index).first;
        for (size_t m = first - std::min(first, NoiseFilter::HISTORY); m < first; ++m)
            histories[index].push_back(valueAt(m));
    }
    std::vector<FullScale> scales(ranges);
    forEachRange(values, threads, [&](SampleRange range) {
        NoiseFilter filter(histories[range.index]);
        FullScale scale; // kept apart from the other threads' until the end, so that no cache line is shared
        for (size_t m = range.first; m < range.end; ++m) {
            const f64 value = filter.next(valueAt(m));
            scale.include(value);
            store(m, value);
        }
        scales[range.index] = scale;
    });
    const FullScale scale = FullScale::of(scales);

    // The samples behind the last whole group repeat its code.
    const s32 last = values > 0 ? scale.code(table, valueAt(values - 1)) : 0;
    forEachRange(values, threads, [&](SampleRange range) {
        for (size_t m = range.first; m < range.end; ++m)
            table.fill(m * NOISE_HOLD, NOISE_HOLD, scale.code(table, valueAt(m)));
    });
    table.fill(values * NOISE_HOLD, NOISE_HOLD, last);
}

void dcWaveGenerate(SampleTable table) {
    table.fill(table.isSigned() ? 0 : UNSIGNED_CODE_MID);
}

void dualWaveGenerate(SampleTable table, unsigned threads) {
    threads = buildThreads(table.size(), threads);
    const f32 step = angleStep(table.size());
    const auto level = [step](size_t i) -> f64 {
        const f32 angle = step * static_cast<f32>(i);
        return std::sin(angle) + std::sin(angle * 2.0f);
    };

    // Computed twice, since a sequence item is too long for a scratch copy.
    std::vector<FullScale> scales(rangeCount(table.size(), threads));
    forEachRange(table.size(), threads, [&](SampleRange range) {
        FullScale scale; // kept apart from the other threads' until the end, so that no cache line is shared
        for (size_t i = range.first; i < range.end; ++i)
            scale.include(level(i));
        scales[range.index] = scale;
    });
    const FullScale scale = FullScale::of(scales);
    forEachRange(table.size(), threads, [&](SampleRange range) {
        for (size_t i = range.first; i < range.end; ++i)
            table.set(i, scale.code(table, level(i)));
    });
}

s64 harmOrderWaveGenerate(SampleTable table, int order, s64 carrierAmp, s64 harmAmp, s64 harmPhase) {
    const Harmonic harmonic = makeHarmonic(order, harmAmp, harmPhase);
    return harmonicWave(table, carrierAmp, {&harmonic, 1});
}

s64 harmCombineWaveGenerate(SampleTable table, u32 enabled, s64 carrierAmp, std::span<const s64> harmAmps,
                            std::span<const s64> harmPhases) {
    std::vector<Harmonic> harmonics;
    const size_t entries = std::min({HARMONIC_ORDER_LIMIT, harmAmps.size(), harmPhases.size()});
    for (size_t entry = 1; entry < entries; ++entry) {
        if (enabled >> entry & 1)
            harmonics.push_back(makeHarmonic(static_cast<int>(entry) + 1, harmAmps[entry], harmPhases[entry]));
    }
    return harmonicWave(table, carrierAmp, harmonics);
}
