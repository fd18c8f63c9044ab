// The waveform generator library: the sample tables that the hardware plays.
//
// The tables reach the hardware unchanged, so the precision and the order of every operation in this library are part
// of its contract. It is mathematics only, split over the processors through the platform (sample_ranges.h); the
// built-in waveform file is read through wave_library.h.
#pragma once

#include "fgen/api/source/function/wavegenerate/basic_waves.h"
#include "fgen/api/source/function/wavegenerate/iqcodedata.h"
#include "fgen/api/source/function/wavegenerate/iqwavegenerate.h"
#include "fgen/api/source/function/wavegenerate/mod_waves.h"
#include "fgen/api/source/function/wavegenerate/multi_pulse.h"
#include "fgen/api/source/function/wavegenerate/multi_tone.h"
#include "fgen/api/source/function/wavegenerate/sample_table.h"
#include "fgen/api/source/function/wavegenerate/sweep_words.h"
