#pragma once

#include "fgen/api/source/advance/built_generator.h"
#include "include/type/advance_types.h"
#include "include/type/api_types.h"
#include "include/type/units.h"

#include <array>
#include <span>
#include <string>
#include <vector>

/// A pulse is its high part followed by its low part, in 1e-10 s.
struct CApiMPulseItem {
    s64 s64MPulseHWidth = 50'000;
    s64 s64MPulseLWidth = 50'000;
};

/// A train of pulses with widths of their own, played at 1 GSa/s. Times are in 1e-10 s.
/// What alters the samples waits for MPulseApply; the rest reaches the driver at once, if mayProgramChannel().
class CApiMPulse : public BuiltGenerator {
public:
    static constexpr s64 MAX_PULSES = 30;
    static constexpr s64 SAMPLE_RATE = 1'000'000'000; ///< Sa/s
    static constexpr ValueRange COUNT_RANGE{2, MAX_PULSES};
    static constexpr ValueRange WIDTH_RANGE{200, 1'500'000};
    static constexpr ValueRange DELAY_RANGE{50'000, TIME_RATIO};
    static constexpr ValueRange TIMER_RANGE{40'000, 8'000 * TIME_RATIO};
    static constexpr s64 DEFAULT_DELAY = TIME_RATIO / 2;
    static constexpr s64 DEFAULT_EDGE = 20;
    static constexpr s64 DEFAULT_TIMER = TIME_RATIO;

    CApiMPulse();

    /// Both keep the wait level.
    void init();
    void rst() { init(); }

    void SetMPulseState(bool on) { m_bMPulseEnState = on; }
    ApiStatus SetMPulseNum(s64 count, ApiChan channel);
    ApiStatus SetMPulseDelay(s64 delay, ApiChan channel);
    /// A change applies the train, since the source is part of the descriptor.
    ApiStatus SetMPulseTrigSour(MPulseTrigSourEnum source, ApiChan channel);
    ApiStatus SetMPulseEdge(s64 edge, ApiChan channel);
    ApiStatus SetMPulseAnalogWaitType(AwgAnalogWaitType level, ApiChan channel);
    /// The lower limit follows the train only here: a caller that lengthens the train sets the timer again.
    ApiStatus SetMPulseTriggerTimer(s64 period, ApiChan channel);
    ApiStatus SetMPulseTriggerType(TriggerTypeEnum edge, ApiChan channel);

    bool GetMPulseState() const { return m_bMPulseEnState; }
    s64 GetMPulseNum() const { return m_s64MPulseNum; }
    s64 GetMPulseDelay() const { return m_s64MPulseDelay; }
    MPulseTrigSourEnum GetMPulseTrigSour() const { return m_EmMPulseTrigSour; }
    s64 GetMPulseEdge() const { return m_s64MPulseEdge; }
    AwgAnalogWaitType GetMPulseAnalogWaitType() const { return m_emAnalogWaitType; }
    s64 GetMPulseTriggerTimer() const { return m_s64Timer; }
    TriggerTypeEnum GetMPulseTriggerType() const { return m_euTrigType; }

    /// API_ERR_INVALID_CONFIG for a pulse outside 1..MAX_PULSES.
    ApiStatus SetMPulseHWidth(s64 pulse, s64 width, ApiChan channel);
    ApiStatus SetMPulseLWidth(s64 pulse, s64 width, ApiChan channel);
    ApiStatus GetMPulseHWidth(s64 pulse, s64& width) const;
    ApiStatus GetMPulseLWidth(s64 pulse, s64& width) const;

    /// One width of every pulse in the train, in seconds, joined by commas.
    std::string widthList(s64 CApiMPulseItem::*width) const;

    ApiStatus MPulseApply(ApiChan channel);

    bool m_bMPulseEnState = false;
    s64 m_s64MPulseNum = 2;
    s64 m_s64MPulseDelay = DEFAULT_DELAY; ///< a trigger delay, not part of the samples
    s64 m_s64MPulseEdge = DEFAULT_EDGE;
    MPulseTrigSourEnum m_EmMPulseTrigSour = MPulseTrigSourEnum::OFF;
    TriggerTypeEnum m_euTrigType = TRIGGER_LEADING;
    s64 m_s64Timer = DEFAULT_TIMER;
    std::array<CApiMPulseItem, MAX_PULSES> m_MPulseItems;
    AwgAnalogWaitType m_emAnalogWaitType = ANALOG_WAIT_CENTER;

private:
    struct Part;
    static const Part HIGH_PART;
    static const Part LOW_PART;

    std::span<const CApiMPulseItem> train() const;
    ApiStatus setWidth(const Part& part, s64 pulse, s64 width, ApiChan channel);
    ApiStatus getWidth(const Part& part, s64 pulse, s64& width) const;
    std::vector<s16> render() const;
};
