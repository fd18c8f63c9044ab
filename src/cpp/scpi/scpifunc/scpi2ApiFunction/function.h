#pragma once

#include "scpi/scpifunc/keywords.h"

inline constexpr Keyword<TBasicWaveTypeEnum> BASIC_SHAPES[] = {
    {"SINusoid", BASIC_WAVE_SIN}, {"SQUare", BASIC_WAVE_SQU},  {"RAMP", BASIC_WAVE_RAMP},     {"DC", BASIC_WAVE_DC},
    {"PULSe", BASIC_WAVE_PULSE},  {"NOISe", BASIC_WAVE_NOISE}, {"HARMonic", BASIC_WAVE_HARM}, {"ARB", BASIC_WAVE_ARB},
};

/// The name in replies; anything but a basic shape counts as a sine.
std::string basicShapeName(TBasicWaveTypeEnum shape);
