#include "fgen/api/source/function/wavegenerate/iqwavegenerate.h"

#include "fgen/api/source/function/wavegenerate/constellations.h"
#include "fgen/api/source/function/wavegenerate/sample_table.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// By ModTypeEnum.
constexpr std::array<std::span<const TableStru>, 8> CONSTELLATIONS = {
    g_stBPskTable,    g_stQPskTable,    g_stPI8PskTable,   sg_astQam16Table,
    sg_astQam32Table, sg_astQam64Table, sg_astQam128Table, sg_astQam256Table};

/// The period, preceded by its own last `prefix` elements.
std::vector<s16> withCyclicPrefix(std::span<const s16> period, size_t prefix) {
    std::vector<s16> sequence(prefix + period.size());
    std::ranges::copy(period, &sequence[prefix]);
    // Going backwards lets a period shorter than the prefix repeat: {a, b, c} with a prefix of 5
    // gives b c a b c a b c.
    for (size_t p = prefix; p-- > 0;)
        sequence[p] = sequence[p + period.size()];
    return sequence;
}

/// The share of full scale that the largest coordinate gets: as it is, or more if no symbol reaches the unit circle.
f32 amplitudeFactor(const IQImpulses& impulses, size_t length) {
    f32 coordinate = 0;
    f32 amplitude = 0;
    for (size_t n = 0; n < length; n += impulses.overSample) {
        const f32 i = impulses.i[n];
        const f32 q = impulses.q[n];
        coordinate = std::max({coordinate, std::abs(i), std::abs(q)});
        amplitude = std::max(amplitude, std::sqrt(std::fma(i, i, q * q)));
    }
    // Symbols that all lie inside the unit circle are scaled as if the outermost were on it: the
    // inner 16QAM points alone have coordinate 0.236 and amplitude 0.333, which gives 0.707.
    return amplitude > 0 && amplitude < 1 ? std::min(coordinate / amplitude, 1.0f) : coordinate;
}

f32 peakOf(std::span<const f32> stream) {
    f32 peak = 0;
    for (const f32 value : stream)
        peak = std::max(peak, std::abs(value));
    return peak;
}

std::vector<s16> toCodes(std::span<const f32> stream, f32 peak, f32 factor) {
    std::vector<s16> codes(stream.size());
    // Without a signal the codes stay 0, and nothing is divided by 0.
    if (peak > 0) {
        std::ranges::transform(stream, codes.begin(),
                               [=](f32 value) { return toInteger<s16>(value * SIGNED_CODE_MAX / peak * factor); });
    }
    return codes;
}

void holdSymbols(std::span<s16> codes, size_t overSample) {
    // The first element of a symbol copies itself, so it is intact when the later ones read it:
    // with an `overSample` of 4, element 6 takes element 4.
    for (size_t n = 0; n < codes.size(); ++n)
        codes[n] = codes[n - n % overSample];
}

} // namespace

s16 data2Gray(s16 value) {
    return static_cast<s16>(value >> 1 ^ value);
}

s16 data2Diff(s16 previous, s16 current) {
    return static_cast<s16>(previous ^ current);
}

void encodeData(ModCodeTypeEnum coding, s16 start, std::span<s16> stream, size_t overSample) {
    const bool differential = coding == MOD_CODE_DIFF || coding == MOD_CODE_DIFF_GRAY;
    const bool gray = coding == MOD_CODE_GRAY || coding == MOD_CODE_DIFF_GRAY;
    s16 previous = start;
    for (size_t n = 0; n < stream.size(); n += overSample) {
        // The chain runs on the symbols before Gray coding: from a start of 1, symbols 3 and 2
        // become 2 and 0, which Gray coding then turns into 3 and 0.
        if (differential)
            stream[n] = previous = data2Diff(previous, stream[n]);
        if (gray)
            stream[n] = data2Gray(stream[n]);
    }
}

IQImpulses generateModIQMapping(std::span<const s16> period, size_t overSample, ModTypeEnum modulation,
                                ModCodeTypeEnum coding) {
    if (period.empty() || overSample == 0 || static_cast<size_t>(modulation) >= CONSTELLATIONS.size())
        return {};
    const std::span<const TableStru> points = CONSTELLATIONS[static_cast<size_t>(modulation)];

    // The last element only seeds the coding. Without oversampling it is a symbol, which so stays uncoded.
    std::vector<s16> sequence = withCyclicPrefix(period, IQ_FILTER_SYMBOLS * overSample);
    encodeData(coding, sequence.back(), std::span(sequence).first(sequence.size() - 1), overSample);

    IQImpulses impulses{std::vector<f32>(sequence.size()), std::vector<f32>(sequence.size()), overSample};
    for (size_t n = 0; n < sequence.size(); n += overSample) {
        // The remainder keeps a symbol wider than the constellation inside the table: 19 selects
        // point 3 of 16QAM.
        const TableStru& point = points[static_cast<u16>(sequence[n]) % points.size()];
        impulses.i[n] = static_cast<f32>(point.f64I);
        impulses.q[n] = static_cast<f32>(point.f64Q);
    }
    return impulses;
}

IQCodes runIQDataCoding(IQImpulses impulses, int rollOff, ModFilterTypeEnum filter, unsigned threads) {
    const size_t overSample = impulses.overSample;
    const size_t prefix = IQ_FILTER_SYMBOLS * overSample;
    if (overSample == 0 || impulses.i.size() <= prefix || impulses.q.size() != impulses.i.size())
        return {};
    const size_t length = impulses.i.size() - prefix;

    // Differential coding has made the prefix differ from the end of the period that it stands for.
    for (size_t n = 0; n < prefix; ++n) {
        impulses.i[n] = impulses.i[length + n];
        impulses.q[n] = impulses.q[length + n];
    }
    // Taken before the filter, which overwrites the constellation points in place.
    const f32 factor = amplitudeFactor(impulses, length);

    if (filter != MOD_FILTER_RECTANGULAR) {
        std::vector<f64> taps(prefix + 1);
        calFilterCoef(taps, overSample, static_cast<f32>(rollOff) / 100.0f, filter);
        threads = buildThreads(length, threads); // one split for both streams
        rFilterf64(impulses.i, taps, overSample, threads);
        rFilterf64(impulses.q, taps, overSample, threads);
    }
    // The filter leaves the last `prefix` elements as they were, so they are cut off.
    impulses.i.resize(length);
    impulses.q.resize(length);

    const f32 peak = std::max(peakOf(impulses.i), peakOf(impulses.q));
    IQCodes codes{toCodes(impulses.i, peak, factor), toCodes(impulses.q, peak, factor)};
    // No filter has spread the impulses here, so each is held until the next symbol.
    if (filter == MOD_FILTER_RECTANGULAR) {
        holdSymbols(codes.i, overSample);
        holdSymbols(codes.q, overSample);
    }
    return codes;
}
