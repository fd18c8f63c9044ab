// BURSt, and OUTPut:IDLE, the level between bursts.
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"
#include "scpi/scpifunc/source_forms.h"

namespace {

using S = CApiSource;

// The same table serves BURSt:MODE both ways, matching the text on a set and naming the stored
// type on a query.
constexpr Keyword<TBurstTypeEnum> TYPES[] = {{"TRIGgered", BURST_TRIG}, {"GATed", BURST_GATE}};
constexpr Keyword<TPolarityEnum> GATE_POLARITIES[] = {{"NORMal", NORMAL}, {"INVerted", INVERTED}};
// IDLE_USER has no keyword here. It is chosen by sending a point number instead, and
// SCPIOutpIdleQuery() must test for it before it looks in this table.
constexpr Keyword<TBurstIdleEnum> IDLE_LEVELS[] = {
    {"FPT", IDLE_FIRST}, {"TOP", IDLE_TOP}, {"CENTer", IDLE_CENTER}, {"BOTTom", IDLE_BOTTOM}};
constexpr Limits CYCLES{CApiBurst::CYCLES_MIN, CApiBurst::CYCLES_MAX};
constexpr Limits PHASES{-FULL_TURN, FULL_TURN};

// The shortest period depends on how long the present burst lasts at the present frequency, so the
// limits are worked out from the source for each command and cannot be a constant like CYCLES.
// Only the upper end is fixed.
Limits periods(const S& source) {
    return {CApiBurst::periodMinimum(source.m_burst->length(source.m_freq->m_s64Freq)), CApiBurst::PERIOD_MAX};
}

/// A typed -1 is no infinite burst: like 0 it stays too small, and is clamped with a notice.
std::optional<s64> readCycles(std::string_view text) {
    // An empty result equals neither value and is passed on empty, so text that is no number is
    // not taken for a small count.
    const auto cycles = plainNumber<1>(text);
    // INFINITE_CYCLES is the stored mark for an endless burst. Both "-1" and "0" become -2, which
    // lies below CYCLES.min and cannot be mistaken for that mark, while "5" stays 5.
    return cycles == CApiBurst::INFINITE_CYCLES || cycles == 0 ? CApiBurst::INFINITE_CYCLES - 1 : cycles;
}

// The mark must not reach the reply as a number, so it is turned into the reply for infinity
// first.
s32 asCycles(s64 cycles) { return cycles == CApiBurst::INFINITE_CYCLES ? replyInfinity() : asFixed<1>(cycles); }

/// An infinite burst starts once, which the internal trigger cannot do.
void prepareForInfiniteBurst(CApiTrigger& trigger) {
    trigger.ApiTrigger_SetTrigCount(1);
    trigger.ApiTrigger_SetTrigNcycles(CApiBurst::INFINITE_CYCLES);
    // Only the internal source is replaced, and only then is the user warned. A source that is
    // already external or on the bus stays as it was chosen.
    if (trigger.m_emTrigSource == TRIG_SOURCE_IMM) {
        trigger.ApiTrigger_SetTrigSource(TRIG_SOURCE_BUS);
        showWarning(WARN_INFINITE_BURST_NEEDS_TRIGGER);
    }
}

// Square and pulse are the two functions that count as starting with an edge. Both idle setters
// below branch on this.
bool startsWithEdge(const S& source) {
    return source.m_func->m_function == BASIC_WAVE_SQU || source.m_func->m_function == BASIC_WAVE_PULSE;
}

// The point is passed by value, so a caller may hand over the stored m_s32Idle and still have the
// same number written after SetIdle() has run.
void selectUserIdle(S& source, s32 point) {
    source.ApiSourceBurst_SetIdle(IDLE_USER);
    source.ApiSourceBurst_SetIdleUser(point);
}

void setIdlePoint(S& source, s32 point) {
    // The order of the two calls depends on the waveform: square and pulse get the point before
    // the switch to IDLE_USER, the others after it. Merging the branches would change the sequence
    // the source sees.
    if (!startsWithEdge(source))
        return selectUserIdle(source, point);
    source.ApiSourceBurst_SetIdleUser(point);
    source.ApiSourceBurst_SetIdle(IDLE_USER);
}

/// A waveform that starts with an edge has no first point to idle at, and keeps its level.
void setIdleLevel(S& source, TBurstIdleEnum level) {
    // With a square wave idling at TOP, FPT changes nothing. If the square idles at user point
    // 100, the user level is selected again with 100. A sine takes FPT directly.
    if (level != IDLE_FIRST || !startsWithEdge(source))
        source.ApiSourceBurst_SetIdle(level);
    else if (source.m_burst->m_burstIdle == IDLE_USER)
        selectUserIdle(source, source.m_burst->m_s32Idle);
}

} // namespace

s32 SCPISourBurstStatSet(const Command& command) {
    return switchTriggeredMode<&S::ApiSourceBurst_SetBurstState>(command, API_MODE_BURST);
}

s32 SCPISourBurstStatQuery(const Command& command) {
    return queryKeyword<&S::ApiSourceBurst_GetBurstState>(command, ON_OFF, {}, NO_CHANNEL_RESULT);
}

s32 SCPISourBurstModeSet(const Command& command) {
    return withSourceAndTrigger(command, [&](S& source, CApiTrigger& trigger) {
        const auto type = matchKeyword(command[0], TYPES);
        const s32 result = store<&S::ApiSourceBurst_SetType>(source, type);
        // An unknown keyword leaves type empty, which equals no enumerator, so the trigger source
        // is then left alone. TRIGgered also keeps the present source; only GATed moves it to the
        // external input.
        if (type == BURST_GATE)
            trigger.ApiTrigger_SetTrigSource(TRIG_SOURCE_EXT);
        return result;
    });
}

s32 SCPISourBurstModeQuery(const Command& command) {
    return queryKeyword<&S::ApiSourceBurst_GetType>(command, TYPES, BLANK, NO_CHANNEL_RESULT);
}

s32 SCPISourBurstNcycSet(const Command& command) {
    return withSourceAndTrigger(command, [&](S& source, CApiTrigger& trigger) {
        // The word is tested before any number is read, because readCycles() never yields the
        // infinite mark. This branch is thus the one way to an infinite burst in this command.
        if (!isKeyword(command[0], "INFinity"))
            return store<&S::ApiSourceBurst_SetNCycles>(source, readNumber(command[0], readCycles, CYCLES));
        // The trigger is made ready first, so that the source has left the internal trigger by the
        // time the endless count is stored.
        prepareForInfiniteBurst(trigger);
        source.ApiSourceBurst_SetNCycles(CApiBurst::INFINITE_CYCLES);
        return ADAPTER_DONE;
    });
}

s32 SCPISourBurstNcycQuery(const Command& command) {
    return withSourceAndTrigger(command, [&](S& source, CApiTrigger& trigger) {
        // The maximum reported follows the present frequency and trigger source, so it can differ
        // from the fixed CYCLES.max against which the set command reads its number.
        const s64 max = CApiBurst::cyclesMaximum(source.m_freq->m_s64Freq, trigger.m_emTrigSource);
        return replyPresentOrLimit(command[0], source.m_burst->m_s64BurstNcycles, {CYCLES.min, max}, asCycles);
    });
}

s32 SCPISourBurstIntPerSet(const Command& command) {
    return setNumber<&S::ApiSourceBurst_SetIntPeriod>(command, readTime, periods, NO_CHANNEL_RESULT);
}

s32 SCPISourBurstIntPerQuery(const Command& command) {
    return queryNumber<&S::ApiSourceBurst_GetIntPeriod>(command, asFixed<TIME_RATIO>, periods, NO_CHANNEL_RESULT);
}

s32 SCPISourBurstGatePolSet(const Command& command) {
    return setKeyword<&S::ApiSourceBurst_SetGatePolarity>(command, GATE_POLARITIES, NO_CHANNEL_RESULT);
}

s32 SCPISourBurstGatePolQuery(const Command& command) {
    return withSource(command,
                      [](S& source) { return replyKeyword(source.m_burst->m_emBurstGatePol, GATE_POLARITIES); });
}

s32 SCPISourBurstPhaseSet(const Command& command) {
    return withSource(command, [&](S& source) {
        const CApiBurst& burst = *source.m_burst;
        const auto phase = readNumber(command[0], scaledNumber<PHASE_RATIO>, PHASES);
        // The phase is accepted only while burst is both the selected mode and switched on. An
        // unreadable number is refused in the same way.
        if (source.m_s32Mode != API_MODE_BURST || !burst.m_bBurstState || !phase)
            return ADAPTER_REFUSED;
        // For gated noise the command is accepted but the phase is not passed on. The same holds
        // for a phase equal to the stored one, which spares the source a needless update.
        const bool gatedNoise = burst.isGated() && source.m_func->m_function == BASIC_WAVE_NOISE;
        if (*phase != burst.m_s64BurPhase && !gatedNoise)
            source.ApiSourceBurst_SetBurstPhase(*phase);
        return ADAPTER_DONE;
    });
}

s32 SCPISourBurstPhaseQuery(const Command& command) {
    return queryNumber<&S::ApiSourceBurst_GetBurstPhase>(command, asFixed<PHASE_RATIO>, PHASES, NO_CHANNEL_RESULT);
}

s32 SCPIOutpIdleSet(const Command& command) {
    return withSource(command, [&](S& source) {
        // Level names are tried first; anything else has to be a point number.
        if (const auto level = matchKeyword(command[0], IDLE_LEVELS)) {
            setIdleLevel(source, *level);
            return ADAPTER_DONE;
        }
        const auto point = readNumber(command[0], plainNumber<1>);
        // The number must be in NR1 form, a plain integer, so "1.5" is refused. Testing point
        // first means the parameter is dereferenced only after a number has been read from it.
        if (!point || !isNR1(*command[0]))
            return ADAPTER_REFUSED;
        // The number is read as 64 bits but a point holds 32, so 3000000000 becomes 2147483647
        // instead of wrapping to a negative point.
        setIdlePoint(source, saturate<s32>(*point));
        return ADAPTER_DONE;
    });
}

s32 SCPIOutpIdleQuery(const Command& command) {
    return withSource(command, [](S& source) {
        const CApiBurst& burst = *source.m_burst;
        // A user point is answered as a number and the rest by keyword, mirroring the two forms
        // the set command takes.
        return burst.m_burstIdle == IDLE_USER ? replyInteger(burst.m_s32Idle)
                                              : replyKeyword(burst.m_burstIdle, IDLE_LEVELS);
    });
}
