// Writes the command reference from the command table.
//
//     make_command_reference commands.md

#include <fstream>
#include <iostream>
#include <string_view>

namespace {

// What each rule of the table means to a user.
constexpr std::string_view Ignored = "none", ZeroOrOne = "0 or 1", One = "1", OneOrTwo = "1 or 2", Two = "2",
                           Three = "3", Five = "5", Seven = "7", Eight = "8", UpToFour = "0 to 4", TwoOrFour = "2 or 4",
                           OneOrThree = "1 or 3", ThreeOrMore = "3 or more", OneOrMore = "1 or more";
constexpr std::string_view NoChannel = "", Suffix = "n", SuffixOfSeveralCards = "n; needs two cards",
                           Suffix1To8 = "n, 1 to 8", AnySuffix = "n, unchecked", NoSuffix = "all; takes no n";

constexpr struct Row {
    std::string_view path;
    std::string_view count;
    std::string_view channel;
    std::string_view adapter;
    std::string_view keywords;
    std::string_view silence;
} ROWS[] = {
#define COMMAND(handler, path, count, channel, adapter, keywords, silence)                                             \
    {path, count, channel, #adapter, keywords, silence},
#define SPECIAL COMMAND
#include "scpi/scpifunc/commands.def"
};

constexpr std::string_view INTRODUCTION = R"(# Command reference

Generated from [`commands.def`](../src/cpp/scpi/scpifunc/commands.def). After a change there, run `./test`, then
`cp build/asan/commands.md docs/`.

A keyword is sent in its short form (the capitals) or in full, in any case. `[ ]` marks what may be left out, and `<n>`
is the channel, 1 when left out. A value out of range is set to the nearest limit.

- **Parameters** is the number of parameters that the command accepts; one with *none* ignores any that are sent. Any
  other number queues error -109, and so do a value that cannot be read and a channel that does not exist.
- **Keywords** are those that the command takes in place of a value, each in its short form or in full. `MINimum`,
  `MAXimum` and `DEFault` stand for the limits and the default of the value, `CH<n>` for a channel.
- **Answers nothing** says when a query sends no reply, so that a client knows not to wait for one. Every query also
  answers nothing where it queues -109 as above, and one that answers with a keyword answers nothing for a stored value
  that has no keyword. *no* means that there is no other case. A *stub* is accepted, does nothing and never answers.

Five commands read a text that is no number as 0, and so set their minimum: the sequence's `ITEM:PERiod`, `ITEM:JUMP`
and `ITEM:GOTO`, `PATTern:RATE` and `MPULse:NUMBer`. `*SAV` and `*RCL` take such a text for state slot 0.
)";

std::string_view takeKeyword(std::string_view& path) {
    path.remove_prefix(std::min(path.size(), path.find_first_not_of("[]:<n>?")));
    const std::string_view keyword = path.substr(0, path.find_first_of("[]:<?"));
    path.remove_prefix(keyword.size());
    return keyword;
}

/// A section for each root, and for each keyword below SOURce.
std::string sectionOf(std::string_view path) {
    if (path.starts_with('*'))
        return "Common commands";
    const std::string root(takeKeyword(path));
    return root == "SOURce" ? root + ":" + std::string(takeKeyword(path)) : root;
}

/// Each keyword of a list as code: "ON, OFF" becomes "`ON`, `OFF`".
std::string quoted(std::string_view keywords) {
    std::string text;
    while (!keywords.empty()) {
        const size_t end = std::min(keywords.size(), keywords.find(", "));
        text += (text.empty() ? "`" : ", `") + std::string(keywords.substr(0, end)) + "`";
        keywords.remove_prefix(std::min(keywords.size(), end + 2));
    }
    return text;
}

bool isQuery(const Row& row) {
    return row.path.ends_with('?');
}

/// The last column: always for a stub, the row's own condition for another query, and nothing for a setting.
std::string answersNothing(const Row& row) {
    if (row.adapter == "Stub")
        return isQuery(row) ? "always: *stub*" : "*stub*";
    if (!isQuery(row))
        return "";
    return row.silence.empty() ? "no" : std::string(row.silence);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_command_reference FILE\n";
        return 1;
    }
    std::ofstream out(argv[1]);
    out << INTRODUCTION;
    std::string section;
    std::string_view lastPath;
    for (const Row& row : ROWS) {
        if (row.path.empty() || row.path == lastPath)
            continue;
        lastPath = row.path;
        if (sectionOf(row.path) != section) {
            section = sectionOf(row.path);
            out << "\n## " << section
                << "\n\n| Command | Parameters | Channel | Keywords | Answers nothing |\n|---|---|---|---|---|\n";
        }
        out << "| `" << row.path << "` | " << row.count << " | " << row.channel << " | " << quoted(row.keywords)
            << " | " << answersNothing(row) << " |\n";
    }
    return out.flush() ? 0 : 1;
}
