// The parameters that the advanced generators share: their clock, their trigger, and how a user file is to be read.
#pragma once

#include "fgen/api/source/advance/playback_clock.h"
#include "scpi/scpifunc/adapter_frame.h"

inline constexpr Keyword<TListFilterEnum> PLAYBACK_FILTERS[] = {
    {"NORMal", FILTER_NORNAL}, {"STEP", FILTER_STEP}, {"EDGeadjust", FILTER_EDGE_ADJUST}, {"INSert", FILTER_INTER}};

inline constexpr Keyword<TriggerTypeEnum> TRIGGER_EDGES[] = {{"LEADing", TRIGGER_LEADING},
                                                             {"TRAiling", TRIGGER_TRAILING}};

inline constexpr Limits SAMPLE_RATE_LIMITS = limitsFrom(SAMPLE_RATE_RANGE);
/// The widest that any sample rate allows.
inline constexpr Limits EDGE_LIMITS = limitsFrom(AWG_EDGE_RANGE);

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
