// A channel's trigger, which starts its bursts and sweeps. The service id is SERV_ID_TRIGGER plus the channel.
#pragma once

#include "fgen/api/fem/api_core.h"
#include "fgen/ivifgen/Trigger/drvconfiguretrigger.h"
#include "include/type/signal_types.h"
#include "include/type/units.h"

class CApiSource;

enum TApiTrigStatusEnum : int { API_TRIG_STATUS_IDLE };

/// A setter clamps, stores, reports, programs the driver and copies the settings to the channels that follow this one.
/// It does nothing on a channel that tracks the reference, and fails only when a service of the channel is missing.
/// Times are in 1e-10 s.
class CApiTrigger : public CApiCore, public CSerial {
public:
    static constexpr s32 COUNT_MIN = 1;
    static constexpr s32 COUNT_MAX = 1'000'000;
    static constexpr s64 DELAY_MAX = 85 * TIME_RATIO;
    static constexpr s64 PERIOD_MIN = 20'000; ///< 2 µs
    static constexpr s64 PERIOD_MAX = 8000 * TIME_RATIO;
    static constexpr s64 TIMER_MIN = 40'000; ///< 4 µs
    static constexpr s64 TIMER_MAX = PERIOD_MAX;
    static constexpr s64 CYCLES_MAX = 1'000'000;
    static constexpr s64 CLOCK_TICK = 64; ///< the trigger logic counts in 6.4 ns

    /// `card` is the slot number, 1..4.
    CApiTrigger(const RString& name, int id, int card);

    MessageTable getCmdEntry() const override;

    /// While initiation is continuous the count is only stored.
    ApiStatus ApiTrigger_SetTrigCount(s32 count);
    ApiStatus ApiTrigger_SetTrigDelay(s64 delay);
    /// The timer is ignored outside a remotely controlled burst. A gated burst keeps the external source; an infinite
    /// burst and a sweep of 8000 s or more refuse the internal one.
    ApiStatus ApiTrigger_SetTrigSource(TTrigSourceEnum source);
    /// Ignored unless the source is external. It is not copied to the other half of a differential pair.
    ApiStatus ApiTrigger_SetTrigSlope(TPolarityEnum slope);
    /// Outside a sweep this is the burst's period.
    ApiStatus ApiTrigger_SetTrigPeriod(s64 period);
    ApiStatus ApiTrigger_SetTrigTime(s64 time);
    ApiStatus ApiTrigger_SetTrigNcycles(s64 cycles);
    ApiStatus ApiTrigger_SetTrigInitAuto(bool continuous);
    ApiStatus ApiTrigger_SetTrigInitiate();
    /// A manual trigger. `type` is the channel counted from 0, which fires only while the output is on, or
    /// DEV_TRIG_ALL_CHANNELS.
    ApiStatus ApiTrigger_SetTrigImmidiate(s32 type);
    /// A manual trigger whatever the source, the output and the tracking.
    ApiStatus ApiTrigger_SetTrigImm(s32 type);
    /// Aborts and arms again, except in the remote state without continuous initiation. The flag has no meaning.
    ApiStatus ApiTrigger_SetTrigAbort(bool flag);

    ApiStatus ApiTrigger_GetTrigCount(s32& count) const { return copyOut(count, m_s32TrigCnt); }
    ApiStatus ApiTrigger_GetTrigDelay(s64& delay) const { return copyOut(delay, m_s64TrigDelay); }
    ApiStatus ApiTrigger_GetTrigSource(TTrigSourceEnum& source) const { return copyOut(source, m_emTrigSource); }
    ApiStatus ApiTrigger_GetTrigSlope(TPolarityEnum& slope) const { return copyOut(slope, m_emTrigSlope); }
    ApiStatus ApiTrigger_GetTrigPeriod(s64& period) const { return copyOut(period, m_s64TrigPeriod); }
    ApiStatus ApiTrigger_GetTrigTime(s64& time) const { return copyOut(time, m_s64TrigTime); }
    ApiStatus ApiTrigger_GetTrigNcycles(s64& cycles) const { return copyOut(cycles, m_s64TrigNcycles); }
    ApiStatus ApiTrigger_GetTrigInitAuto(bool& continuous) const { return copyOut(continuous, m_bTrigInitAuto); }
    ApiStatus ApiTrigger_GetTrigStatus(TApiTrigStatusEnum& status) const { return copyOut(status, m_emTrigStatus); }

    /// Initiates, then gives the driver all settings, unless another signal holds the trigger logic. (CApiSource's
    /// hand-off of this name does not initiate.)
    ApiStatus ApiTrigger2Drv();
    /// Derives m_s64TrigPeriod: the sweep's cycle while sweeping, else the timer's period, else the burst's.
    void refreshPeriod();
    /// The source as the driver numbers it.
    int driverSource() const;
    /// The edge or level that triggers: the gate's polarity during a gated burst, else the slope.
    TPolarityEnum activeEdge() const;
    /// A sweep and a gate start at once: the delay is the held one only for the other signals.
    s64 activeDelay(const CApiSource& source) const;
    /// The longest delay that an internal period leaves beside a burst of the given length. Never negative.
    static s64 delayRoom(s64 period, s64 burstLength);

    // These clamp in place and keep the limits that they worked out; delay and period also report their range.
    TApiVerifyStatusEnum verifyTrigCyclesPara(s64& cycles);
    TApiVerifyStatusEnum verifyTrigDelayPara(s64& delay);
    TApiVerifyStatusEnum verifyTrigPeriodPara(s64& period);
    /// An external trigger needs the connector of the trigger and sync outputs: switches both off, with warnings.
    static ApiStatus verifyTrigOutState(ApiChan channel);

    const s32 m_s32TrigId;
    const s32 m_s32IviChan; ///< the card's output, 0 or 1
    const s32 m_s32ViCard;  ///< the card as the driver numbers it
    const ApiChan m_euApiChan;
    s32 m_s32ManuType = DRV_MANUAL_NONE; ///< a manual trigger that the next hand-off is to fire
    s32 m_s32TrigCnt = 1;
    s32 m_s32TrigCntMax = COUNT_MAX;
    s32 m_s32TrigCntMin = COUNT_MIN;
    s64 m_s64TrigDelay = 0;
    s64 m_s64TrigDelayMax = DELAY_MAX;
    s64 m_s64TrigDelayMin = 0;
    s64 m_s64TrigPeriod = TIME_RATIO / 100; ///< of the internal trigger
    s64 m_s64TrigPeriodMax = PERIOD_MAX;
    s64 m_s64TrigPeriodMin = PERIOD_MIN;
    s64 m_s64TrigTime = TIME_RATIO / 100; ///< the timer's period
    s64 m_s64TrigNcycles = 1;             ///< -1 for a gated or infinite burst
    s64 m_s64TrigNcyclesMax = CYCLES_MAX;
    s64 m_s64TrigNcyclesMin = 1;
    bool m_bTrigImmState = false; ///< tells the tracking channels, while they are updated, to fire too
    bool m_bTrigInitAuto = true;  ///< continuous initiation
    TApiTrigStatusEnum m_emTrigStatus = API_TRIG_STATUS_IDLE;
    TPolarityEnum m_emTrigSlope = POSITIVE;
    TTrigSourceEnum m_emTrigSource = TRIG_SOURCE_IMM;

private:
    template <class Work>
    ApiStatus applySetting(Work&& work);
    template <class Work>
    ApiStatus trySetting(Work&& work);
    void chooseBurstSource(TTrigSourceEnum wanted, CApiSource& source);
    void chooseSweepSource(TTrigSourceEnum wanted, const CApiSource& source);
    void storeDelay(s64 delay);
    void refitPeriodAndDelay();
    void arm() const;
    /// The parameters as they are held, without the source. Nothing while another signal holds the trigger logic.
    void pushParameters(s64 period) const;
    void pushParameters();
};
