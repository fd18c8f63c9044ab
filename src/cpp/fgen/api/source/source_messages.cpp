// The settings of a channel that the framework's messages reach.
#include "fgen/api/fem/message_entry.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_ids.h"

// Ties the ids used by the user interface to the methods of CApiSource, so that a message can set
// or read one setting of a channel. SETTING turns a row into two neighbouring entries:
// SETTING(UI_PHASE, ApiSourcePhase_SetPhase, ApiSourcePhase_GetPhase) gives an onSet entry and an
// onGet entry, both for UI_PHASE. The methods are template arguments and therefore fixed at
// compile time, and a misspelt name does not compile. getCmdEntry returns the finished table.
#define SETTING(id, setter, getter) onSet<&CApiSource::setter>(id), onGet<&CApiSource::getter>(id)

// The array is built at compile time and has static storage, so it is shared by all channels and
// still exists after the return. It holds no channel state; the same entries serve every instance.
// A new setting needs one row, with a setter and a getter that are members of CApiSource and have
// signatures that onSet and onGet accept. Keep id, setter and getter of a row together: a method
// of a neighbouring setting with the same signature would compile just as well and make the id act
// on the wrong value.
MessageTable CApiSource::getCmdEntry() const {
    // clang-format off
    static constexpr stMessageEntry _cmdEntry[] = {
        SETTING(UI_WAVE_TYPE,               ApiSourceFunction_SetType,         ApiSourceFunction_GetType),
        SETTING(UI_HARMONIC_TYPE,           ApiSourceHarmonic_SetHarmonicType, ApiSourceHarmonic_GetHarmonicType),
        SETTING(UI_FREQUENCY,               ApiSourceFrequency_SetFrequency,   ApiSourceFrequency_GetFrequency),
        SETTING(UI_AMPLITUDE,               ApiSourceVoltage_SetVoltage,       ApiSourceVoltage_GetVoltage),
        SETTING(UI_OFFSET,                  ApiSourceVoltage_SetOffset,        ApiSourceVoltage_GetOffset),
        SETTING(UI_PHASE,                   ApiSourcePhase_SetPhase,           ApiSourcePhase_GetPhase),

        SETTING(UI_MOD_TYPE,                ApiSourceMod_SetType,              ApiSourceMod_GetType),
        SETTING(UI_AM_STATE,                ApiSourceMod_SetAmModState,        ApiSourceMod_GetAmModState),
        SETTING(UI_AM_SOURCE,               ApiSourceMod_SetAmModSource,       ApiSourceMod_GetAmModSource),
        SETTING(UI_AM_DEPTH,                ApiSourceMod_SetAmDepth,           ApiSourceMod_GetAmDepth),
        SETTING(UI_AM_DSSC,                 ApiSourceMod_SetAmDssc,            ApiSourceMod_GetAmDssc),
        SETTING(UI_AM_FREQUENCY,            ApiSourceMod_SetAmModFreq,         ApiSourceMod_GetAmModFreq),
        SETTING(UI_AM_SHAPE,                ApiSourceMod_SetAmModShape,        ApiSourceMod_GetAmModShape),

        SETTING(UI_FM_STATE,                ApiSourceMod_SetFmModState,        ApiSourceMod_GetFmModState),
        SETTING(UI_FM_SOURCE,               ApiSourceMod_SetFmModSource,       ApiSourceMod_GetFmModSource),
        SETTING(UI_FM_DEVIATION,            ApiSourceMod_SetFmFreqDeviation,   ApiSourceMod_GetFmFreqDeviation),
        SETTING(UI_FM_FREQUENCY,            ApiSourceMod_SetFmModFreq,         ApiSourceMod_GetFmModFreq),
        SETTING(UI_FM_SHAPE,                ApiSourceMod_SetFmModShape,        ApiSourceMod_GetFmModShape),

        SETTING(UI_PM_STATE,                ApiSourceMod_SetPmModState,        ApiSourceMod_GetPmModState),
        SETTING(UI_PM_SOURCE,               ApiSourceMod_SetPmModSource,       ApiSourceMod_GetPmModSource),
        SETTING(UI_PM_DEVIATION,            ApiSourceMod_SetPmPhaseDeviation,  ApiSourceMod_GetPmPhaseDeviation),
        SETTING(UI_PM_FREQUENCY,            ApiSourceMod_SetPmModFreq,         ApiSourceMod_GetPmModFreq),
        SETTING(UI_PM_SHAPE,                ApiSourceMod_SetPmModShape,        ApiSourceMod_GetPmModShape),

        SETTING(UI_ASK_STATE,               ApiSourceMod_SetAskModState,       ApiSourceMod_GetAskModState),
        SETTING(UI_ASK_SOURCE,              ApiSourceMod_SetAskModSource,      ApiSourceMod_GetAskModSource),
        SETTING(UI_ASK_VOLTAGE,             ApiSourceMod_SetAskModVoltage,     ApiSourceMod_GetAskModVoltage),
        SETTING(UI_ASK_RATE,                ApiSourceMod_SetAskModRate,        ApiSourceMod_GetAskModRate),
        SETTING(UI_ASK_POLARITY,            ApiSourceMod_SetAskPolarity,       ApiSourceMod_GetAskPolarity),

        SETTING(UI_FSK_STATE,               ApiSourceMod_SetFskModState,       ApiSourceMod_GetFskModState),
        SETTING(UI_FSK_SOURCE,              ApiSourceMod_SetFskModSource,      ApiSourceMod_GetFskModSource),
        SETTING(UI_FSK_HOP_FREQUENCY,       ApiSourceMod_SetFskHopFreq,        ApiSourceMod_GetFskHopFreq),
        SETTING(UI_FSK_RATE,                ApiSourceMod_SetFskModRate,        ApiSourceMod_GetFskModRate),
        SETTING(UI_FSK_POLARITY,            ApiSourceMod_SetFskPolarity,       ApiSourceMod_GetFskPolarity),

        SETTING(UI_PSK_STATE,               ApiSourceMod_SetPskModState,       ApiSourceMod_GetPskModState),
        SETTING(UI_PSK_SOURCE,              ApiSourceMod_SetPskModSource,      ApiSourceMod_GetPskModSource),
        SETTING(UI_PSK_PHASE,               ApiSourceMod_SetPskModPhase,       ApiSourceMod_GetPskModPhase),
        SETTING(UI_PSK_RATE,                ApiSourceMod_SetPskModRate,        ApiSourceMod_GetPskModRate),
        SETTING(UI_PSK_POLARITY,            ApiSourceMod_SetPskPolarity,       ApiSourceMod_GetPskPolarity),

        SETTING(UI_PWM_STATE,               ApiSourceMod_SetPwmModState,       ApiSourceMod_GetPwmModState),
        SETTING(UI_PWM_SOURCE,              ApiSourceMod_SetPwmModSource,      ApiSourceMod_GetPwmModSource),
        SETTING(UI_PWM_WIDTH_DEVIATION,     ApiSourceMod_SetPwmDevWidth,       ApiSourceMod_GetPwmDevWidth),
        SETTING(UI_PWM_DUTY_DEVIATION,      ApiSourceMod_SetPwmDutyDev,        ApiSourceMod_GetPwmDutyDev),
        SETTING(UI_PWM_FREQUENCY,           ApiSourceMod_SetPwmModFreq,        ApiSourceMod_GetPwmModFreq),
        SETTING(UI_PWM_SHAPE,               ApiSourceMod_SetPwmModShape,       ApiSourceMod_GetPwmModShape),

        SETTING(UI_SUM_STATE,               ApiSourceMod_SetSumState,          ApiSourceMod_GetSumState),
        SETTING(UI_SUM_FREQUENCY,           ApiSourceMod_SetSumFrequency,      ApiSourceMod_GetSumFrequency),
        SETTING(UI_SUM_SCALE,               ApiSourceMod_SetSumScale,          ApiSourceMod_GetSumScale),
        SETTING(UI_SUM_SHAPE,               ApiSourceMod_SetSumFunction,       ApiSourceMod_GetSumFunction),
        SETTING(UI_SUM_SOURCE,              ApiSourceMod_SetSumSource,         ApiSourceMod_GetSumSource),

        SETTING(UI_BURST_STATE,             ApiSourceBurst_SetBurstState,      ApiSourceBurst_GetBurstState),
        SETTING(UI_BURST_TYPE,              ApiSourceBurst_SetType,            ApiSourceBurst_GetType),
        SETTING(UI_BURST_CYCLES,            ApiSourceBurst_SetNCycles,         ApiSourceBurst_GetNCycles),
        SETTING(UI_BURST_PERIOD,            ApiSourceBurst_SetIntPeriod,       ApiSourceBurst_GetIntPeriod),
        SETTING(UI_BURST_GATE_POLARITY,     ApiSourceBurst_SetGatePolarity,    ApiSourceBurst_GetGatePolarity),
        SETTING(UI_BURST_PHASE,             ApiSourceBurst_SetBurstPhase,      ApiSourceBurst_GetBurstPhase),

        SETTING(UI_SWEEP_STATE,             ApiSourceSweep_SetSweepState,      ApiSourceSweep_GetSweepState),
        SETTING(UI_SWEEP_TYPE,              ApiSourceSweep_SetType,            ApiSourceSweep_GetType),
        SETTING(UI_SWEEP_TIME,              ApiSourceSweep_SetSweepTime,       ApiSourceSweep_GetSweepTime),
        SETTING(UI_SWEEP_RETURN_TIME,       ApiSourceSweep_SetReturnTime,      ApiSourceSweep_GetReturnTime),
        SETTING(UI_SWEEP_START_HOLD,        ApiSourceSweep_SetStartHold,       ApiSourceSweep_GetStartHold),
        SETTING(UI_SWEEP_STOP_HOLD,         ApiSourceSweep_SetStopHold,        ApiSourceSweep_GetStopHold),
        SETTING(UI_SWEEP_STEP,              ApiSourceSweep_SetStep,            ApiSourceSweep_GetStep),
        SETTING(UI_SWEEP_MARKER_FREQUENCY,  ApiSourceSweep_SetMKrFrequency,    ApiSourceSweep_GetMKrFrequency),
    };
    // clang-format on
    return _cmdEntry;
}
