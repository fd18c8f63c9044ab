#pragma once

#include "include/type/wave_types.h"

#include <functional>
#include <limits>
#include <span>

using Curve = std::function<double(double)>;

enum class Scaling {
    FullSwing, ///< the lowest and the highest value take the two ends of the range
    KeepZero,  ///< zero stays in the middle, for a shape whose polarity is its point
};

/// One period of a built-in waveform: `curve` from `from` up to, but without, `to`.
struct Shape {
    TBasicWaveTypeEnum id;
    Curve curve;
    double from = 0;
    double to = 1;
    double clip = std::numeric_limits<double>::infinity(); ///< the largest magnitude, for a curve with poles
    Scaling scaling = Scaling::FullSwing;
};

std::span<const Shape> builtInShapes();
