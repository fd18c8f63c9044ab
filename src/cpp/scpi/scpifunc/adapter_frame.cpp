/*
 * Converts parameter texts to integer counts and sends replies through the hooks in g_stSCPIIO.
 * Readers signal failure with an empty optional, so zero stays a valid value, and the text and
 * number replies reduce the formatter's result to ADAPTER_DONE or ADAPTER_FAILED.
 */
#include "scpi/scpifunc/adapter_frame.h"

#include "misc/unit_text.h"
#include "scpi/scp_api.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

namespace {

constexpr s32 NUMBER_WIDTH = 21;

s32 resultOf(s32 formatterResult) { return formatterResult == 0 ? ADAPTER_DONE : ADAPTER_FAILED; }

} // namespace

std::optional<s64> readFrequency(std::string_view text) {
    s64 value = 0;
    return SCPIFreqConvert(text, value) == SCP_OK ? std::optional(value) : std::nullopt;
}

std::optional<s64> readTime(std::string_view text) {
    s64 value = 0;
    return SCPITimeConvert(text, value) == SCP_OK ? std::optional(value) : std::nullopt;
}

std::optional<s64> readScaled(std::string_view text, s64 ratio) {
    s64 value = 0;
    return str2ll(text, ratio, value, UNIT_NULL) == 0 ? std::optional(value) : std::nullopt;
}

// A keyword whose limit is unset gives nothing, just like an unknown word.
std::optional<s64> matchLimit(Param param, const Limits& limits) {
    if (isKeyword(param, "MINimum"))
        return limits.min;
    if (isKeyword(param, "MAXimum"))
        return limits.max;
    return isKeyword(param, "DEFault") ? limits.def : std::nullopt;
}

std::optional<s64> readNumber(Param param, NumberReader reader, const Limits& limits) {
    const auto limit = matchLimit(param, limits);
    // Keywords go first: the reader sees only texts that named no set limit, and `!param` keeps an
    // absent parameter from being dereferenced.
    return limit || !param ? limit : reader(*param);
}

std::optional<s64> presentOrLimit(Param param, s64 present, const Limits& limits) {
    // With present 20 and max 500, no parameter gives 20, "MAX" gives 500 and "7" gives nothing.
    return param ? matchLimit(param, limits) : present;
}

std::string_view unquoted(std::string_view text) {
    // The size check keeps a lone quote from counting as both ends; a text with two different
    // quotes stays whole.
    const bool quoted =
        text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
    return quoted ? text.substr(1, text.size() - 2) : text;
}

s32 replyText(std::string_view text, std::string_view tail) {
    return resultOf(g_stSCPIIO.pfunStrOutput(std::string(text).append(tail)));
}

s32 replyInteger(s64 value, std::string_view tail) { return replyText(std::to_string(value), tail); }

s32 replyFixed(s64 value, s64 ratio) { return resultOf(g_stSCPIIO.pfunLL2ERspFmt(value, ratio, NUMBER_WIDTH)); }

s32 replyReal(f64 value, std::string_view tail) { return replyText(formatText("%+21.015E", value), tail); }

s32 replyPresentOrLimit(Param param, s64 present, const Limits& limits, NumberWriter writer) {
    const auto value = presentOrLimit(param, present, limits);
    return value ? writer(*value) : ADAPTER_REFUSED;
}

s32 refuseWith(SCP_ERR_DEF_EN row) {
    SCP_RaiseError(row, SCP_EVT_COMMAND_ERROR);
    return ADAPTER_REFUSED;
}

// The negative result queues nothing further, so `row` is the only error raised here.
s32 failWith(SCP_ERR_DEF_EN row) {
    SCP_RaiseError(row, SCP_EVT_EXECUTION_ERROR);
    return ADAPTER_FAILED;
}
