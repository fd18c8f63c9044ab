// Keyword parameters. A keyword is spelled as in a manual, "SINusoid": it is matched, in any case, by its whole short
// form (the capitals) or its whole long form, and by nothing in between.
#pragma once

#include "include/type/rstring.h"
#include "scpi/scpifunc/command.h"

#include <string>

std::string shortForm(std::string_view keyword);

bool isKeyword(Param param, std::string_view keyword);

/// For the commands that know their keywords only in capitals: nothing for a parameter with a small letter.
Param inCapitals(Param param);

/// For the commands that take an empty parameter for none.
inline Param unlessEmpty(Param param) { return param == "" ? std::nullopt : param; }

/// One row of a keyword table. Further rows with the same value are further spellings; replies use the first.
template <class T>
struct Keyword {
    std::string_view name;
    T value;
};

template <class T, size_t N>
std::optional<T> matchKeyword(Param param, const Keyword<T> (&table)[N]) {
    for (const Keyword<T>& row : table) {
        if (isKeyword(param, row.name))
            return row.value;
    }
    return std::nullopt;
}

/// For the commands that accept any beginning of a keyword: the first row that begins with the parameter.
template <class T, size_t N>
std::optional<T> matchBeginning(Param param, const Keyword<T> (&table)[N]) {
    for (const Keyword<T>& row : table) {
        if (param && upperCase(row.name).starts_with(upperCase(*param)))
            return row.value;
    }
    return std::nullopt;
}

/// The short form that stands for `value`; empty when the table has none.
template <class T, size_t N>
std::string keywordOf(std::type_identity_t<T> value, const Keyword<T> (&table)[N]) {
    for (const Keyword<T>& row : table) {
        if (row.value == value)
            return shortForm(row.name);
    }
    return {};
}

/// The same, but a value that the table lacks is answered as `otherwise`.
template <class T, size_t N>
std::string keywordOr(std::type_identity_t<T> value, const Keyword<T> (&table)[N], std::type_identity_t<T> otherwise) {
    const std::string name = keywordOf(value, table);
    return name.empty() ? keywordOf(otherwise, table) : name;
}

inline constexpr Keyword<bool> ON_OFF[] = {{"1", true}, {"0", false}, {"ON", true}, {"OFF", false}};
inline constexpr Keyword<ApiChan> CHANNEL_NAMES[] = {{"CH1", API_CH1}, {"CH2", API_CH2}, {"CH3", API_CH3},
                                                     {"CH4", API_CH4}, {"CH5", API_CH5}, {"CH6", API_CH6},
                                                     {"CH7", API_CH7}, {"CH8", API_CH8}};
