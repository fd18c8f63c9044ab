// The parameters that arbitrary playback, the sequence and the PRBS share: their clock, and how a user file is to be
// read.
#pragma once

#include "fgen/api/source/advance/playback_clock.h"
#include "scpi/scpifunc/adapter_frame.h"

inline constexpr Keyword<TListFilterEnum> PLAYBACK_FILTERS[] = {
    {"NORMal", FILTER_NORNAL}, {"STEP", FILTER_STEP}, {"EDGeadjust", FILTER_EDGE_ADJUST}, {"INSert", FILTER_INTER}};

inline constexpr Limits SAMPLE_RATE_LIMITS{SAMPLE_RATE_RANGE.min, SAMPLE_RATE_RANGE.max};
/// The widest that any sample rate allows.
inline constexpr Limits EDGE_LIMITS{AWG_EDGE_RANGE.min, AWG_EDGE_RANGE.max};

/// Refuses a stored value that has no name.
s32 replyFilter(TListFilterEnum filter);

/// 0, or the result with which the command ends.
s32 readSampleRate(Param param, s64& rate);

inline constexpr Keyword<StorWaveDataSeparatorEu> WAVE_FILE_SEPARATORS[] = {
    {"ENTer", STOR_WAVE_DATA_SEP_ENTER},
    {"COMMa", STOR_WAVE_DATA_SEP_COMMA},
    {"SEMicolon", STOR_WAVE_DATA_SEP_SEMICOLON}};
inline constexpr Keyword<StorWaveDataTypeEu> WAVE_FILE_DATA_TYPES[] = {{"VOLtage", STOR_WAVE_DATA_TYPE_VOL},
                                                                       {"NORMal", STOR_WAVE_DATA_TYPE_NORM}};

struct WaveFileOptions {
    StorWaveDataSeparatorEu separator = STOR_WAVE_DATA_SEP_ENTER;
    StorWaveDataTypeEu dataType = STOR_WAVE_DATA_TYPE_VOL;
};

/// Only a ".txt" file has options, and it needs both; any other name gets the defaults, whatever was sent.
std::optional<WaveFileOptions> readWaveFileOptions(std::string_view name, Param separator, Param dataType);
