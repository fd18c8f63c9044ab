#include "fgen/api/source/function/wavegenerate/iqfilter.h"

#include "fgen/api/source/function/wavegenerate/sample_ranges.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

constexpr f64 PI = std::numbers::pi;
constexpr f64 NUDGE = 1e-5; ///< symbols to either side of a point where the tap formula is 0 / 0

std::span<f64> firstTaps(std::span<f64> taps, size_t count) {
    return taps.first(std::min(count, taps.size()));
}

void normalise(std::span<f64> taps) {
    const f64 sum = std::accumulate(taps.begin(), taps.end(), 0.0);
    for (f64& tap : taps)
        tap /= sum;
}

bool isSingular(f64 time, f64 alpha, ModFilterTypeEnum type) {
    if (time == 0)
        return true;
    return type == MOD_FILTER_COSINE ? almostEqualRelative(std::abs(alpha * time), 0.5)
                                     : almostEqualRelative(std::abs(time), 1 / (4 * alpha));
}

void cosineFilter(std::span<f64> taps, size_t overSample, f64 alpha, ModFilterTypeEnum type) {
    const size_t centre = IQ_FILTER_SYMBOLS * overSample / 2;
    taps = firstTaps(taps, 2 * centre + 1);
    const auto tapAt = [&](f64 time) { return genCosFilterCoe(time, alpha, type); };
    for (size_t i = 0; i < taps.size(); ++i) {
        const f64 time = (static_cast<f64>(i) - static_cast<f64>(centre)) / static_cast<f64>(overSample);
        taps[i] = isSingular(time, alpha, type) ? (tapAt(time - NUDGE) + tapAt(time + NUDGE)) / 2 : tapAt(time);
    }
    normalise(taps);
}

} // namespace

void calFilterCoef(std::span<f64> taps, size_t overSample, f64 alpha, ModFilterTypeEnum type) {
    if (overSample == 1 || type == MOD_FILTER_RECTANGULAR)
        rRectangularFilter(taps, overSample);
    else if (type == MOD_FILTER_COSINE)
        genRisingCosFilter(taps, overSample, alpha);
    else if (type == MOD_FILTER_ROOT_COSINE)
        genRootRisingCosFilter(taps, overSample, alpha);
}

void genRisingCosFilter(std::span<f64> taps, size_t overSample, f64 alpha) {
    cosineFilter(taps, overSample, alpha, MOD_FILTER_COSINE);
}

void genRootRisingCosFilter(std::span<f64> taps, size_t overSample, f64 alpha) {
    cosineFilter(taps, overSample, alpha, MOD_FILTER_ROOT_COSINE);
}

void rRectangularFilter(std::span<f64> taps, size_t overSample) {
    taps = firstTaps(taps, overSample | 1);
    std::ranges::fill(taps, 1.0);
    normalise(taps);
}

f64 genCosFilterCoe(f64 time, f64 alpha, ModFilterTypeEnum type) {
    if (type == MOD_FILTER_COSINE) {
        const f64 x = 2 * alpha * time;
        return std::sin(PI * time) / (PI * time) * std::cos(PI * alpha * time) / (1 - x * x);
    }
    const f64 x = 4 * alpha * time;
    return 4 * alpha * (std::cos((1 + alpha) * PI * time) + std::sin((1 - alpha) * PI * time) / x) / (1 - x * x);
}

bool almostEqualRelative(f64 a, f64 b) {
    return std::abs(a - b) <= std::max(std::abs(a), std::abs(b)) * FLT_EPSILON;
}

void rFilterf64(std::span<f32> stream, std::span<const f64> taps, size_t overSample, unsigned threads) {
    if (overSample == 0 || taps.size() > stream.size())
        return;
    const size_t reach = std::max<size_t>(taps.size(), 1) - 1; // inputs that an output reads beyond its own
    const size_t outputs = stream.size() - reach;
    threads = buildThreads(outputs, threads);

    // An output is written once the window that starts at it has been read, so a range may overwrite its own inputs,
    // but not those that the range before it reads beyond its end: each range keeps a copy of the inputs around its
    // end, before any is overwritten.
    struct Edge {
        size_t first;
        std::vector<f32> inputs;
    };
    const unsigned ranges = rangeCount(outputs, threads);
    std::vector<Edge> edges;
    for (unsigned index = 0; index < ranges; ++index) {
        const SampleRange range = sampleRange(outputs, ranges, index);
        const size_t first = range.end - std::min(reach, range.end - range.first);
        edges.push_back({first, {stream.data() + first, stream.data() + range.end + reach}});
    }

    forEachRange(outputs, threads, [&](SampleRange range) {
        const Edge& edge = edges[range.index];
        // Adding a product with 0 leaves the sum as it is, so the result equals the full convolution bit for bit.
        for (size_t i = range.first; i < range.end; ++i) {
            const std::span<const f32> window = i < edge.first
                                                    ? std::span<const f32>(stream).subspan(i, taps.size())
                                                    : std::span(edge.inputs).subspan(i - edge.first, taps.size());
            stream[i] = rFilterOneF32Point(window, taps, (overSample - i % overSample) % overSample, overSample);
        }
    });
}

f32 rFilterOneF32Point(std::span<const f32> window, std::span<const f64> taps, size_t first, size_t stride) {
    f64 sum = 0;
    for (size_t k = first; k < taps.size(); k += stride)
        sum = std::fma(f64{window[k]}, taps[taps.size() - 1 - k], sum);
    return static_cast<f32>(sum);
}
