// The frame that all adapters share: find the service, read the parameter, call the service, write the reply.
// Most adapters are one call of a form from the end of this file.
#pragma once

#include "fgen/api/fem/api_base.h"
#include "fgen/api/source/range_check.h"
#include "include/type/numeric.h"
#include "include/type/rstring.h"
#include "misc/leading_number.h"
#include "scpi/common/scp_error_info.h"
#include "scpi/scpifunc/keywords.h"

class CApiCalibration;
class CApiDisplay;
class CApiIO;
class CApiMemory;
class CApiMMemory;
class CApiOutput;
class CApiSource;
class CApiSyncTrack;
class CApiTrigger;
class CApiUtility;

// ---- Services

// clang-format off
template <class Service> int serviceId(ApiChan channel);
template <> inline int serviceId<CApiSource>(ApiChan channel)      { return SERV_ID_SOURCE + int{channel}; }
template <> inline int serviceId<CApiOutput>(ApiChan channel)      { return SERV_ID_OUTPUT + int{channel}; }
template <> inline int serviceId<CApiTrigger>(ApiChan channel)     { return SERV_ID_TRIGGER + int{channel}; }
template <> inline int serviceId<CApiCalibration>(ApiChan channel) { return SERV_ID_CALIBRATION + int{channel}; }
template <> inline int serviceId<CApiSyncTrack>(ApiChan channel)   { return SERV_ID_SYNCTRACK + int{channel}; }
template <> inline int serviceId<CApiMemory>(ApiChan)              { return SERV_ID_MEMORY; }
template <> inline int serviceId<CApiMMemory>(ApiChan)             { return SERV_ID_MMEMORY; }
template <> inline int serviceId<CApiDisplay>(ApiChan)             { return SERV_ID_DISPLAY; }
template <> inline int serviceId<CApiIO>(ApiChan)                  { return SERV_ID_IO; }
template <> inline int serviceId<CApiUtility>(ApiChan)             { return SERV_ID_UTILITY; }
// clang-format on

/// The channel's service of that kind, or the instrument's only one. Null when there is none.
template <class Service>
Service* serviceOf(ApiChan channel = API_CH1) {
    return CApiBase::findService<Service>(serviceId<Service>(channel));
}

/// The result of `body(service)`, or `missing` when the command's channel has no such service.
template <class Service, class Body>
s32 with(const Command& command, Body&& body, s32 missing = ADAPTER_FAILED) {
    Service* service = serviceOf<Service>(command.channel);
    return service != nullptr ? body(*service) : missing;
}

namespace frame_detail {

template <class Method>
struct Accessor;

template <class S, class Result, class T>
struct Accessor<Result (S::*)(T)> {
    using Service = S;
    using Value = std::remove_cvref_t<T>;
};

template <class S, class Result, class T>
struct Accessor<Result (S::*)(T) const> : Accessor<Result (S::*)(T)> {};

} // namespace frame_detail

/// The class and the value type of a setter `Set(T)` or a getter `Get(T&)`.
template <auto Method>
using ServiceOf = typename frame_detail::Accessor<decltype(Method)>::Service;
template <auto Method>
using ValueOf = typename frame_detail::Accessor<decltype(Method)>::Value;

/// What a getter writes through its parameter.
template <auto Getter, class Service>
ValueOf<Getter> get(Service& service) {
    ValueOf<Getter> value{};
    (service.*Getter)(value);
    return value;
}

// ---- Numbers

/// Turns a text into a count of the service's unit; nothing for a text that it cannot read.
using NumberReader = std::optional<s64> (*)(std::string_view text);

std::optional<s64> readFrequency(std::string_view text); ///< in µHz
std::optional<s64> readTime(std::string_view text);      ///< in 1e-10 s

/// A number with an optional multiplier and no unit, times `ratio`.
std::optional<s64> readScaled(std::string_view text, s64 ratio);
template <s64 Ratio>
std::optional<s64> scaledNumber(std::string_view text) {
    return readScaled(text, Ratio);
}

/// The number that the text begins with, times `Ratio`; what follows it is ignored.
template <s64 Ratio>
std::optional<s64> plainNumber(std::string_view text) {
    return leadingNumber(text, Ratio);
}

/// What MINimum, MAXimum and DEFault stand for. A command lacks the keywords that are left out.
struct Limits {
    std::optional<s64> min = {};
    std::optional<s64> max = {};
    std::optional<s64> def = {};

    /// A query knows no DEFault unless it says so.
    constexpr Limits withoutDefault() const { return {min, max}; }
};

constexpr Limits limitsFrom(ValueRange range, std::optional<s64> def = {}) { return {range.min, range.max, def}; }

/// The value of a limit keyword; nothing for any other parameter.
std::optional<s64> matchLimit(Param param, const Limits& limits);

/// "Number, MIN, MAX or DEF". Nothing when the parameter is absent or none of these.
std::optional<s64> readNumber(Param param, NumberReader reader, const Limits& limits = {});

/// What a query answers: the limit that its parameter names, or `present` when it has none.
std::optional<s64> presentOrLimit(Param param, s64 present, const Limits& limits);

/// The text without one pair of quotes around it.
std::string_view unquoted(std::string_view text);

// ---- Replies. Each gives ADAPTER_DONE, or ADAPTER_FAILED when the text does not fit the format buffer.

/// The `tail` with which some replies end.
inline constexpr std::string_view BLANK = " ";

s32 replyText(std::string_view text, std::string_view tail = {});
s32 replyInteger(s64 value, std::string_view tail = {});
/// value / ratio as "+1.500000000000000E+03", from the integer's own digits.
s32 replyFixed(s64 value, s64 ratio);
/// The same shape from a double, whose last digit may differ from replyFixed()'s.
s32 replyReal(f64 value, std::string_view tail = {});

/// Refuses a stored value that has no keyword.
template <class T, size_t N>
s32 replyKeyword(std::type_identity_t<T> value, const Keyword<T> (&table)[N]) {
    const std::string name = keywordOf(value, table);
    return name.empty() ? ADAPTER_REFUSED : replyText(name);
}

/// SCPI's number for infinity.
inline s32 replyInfinity() { return replyText("9.9E+37"); }

/// Writes a count of the service's unit.
using NumberWriter = s32 (*)(s64 value);

template <s64 Ratio>
s32 asFixed(s64 value) {
    return replyFixed(value, Ratio);
}

/// The count multiplied by its unit, in double.
template <s64 Ratio>
s32 asReal(s64 value) {
    return replyReal(static_cast<f64>(value) * (1.0 / Ratio));
}

/// The same with six decimals and no plus sign: "1.500000E+03".
template <s64 Ratio>
s32 asShortReal(s64 value) {
    return replyText(formatText("%E", static_cast<f64>(value) * (1.0 / Ratio)));
}

inline s32 asInteger(s64 value) { return replyInteger(value); }

/// Writes presentOrLimit(), and refuses a parameter that names no limit.
s32 replyPresentOrLimit(Param param, s64 present, const Limits& limits, NumberWriter writer);

/// Queues an error row of the adapter's own, sets the command-error event and gives ADAPTER_REFUSED.
s32 refuseWith(SCP_ERR_DEF_EN row);
/// The same with the execution-error event and ADAPTER_FAILED.
s32 failWith(SCP_ERR_DEF_EN row);

// ---- Forms. They ignore the setter's result, and give `missing` when the service does not exist.
// `limits` is a Limits, or a function that takes the service and gives one.

template <class Service, class LimitSource>
Limits limitsOf(Service& service, const LimitSource& limits) {
    if constexpr (std::is_invocable_v<LimitSource, Service&>)
        return limits(service);
    else
        return limits;
}

/// Hands a value that was read to the setter; refuses when there is none.
template <auto Setter, class Service, class T>
s32 store(Service& service, const std::optional<T>& value) {
    if (!value)
        return ADAPTER_REFUSED;
    if constexpr (std::is_same_v<T, s64>)
        (service.*Setter)(saturate<ValueOf<Setter>>(*value));
    else
        (service.*Setter)(*value);
    return ADAPTER_DONE;
}

/// The same for the service of the command's channel.
template <auto Setter, class T>
s32 setParsed(const Command& command, const std::optional<T>& value, s32 missing = ADAPTER_FAILED) {
    return with<ServiceOf<Setter>>(
        command, [&](auto& service) { return store<Setter>(service, value); }, missing);
}

/// Calls a method of the service with the arguments.
template <class Service, class... Params, class... Arguments>
s32 perform(const Command& command, ApiStatus (Service::*method)(Params...), Arguments... arguments) {
    return with<Service>(command, [&](Service& service) {
        (service.*method)(arguments...);
        return ADAPTER_DONE;
    });
}

/// Stores the parameter as it was sent.
template <auto Setter>
s32 setText(const Command& command) {
    return setParsed<Setter>(command, command[0] ? std::optional(RString(*command[0])) : std::nullopt);
}

template <auto Getter>
s32 queryText(const Command& command, std::string_view tail = {}) {
    return with<ServiceOf<Getter>>(command, [tail](auto& service) { return replyText(get<Getter>(service), tail); });
}

/// Ignores the parameter.
template <auto Getter>
s32 queryInteger(const Command& command) {
    return with<ServiceOf<Getter>>(command, [](auto& service) { return replyInteger(get<Getter>(service)); });
}

template <auto Setter, class T, size_t N>
s32 setKeyword(const Command& command, const Keyword<T> (&table)[N], s32 missing = ADAPTER_FAILED) {
    return setParsed<Setter>(command, matchKeyword(command[0], table), missing);
}

/// A stored value that the table has no keyword for gets no reply, and no error.
template <auto Getter, class T, size_t N>
s32 queryKeyword(const Command& command, const Keyword<T> (&table)[N], std::string_view tail = {},
                 s32 missing = ADAPTER_FAILED) {
    const auto body = [&](auto& service) {
        const std::string name = keywordOf(get<Getter>(service), table);
        return name.empty() ? ADAPTER_DONE : replyText(name, tail);
    };
    return with<ServiceOf<Getter>>(command, body, missing);
}

template <auto Setter, class LimitSource = Limits>
s32 setNumber(const Command& command, NumberReader reader, const LimitSource& limits = {},
              s32 missing = ADAPTER_FAILED) {
    const auto body = [&](auto& service) {
        return store<Setter>(service, readNumber(command[0], reader, limitsOf(service, limits)));
    };
    return with<ServiceOf<Setter>>(command, body, missing);
}

/// Refuses a parameter other than MINimum and MAXimum.
template <auto Getter, class LimitSource = Limits>
s32 queryNumber(const Command& command, NumberWriter writer, const LimitSource& limits = {},
                s32 missing = ADAPTER_FAILED) {
    const auto body = [&](auto& service) {
        return replyPresentOrLimit(command[0], get<Getter>(service), limitsOf(service, limits).withoutDefault(),
                                   writer);
    };
    return with<ServiceOf<Getter>>(command, body, missing);
}
