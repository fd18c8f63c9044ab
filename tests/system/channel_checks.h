// Short ways to state what a channel's numbers must be: in replies, on the front panel and in registers.
#pragma once

#include "system/service_test.h"

#include <cstdio>
#include <sstream>

/// A number of up to 13 digits as replies have it: "+1.500000000000000E+03".
inline std::string replyNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.12E", value);
    return std::string(text).insert(15, "000");
}

inline Step answers(std::string query, double value) {
    return {std::move(query), replyNumber(value)};
}

/// The setting `header` is given `parameter` and then reads back as `value`.
inline Step sets(const std::string& header, const std::string& parameter, double value) {
    return answers(header + " " + parameter + ";:" + header + "?", value);
}

/// The front-panel lines that begin with `start`, with their numbers in the shortest form: "202 1 1286 1500".
inline Lines briefPanel(const Outcome& outcome, std::string_view start = "") {
    Lines lines = startingWith(outcome.panel, start);
    for (std::string& line : lines) {
        std::istringstream fields(std::exchange(line, ""));
        for (std::string field; fields >> field;) {
            char number[32];
            if (field.size() > 20 && (field[0] == '+' || field[0] == '-'))
                field.assign(number, std::snprintf(number, sizeof number, "%.13g", std::stod(field)));
            line += (line.empty() ? "" : " ") + field;
        }
    }
    return lines;
}

/// The last download to a memory such as "3 21800000", as its size and checksum; empty when there is none.
inline std::string lastLoad(const Outcome& outcome, const std::string& busAndAddress) {
    const std::string start = "D " + busAndAddress + " ";
    const Lines loads = startingWith(outcome.trace, start);
    return loads.empty() ? "" : loads.back().substr(start.size());
}

/// Channel 1's carrier table.
inline const std::string CARRIER_TABLE = "3 21800000";
