// Writes the page of warnings and limit notices from the list that the services send them by.
//
//     make_warning_reference warnings.md

#include <fstream>
#include <iostream>
#include <string_view>

namespace {

// The list is included with UI_TEXT defined to turn its entries into rows, so the page follows the
// list without a second copy. `#enumerator` keeps the name as text because main picks the kind of
// line from it.
constexpr struct Row {
    std::string_view enumerator;
    int number;
    std::string_view meaning;
} ROWS[] = {
#define UI_TEXT(enumerator, number, meaning) {#enumerator, number, meaning},
#include "io/client/ui_warnings.def"
#undef UI_TEXT
};

// The text has to end with the table head and one line break: main adds the rows directly after
// it, and an empty line between them would end the Markdown table.
constexpr std::string_view INTRODUCTION = R"(# Warnings and limit notices

Generated from [`ui_warnings.def`](../src/cpp/io/client/ui_warnings.def), the list that the service sends them by.
After a change there, run `./test`, then `cp build/asan/warnings.md docs/`.

Many refusals queue no error: they show only as a number on the front-panel link, which a script can read by listening
where the front panel's program does ([formats](formats.md#front-panel-lines)). Every number that the service sends is
listed below.

- A **warning** is a line of its own, `["301","2891"]`: something was refused, switched off or done.
- A **limit notice** is a 302 line that names the service and the parameter, then the number, an index where the
  parameter has one, and a value: `["302","2","1286","2663","+3.500000000000000E+08"]`. Most say that a value was set
  to its limit, and give the value that was kept. The notices that say "nothing is loaded" or "refused" end a command
  that changed nothing, and give the limit that was broken, or, for a phase alignment, the channel.

The lines of a command are sent while it runs, in the order in which it does things, so they have all been sent once
a query that follows it, such as `*OPC?`, has answered.

The warnings that say that samples were built and loaded (2708, 2822, 2823, 2846, 2850, and 2844 for the arbitrary
wave) come from every load of the kind: its `APPLy` or `LOAD`, and also whatever switches it on or back on. Each tells
only of the command that sent it.

**A load is confirmed by the absence of its failure warning after it**, not by its success warning.
`FUNCtion:ADVance:ARB:STATe ON` loads the wave that was loaded last, or a sine, and sends 2844 before any load of the
script's own; `ARB:STATe ON` followed by `ARB:LOAD INT:/missing.arb` gives 2844, then 2891, and queues no error. A load
that fails sends 2890, 2891 or 2523, or a 302 line of 2895, 2896, 2989 or 2991, and leaves the wave that played.

| Number | Line | Meaning |
|---|---|---|
)";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_warning_reference FILE\n";
        return 1;
    }
    // A failed open is not tested here. It leaves the stream in a failed state, the writes below
    // then do nothing, and the last line of main turns that into exit code 1.
    std::ofstream out(argv[1]);
    out << INTRODUCTION;
    for (const Row& row : ROWS) {
        // The name decides, not the number: an entry whose name begins with LIMIT_ is shown as a
        // 302 notice, any other as a 301 warning.
        const bool notice = row.enumerator.starts_with("LIMIT_");
        out << "| " << row.number << " | " << (notice ? "302, notice" : "301, warning") << " | " << row.meaning
            << " |\n";
    }
    // Flushing before the test brings out a write error that buffered output would otherwise meet
    // only in the destructor, too late for the exit code.
    return out.flush() ? 0 : 1;
}
