// Writes the command reference from the command table.
//
//     make_command_reference commands.md

#include <fstream>
#include <iostream>
#include <string_view>

namespace {

// What each channel rule of the table means to a user. The parameter count is told by the row's parameter names.
constexpr std::string_view NoChannel = "", Suffix = "n", SuffixOfSeveralCards = "n; needs two cards",
                           Suffix1To8 = "n, 1 to 8", AnySuffix = "n, unchecked", NoSuffix = "all; takes no n";

// Each entry of commands.def expands to one row. The handler is dropped, and the count and the
// adapter are turned into text, so none of them has to be declared here. The channel is used as an
// expression: a rule without a constant of its name above does not compile. The views point at
// string literals and stay valid for the whole run.
constexpr struct Row {
    // The rows of one command have to be neighbours: main() prints the first of a run of equal
    // paths and skips the rest, and it skips a row whose path is empty.
    std::string_view path;
    // True where the entry's count is the word Ignored; the parameters are then printed as none,
    // whatever the entry names.
    bool readsNone; ///< whatever is sent
    std::string_view channel;
    // Compared with "Stub" in notesOf() and not printed itself.
    std::string_view adapter;
    // Separated by a comma and one blank, which quoted() splits at.
    std::string_view keywords;
    // For a query this goes on from the words "answers nothing", so it has to read as their
    // continuation. For a setting it is printed as it stands.
    std::string_view note;
    std::string_view parameters;
    // Empty for a plain value. replyOf() gives a meaning to "ALL: " at the front, to "; ALL: "
    // inside and to a blank at the end.
    std::string_view reply;
} ROWS[] = {
#define COMMAND(handler, path, count, channel, adapter, keywords, note, parameters, reply)                             \
    {path, std::string_view(#count) == "Ignored", channel, #adapter, keywords, note, parameters, reply},
#define SPECIAL COMMAND
#include "scpi/scpifunc/commands.def"
};

// One row of the table of units, all of it text. An empty context means that the message is sent
// on its own, and an empty reply that it is refused.
constexpr struct Unit {
    std::string_view kind, context, message, query, reply, rule;
} UNITS[] = {
#define UNIT(kind, context, message, query, reply, rule) {kind, context, message, query, reply, rule},
#include "scpi/scpifunc/unit_suffixes.def"
};

// Keeps the name of each entry and drops the rest, so the enumerators need no declaration here.
// The document lists the names in the order of the file.
constexpr std::string_view BUILT_IN_NAMES[] = {
#define WAVE(enumerator, id, slot, name) name,
#include "include/type/builtin_waves.def"
};

// A raw string, so quotes, backslashes and line breaks reach the document as typed; a closing
// parenthesis followed by a double quote would end it early. It stops at the colon that leads into
// the built-in names, which main() writes next.
constexpr std::string_view INTRODUCTION = R"(# Command reference

Generated from [`commands.def`](../src/cpp/scpi/scpifunc/commands.def). After a change there, run `./test`, then
`cp build/asan/commands.md docs/`.

A keyword is sent in its short form (the capitals) or in full, in any case. `[ ]` marks what may be left out, and `<n>`
is the channel, 1 when left out. A value out of range is set to the nearest limit.

- **Parameters** names the parameters in the order in which they are sent, separated by commas. `[ ]` marks those that
  may be left out, `|` separates the forms of one parameter, and `,...` means that the last one may be repeated. A
  keyword in capitals stands for itself; the short and the full form are both taken. *none* means that the command
  reads no parameter and ignores any that are sent. A command sent fewer parameters than it needs, or more than it
  takes, queues error -109 "Missing parameter", and so do a value that cannot be read and a channel that does not
  exist. A `<limit>` is one of the keywords that the row lists.
- **Texts**: a name such as `<file>` is sent bare, as it stands; quotes sent with it become part of it, or have it
  refused. `"<text>"` is sent in double or single quotes, which the command takes away. `<file>|"<file>"` is taken
  either way, and the quotes are taken away.
- **Channel**: an empty cell means that the command takes no channel: a number where its path shows `<n>` is ignored.
  *n* is a channel of the model (channels 1 to 4 of the default model): a number beyond them, or 0, queues -109, except
  on the front panel's channel, which lets any number from 1 through. *needs two cards* refuses the command on a model
  with one card. *1 to 8* lets channels 1 to 8 through on every model, and *unchecked* any number, 0 and negative ones
  too; such a command does nothing, unless its note says otherwise, and such a query answers nothing, for a channel
  that the model lacks, without queuing an error. *takes no n* acts on all channels and refuses a number.
- **Keywords** are those that the command takes in place of a value, each in its short form or in full. `MINimum`,
  `MAXimum` and `DEFault` stand for the limits and the default of the value, `CH<n>` for a channel.
- **Reply** gives the fields of a reply of several values, in order, or the form of a reply that is not a plain value;
  `,...` means that the field before it comes as often as there are values, which may be none. A query without one
  answers one value: a number, a keyword in its short form, `1` or `0` for a state, or a text as it was stored. A
  number has the form `+1.000000000000000E+03`, a sign, one digit, the point, fifteen digits and a signed exponent,
  whether it was set as a whole number or not: a count such as `BURSt:NCYCles?` answers `+3.000000000000000E+00`. A
  value with more digits in the service's own units shows them all: `PERiod? MAXimum` answers
  `+1.0000000000000000E+06`. A number of another form is given with an example of it, such as `<count as 4>`, a whole
  number, `<power as -3.000000>` or `<rate as 1.250000E+09>`: the digits stand for any, and a minus may come first.
  The form of a list of `ALL` may differ from that of one member, which the row then gives first. The replies that
  end in a blank, before the newline or the `;` that joins them to the next, say so here, with a parameter as without.
- **Notes** says when a query answers nothing, so that a client knows not to wait for a reply, and whether it queues
  an error then (*with -109*, or *without an error*), so that a client that reads the error queue after each command
  blames the right one; and what a setting does outside its mode or whatever its channel. Every query also answers
  nothing where it queues -109 as above, and one that answers with a keyword answers nothing for a stored value that
  has no keyword, with -109 too. *always answers* means that there is no other case. A *stub* is accepted, does
  nothing, queues no error and never answers.

Five commands read a text that is no number as 0, and so set their minimum: the sequence's `ITEM:PERiod`, `ITEM:JUMP`
and `ITEM:GOTO`, `PATTern:RATE` and `MPULse:NUMBer`. `*SAV` and `*RCL` take such a text for state slot 0.

The parameters of one command, with the commas between them and the `;` or newline after them, must stay below 512,000
bytes, the header of a block included: at 512,000 the command queues -223 "Too much data" and is not carried out, so
that no file is written. A command takes at most 20,480 parameters, so a chunk of values in text holds at most 20,478
after its file and part; more queue -223 as well. A message of more than 514,044 bytes, its newline included, queues
-363 "Input buffer overrun", and none of it is carried out. A larger waveform is sent in chunks:
`MMEMory:ARB:DATA <file>,HEADer,<block>`, then as many `MMEMory:ARB:DATA <file>,CONTinue,<block>` as it needs, and the
last with `END`. `MMEMory:ARB:DATA` takes values from -1 to 1, each of which becomes trunc(x × 32767), a value beyond
±1 held at ±32767; `MMEMory:ARB:DATA:DAC` takes codes, a code beyond -32768 to 32767 held at the nearer end. A file needs
32 values at least: a first chunk of fewer writes nothing and queues -250 "Mass storage error". Each connection has
transfers of its own; a chunk sent on a new connection goes on with the one
that a closed connection left unfinished into the same file. A transfer ends with a restart: a `CONTinue` after a
restart begins the file anew.

The commands of one message are joined by `;`. One after a `;` goes on from the keywords before the last of the command
before it, so that `FREQuency:STARt 200;STOP 4000` sets the stop frequency, and one after `;:` from the root. A common
command such as `*WAI` may stand between two others, and the one after it goes on from the root too: `FREQuency:STARt
200;*WAI;STOP 4000` queues -113. So does the one after a header that is not found (-113); a command that is found and
refused (-109) leaves the path as it was. A channel suffix holds for the commands after it that go on from its path:
`SOURce2:FREQuency 2000;FREQuency 3000` sets channel 2 twice. A command that goes on from the root takes channel 1 again
unless it names another: `SOURce2:FREQuency 2000;:FREQuency 3000` and `SOURce2:FREQuency 2000;*WAI;FREQuency 3000` set
channel 1 to 3000 Hz.

A message runs whole before the next command of another connection. A message of many slow commands (`*RST`,
`SYSTem:MODE`, `*SAV` and `*RCL` are slow) keeps every other client waiting that long, even once its sender has closed.

## Modes

Each kind of the advanced mode plays once its `STATe` is `ON`, which enters the mode, or once `FUNCtion:ADVance:TYPE`
names it in the mode. A setting whose note says that it is refused unless the channel plays its kind queues -109 before
then, and `FUNCtion:ADVance:TYPE` itself is refused outside the mode. Every other setting of the advanced mode is taken
in any mode and kept for when its kind plays: `MPULse:NUMBer`, `MTONe:NUMBer`, `PRBS:TYPE`, `ARB:SRATe`,
`SEQuence:ADD` and `SEQuence:ITEM:GOTO` among them. In the same way, a modulation's `INTernal:FUNCtion:ARBitrary` is
kept only while that modulation is on and its `INTernal:FUNCtion` is `ARB`: sent before, it is taken without an error
and lost. Switch a mode on first, then set it up.

A wave of one's own plays in the advanced mode: upload it, send `FUNCtion:ADVance:ARB:STATe ON`, then
`FUNCtion:ADVance:ARB:LOAD <file>`. A load that fails queues no error: only the front panel is told, by a warning that
[the warnings](warnings.md) list, such as 2891 for a missing file and 2890 for a name in quotes. `ARB:STATe ON` loads
the last wave, or a sine, and warns 2844 before any load of the script's own, so 2844 confirms nothing: a load is
confirmed by the absence of its failure warning after it. No query names the wave that plays, and there is no
`ARB:LOAD?`: a script sees that the catalogue lists the file at its full size (two bytes a point in a `.arb` file), that
`FUNCtion:ADVance:TYPE?` answers `ARB` and that no error was queued.
[`examples/arbitrary_wave.py`](examples/arbitrary_wave.py) does all this, and the tests run it as it stands.

Neither sweep nor burst plays in the advanced mode: `SWEep:STATe ON` and `BURSt:STATe ON` leave it, so a wave loaded
there is neither swept nor burst. They play the carrier: a built-in shape that `FUNCtion:ARBitrary` names, or a user's
file of exactly 16,384 points that `MMEMory:LOAD:DATA <channel>,<file>` loads outside the advanced mode. An internally
triggered burst is paced by `BURSt:INTernal:PERiod` under `TRIGger:SOURce IMMediate`, the default, and by
`TRIGger:TIMer` under `TRIGger:SOURce TIMer`, which only a burst that is on keeps.

`FUNCtion:ARBitrary`, the modulations' `INTernal:FUNCtion:ARBitrary` and the sequence's items take the names of the
built-in shapes ([pictured here](built-in-waveforms.md)), in any case:
)";

// The line break at its start makes the blank line that ends the paragraph of names. It has to end
// with the separator row of the table, because main() writes the unit rows straight after it and a
// blank line between them would break the table.
constexpr std::string_view AFTER_NAMES = R"(
`FUNCtion:ARBitrary ARB` plays the user's file that `MMEMory:LOAD:DATA` loaded last.

## Other rules

- The catalogues list a folder as `"<name>,FOLD,"`, without a size.
- Host and service names (`SYSTem:COMMunicate:LAN:HOSTname`, `LXI:MDNS:SNAMe:DESired`) take letters, digits and
  hyphens, fewer than 29 of them; any other is refused with -109.

## Units

A number may carry a unit after it, which sets its scale. Each kind of value takes the units that its rows give, and no
other: a unit that it does not take has the command refused with -109, unless its row says otherwise. The rows are sent
from the default state, and the tests hold them to the service.

| Value | Sent | Read back | Rule |
|---|---|---|---|
)";

// Cuts the next keyword off the front of `path`, which it shortens for the caller, so that
// repeated calls walk down the path. From "[SOURce<n>:]FREQuency" the first call returns "SOURce"
// and leaves "<n>:]FREQuency"; the second skips to "FREQuency". The result points into the
// caller's text.
std::string_view takeKeyword(std::string_view& path) {
    // The skipped set holds the n of "<n>", which works as long as keywords begin with a capital.
    // With nothing but separators left the search gives npos, and the minimum keeps remove_prefix
    // within the text.
    path.remove_prefix(std::min(path.size(), path.find_first_not_of("[]:<n>?")));
    // No n in this set, or "FREQuency" would be cut at its own n. Without a separator the rest of
    // the path is the keyword.
    const std::string_view keyword = path.substr(0, path.find_first_of("[]:<?"));
    path.remove_prefix(keyword.size());
    return keyword;
}

/// A section for each root, and for each keyword below SOURce.
std::string sectionOf(std::string_view path) {
    // The path is a copy, so cutting keywords off it leaves the row as it was.
    if (path.starts_with('*'))
        return "Common commands";
    const std::string root(takeKeyword(path));
    // The second call goes on behind the root that the first one removed, so
    // "SOURce<n>:FREQuency:STARt" gives "SOURce:FREQuency" while another root stands alone.
    return root == "SOURce" ? root + ":" + std::string(takeKeyword(path)) : root;
}

/// Each keyword of a list as code: "ON, OFF" becomes "`ON`, `OFF`".
std::string quoted(std::string_view keywords) {
    // An empty list stays an empty cell.
    std::string text;
    while (!keywords.empty()) {
        const size_t end = std::min(keywords.size(), keywords.find(", "));
        text += (text.empty() ? "`" : ", `") + std::string(keywords.substr(0, end)) + "`";
        // Skips the name and its separator; the minimum covers the last name, which has none. For
        // "ON, OFF" the first turn removes 4 characters and the second min(3, 5) = 3, which ends
        // the loop.
        keywords.remove_prefix(std::min(keywords.size(), end + 2));
    }
    return text;
}

// Chooses between the two readings of a row's note, so the question mark has to be the last
// character of the path.
bool isQuery(const Row& row) {
    return row.path.ends_with('?');
}

/// Text as code in a cell of a table, whose column separator it may hold.
std::string code(std::string_view text) {
    // A Markdown table splits its cells at a bar even inside code, so "a|b" has to go out with a
    // backslash before the bar.
    std::string cell = "`";
    for (const char c : text)
        cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell + "`";
}

/// A row's parameters as code, or none.
std::string parametersOf(const Row& row) {
    return row.readsNone ? "none" : code(row.parameters);
}

/// The fields of a reply; a list that only a parameter of ALL asks for says so, after the form of one member where that
/// is not plain, and so does a blank at the end.
std::string replyOf(const Row& row) {
    constexpr std::string_view ALL = "ALL: ", ONE_THEN_ALL = "; ALL: ";
    std::string_view fields = row.reply;
    // Taken off before anything else, because a blank at the end of a code span would not be seen;
    // it is put into words at the end.
    const bool blank = fields.ends_with(' ');
    fields.remove_suffix(blank ? 1 : 0);
    std::string text;
    // "1; ALL: 1,..." is split here into the form of one member and that of the list. An entry
    // with the list alone starts with "ALL: " and falls through to the next test.
    if (const size_t all = fields.find(ONE_THEN_ALL); all != std::string_view::npos)
        text = code(fields.substr(0, all)) + "; for `ALL`: " + code(fields.substr(all + ONE_THEN_ALL.size()));
    else if (fields.starts_with(ALL))
        text = "for `ALL`: " + code(fields.substr(ALL.size()));
    else if (!fields.empty())
        text = code(fields);
    // A reply that is nothing but a blank has no fields left, so the remark stands alone, without
    // a comma before it.
    if (blank)
        text += text.empty() ? "ends in a blank" : ", then a blank";
    return text;
}

/// The last column: always for a stub, the row's own condition for another query, and what a setting does outside
/// its mode.
std::string notesOf(const Row& row) {
    // Tested first, since a stub query with an empty note would otherwise be printed as one that
    // always answers. A stub's own note is not printed.
    if (row.adapter == "Stub")
        return isQuery(row) ? "*stub*: never answers, without an error" : "*stub*";
    if (!isQuery(row))
        return std::string(row.note);
    return row.note.empty() ? "always answers" : "answers nothing " + std::string(row.note);
}

} // namespace

// Writes the document from top to bottom in one pass: introduction, built-in names, units, then
// the commands by section. Returns 1 for a wrong number of arguments or a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_command_reference FILE\n";
        return 1;
    }
    // Empties a file that exists. If it cannot be opened, the stream is left in a failed state,
    // the writes below do nothing, and the flush at the end reports it.
    std::ofstream out(argv[1]);
    out << INTRODUCTION;
    constexpr size_t WIDTH = 120;
    std::string line;
    for (const std::string_view name : BUILT_IN_NAMES) {
        // The last name is recognised by its text, not its position, so the names have to differ
        // from one another for the full stop to come once.
        const std::string word = "`" + std::string(name) + "`" + (name == std::end(BUILT_IN_NAMES)[-1] ? "." : ",");
        // The 1 is the blank between two words: a line of 110 takes a word of 9, to make exactly
        // 120, but not one of 10. A word wider than the limit gets a line of its own, as an empty
        // line is not written out.
        if (!line.empty() && line.size() + 1 + word.size() > WIDTH) {
            // The break goes before the line. The introduction ends in one already, so the first
            // line of names follows a blank line and starts a paragraph.
            out << "\n" << line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // The loop writes a line only when the next word overflows it, so the last one is still
    // pending here.
    out << "\n" << line << "\n" << AFTER_NAMES;
    for (const Unit& unit : UNITS) {
        const std::string sent =
            unit.context.empty() ? code(unit.message) : code(unit.context) + ", then " + code(unit.message);
        // Without a reply the query is not printed either.
        const std::string read =
            unit.reply.empty() ? "refused, -109" : code(unit.query) + " answers " + code(unit.reply);
        // The kind and the rule go out unescaped, so they may hold Markdown, but a bar in them
        // would start a new cell.
        out << "| " << unit.kind << " | " << sent << " | " << read << " | " << unit.rule << " |\n";
    }
    // Empty at first, so the first command printed opens a section.
    std::string section;
    std::string_view lastPath;
    for (const Row& row : ROWS) {
        // Compares with the last path printed, so equal paths that are not neighbours would both
        // appear.
        if (row.path.empty() || row.path == lastPath)
            continue;
        lastPath = row.path;
        // A heading is written whenever the section changes, not once for each section. The
        // entries of one section therefore have to stand together in commands.def, or its heading
        // comes twice.
        if (sectionOf(row.path) != section) {
            section = sectionOf(row.path);
            // The table header is repeated under each heading, since a heading ends the table
            // before it.
            out << "\n## " << section
                << "\n\n| Command | Parameters | Channel | Keywords | Reply | Notes |\n|---|---|---|---|---|---|\n";
        }
        out << "| `" << row.path << "` | " << parametersOf(row) << " | " << row.channel << " | " << quoted(row.keywords)
            << " | " << replyOf(row) << " | " << notesOf(row) << " |\n";
    }
    // Pushes out what is still buffered, so that a full disk shows in the exit code; the stream's
    // destructor would drop the error. A failure stays set in the stream, so this one test covers
    // the writes above as well.
    return out.flush() ? 0 : 1;
}
