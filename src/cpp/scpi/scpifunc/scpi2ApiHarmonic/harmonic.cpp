// HARMonic: one harmonic of a chosen order, or a combination of the harmonics 2 to 20.
#include "fgen/api/source/harmonic/harmonic.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "fgen/api/source/voltage/voltage.h"
#include "scpi/scpifunc/scpi2ApiVoltage/voltage.h"

#include <cmath>

namespace {

using S = CApiSource;

constexpr Keyword<THarmonicTypeEnum> TYPES[] = {{"ORDer", HARM_ORDER}, {"COMBine", HARM_COMBINE}};

constexpr Limits ORDERS{LOWEST_HARMONIC, HIGHEST_HARMONIC, LOWEST_HARMONIC};
constexpr Limits AMPLITUDES{SMALLEST_AMPLITUDE, FULL_SWING, DEFAULT_HARMONIC_AMPLITUDE}; ///< whatever the load
constexpr Limits PHASES{0, FULL_TURN, 0};

/// A unit in the text does not become the channel's.
std::optional<s64> readHarmonicAmplitude(const S& source, Param param) {
    if (const auto limit = matchLimit(param, AMPLITUDES))
        return limit;
    TAmplUnitEnum unit = source.m_vol->m_euAmplUnit;
    return readAmplitude(source, param, source.m_func->m_function, unit);
}

/// In single precision; positive values are rounded, negative ones truncated.
std::optional<s64> readPhase(std::string_view text) {
    const auto degrees = leadingReal(text);
    if (!degrees)
        return std::nullopt;
    constexpr f64 LARGEST = std::numeric_limits<s32>::max();
    const auto phase = static_cast<f32>(std::clamp(*degrees * PHASE_RATIO, -LARGEST, LARGEST));
    return toInteger<s32>(phase > 0 ? std::round(phase) : phase);
}

/// The number of one harmonic of the combination.
std::optional<s32> readHarmonic(Param param, const Limits& keywords = {}) {
    const auto number = readNumber(param, plainNumber<1>, keywords);
    if (!number || *number < LOWEST_HARMONIC || *number > HIGHEST_HARMONIC)
        return std::nullopt;
    return static_cast<s32>(*number);
}

/// The first character stands for the carrier and is not read.
std::optional<u32> readMask(Param param) {
    if (!param || param->size() != HIGHEST_HARMONIC)
        return std::nullopt;
    u32 mask = 0;
    for (size_t bit = 1; bit < param->size(); ++bit)
        mask |= u32{(*param)[bit] == '1'} << bit;
    return mask;
}

s64 combinedAmplitude(const S& source, s32 number) {
    s64 amplitude = 0;
    source.m_harmonic->Gets64HarmonicCombineAmpl(number, amplitude, source.em_ApiChanId);
    return amplitudeAtLoad(source, amplitude);
}

s64 combinedPhase(const S& source, s32 number) {
    s32 phase = 0;
    source.m_harmonic->Gets32HarmonicCombinePhase(number, phase);
    return phase;
}

/// The queries of this group answer DEFault too, and take an empty parameter for none.
s32 answer(Param param, s64 present, const Limits& limits, s64 ratio) {
    const auto value = presentOrLimit(unlessEmpty(param), present, limits);
    return value ? replyFixed(*value, ratio) : ADAPTER_REFUSED;
}

template <class Text>
s32 answerAll(const Command& command, Text textOf) {
    return with<S>(command, [&](S& source) {
        std::string list;
        for (s32 number = LOWEST_HARMONIC; number <= HIGHEST_HARMONIC; ++number)
            list.append(list.empty() ? "" : ",").append(textOf(source, number));
        return replyText(list);
    });
}

s32 SCPISourHarmonicCombineAmplQueryALL(const Command& command) {
    return answerAll(command, [](const S& source, s32 number) {
        return formatText("%E", static_cast<f64>(combinedAmplitude(source, number)) / VOLT_RATIO);
    });
}

s32 SCPISourHarmonicCombinePhaseQueryALL(const Command& command) {
    return answerAll(command, [](const S& source, s32 number) {
        const auto degrees = static_cast<f32>(static_cast<f64>(combinedPhase(source, number)) * (1.0 / PHASE_RATIO));
        return formatText("%f", f64{degrees});
    });
}

s32 queryCombined(const Command& command, s64 (*valueOf)(const S&, s32), const Limits& limits, s64 ratio) {
    return with<S>(command, [&](S& source) {
        const auto number = readHarmonic(command[0], ORDERS.withoutDefault());
        return number ? answer(command[1], valueOf(source, *number), limits, ratio) : ADAPTER_REFUSED;
    });
}

template <auto Setter, class Value>
s32 setCombined(S& source, Param harmonic, const std::optional<s64>& value) {
    const auto number = readHarmonic(harmonic);
    if (!number || !value)
        return ADAPTER_REFUSED;
    (source.*Setter)({*number, saturate<Value>(*value)});
    return ADAPTER_DONE;
}

} // namespace

s32 SCPISourHarmonicTypeSet(const Command& command) {
    return setKeyword<&S::ApiSourceHarmonic_SetHarmonicType>(command, TYPES);
}

s32 SCPISourHarmonicTypeQuery(const Command& command) {
    return with<S>(command,
                   [](S& source) { return replyKeyword(get<&S::ApiSourceHarmonic_GetHarmonicType>(source), TYPES); });
}

// ---- One harmonic

s32 SCPISourHarmonicCountSet(const Command& command) {
    if (!command[0])
        return ADAPTER_REFUSED;
    return with<S>(command, [&](S& source) -> s32 {
        const auto count = readNumber(command[0], plainNumber<1>, ORDERS);
        return count ? s32{source.ApiSourceHarmonic_SetHarmonicCount(saturate<s32>(*count))} : ADAPTER_REFUSED;
    });
}

s32 SCPISourHarmonicCountQuery(const Command& command) {
    return with<S>(command, [&](S& source) {
        return answer(command[0], get<&S::ApiSourceHarmonic_GetHarmonicCount>(source), ORDERS, 1);
    });
}

s32 SCPISourHarmonicOrderAmplSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        return store<&S::ApiSourceHarmonic_SetOrderHarmonicAmpl>(source, readHarmonicAmplitude(source, command[0]));
    });
}

s32 SCPISourHarmonicOrderAmplQuery(const Command& command) {
    return with<S>(command, [&](S& source) {
        const s64 amplitude = get<&S::ApiSourceHarmonic_GetOrderHarmonicAmpl>(source);
        return answer(command[0], amplitudeAtLoad(source, amplitude), AMPLITUDES, VOLT_RATIO);
    });
}

s32 SCPISourHarmonicOrderPhaseSet(const Command& command) {
    return setNumber<&S::ApiSourceHarmonic_SetOrderHarmonicPhase>(command, readPhase, PHASES);
}

s32 SCPISourHarmonicOrderPhaseQuery(const Command& command) {
    return with<S>(command, [&](S& source) {
        return answer(command[0], get<&S::ApiSourceHarmonic_GetOrderHarmonicPhase>(source), PHASES, PHASE_RATIO);
    });
}

// ---- The combination

s32 SCPISourHarmonicUserSet(const Command& command) {
    return with<S>(command, [&](S& source) -> s32 {
        const auto mask = readMask(command[0]);
        if (!mask || source.m_harmonic->m_euHarmonicType != HARM_COMBINE)
            return ADAPTER_REFUSED;
        return source.ApiSourceHarmonic_SetUserHarmonic(*mask);
    });
}

s32 SCPISourHarmonicUserQuery(const Command& command) {
    return with<S>(command, [](S& source) { return replyText(source.m_harmonic->maskText()); });
}

s32 SCPISourHarmonicCombineAmplSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        return setCombined<&S::ApiSourceHarmonic_SetCombineHarmonicAmpl, s64>(
            source, command[0], readHarmonicAmplitude(source, command[1]));
    });
}

s32 SCPISourHarmonicCombineAmplQuery(const Command& command) {
    if (isKeyword(command[0], "ALL"))
        return SCPISourHarmonicCombineAmplQueryALL(command);
    return queryCombined(command, combinedAmplitude, AMPLITUDES, VOLT_RATIO);
}

s32 SCPISourHarmonicCombinePhaseSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        return setCombined<&S::ApiSourceHarmonic_SetCombineHarmonicPhase, s32>(
            source, command[0], readNumber(command[1], readPhase, PHASES));
    });
}

s32 SCPISourHarmonicCombinePhaseQuery(const Command& command) {
    if (isKeyword(command[0], "ALL"))
        return SCPISourHarmonicCombinePhaseQueryALL(command);
    return queryCombined(command, combinedPhase, PHASES, PHASE_RATIO);
}
