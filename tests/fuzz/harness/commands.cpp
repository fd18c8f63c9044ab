#include "fuzz/harness/commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fuzz {
namespace {

using Words = std::vector<std::string>;

/// The numbers of parameters that are tried for each rule of the table.
using Counts = std::pair<size_t, size_t>;
constexpr Counts Ignored{0, 0}, ZeroOrOne{1, 1}, One{1, 1}, OneOrTwo{1, 2}, Two{2, 2}, Three{3, 3}, Five{5, 5},
    Seven{7, 7}, Eight{8, 8}, UpToFour{0, 4}, TwoOrFour{2, 4}, OneOrThree{1, 3}, ThreeOrMore{3, 40}, OneOrMore{1, 3};

constexpr struct Row {
    std::string_view path;
    Counts counts;
    std::string_view adapter;
} ROWS[] = {
#define COMMAND(handler, path, count, channel, adapter, keywords, note, parameters, reply) {path, count, #adapter},
#define SPECIAL COMMAND
#include "scpi/scpifunc/commands.def"
};

const Words LIMITS = split("MIN MAX DEF ON OFF ON INF NAN CH1 CH2 CH3 CH8 SINC SINETRA", ' ');
const Words UNITS = split("Hz kHz MHz uHz V mV VPP mVPP VRMS DBM s ms us ns % OHM", ' ');
const Words DRIVES = split("INT:/ INT:/ INT:/ INT:\\ USB:/ DEF:/ / ../ INT:/../../../ INT:/d/ d/", ' ');
const Words FILES = split("w.arb w.txt w.csv s.seq s.sta p.txt d . ..", ' ');
const Words DATA = split("#10 #14abcd #0ab #264" + std::string(64, '@') + " \"\" '' \"a,b;c\" (1,2) #HFF 0110100 " +
                             "A5F0 K28.5 D21.5 192.168.1.2 00:11:22:33:44:55",
                         ' ');

/// The keywords that an adapter may know: the quoted words in the sources of its folder.
const Words& keywordsOf(std::string_view adapter) {
    static const auto folderTexts = [] {
        std::map<std::string, std::string> texts;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ADAPTER_FOLDER)) {
            std::ostringstream text;
            if (entry.is_regular_file() && entry.path().extension() != ".def" &&
                text << std::ifstream(entry.path()).rdbuf())
                texts[entry.path().parent_path()] += text.str();
        }
        return texts;
    }();
    static std::map<std::string_view, Words> known;
    const auto [words, isNew] = known.try_emplace(adapter);
    if (!isNew)
        return words->second;
    const auto isOfKeyword = [](unsigned char c) { return std::isalnum(c) != 0 || c == '.'; };
    for (const auto& [folder, text] : folderTexts) {
        if (text.find(std::string(adapter) + "(") == std::string::npos)
            continue;
        for (const std::string& piece : split(text, '"')) {
            if (!piece.empty() && std::ranges::all_of(piece, isOfKeyword))
                words->second.push_back(piece);
        }
    }
    return words->second;
}

/// The short form, without its optional keywords.
std::string headerOf(const Row& row, std::string_view channel) {
    std::string header;
    bool optional = false;
    for (const char c : row.path) {
        if (c == '[' || c == ']')
            optional = c == '[' && !header.empty();
        else if (c == '<')
            header += channel;
        else if (!optional && c != '>' && std::islower(c) == 0)
            header += c;
    }
    return header;
}

std::string number(Dice& dice) {
    if (dice.oneIn(2))
        return dice.integer();
    const int exponent =
        dice.oneIn(8) ? static_cast<int>(dice.below(640)) - 320 : static_cast<int>(dice.below(22)) - 13;
    return (dice.oneIn(5) ? "-" : "") + std::to_string(dice.below(1000)) + "e" + std::to_string(exponent) +
           (dice.oneIn(8) ? dice.pick(UNITS) : "");
}

std::string parameter(Dice& dice, const Row& row) {
    const auto mentions = [&](std::string_view word) { return row.path.find(word) != std::string_view::npos; };
    if (mentions("STATe") && !mentions("MEM") && !dice.oneIn(8))
        return dice.oneIn(4) ? "OFF" : "ON";
    if (dice.oneIn(mentions("MMEM") || mentions("PATH") || mentions("ARB:LOAD") || mentions("ITEM:WAVE") ? 2 : 50))
        return dice.pick(DRIVES) + dice.pick(FILES);
    if (const Words& keywords = keywordsOf(row.adapter); !keywords.empty() && dice.oneIn(row.counts.second > 2 ? 8 : 3))
        return dice.pick(keywords);
    return dice.oneIn(5) ? dice.pick(LIMITS) : dice.oneIn(12) ? dice.pick(DATA) : number(dice);
}

std::string parameters(Dice& dice, const Row& row) {
    const auto [fewest, most] = row.path.ends_with('?') || dice.oneIn(20) ? Counts{0, row.counts.second} : row.counts;
    std::string text;
    for (size_t count = fewest + dice.below(most - fewest + 1); count > 0; --count)
        text += (text.empty() ? " " : ",") + parameter(dice, row);
    return text;
}

/// Commands from one stretch of the table. Many are refused until the switch that stands before them is on.
std::string group(Dice& dice, const std::vector<Row>& rows, std::string_view channel) {
    constexpr size_t NEIGHBOURS = 24, MOST_COMMANDS = 12;
    const size_t first = dice.below(rows.size());
    size_t opening = first;
    while (opening > 0 && !rows[opening].path.ends_with("STATe"))
        --opening;

    const auto command = [&](const Row& row) { return headerOf(row, channel) + parameters(dice, row); };
    std::string lines = command(rows[dice.oneIn(3) ? first : opening]);
    for (size_t count = dice.below(MOST_COMMANDS); count > 0; --count)
        lines += (dice.oneIn(10) ? ";:" : "\n") + command(rows[(first + dice.below(NEIGHBOURS)) % rows.size()]);
    return lines;
}

} // namespace

std::string inventCommands(Dice& dice, const std::string& present) {
    static const auto rows = [] {
        std::vector<Row> live;
        std::ranges::copy_if(ROWS, std::back_inserter(live),
                             [](const Row& row) { return !row.path.empty() && row.adapter != "Stub"; });
        return live;
    }();
    const std::string header = present.substr(0, present.find(' '));
    if (const auto row = std::ranges::find(rows, header, [](const Row& each) { return headerOf(each, "1"); });
        row != rows.end())
        return header + parameters(dice, *row);

    // Many at a time, since a command costs a hundredth of the reset before each input.
    constexpr size_t MOST_GROUPS = 8;
    const std::string channel = dice.oneIn(4) ? std::to_string(dice.below(6)) : "1";
    std::string lines = group(dice, rows, channel);
    for (size_t count = dice.below(MOST_GROUPS); count > 0; --count)
        lines += "\n" + group(dice, rows, channel);
    return lines;
}

} // namespace fuzz
