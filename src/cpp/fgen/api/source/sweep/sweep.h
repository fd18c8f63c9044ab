// A channel's frequency sweep: its type, times and marker. The start and stop frequencies are CApiFrequency's.
#pragma once

#include "include/type/api_types.h"
#include "include/type/signal_types.h"
#include "include/type/units.h"

/// A setter clamps, stores and reports to the front panel; CApiSource hands the result to the driver. It fails only
/// when a service of the channel is missing. Times are in 1e-4 s.
class CApiSweep {
public:
    static constexpr s32 TABLE_POINTS = 1024;
    static constexpr s32 STEP_MIN = 2;
    static constexpr s32 STEP_MAX = TABLE_POINTS;
    static constexpr s64 TIME_MIN = SWEEP_TIME_RATIO / 1000;
    static constexpr s64 TIME_MAX = 250'000 * SWEEP_TIME_RATIO;
    static constexpr s64 TIME_DEFAULT = SWEEP_TIME_RATIO;
    static constexpr s64 HOLD_MAX = 3600 * SWEEP_TIME_RATIO; ///< of the holds and of the return time

    /// The four parts of one cycle, which share one time budget.
    enum Stage { SWEEP_TIME, RETURN_TIME, START_HOLD, STOP_HOLD };

    ApiStatus ApiSourceBaseSweep_SetSweepState(bool on, ApiChan channel);
    /// The logarithmic and the stepped sweep have a smaller budget, to which the times are trimmed.
    ApiStatus ApiSourceBaseSweep_SetType(TSweepTypeEnum type, ApiChan channel);
    ApiStatus ApiSourceBaseSweep_SetSweepTime(s64 time, ApiChan channel) { return setTime(SWEEP_TIME, time, channel); }
    ApiStatus ApiSourceBaseSweep_SetReturnTime(s64 time, ApiChan channel) {
        return setTime(RETURN_TIME, time, channel);
    }
    ApiStatus ApiSourceBaseSweep_SetStartHold(s64 time, ApiChan channel) { return setTime(START_HOLD, time, channel); }
    ApiStatus ApiSourceBaseSweep_SetStopHold(s64 time, ApiChan channel) { return setTime(STOP_HOLD, time, channel); }
    ApiStatus ApiSourceBaseSweep_SetStep(s32 steps, ApiChan channel);
    /// Clamps the marker between start and stop and finds its position in the sweep table.
    ApiStatus ApiSourceBaseSweep_SetMKrFrequency(s64 frequency, ApiChan channel);
    /// The marker shows on the sync output, so it can be switched on only while that is on.
    ApiStatus ApiSourceBaseSweep_SetMarkState(bool on, ApiChan channel);

    ApiStatus ApiSourceBaseSweep_GetSweepState(bool& on) const { return copyOut(on, m_bSweepEnState); }
    ApiStatus ApiSourceBaseSweep_GetType(TSweepTypeEnum& type) const { return copyOut(type, m_emSweepType); }
    ApiStatus ApiSourceBaseSweep_GetSweepTime(s64& time) const { return copyOut(time, m_s64SweepTime); }
    ApiStatus ApiSourceBaseSweep_GetReturnTime(s64& time) const { return copyOut(time, m_s64ReturnTime); }
    ApiStatus ApiSourceBaseSweep_GetStartHold(s64& time) const { return copyOut(time, m_s64StartHold); }
    ApiStatus ApiSourceBaseSweep_GetStopHold(s64& time) const { return copyOut(time, m_s64StopHold); }
    ApiStatus ApiSourceBaseSweep_GetStep(s32& steps) const { return copyOut(steps, m_s32Step); }
    ApiStatus ApiSourceBaseSweep_GetMKrFrequency(s64& frequency) const { return copyOut(frequency, m_s64MKrFreq); }
    ApiStatus ApiSourceBaseSweep_GetMarkState(bool& on) const { return copyOut(on, m_bMark); }

    /// What all four stages together may last.
    static s64 timeBudget(TSweepTypeEnum type, TTrigSourceEnum trigger);
    static s64 timeMinimum(Stage stage) { return stage == SWEEP_TIME ? TIME_MIN : 0; }
    /// What the other stages leave of the budget, within the stage's own limits.
    s64 timeMaximum(Stage stage, TTrigSourceEnum trigger) const;
    s64 totalTime() const;
    /// The internal trigger period that repeats the sweep: all stages and 1 ms, in 1e-10 s.
    s64 cyclePeriod() const;
    /// The marker's index in the table of a sweep from `start` to `stop`, in µHz.
    s64 markerPosition(s64 start, s64 stop) const;

    // These clamp in place, and warn when it is the other stages that leave no room.
    TApiVerifyStatusEnum verifySweepTime(s64& time, ApiChan channel) const {
        return verifyTime(SWEEP_TIME, time, channel);
    }
    TApiVerifyStatusEnum verifySweepRTime(s64& time, ApiChan channel) const {
        return verifyTime(RETURN_TIME, time, channel);
    }
    TApiVerifyStatusEnum verifySweepHTimeStart(s64& time, ApiChan channel) const {
        return verifyTime(START_HOLD, time, channel);
    }
    TApiVerifyStatusEnum verifySweepHTimeStop(s64& time, ApiChan channel) const {
        return verifyTime(STOP_HOLD, time, channel);
    }
    static TApiVerifyStatusEnum verifyTrigPeriodPara(s64& period, ApiChan channel);
    static TApiVerifyStatusEnum verifySweepMarkerFreq(s64& frequency, s64 start, s64 stop);
    /// Trims the times, the later ones first, to the budget of a sweep that is not linear. True when it had to.
    static bool verifySweepAllTime(s64& time, s64& returnTime, s64& startHold, s64& stopHold);

    TSweepTypeEnum m_emSweepType = SWEEP_LINEAR;
    s32 m_s32Step = STEP_MIN;
    s32 m_s32StepMax = STEP_MAX;
    s32 m_s32StepMin = STEP_MIN;
    s64 m_s64SweepTime = TIME_DEFAULT;
    s64 m_s64SweepTimMax = TIME_MAX;
    s64 m_s64SweepTimMin = TIME_MIN;
    s64 m_s64ReturnTime = 0;
    s64 m_s64StartHold = 0;
    s64 m_s64StopHold = 0;
    s64 m_s64MKrFreq = 500 * FREQ_RATIO; ///< µHz
    s64 m_s64MarkCount = 0;              ///< the marker's index in the sweep table
    bool m_bSweepEnState = false;
    bool m_bMark = false;

private:
    ApiStatus setTime(Stage stage, s64 time, ApiChan channel);
    TApiVerifyStatusEnum verifyTime(Stage stage, s64& time, ApiChan channel) const;
    s64 timeLeft(Stage stage, TTrigSourceEnum trigger) const;
};
