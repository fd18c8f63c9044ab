#include "fgen/api/source/function/wavegenerate/multi_tone.h"

#include "fgen/api/source/function/wavegenerate/sample_ranges.h"
#include "fgen/api/source/function/wavegenerate/sample_table.h"
#include "include/type/units.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

constexpr f64 TWO_PI = 2 * std::numbers::pi;
constexpr s64 MIN_PLAYBACK_LENGTH = 98304; ///< a shorter period is repeated
constexpr s64 MIN_WAVE_SIZE = 32;

/// Exactly fmod(angle, 2π), which takes several times as long.
f64 withinOneTurn(f64 angle) {
    const f64 rest = std::fma(-static_cast<f64>(toInteger<s64>(angle / TWO_PI)), TWO_PI, angle);
    return rest < 0 && angle > 0 ? rest + TWO_PI : rest;
}

class ToneSum {
public:
    ToneSum(std::span<const ToneSetting> settings, f64 lowFreq, f64 spacingFreq) {
        for (size_t k = 0; k < settings.size(); ++k) {
            if (settings[k].enabled) {
                m_tones.push_back({.amplitude = std::pow(10.0, settings[k].power / 20),
                                   .angularFreq = TWO_PI * std::fma(static_cast<f64>(k), spacingFreq, lowFreq),
                                   .phase = TWO_PI * (static_cast<f64>(settings[k].phase) / FULL_TURN)});
            }
        }
    }

    bool empty() const { return m_tones.empty(); }

    /// No sum is larger in magnitude.
    f64 bound() const {
        f64 bound = 0;
        for (const Tone& tone : m_tones)
            bound += tone.amplitude;
        return bound;
    }

    f64 at(f64 time) const {
        f64 sum = 0;
        for (const Tone& tone : m_tones) {
            // The angle grows to tens of millions, where single precision has no fraction of a turn left.
            const f64 angle = withinOneTurn(std::fma(tone.angularFreq, time, tone.phase));
            sum = std::fma(tone.amplitude, f64{std::sin(static_cast<f32>(angle))}, sum);
        }
        return sum;
    }

private:
    struct Tone {
        f64 amplitude;
        f64 angularFreq;
        f64 phase; ///< radians
    };

    std::vector<Tone> m_tones;
};

/// The sums, held to 24 bits until their peak is known: the upper 16 in the samples themselves. As doubles the longest
/// wave would take half a gigabyte, and computing all of it twice takes too long.
class RoundedSums {
public:
    RoundedSums(std::span<s16> samples, f64 bound) : m_upper(samples), m_lower(samples.size()) {
        int exponent = 0;
        std::frexp(bound, &exponent);
        m_unit = std::ldexp(1.0, exponent - MAGNITUDE_BITS);
    }

    void store(size_t index, f64 sum) {
        const s32 units = toInteger<s32>(std::floor(sum / m_unit));
        m_upper[index] = static_cast<s16>(units >> LOWER_BITS);
        m_lower[index] = static_cast<u8>(units);
    }

    /// The sum is at least this, and less than one unit() more.
    f64 floorAt(size_t index) const { return (m_upper[index] << LOWER_BITS | m_lower[index]) * m_unit; }
    f64 unit() const { return m_unit; }

private:
    static constexpr int LOWER_BITS = 8;
    static constexpr int MAGNITUDE_BITS = 15 + LOWER_BITS;

    std::span<s16> m_upper;
    std::vector<u8> m_lower;
    f64 m_unit; ///< a power of two, so that scaling is exact
};

/// The time of sample `index`: the one-thread build adds the step once for each sample, rounding every time, so a
/// range that starts later repeats those additions.
f64 timeOf(size_t index, f64 timeStep) {
    f64 time = 0;
    for (size_t n = 0; n < index; ++n)
        time += timeStep;
    return time;
}

/// Returns the peak of the sum.
f64 render(std::span<s16> samples, const ToneSum& tones, f64 timeStep, unsigned threads) {
    RoundedSums sums(samples, tones.bound());
    std::vector<f64> startTimes(rangeCount(samples.size(), threads));
    std::vector<f64> peaks(startTimes.size());
    forEachRange(samples.size(), threads, [&](SampleRange range) {
        f64 peak = 0;
        f64 time = startTimes[range.index] = timeOf(range.first, timeStep);
        for (size_t n = range.first; n < range.end; ++n, time += timeStep) {
            const f64 sum = tones.at(time);
            peak = std::max(peak, std::abs(sum));
            sums.store(n, sum);
        }
        peaks[range.index] = peak;
    });
    const f64 peak = std::ranges::max(peaks);

    const auto code = [peak](f64 sum) {
        return peak > 0 ? toInteger<s16>(SIGNED_CODE_MAX * sum / peak * std::min(peak, 1.0)) : s16{0};
    };
    forEachRange(samples.size(), threads, [&](SampleRange range) {
        f64 time = startTimes[range.index];
        for (size_t n = range.first; n < range.end; ++n, time += timeStep) {
            // Only where the rounding leaves two codes open, a few samples in a hundred, is the sum computed again.
            const s16 lowest = code(sums.floorAt(n));
            samples[n] = lowest == code(sums.floorAt(n) + sums.unit()) ? lowest : code(tones.at(time));
        }
    });
    return peak;
}

} // namespace

std::optional<MToneLength> MToneWaveLengthGenrate(f64 sampleRate, std::span<const ToneSetting> tones, s64 lowFreq,
                                                  s64 spacingFreq, s64 maxWaveSize) {
    if (maxWaveSize <= 0 || tones.size() <= 1 || sampleRate <= 0)
        return std::nullopt;

    MToneLength length;
    length.isSingleTone = std::ranges::count(tones, true, &ToneSetting::enabled) == 1;
    if (length.isSingleTone) {
        const s64 index = std::ranges::find(tones, true, &ToneSetting::enabled) - tones.begin();
        const s64 freq = saturatingAdd(lowFreq, saturatingMultiply(index, spacingFreq));
        length.finalWaveSize = sampleRate / static_cast<f64>(freq);
        length.singleTonePre = toInteger<int>(length.finalWaveSize);
    } else {
        length.finalWaveSize = std::round(sampleRate / (static_cast<f64>(spacingFreq) / MTONE_SPACING_PERIODS));
    }
    const f64 period = length.finalWaveSize;
    if (!std::isfinite(period) || period <= 0)
        return std::nullopt;

    s64 size = toInteger<s64>(period);
    if (size < MIN_PLAYBACK_LENGTH)
        size = toInteger<s64>(std::ceil((std::round(MIN_PLAYBACK_LENGTH / period) + 1) * period));
    if (size > maxWaveSize)
        length.compressRatio = saturate<int>(size / (maxWaveSize + 1) + 1);
    length.waveSize = std::min(size / length.compressRatio, maxWaveSize);
    return length;
}

std::optional<MToneWave> MToneGenrateWithNum(f64 sampleRate, std::span<const ToneSetting> tones, f64 lowFreq,
                                             f64 spacingFreq, s64 waveSize, unsigned threads) {
    const ToneSum sum(tones, lowFreq, spacingFreq);
    if (waveSize <= 0 || tones.size() <= 1 || sampleRate <= 0 || sum.empty())
        return std::nullopt;

    MToneWave wave;
    wave.samples.resize(static_cast<size_t>(std::max(waveSize, MIN_WAVE_SIZE)));
    threads = buildThreads(wave.samples.size(), threads);
    wave.voltRadio = std::max(render(wave.samples, sum, 1.0 / sampleRate, threads), 1.0);
    return wave;
}

s64 getFreqGcd(s64 a, s64 b) {
    return std::gcd(a, b);
}
