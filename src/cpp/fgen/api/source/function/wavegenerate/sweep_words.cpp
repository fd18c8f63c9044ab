/*
 * Turns a frequency span into a table of phase accumulator words with linear, logarithmic or
 * stepped spacing. The linear and stepped tables add one integer step over and over, saturating at
 * the limits of s64. The logarithmic table computes each point on its own in quad precision and
 * goes to double only for the conversion to a word.
 */
#include "fgen/api/source/function/wavegenerate/sweep_words.h"

#include "include/type/numeric.h"
#include "include/type/quad.h"

#include <algorithm>
#include <cmath>

namespace {

f64 width(const SweepSpan& sweep) {
    return static_cast<f64>(saturatingSubtract(sweep.stopFreq, sweep.startFreq));
}

f64 toWord(const SweepSpan& sweep, f64 freq) {
    return std::ldexp(freq / sweep.sampleRate, sweep.freqWordBits);
}

/// The distance between neighbours among `levels` frequencies that span the sweep.
s64 stepWord(const SweepSpan& sweep, s64 levels) {
    // The test also keeps levels - 1 from being a zero divisor.
    return levels > 1 ? toInteger<s64>(toWord(sweep, width(sweep) / static_cast<f64>(levels - 1))) : 0;
}

} // namespace

void sweepLinearWaveGenerate(std::span<s64> words, const SweepSpan& sweep) {
    const s64 points = std::ssize(words);
    const s64 step = stepWord(sweep, points);
    // Half of the steps actually taken, not of the exact width, keeps the words symmetric: 5
    // points with step 10 run from -20 to 20.
    s64 value = sweep.centred ? -(saturatingMultiply(points - 1, step) / 2) : 0;
    for (s64& word : words) {
        word = value;
        value = saturatingAdd(value, step);
    }
}

void sweepLogWaveGenerate(std::span<s64> words, const SweepSpan& sweep) {
    const auto start = static_cast<Quad>(sweep.startFreq);
    // The lower bound of 2 keeps the subtraction from wrapping for an empty table and the divisor
    // from being 0 for a single point.
    const auto intervals = static_cast<Quad>(std::max<size_t>(words.size(), 2) - 1);
    const Quad decadesPerPoint = log10Quad(static_cast<Quad>(sweep.stopFreq) / start) / intervals;
    const Quad firstDecade = log10Quad(start);
    const f64 middle = sweep.centred ? toWord(sweep, width(sweep)) / 2.0 : 0.0;

    for (size_t i = 0; i < words.size(); ++i) {
        // Subtracted in quad, because near the start two almost equal numbers would cancel most
        // digits of a double.
        const Quad offset = powQuad(10, static_cast<Quad>(i) * decadesPerPoint + firstDecade) - start;
        words[i] = toInteger<s64>(toWord(sweep, static_cast<f64>(offset)) - middle);
    }
}

void sweepStepWaveGenerate(std::span<s64> words, const SweepSpan& sweep, int steps) {
    const auto levels = static_cast<size_t>(std::max(steps, 1));
    const size_t pointsEach = words.size() / levels;
    const size_t longerLevels = words.size() % levels;
    const s64 step = stepWord(sweep, steps);

    s64 value = sweep.centred ? toInteger<s64>(-toWord(sweep, width(sweep) / 2.0)) : 0;
    auto next = words.begin();
    // 10 points on 4 levels are held for 3, 3, 2 and 2 points.
    for (size_t level = 0; next != words.end(); ++level) {
        next = std::fill_n(next, pointsEach + (level < longerLevels ? 1 : 0), value);
        value = saturatingAdd(value, step);
    }
}
