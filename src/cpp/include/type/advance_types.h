// Choices of the advanced waveforms that more than one generator or layer uses.
// State files, sequence files and the front panel carry these numbers: never renumber.
#pragma once

enum TApiAdvanceTypeEnum : int {
    API_ADVANCETYPE_ARB,
    API_ADVANCETYPE_PRBS,
    API_ADVANCETYPE_MPULSE,
    API_ADVANCETYPE_MTONE,
    API_ADVANCETYPE_PATTERN,
    API_ADVANCETYPE_IQ,
    API_ADVANCETYPE_SEQ,
};

/// The interpolation filter of sample playback.
enum TListFilterEnum : int { FILTER_NORNAL, FILTER_STEP, FILTER_EDGE_ADJUST, FILTER_INTER };

enum TriggerTypeEnum : int { TRIGGER_LEADING, TRIGGER_TRAILING };

enum WaitTypeEnum : int { WAIT_OFF, WAIT_TRIG, WAIT_MANUAL, WAIT_TIMER };

enum EventTypeEnum : int { EVENT_OFF, EVENT_TRIG, EVENT_MANUAL, EVENT_TIMER };

enum JumpTypeEnum : int { JUMP_NEXT, JUMP_FIRST, JUMP_LAST, JUMP_SN };

enum GoToTypeEnum : int { GOTO_NEXT, GOTO_FIRST, GOTO_LAST, GOTO_END, GOTO_SN };

/// What separates the values of a text waveform file.
enum StorWaveDataSeparatorEu : int { STOR_WAVE_DATA_SEP_ENTER, STOR_WAVE_DATA_SEP_COMMA, STOR_WAVE_DATA_SEP_SEMICOLON };

/// Whether a text waveform file holds voltages or normalised codes.
enum StorWaveDataTypeEu : int { STOR_WAVE_DATA_TYPE_VOL, STOR_WAVE_DATA_TYPE_NORM };

// clang-format off
/// The value is the number of register stages.
enum PRBSTypeEnum : int {
    PRBS3 = 3, PRBS4, PRBS5, PRBS6, PRBS7, PRBS8, PRBS9, PRBS10, PRBS11, PRBS12, PRBS13, PRBS14, PRBS15, PRBS16, PRBS17,
    PRBS18, PRBS19, PRBS20, PRBS21, PRBS22, PRBS23, PRBS24, PRBS25, PRBS26, PRBS27, PRBS28, PRBS29, PRBS30, PRBS31, PRBS32,
};
// clang-format on
