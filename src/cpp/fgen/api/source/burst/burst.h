// A channel's burst: its type, cycles, period, start phase and idle level.
#pragma once

#include "include/type/api_types.h"
#include "include/type/signal_types.h"
#include "include/type/units.h"

class CApiSource;
class CApiTrigger;

/// A setter clamps, stores and reports to the front panel, and keeps the channel's trigger service in step;
/// CApiSource hands the result to the driver. It fails only when a service of the channel is missing. Times are in
/// 1e-10 s, frequencies in µHz.
class CApiBurst {
public:
    static constexpr s64 INFINITE_CYCLES = -1;
    static constexpr s64 CYCLES_MIN = 1;
    static constexpr s64 CYCLES_MAX = 1'000'000;
    static constexpr s64 PERIOD_MIN = 40'000; ///< 4 µs, the pause that the generator needs between bursts
    static constexpr s64 PERIOD_MAX = 8000 * TIME_RATIO;
    static constexpr s32 IDLE_POINT_MAX = 65535;
    static constexpr s32 IDLE_POINT_CENTER = 32768;

    ApiStatus ApiSourceBaseBurst_SetBurstState(bool on, ApiChan channel);
    ApiStatus ApiSourceBaseBurst_SetType(TBurstTypeEnum type, ApiChan channel);
    /// With the internal trigger, period and delay are fitted to the new length.
    ApiStatus ApiSourceBaseBurst_SetNCycles(s64 cycles, ApiChan channel);
    /// Ignored unless the trigger is internal.
    ApiStatus ApiSourceBaseBurst_SetIntPeriod(s64 period, ApiChan channel);
    ApiStatus ApiSourceBasePhase_SetBurstPhase(s64 phase, ApiChan channel);
    ApiStatus ApiSourceBaseBurst_SetGatePolarity(TPolarityEnum polarity, ApiChan channel);
    ApiStatus ApiSourceBaseBurst_SetIdle(TBurstIdleEnum idle, ApiChan channel);
    ApiStatus ApiSourceBaseBurst_SetIdleUser(s32 point, ApiChan channel);

    ApiStatus ApiSourceBaseBurst_GetBurstState(bool& on) const { return copyOut(on, m_bBurstState); }
    ApiStatus ApiSourceBaseBurst_GetType(TBurstTypeEnum& type) const { return copyOut(type, m_emBurstType); }
    ApiStatus ApiSourceBaseBurst_GetNCycles(s64& cycles) const { return copyOut(cycles, m_s64BurstNcycles); }
    ApiStatus ApiSourceBaseBurst_GetIntPeriod(s64& period) const { return copyOut(period, m_s64burstPeriod); }
    ApiStatus ApiSourceBasePhase_GetBurstPhase(s64& phase) const { return copyOut(phase, m_s64BurPhase); }
    ApiStatus ApiSourceBaseBurst_GetGatePolarity(TPolarityEnum& out) const { return copyOut(out, m_emBurstGatePol); }
    ApiStatus ApiSourceBaseBurst_GetIdle(TBurstIdleEnum& idle) const { return copyOut(idle, m_burstIdle); }
    ApiStatus ApiSourceBaseBurst_GetIdleUser(s32& point) const { return copyOut(point, m_s32Idle); }

    // What kind of burst is selected, whether it is on or not.
    bool isGated() const { return m_emBurstType == BURST_GATE; }
    bool isInfinite() const { return !isGated() && m_s64BurstNcycles == INFINITE_CYCLES; }
    bool isCounted() const { return !isGated() && !isInfinite(); }

    /// The time that the cycles take at a carrier frequency, in whole clock ticks and with the pause that follows.
    s64 length(s64 frequency) const;
    /// The same for the channel's carrier as the display shows it: a period and a frequency round differently.
    s64 displayedLength(const CApiSource& source) const;
    /// The shortest internal period that holds a burst of the given length.
    static s64 periodMinimum(s64 length);
    /// The internal trigger needs the cycles to fit into the longest period. At least 1.
    static s64 cyclesMaximum(s64 frequency, TTrigSourceEnum trigger);
    /// With the internal trigger, what the burst leaves of its period, at least 0; else the longest delay.
    s64 delayMaximum(s64 frequency, TTrigSourceEnum trigger) const;

    /// Turns a counted burst of noise into a gated one, and gives a gated burst the external trigger.
    static ApiStatus verifyburstTypePara(TBurstTypeEnum& type, ApiChan channel);
    // These clamp in place; period and delay also report their range.
    TApiVerifyStatusEnum verifyburstCyclesPara(s64& cycles, ApiChan channel);
    TApiVerifyStatusEnum verifyburstPeriodPara(s64& period, ApiChan channel) const;
    TApiVerifyStatusEnum verifyburstDelayPara(s64& delay, ApiChan channel) const;
    /// Switches off the outputs whose connector an external trigger or gate needs.
    ApiStatus verifyTrigOutState(ApiChan channel) const;
    /// The driver's code of an idle level, which a noise carrier turns into IDLE_USER; -1 without the source service.
    s64 verifyIdle(TBurstIdleEnum& idle, ApiChan channel) const;

    s32 m_s32Idle = 0;    ///< the user's idle point, 0..65535
    s64 m_s64IviIdle = 0; ///< the idle level as the driver takes it, -32768..32767
    s64 m_s64BurstNcycles = 1;
    s64 m_s64BurstNcyclesMax = CYCLES_MAX;
    s64 m_s64BurstNcyclesMin = CYCLES_MIN;
    s64 m_s64burstPeriod = TIME_RATIO / 100;
    s64 m_s64BurPhase = 0; ///< 0.01°
    bool m_bBurstState = false;
    TBurstTypeEnum m_emBurstType = BURST_TRIG;
    TPolarityEnum m_emBurstGatePol = POSITIVE;
    TBurstIdleEnum m_burstIdle = IDLE_FIRST;

private:
    void storePeriod(s64 period, CApiTrigger& trigger, ApiChan channel);
};
