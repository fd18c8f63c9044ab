// The points of the digital modulations. A symbol's value is its index in the table.
#pragma once

#include "include/type/types.h"

#include <algorithm>
#include <array>
#include <numbers>

struct TableStru {
    f64 f64I = 0;
    f64 f64Q = 0;
};

/// Both coordinates of the unit circle at 45°.
inline constexpr f64 DIAGONAL = std::numbers::sqrt2 / 2;

/// A grid of the odd levels from `outer` down to -`outer`, row after row from the top right, with the outermost at
/// ±DIAGONAL. A cross constellation lacks the points that lie beyond `cornerFrom` on both axes.
template <size_t Points>
constexpr std::array<TableStru, Points> qamGrid(int outer, int cornerFrom) {
    std::array<TableStru, Points> table{};
    const f64 unit = DIAGONAL / outer;
    size_t next = 0;
    for (int q = outer; q >= -outer; q -= 2) {
        for (int i = outer; i >= -outer; i -= 2) {
            if (std::min(i * i, q * q) <= cornerFrom * cornerFrom)
                table[next++] = {i * unit, q * unit};
        }
    }
    return table;
}

/// The unit circle at `sixteenths` of a turn, exact on the axes.
constexpr TableStru circlePoint(int sixteenths) {
    constexpr f64 COSINES[] = {1, 0.9238795325112867, DIAGONAL, 0.3826834323650898, 0};
    TableStru point{COSINES[sixteenths % 4], COSINES[4 - sixteenths % 4]};
    for (int quarter = 0; quarter < sixteenths / 4; ++quarter)
        point = {0 - point.f64Q, point.f64I}; // not -f64Q, which would give a negative zero
    return point;
}

/// Points on the unit circle, from the angle `first` on and `step` apart, both in sixteenths of a turn.
template <size_t Points>
constexpr std::array<TableStru, Points> pskRing(int first, int step) {
    std::array<TableStru, Points> table{};
    for (size_t k = 0; k < Points; ++k)
        table[k] = circlePoint(first + step * static_cast<int>(k));
    return table;
}

/// One coordinate of the 3π/8 by which EDGE turns each symbol further than the one before.
constexpr std::array<f64, 16> edgeRotation(f64 TableStru::*coordinate) {
    std::array<f64, 16> values{};
    std::ranges::transform(pskRing<16>(0, 3), values.begin(), [=](TableStru point) { return point.*coordinate; });
    return values;
}

inline constexpr auto g_stBPskTable = pskRing<2>(0, 8);
inline constexpr auto g_stQPskTable = pskRing<4>(2, 4);
inline constexpr auto g_stPI8PskTable = pskRing<8>(0, 2);
inline constexpr auto sg_astQam16Table = qamGrid<16>(3, 3);
inline constexpr auto sg_astQam32Table = qamGrid<32>(5, 3);
inline constexpr auto sg_astQam64Table = qamGrid<64>(7, 7);
inline constexpr auto sg_astQam128Table = qamGrid<128>(11, 7);
inline constexpr auto sg_astQam256Table = qamGrid<256>(15, 15);

// For π/4-DQPSK, π/8-D8PSK and EDGE, which no setting selects. A delta is a symbol's step through its table.
inline constexpr auto g_stPI4QPskTable = pskRing<8>(0, 2);
inline constexpr std::array<s16, 4> g_pi4DqpskDelta = {1, 3, -1, -3};
inline constexpr auto g_stPI8QPskTable = pskRing<16>(0, 1);
inline constexpr std::array<s16, 8> g_pi8DqpskDelta = {1, 3, 5, 7, -1, -3, -5, -7};
inline constexpr std::array g_stPI8PskEdgeTable = {circlePoint(6),  circlePoint(8),  circlePoint(4),  circlePoint(2),
                                                   circlePoint(12), circlePoint(10), circlePoint(14), circlePoint(0)};
inline constexpr auto g_edge8PSKRotCos = edgeRotation(&TableStru::f64I);
inline constexpr auto g_edge8PSKRotSin = edgeRotation(&TableStru::f64Q);
