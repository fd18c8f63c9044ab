// TRIGger, INITiate and ABORt.
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/source_forms.h"

namespace {

using S = CApiSource;
using T = CApiTrigger;

constexpr Keyword<TTrigSourceEnum> SOURCES[] = {{"IMMediate", TRIG_SOURCE_IMM},
                                                {"EXTernal", TRIG_SOURCE_EXT},
                                                {"TIMer", TRIG_SOURCE_TIMER},
                                                {"BUS", TRIG_SOURCE_BUS}};
constexpr Limits COUNTS{T::COUNT_MIN, T::COUNT_MAX, T::COUNT_MIN};
constexpr Limits DELAYS{0, T::DELAY_MAX};
constexpr Limits TIMERS{T::TIMER_MIN, T::TIMER_MAX};

s64 delayMaximum(const S& source, TTrigSourceEnum trigger) {
    if (source.m_s32Mode != API_MODE_BURST)
        return T::DELAY_MAX;
    if (trigger == TRIG_SOURCE_IMM && !source.m_burst->isCounted())
        return 0;
    return source.m_burst->delayMaximum(source.m_freq->m_s64Freq, trigger);
}

/// In channel order, up to the first channel that does not exist.
template <class Action>
s32 onEveryChannel(Action&& action) {
    for (int channel = API_CH1; channel <= CApiSyncTrack::channelCount(); ++channel) {
        T* trigger = findTrigger(channel);
        if (trigger == nullptr)
            break;
        action(*trigger);
    }
    return ADAPTER_DONE;
}

} // namespace

s32 SCPITriggerImme(const Command& command) {
    return withSourceAndTrigger(command, [&](S& source, T& trigger) {
        const s32 index = command.channel - API_CH1;
        const bool sequence = source.playsAdvanced(API_ADVANCETYPE_SEQ);
        if (sequence || source.playsAdvanced(API_ADVANCETYPE_MPULSE)) {
            source.ApiSourceAdvance_SetTrigImmidiate(index);
            showWarning(sequence ? WARN_SEQUENCE_TRIGGERED : WARN_MPULSE_TRIGGERED);
        } else if (source.m_s32Mode == API_MODE_BURST || source.m_s32Mode == API_MODE_SWEEP) {
            if (trigger.m_emTrigSource == TRIG_SOURCE_BUS)
                trigger.ApiTrigger_SetTrigImmidiate(index);
        }
        return ADAPTER_DONE;
    });
}

s32 SCPITriggerSourceSet(const Command& command) {
    const auto body = [&](T& trigger) {
        const auto wanted = matchKeyword(command[0], SOURCES);
        if (!wanted)
            return ADAPTER_REFUSED;
        if (*wanted == trigger.m_emTrigSource)
            return ADAPTER_DONE;
        // The internal trigger fires as soon as it is selected, so the abort has to come before it.
        if (*wanted == TRIG_SOURCE_IMM)
            trigger.ApiTrigger_SetTrigAbort(true);
        trigger.ApiTrigger_SetTrigSource(*wanted);
        if (*wanted != TRIG_SOURCE_IMM)
            trigger.ApiTrigger_SetTrigAbort(true);
        return ADAPTER_DONE;
    };
    return with<T>(command, body, NO_CHANNEL_RESULT);
}

s32 SCPITriggerSourceQuery(const Command& command) {
    return queryKeyword<&T::ApiTrigger_GetTrigSource>(command, SOURCES, {}, NO_CHANNEL_RESULT);
}

s32 SCPITriggerDelaySet(const Command& command) {
    return setNumber<&T::ApiTrigger_SetTrigDelay>(command, readTime, DELAYS, NO_CHANNEL_RESULT);
}

s32 SCPITriggerDelayQuery(const Command& command) {
    return withSourceAndTrigger(command, [&](S& source, T& trigger) {
        const Limits limits{DELAYS.min, delayMaximum(source, trigger.m_emTrigSource)};
        return replyPresentOrLimit(command[0], trigger.m_s64TrigDelay, limits, asFixed<TIME_RATIO>);
    });
}

s32 SCPITriggerSlopeSet(const Command& command) {
    return setKeyword<&T::ApiTrigger_SetTrigSlope>(command, POSITIVE_NEGATIVE, NO_CHANNEL_RESULT);
}

/// Any slope but the positive one is answered as negative.
s32 SCPITriggerSlopeQuery(const Command& command) {
    const auto body = [](T& trigger) {
        return replyText(keywordOr(get<&T::ApiTrigger_GetTrigSlope>(trigger), POSITIVE_NEGATIVE, NEGATIVE));
    };
    return with<T>(command, body, NO_CHANNEL_RESULT);
}

s32 SCPITriggerTimerSet(const Command& command) {
    if (!command[0])
        return ADAPTER_REFUSED;
    return setNumber<&T::ApiTrigger_SetTrigTime>(command, readTime, TIMERS, NO_CHANNEL_RESULT);
}

s32 SCPITriggerTimerQuery(const Command& command) {
    return queryNumber<&T::ApiTrigger_GetTrigTime>(command, asFixed<TIME_RATIO>, TIMERS, NO_CHANNEL_RESULT);
}

s32 SCPITriggerCountSet(const Command& command) {
    return setNumber<&T::ApiTrigger_SetTrigCount>(command, plainNumber<1>, COUNTS, NO_CHANNEL_RESULT);
}

s32 SCPITriggerCountQuery(const Command& command) {
    return queryNumber<&T::ApiTrigger_GetTrigCount>(command, asInteger, COUNTS, NO_CHANNEL_RESULT);
}

s32 SCPITriggerInitAutoSet(const Command& command) {
    return setKeyword<&T::ApiTrigger_SetTrigInitAuto>(command, ON_OFF, NO_CHANNEL_RESULT);
}

s32 SCPITriggerInitAutoQuery(const Command& command) {
    return queryKeyword<&T::ApiTrigger_GetTrigInitAuto>(command, ON_OFF, BLANK, NO_CHANNEL_RESULT);
}

s32 SCPITriggerInitAutoAllSet(const Command& command) {
    const auto on = matchKeyword(command[0], ON_OFF);
    return on ? onEveryChannel([&](T& trigger) { trigger.ApiTrigger_SetTrigInitAuto(*on); }) : ADAPTER_REFUSED;
}

s32 SCPITriggerInitiateSet(const Command& command) {
    if (T* trigger = serviceOf<T>(command.channel))
        trigger->ApiTrigger_SetTrigInitiate();
    return ADAPTER_DONE;
}

s32 SCPITriggerInitiateAllSet(const Command& /*command*/) {
    return onEveryChannel([](T& trigger) { trigger.ApiTrigger_SetTrigInitiate(); });
}

s32 SCPITriggerAbort(const Command& /*command*/) {
    return onEveryChannel([](T& trigger) { trigger.ApiTrigger_SetTrigAbort(true); });
}
