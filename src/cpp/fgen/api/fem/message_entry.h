// The rows of a message table. A service declares `MessageTable getCmdEntry() const override;` and defines it so:
//
//     MessageTable CApiSource::getCmdEntry() const {
//         static constexpr stMessageEntry _cmdEntry[] = {
//             onSet<&CApiSource::ApiSourcePhase_SetPhase>(UI_PHASE),
//             onGet<&CApiSource::ApiSourcePhase_GetPhase>(UI_PHASE),
//         };
//         return _cmdEntry;
//     }
//
// The handler's own signature says how a message is unpacked. Its parameters are the message's values in order, or a
// CArgument for all of them. A last parameter that is a writable reference is the output: of any kind in a get row,
// an int in the others.
#pragma once

#include "fgen/api/fem/argument.h"
#include "fgen/api/fem/executor.h"

#include <tuple>
#include <utility>

namespace message_detail {

template <class Param>
constexpr bool isOutput(enApiDir direction, bool isLast) {
    const bool writable = std::is_lvalue_reference_v<Param> && !std::is_const_v<std::remove_reference_t<Param>>;
    return isLast && writable && (direction == API_GET || std::is_same_v<Param, int&>);
}

/// Where the value of a parameter is kept during the call.
template <class Param>
using Stored = std::conditional_t<std::is_same_v<Param, std::string_view>, RString, std::remove_cvref_t<Param>>;

template <class T>
bool prepare(T& value, bool output, int index, const CArgument& val, const CArgument& valOut) {
    if constexpr (std::is_same_v<T, CArgument>) {
        value = output ? valOut : val;
        return true;
    } else {
        if constexpr (valTypeOf<T> == val_string)
            value = " ";
        return output || val.getVal(value, index) == API_OK;
    }
}

template <class T>
void deliver(const T& value, CArgument& valOut) {
    if constexpr (std::is_same_v<T, CArgument>)
        valOut = value;
    else
        valOut.setVal(value, 0);
}

template <class Handler>
struct Signature;

template <class Service, class Result, class... Params>
struct Signature<Result (Service::*)(Params...)> {
    using Indices = std::index_sequence_for<Params...>;

    template <auto Handler, enApiDir Direction, size_t... I>
    static ApiStatus call(CExecutor& executor, CArgument& val, CArgument& valOut, std::index_sequence<I...>) {
        auto* service = dynamic_cast<Service*>(&executor);
        std::tuple<Stored<Params>...> values{};
        if (service == nullptr ||
            !(prepare(std::get<I>(values), isOutput<Params>(Direction, I + 1 == sizeof...(I)), I, val, valOut) && ...))
            return API_ERR_INVALID_CONFIG;

        ApiStatus status = API_ERROR; // also what a handler without a result gives
        if constexpr (std::is_void_v<Result>)
            (service->*Handler)(std::get<I>(values)...);
        else
            status = static_cast<ApiStatus>((service->*Handler)(std::get<I>(values)...));

        if constexpr ((isOutput<Params>(Direction, I + 1 == sizeof...(I)) || ...))
            deliver(std::get<sizeof...(I) - 1>(values), valOut);
        return status;
    }
};

template <class Service, class Result, class... Params>
struct Signature<Result (Service::*)(Params...) const> : Signature<Result (Service::*)(Params...)> {};

template <auto Handler, enApiDir Direction>
ApiStatus run(CExecutor& executor, CArgument& val, CArgument& valOut) {
    using Shape = Signature<decltype(Handler)>;
    return Shape::template call<Handler, Direction>(executor, val, valOut, typename Shape::Indices{});
}

} // namespace message_detail

template <auto Handler>
constexpr stMessageEntry onSet(int cmd) {
    return {cmd, message_detail::run<Handler, API_SET>, API_SET};
}

template <auto Handler>
constexpr stMessageEntry onGet(int cmd) {
    return {cmd, message_detail::run<Handler, API_GET>, API_GET};
}

template <auto Handler>
constexpr stMessageEntry onSync(int cmd) {
    return {cmd, message_detail::run<Handler, API_SYN>, API_SYN};
}
