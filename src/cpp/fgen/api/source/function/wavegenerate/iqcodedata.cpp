/*
 * Packs bits from a source into a symbol stream. fillSymbols clears the stream and calls the
 * source `bits` times for each symbol; the all-high and PRBS generators differ in the source they
 * hand it. The PRBS source is a shift register that lives for one call.
 */
#include "fgen/api/source/function/wavegenerate/iqcodedata.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

struct PrbsPolynomial {
    int order;
    u32 taps; ///< bit n stands for cell n of the shift register
};

// clang-format off
constexpr std::array<PrbsPolynomial, 7> PRBS_POLYNOMIALS = {{
    { 9, 1u <<  8 | 1u <<  3},                     // x^9  + x^5  + 1
    {11, 1u << 10 | 1u <<  1},                     // x^11 + x^9  + 1
    {15, 1u << 14 | 1u <<  0},                     // x^15 + x^14 + 1
    {16, 1u << 15 | 1u << 11 | 1u << 2 | 1u << 0}, // x^16 + x^15 + x^13 + x^4 + 1
    {20, 1u << 19 | 1u <<  2},                     // x^20 + x^17 + 1
    {21, 1u << 20 | 1u <<  1},                     // x^21 + x^19 + 1
    {23, 1u << 22 | 1u <<  4},                     // x^23 + x^18 + 1
}};
// clang-format on

template <class NextBit>
void fillSymbols(std::span<s16> stream, size_t overSample, int bits, NextBit nextBit) {
    generateAllZeroData(stream);
    // A step of at least 1 lets the loop end for an `overSample` of 0.
    for (size_t i = 0; i < stream.size(); i += std::max<size_t>(overSample, 1)) {
        u32 symbol = 0;
        for (int bit = 0; bit < bits; ++bit)
            symbol = symbol << 1 | nextBit();
        stream[i] = static_cast<s16>(symbol);
    }
}

} // namespace

void generateAllZeroData(std::span<s16> stream) {
    std::ranges::fill(stream, s16{0});
}

void generateAllHighData(std::span<s16> stream, size_t overSample, int bits) {
    fillSymbols(stream, overSample, bits, [] { return 1u; });
}

void generatePrbsData(std::span<s16> stream, int order, size_t overSample, int bits) {
    const auto polynomial = std::ranges::find(PRBS_POLYNOMIALS, order, &PrbsPolynomial::order);
    if (polynomial == PRBS_POLYNOMIALS.end()) {
        generateAllZeroData(stream);
        return;
    }
    // One set cell is enough to start; from all zeros the feedback would stay 0 for ever.
    u32 cells = 1;
    fillSymbols(stream, overSample, bits, [&] {
        const u32 output = cells >> (order - 1) & 1;
        // The parity of the tapped cells enters at cell 0. Cells shifted past order - 1 are no
        // longer read, so they need no mask.
        cells = cells << 1 | (std::popcount(cells & polynomial->taps) & 1);
        return output;
    });
}
