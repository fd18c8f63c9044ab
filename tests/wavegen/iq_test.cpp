/*
 * Checks the path from a bit source to I/Q output codes, and the filter mathematics beneath it. A
 * generator packs bits into symbols spaced by the oversampling factor, generateModIQMapping codes
 * them and turns them into impulses on constellation points, and runIQDataCoding shapes those
 * impulses into 16-bit codes. The impulses begin with a prefix of ten symbols, so the first symbol
 * of the period stands at index 10 times the oversampling. The filter tests call calFilterCoef and
 * rFilterf64 directly, with ten symbols' worth of taps plus one.
 */
#include "fgen/api/source/function/wavegenerate/constellations.h"
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsSupersetOf;

namespace {

std::vector<s16> prbs(size_t symbols, int order, size_t overSample, int bits) {
    // The generator must write the gaps between symbols too; an entry it missed would keep the -1,
    // which is no symbol.
    std::vector<s16> stream(symbols * overSample, -1);
    generatePrbsData(stream, order, overSample, bits);
    return stream;
}

TEST(IqBits, SourcesPackTheFirstBitHighest) {
    // The order 9 sequence starts with eight zeros, which fill four 2-bit symbols. The one that
    // follows makes the fifth symbol 2, binary 10, so the earlier bit is the higher one.
    EXPECT_THAT(prbs(12, 9, 1, 2), ElementsAre(0, 0, 0, 0, 2, 0, 2, 0, 3, 0, 2, 0));
    std::vector<s16> ones(8, -1);
    generateAllHighData(ones, 4, 3);
    EXPECT_THAT(ones, ElementsAre(7, 0, 0, 0, 7, 0, 0, 0));
}

TEST(IqConstellations, PhasePointsLieAtTheirAngles) {
    const auto expectAt = [](TableStru point, f64 degrees) {
        EXPECT_NEAR(point.f64I, std::cos(degrees * std::numbers::pi / 180), 1e-14) << degrees;
        EXPECT_NEAR(point.f64Q, std::sin(degrees * std::numbers::pi / 180), 1e-14) << degrees;
    };
    // Angles past 360 degrees wrap round: entry 6 of the rotation tables is at 405 degrees, the
    // same as 45.
    for (size_t k = 0; k < 16; ++k) {
        expectAt(g_stPI8QPskTable[k], 22.5 * static_cast<f64>(k));
        expectAt({g_edge8PSKRotCos[k], g_edge8PSKRotSin[k]}, 67.5 * static_cast<f64>(k));
    }
    for (size_t k = 0; const f64 degrees : {135, 180, 90, 45, 270, 225, 315, 0})
        expectAt(g_stPI8PskEdgeTable[k++], degrees);
}

TEST(IqBits, EveryPrbsHasTheLongestPeriod) {
    for (const int order : {9, 11, 15, 16, 20, 21, 23}) {
        // A maximal sequence has its run of order - 1 zeros, with which it starts, once in each period.
        const size_t period = (size_t{1} << order) - 1;
        // Just long enough to hold the first run of zeros again: for order 9, 520 bits with the
        // second run at 511 to 518.
        const std::vector<s16> bits = prbs(period + order, order, 1, 1);
        // Starting at `order` steps over the opening run and the one that ends it. If no run
        // follows, the search returns the end, which is not `period`, and the check fails.
        const auto again = std::search_n(bits.begin() + order, bits.end(), order - 1, 0);
        EXPECT_EQ(static_cast<size_t>(again - bits.begin()), period) << order;
    }
}

TEST(IqCoding, CodesOnlyTheSymbols) {
    // The 9s fill the gaps at an oversampling of 2 and must survive. Differential coding XORs each
    // symbol with the previous result, starting from the seed 1: 2^1 = 3, 7^3 = 4, 4^4 = 0. Gray
    // coding is x ^ (x >> 1), which turns those results into 2, 6 and 0.
    const std::pair<ModCodeTypeEnum, std::vector<s16>> cases[] = {
        {MOD_CODE_OFF, {2, 9, 7, 9, 4, 9}},
        {MOD_CODE_GRAY, {3, 9, 4, 9, 6, 9}},
        {MOD_CODE_DIFF, {3, 9, 4, 9, 0, 9}},
        {MOD_CODE_DIFF_GRAY, {2, 9, 6, 9, 0, 9}},
    };
    for (const auto& [coding, expected] : cases) {
        std::vector<s16> stream = {2, 9, 7, 9, 4, 9};
        encodeData(coding, 1, stream, 2);
        EXPECT_EQ(stream, expected) << coding;
    }
}

TEST(IqMapping, WithoutOversamplingTheLastSymbolSeedsTheCodingAndStaysUncoded) {
    // The last symbol, 1, is the seed, so the coded ones run 0, 1, 0, 1 and map to 1, -1, 1, -1.
    // The last would code to 0 and map to 1; left uncoded, it gives the final -1.
    const IQImpulses impulses = generateModIQMapping(std::vector<s16>(11, 1), 1, MOD_SOURCE_BPSK, MOD_CODE_DIFF);
    ASSERT_EQ(impulses.i.size(), 21u);
    EXPECT_THAT(std::vector(impulses.i.end() - 5, impulses.i.end()), ElementsAre(1, -1, 1, -1, -1));
}

TEST(IqMapping, SymbolsLieOnTheirPoints) {
    struct Case {
        ModTypeEnum modulation;
        s16 symbol;
        int i;
        int q;
        int outer; ///< the level that stands for √2 / 2
    };
    // The expected level is the integer coordinate over `outer`, times √2 / 2. For 16QAM symbol 5
    // that is 0.7071 / 3 = 0.2357 on both axes.
    const Case cases[] = {
        {MOD_SOURCE_QPSK, 1, -1, 1, 1},        {MOD_SOURCE_8PSK, 7, 1, -1, 1},      {MOD_SOURCE_16QAM, 5, 1, 1, 3},
        {MOD_SOURCE_32QAM, 0, 3, 5, 5},        {MOD_SOURCE_32QAM, 4, 5, 3, 5},      {MOD_SOURCE_32QAM, 31, -3, -5, 5},
        {MOD_SOURCE_64QAM, 8, 7, 5, 7},        {MOD_SOURCE_128QAM, 8, 7, 9, 11},    {MOD_SOURCE_128QAM, 16, 11, 7, 11},
        {MOD_SOURCE_128QAM, 127, -7, -11, 11}, {MOD_SOURCE_256QAM, 17, 13, 13, 15},
    };
    for (const Case& c : cases) {
        const IQImpulses impulses = generateModIQMapping(std::vector<s16>{c.symbol, 0}, 2, c.modulation, MOD_CODE_OFF);
        EXPECT_FLOAT_EQ(impulses.i[20], c.i * M_SQRT1_2 / c.outer) << c.modulation << ' ' << c.symbol;
        EXPECT_FLOAT_EQ(impulses.q[20], c.q * M_SQRT1_2 / c.outer) << c.modulation << ' ' << c.symbol;
        // At an oversampling of 2 each symbol is followed by one zero, which the shaping filter
        // later fills.
        EXPECT_EQ(impulses.i[21], 0);
    }
    // A frequency-shift modulation has no constellation points to map to, and the result is empty.
    EXPECT_TRUE(generateModIQMapping(std::vector<s16>(20), 1, MOD_SOURCE_2FSK, MOD_CODE_OFF).i.empty());
}

TEST(IqShaping, RectangularHoldsEachLevel) {
    // Indexed by modulation type. The levels are truncated, not rounded: 32767 * √2 / 2 = 23169.8
    // becomes 23169.
    const std::vector<s16> levels[] = {{32767},
                                       {23169},
                                       {32767, 23169, 0},
                                       {23169, 7723},
                                       {28097, 16858, 5619},
                                       {23169, 16549, 9929, 3309},
                                       {27644, 17591, 2513},
                                       {23169, 20080, 1544}};
    for (int type = MOD_SOURCE_BPSK; type <= MOD_SOURCE_256QAM; ++type) {
        // A type has type + 1 bits per symbol. None of the sizes 1 to 8 shares a factor with 2047,
        // so 2047 symbols start at every position of the bit sequence, and every bit pattern,
        // hence every point, turns up.
        const IQCodes codes =
            runIQDataCoding(generateModIQMapping(prbs(2047, 11, 4, type + 1), 4, ModTypeEnum{type}, MOD_CODE_OFF), 25,
                            MOD_FILTER_RECTANGULAR);
        ASSERT_EQ(codes.i.size(), 4 * 2047u);
        std::set<std::pair<s16, s16>> points;
        for (size_t n = 0; n < codes.i.size(); ++n) {
            ASSERT_EQ(codes.q[n], codes.q[n - n % 4]);
            points.emplace(codes.i[n], codes.q[n]);
        }
        EXPECT_EQ(points.size(), size_t{2} << type);
        EXPECT_THAT(std::set(codes.i.begin(), codes.i.end()), IsSupersetOf(levels[type])) << type;
    }
}

TEST(IqShaping, WithoutOversamplingOnlyACosineFilterSkipsThePrefix) {
    std::vector<s16> period(12);
    // A single 1 marks the start of the period. It maps to -1, so the place where -32767 appears
    // tells whether the ten prefix symbols are still in front.
    period[0] = 1;
    const IQImpulses impulses = generateModIQMapping(period, 1, MOD_SOURCE_BPSK, MOD_CODE_OFF);
    EXPECT_EQ(runIQDataCoding(impulses, 25, MOD_FILTER_ROOT_COSINE).i[0], -32767);
    EXPECT_EQ(runIQDataCoding(impulses, 25, MOD_FILTER_RECTANGULAR).i[10], -32767);
}

TEST(IqShaping, RaisedCosineKeepsEverySymbolAtItsInstantAllRoundThePeriod) {
    const std::vector<s16> period = prbs(511, 9, 8, 1);
    const IQImpulses impulses = generateModIQMapping(period, 8, MOD_SOURCE_BPSK, MOD_CODE_OFF);
    // The prefix gives the filter the symbols that precede the period, so the output can be
    // repeated without a break. That is why the check below may wrap its index round the end.
    const IQCodes codes = runIQDataCoding(impulses, 35, MOD_FILTER_COSINE);
    const int level = std::abs(codes.i[0]);
    EXPECT_GT(level, 16000);
    for (size_t n = 0; n < period.size(); n += 8) // the output lags by half of the filter
        ASSERT_NEAR(codes.i[(n + 40) % period.size()], period[n] ? -level : level, 1) << n;
    EXPECT_THAT(codes.q, Each(0));

    EXPECT_THAT(runIQDataCoding(impulses, 35, MOD_FILTER_GAUSSIANLINEARIZED).i, Each(0));
}

TEST(IqFilter, TapsAreFiniteAtTheSingularPoints) {
    // With two taps per symbol and a roll-off of 0.25, the raised cosine formula divides by zero
    // four taps from the centre and its root two taps from it. The centre itself is 0/0 in the
    // sinc term, so these points need their limits.
    std::vector<f64> taps(21);
    calFilterCoef(taps, 2, 0.25, MOD_FILTER_COSINE);
    EXPECT_NEAR(taps[10], 0.49815, 1e-5);
    calFilterCoef(taps, 2, 0.25, MOD_FILTER_ROOT_COSINE);
    EXPECT_NEAR(taps[10], 0.53698, 1e-5);
    EXPECT_NEAR(taps[0], -0.00377, 1e-5);
}

TEST(IqFilter, RootRaisedCosinePairHasNoInterSymbolInterference) {
    std::vector<f64> taps(81);
    calFilterCoef(taps, 8, 0.5, MOD_FILTER_ROOT_COSINE);
    // The correlation of the taps with themselves, which is the response of a transmit and a
    // receive filter in series. It should vanish at whole symbols other than lag 0; the tolerance
    // allows for the filter's finite length.
    const auto pairAt = [&](size_t lag) {
        f64 sum = 0;
        for (size_t k = lag; k < taps.size(); ++k)
            sum += taps[k] * taps[k - lag];
        return sum;
    };
    for (size_t symbol = 1; symbol <= 10; ++symbol)
        EXPECT_LT(std::abs(pairAt(8 * symbol) / pairAt(0)), 0.005) << symbol;
}

TEST(IqFilter, SkippingTheZerosGivesTheFullConvolutionExactly) {
    for (const size_t overSample : {2, 3, 16}) {
        std::vector<f64> taps(10 * overSample + 1);
        calFilterCoef(taps, overSample, 0.35, MOD_FILTER_ROOT_COSINE);
        std::vector<f32> stream =
            generateModIQMapping(prbs(64, 15, overSample, 6), overSample, MOD_SOURCE_64QAM, MOD_CODE_OFF).i;

        // Starts as a copy because the last taps.size() - 1 entries have no full window and keep
        // their input values.
        std::vector<f32> expected = stream;
        for (size_t i = 0; i + taps.size() <= stream.size(); ++i) {
            f64 sum = 0;
            // The order of the additions matters, as the results are compared for exact equality.
            // Terms whose input is zero leave the sum as it is, so passing over them changes no
            // bit.
            for (size_t k = 0; k < taps.size(); ++k)
                sum = std::fma(stream[i + k], taps[taps.size() - 1 - k], sum);
            expected[i] = static_cast<f32>(sum);
        }
        rFilterf64(stream, taps, overSample);
        EXPECT_THAT(stream, ElementsAreArray(expected)) << overSample;
    }
}

TEST(IqFilter, AnOversamplingOfZeroLeavesTheStreamAsItIs) {
    std::vector<f64> taps(11);
    calFilterCoef(taps, 1, 0.35, MOD_FILTER_ROOT_COSINE);
    std::vector<f32> stream = generateModIQMapping(prbs(64, 9, 1, 4), 1, MOD_SOURCE_16QAM, MOD_CODE_OFF).i;
    const std::vector<f32> before = stream;
    rFilterf64(stream, taps, 0);
    EXPECT_THAT(stream, ElementsAreArray(before));
}

} // namespace
