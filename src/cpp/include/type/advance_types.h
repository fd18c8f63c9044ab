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

/// Which part of a waveform a chunk of its transfer carries.
enum DAC16HeaderTypeEnum : int { DAC_HEADER, DAC_CONT, DAC_END };
/// How its samples are written: as codes or voltages in text, or as a block.
enum DAC16TypeEnum : int { DAC_CODE, DAC_VOLTAGE, DAC_BIN };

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

/// What starts a multi-pulse train. The values are also the wait codes of its segment (WaitTypeEnum).
enum class MPulseTrigSourEnum : int { OFF, EXT, MANUAL, TIMER };

/// The level that an output holds while it waits for a trigger.
enum AwgAnalogWaitType : int { ANALOG_WAIT_CENTER, ANALOG_WAIT_FIRST, ANALOG_WAIT_BOTTOM, ANALOG_WAIT_TOP };

/// The logic levels of a pattern.
enum class PatternVoltageTypeEnum : int { USER, TTL, CMOS_50, CMOS_33, CMOS_25, CMOS_18, ECL, PECL };

enum PatternDataInputTypeEnum : int { INPUT_PATTERN, INPUT_FILE };

/// The notation of typed-in pattern data.
enum class PatternDataTypeEnum : int { BIN, HEX, SYMBOL };

/// What an imported pattern file holds.
enum FileDataTypeEnum : int { FILE_BIN, FILE_HEX, FILE_SYMBOL, FILE_EMPTY };

/// The line code of a pattern.
enum class PatternEncodeTypeEnum : int { NRZ, RZ, MANCHESTER };

enum Pattern8B10BDisparityEnum : int { RD_POSITIVE, RD_NEGATIVE };

/// The bit source of the IQ baseband. PATTERN and FILE give zeros.
enum IQModCodeTypeEnum : int {
    IQ_CODETYPE_ALL1,
    IQ_CODETYPE_ALL0,
    IQ_CODETYPE_PRBS9,
    IQ_CODETYPE_PRBS11,
    IQ_CODETYPE_PRBS15,
    IQ_CODETYPE_PRBS16,
    IQ_CODETYPE_PRBS20,
    IQ_CODETYPE_PRBS21,
    IQ_CODETYPE_PRBS23,
    IQ_CODETYPE_PATTERN,
    IQ_CODETYPE_FILE,
};

enum IQModTypeEnum : int {
    IQ_MODTYPE_BPSK,
    IQ_MODTYPE_QPSK,
    IQ_MODTYPE_8PSK,
    IQ_MODTYPE_16QAM,
    IQ_MODTYPE_32QAM,
    IQ_MODTYPE_64QAM,
    IQ_MODTYPE_128QAM,
    IQ_MODTYPE_256QAM,
    IQ_MODTYPE_2FSK,
    IQ_MODTYPE_4FSK,
    IQ_MODTYPE_8FSK,
    IQ_MODTYPE_16FSK,
    IQ_MODTYPE_MFSK,
};

enum IQModEncodingTypeEnum : int {
    IQ_ENCODINGTYPE_OFF,
    IQ_ENCODINGTYPE_DIFF,
    IQ_ENCODINGTYPE_DGRAY,
    IQ_ENCODINGTYPE_GRAY
};

enum IQModFilterTypeEnum : int { IQ_FILTERTYPE_COSINE, IQ_FILTERTYPE_RECTANGULAR, IQ_FILTERTYPE_ROOT };
