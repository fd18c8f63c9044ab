// The choices that make up a channel's signal. State files and the front panel carry these numbers: never renumber.
#pragma once

enum TApiSysModeEnum : int { API_MODE_CONT, API_MODE_MOD, API_MODE_SWEEP, API_MODE_BURST, API_MODE_ADVANCE };

/// How an amplitude is shown; it is always held as peak-to-peak.
enum TAmplUnitEnum : int {
    // The numbers follow from position, 0 to 5, so a unit inserted before another would shift
    // every later one.
    AMPL_UNIT_VPP,
    AMPL_UNIT_mVPP,
    AMPL_UNIT_VRMS,
    AMPL_UNIT_mVRMS,
    AMPL_UNIT_DBM,
    AMPL_UNIT_NULL
};

// False for dBm too, so code that converts amplitudes has to treat that unit separately.
constexpr bool isRms(TAmplUnitEnum unit) {
    return unit == AMPL_UNIT_VRMS || unit == AMPL_UNIT_mVRMS;
}

enum THarmonicTypeEnum : int { HARM_ORDER, HARM_COMBINE };

// Two pairs of names for the same two numbers, so a switch cannot have cases for both POSITIVE and
// NORMAL.
enum TPolarityEnum : int { POSITIVE = 0, NEGATIVE = 1, NORMAL = POSITIVE, INVERTED = NEGATIVE };

// MOD_NONE is the last number, 8. A zeroed variable therefore means MOD_AM, not the absence of
// modulation.
enum TModTypeEnum : int { MOD_AM, MOD_FM, MOD_PM, MOD_SUM, MOD_ASK, MOD_FSK, MOD_PSK, MOD_PWM, MOD_NONE };

enum TModShapeEnum : int {
    MOD_WAVE_SINE,
    MOD_WAVE_SQUARE,
    MOD_WAVE_TRIANGLE,
    MOD_WAVE_UPRAMP,
    MOD_WAVE_DNRAMP,
    MOD_WAVE_PULSE,
    MOD_WAVE_NOISE,
    MOD_WAVE_ARB,
    MOD_WAVE_UPLOG,
    MOD_WAVE_DNLOG,
    MOD_WAVE_SWEEP_UPLOG,
    MOD_WAVE_SWEEP_DNLOG,
    MOD_WAVE_SQUARE_SK,
};

enum TModSourceTypeEnum : int { MOD_SOURCE_INTERNAL, MOD_SOURCE_EXTERNAL };

// Channel k has the number k + 1, as in SUM_SOURCE_CH1 = 2, so an ApiChan cannot be cast to this
// type.
enum TSumSourceEnum : int {
    SUM_SOURCE_INT,
    SUM_SOURCE_EXT,
    SUM_SOURCE_CH1,
    SUM_SOURCE_CH2,
    SUM_SOURCE_CH3,
    SUM_SOURCE_CH4
};

enum TSweepTypeEnum : int { SWEEP_LINEAR, SWEEP_LOG, SWEEP_STEP, SWEEP_NONE };

enum TBurstTypeEnum : int { BURST_TRIG, BURST_GATE };

enum TBurstIdleEnum : int { IDLE_FIRST, IDLE_TOP, IDLE_CENTER, IDLE_BOTTOM, IDLE_USER };

enum TTrigSourceEnum : int { TRIG_SOURCE_IMM, TRIG_SOURCE_EXT, TRIG_SOURCE_TIMER, TRIG_SOURCE_BUS };

enum TApiTrigSlope : int { API_TRIG_LEADING, API_TRIG_TRIALING };

enum TCoupleModeEnum : int { OFFSET, RATIO };

// Zero means on here, so this type must not be tested like a flag.
enum TApiSyncTrackModeEnum : int { SYNC_TRACK_ON, SYNC_TRACK_INVERT, SYNC_TRACK_OFF };
