// Every row of the warnings page held to the service: for each number, a short conversation that brings it, or, for a
// number that no command sends, one that meets the row's condition and shows what comes instead.
#include "system/reference_pages.h"
#include "system/service_test.h"

#include <set>
#include <sstream>

using testing::HasSubstr;

namespace {

/// How the page begins the meaning of a number that no command sends.
constexpr std::string_view NOT_SENT = "No command sends this";

struct Row {
    int number;
    /// Messages that set the scene, each of which must queue no error.
    std::vector<std::string> setup;
    /// The message that meets the row's condition.
    std::string message;
    /// The front-panel line, or its beginning, that the message brings: "301 2443", or "302 1 1286 2663 +3.5" with the
    /// channel, parameter and value of a limit notice. For a number that no command sends, the line that comes
    /// instead, or "" where none does.
    std::string brings;
    /// What the message queues.
    std::vector<int> errors = {};
    /// Words of the page's meaning that the conversation shows to be true.
    std::string says = "";
    bool sent = true;
    /// Files put into the root before the start, by the instrument's path, such as "/data/UserData/wave.arb".
    std::vector<std::pair<std::string, std::string>> files = {};
    /// The message goes through the front panel's channel.
    bool fromPanel = false;
};

// Numbers 2332 to 2599.
std::vector<Row> rowsTo2599() {
    return {
        {2337,
         {"BURS:STAT ON;:TRIG:SOUR EXT"},
         "OUTP:SYNC ON",
         "301 2337",
         {},
         "a gated or externally triggered burst"},
    };
}

// Numbers 2600 to 2799.
std::vector<Row> rowsTo2799() {
    return {};
}

// Numbers 2800 and above.
std::vector<Row> rowsFrom2800() {
    return {
        {2844, {}, ":FUNC:ADV:ARB:STAT ON", "301 2844", {}, "before any `ARB:LOAD`"},
        {2898, {"SOUR2:FUNC:ADV:IQ:STAT ON"}, "DISP:FOC CH4", "301 2898", {}, "a focus on it (`DISPlay:FOCus`"},
    };
}

std::vector<Row> allRows() {
    std::vector<Row> rows = rowsTo2599();
    std::ranges::move(rowsTo2799(), std::back_inserter(rows));
    std::ranges::move(rowsFrom2800(), std::back_inserter(rows));
    return rows;
}

/// The warning's number in a 301 or 302 line; 0 for any other line.
int numberIn(const std::string& line) {
    std::istringstream fields(line);
    std::string kind, field;
    fields >> kind;
    const int position = kind == "301" ? 1 : kind == "302" ? 3 : 0;
    for (int i = 0; i < position; ++i)
        fields >> field;
    return position == 0 ? 0 : std::atoi(field.c_str());
}

std::set<int> unsentNumbers() {
    std::set<int> numbers;
    for (const Row& row : allRows())
        if (!row.sent)
            numbers.insert(row.number);
    return numbers;
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.number << " after " << testing::PrintToString(row.message);
}

class WarningsPage : public testing::TestWithParam<Row> {};

TEST_P(WarningsPage, TheRowSaysWhatTheServiceSends) {
    const Row& row = GetParam();
    const std::string meaning = pages::meaningOf(row.number);
    ASSERT_FALSE(meaning.empty()) << "the page lists no " << row.number;
    EXPECT_THAT(meaning, HasSubstr(row.says));
    EXPECT_EQ(meaning.starts_with(NOT_SENT), !row.sent) << meaning;

    RunningService service({.prepare = [&](const support::TempRoot& root) {
        for (const auto& [path, content] : row.files)
            root.write(path, content);
    }});
    Lines panel;
    for (const std::string& message : row.setup) {
        const Outcome outcome = service.run(message);
        EXPECT_THAT(outcome.errors, testing::IsEmpty()) << message;
        std::ranges::move(outcome.panel, std::back_inserter(panel));
    }
    const Outcome outcome = row.fromPanel ? service.runFromPanel(row.message) : service.run(row.message);
    EXPECT_EQ(outcome.errors, row.errors) << row.message;
    if (!row.brings.empty()) {
        EXPECT_THAT(outcome.panel, testing::Contains(testing::StartsWith(row.brings))) << row.message;
    }
    std::ranges::move(outcome.panel, std::back_inserter(panel));

    // A number that the page says no command sends must not come from any conversation of the table: one that does
    // needs its row rewritten.
    const std::set<int> unsent = unsentNumbers();
    for (const std::string& line : panel)
        EXPECT_FALSE(unsent.contains(numberIn(line))) << line << " after " << row.message;
}

INSTANTIATE_TEST_SUITE_P(EveryNumber, WarningsPage, testing::ValuesIn(allRows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             // The number, and for a number with several rows which of them it is.
                             const std::vector<Row> rows = allRows();
                             const auto earlier =
                                 std::count_if(rows.begin(), rows.begin() + info.index,
                                               [&](const Row& row) { return row.number == info.param.number; });
                             return std::to_string(info.param.number) + "_" + std::to_string(earlier + 1);
                         });

TEST(WarningsPageRows, EveryNumberOfThePageHasARow) {
    std::set<int> covered;
    for (const Row& row : allRows())
        covered.insert(row.number);
    std::set<int> listed;
    for (const pages::Warning& warning : pages::WARNINGS)
        listed.insert(warning.number);
    std::vector<int> missing, unknown;
    std::ranges::set_difference(listed, covered, std::back_inserter(missing));
    std::ranges::set_difference(covered, listed, std::back_inserter(unknown));
    EXPECT_THAT(missing, testing::IsEmpty()) << "numbers of the page without a row";
    EXPECT_THAT(unknown, testing::IsEmpty()) << "rows of numbers that the page does not list";
}

} // namespace
