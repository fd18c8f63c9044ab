#pragma once

/// One id space for everything that a channel can play.
enum TBasicWaveTypeEnum : int {
    BASIC_WAVE_SIN,
    BASIC_WAVE_SQU,
    BASIC_WAVE_RAMP,
    BASIC_WAVE_ARB,
    BASIC_WAVE_PULSE,
    BASIC_WAVE_NOISE,
    BASIC_WAVE_HARM,
    BASIC_WAVE_DC,

#define WAVE(enumerator, id, slot, name) enumerator = id,
#include "include/type/builtin_waves.def"
#undef WAVE

    // The ids from BASIC_ARB_SINE to BASIC_ARB_NONE have neither a table nor a name.
    BASIC_ARB_SINE = 16391,
    BASIC_ARB_DDRII = 16411, ///< the samples come from a user file
    BASIC_ARB_NONE = 16413,
};
