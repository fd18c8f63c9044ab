// What the pages that the build writes say: the warnings page from ui_warnings.def, the command reference's notes from
// commands.def. Tests hold a statement of a page to the service by reading it here.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace pages {

struct Warning {
    int number;
    std::string_view meaning;
};

inline constexpr Warning WARNINGS[] = {
#define UI_TEXT(enumerator, number, meaning) {number, meaning},
#include "io/client/ui_warnings.def"
#undef UI_TEXT
};

/// What the page of warnings says of one; empty where it lists no such number.
inline std::string meaningOf(int number) {
    const auto* listed = std::ranges::find(WARNINGS, number, &Warning::number);
    return listed == std::end(WARNINGS) ? "" : std::string(listed->meaning);
}

/// What the command reference notes of a command, given by its path as the reference writes it.
inline std::string noteOf(std::string_view path) {
    constexpr struct Row {
        std::string_view path, note;
    } ROWS[] = {
#define COMMAND(handler, path, count, channel, adapter, keywords, note, parameters, reply) {path, note},
#define SPECIAL COMMAND
#include "scpi/scpifunc/commands.def"
#undef COMMAND
#undef SPECIAL
    };
    const auto* row = std::ranges::find(ROWS, path, &Row::path);
    return row == std::end(ROWS) ? "" : std::string(row->note);
}

} // namespace pages
