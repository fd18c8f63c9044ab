// Every row of the warnings page held to the service: for each number, a short conversation that brings it, or, for a
// number that no command sends, one that meets the row's condition and shows what comes instead.
#include "system/reference_pages.h"
#include "system/service_test.h"

#include <filesystem>
#include <set>
#include <sstream>

using testing::HasSubstr;

namespace {

/// How the page begins the meaning of a number that no command sends.
constexpr std::string_view NOT_SENT = "No command sends this";

// One conversation with a freshly started service, together with what the page says about it. Rows
// do not see each other's state, so their order matters only for the names of the tests. The table
// fills the type both by position and by member name. Moving a member therefore changes the
// meaning of the positional rows, and the designated ones need the same order to compile.
struct Row {
    // The number whose meaning is checked, which need not be the one in `brings`. The rows of 2620
    // bring 2613 or nothing, and some of 2792 show the later 2799, 2943 or 2850. Several rows may
    // share a number, each for another part of the meaning.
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
    // False where the page says that no command sends the number. It must agree in all rows of one
    // number: a single false row puts the number into the set that no conversation in the table
    // may bring. A row that only shows a side remark, such as 2678 with a marker that keeps its
    // frequency, leaves this true although its `brings` is empty.
    bool sent = true;
    /// Files put into the root before the start, by the instrument's path, such as "/data/UserData/wave.arb".
    std::vector<std::pair<std::string, std::string>> files = {};
    /// The message goes through the front panel's channel.
    bool fromPanel = false;
    /// Files of zero bytes put into the root before the start, by the instrument's path and their size in bytes, for
    /// waves as long as the sample memory.
    std::vector<std::pair<std::string, std::uintmax_t>> sparse = {};
    /// What the message answers, where the page's meaning tells it.
    std::optional<Lines> replies = std::nullopt;
};

// Numbers 2332 to 2599.
std::vector<Row> rowsTo2599() {
    // The setup is part of the condition: the notice is about a sync output switched on during an
    // externally triggered burst, so burst and trigger source must both be in place before the
    // message.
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
    // The leading colon starts at the root of the command tree, so the prefix can follow any other
    // command after a semicolon. What comes next may then be short: in
    // `:FUNC:ADV:SEQ:COUN?;ITEM:WAVE? 1` the second query is read in the branch of the first.
    const std::string SEQ = ":FUNC:ADV:SEQ:";
    const std::string MPUL = ":FUNC:ADV:MPUL:";
    // After `DATA:TYPE?` the branch is `DATA:`, one level deeper. That is why the row of 2797 that
    // asks for the data next spells out the full path from the root.
    const std::string PATT = ":FUNC:ADV:PATT:";
    // Two bytes make a point, so 62 bytes are one point short of the 32 that an item needs.
    const std::pair<std::string, std::string> SHORT_WAVE{"/data/UserData/short.arb", std::string(62, 'x')}; // 31 points
    // Counted in points, so a file that is to fill the memory has twice as many bytes. The rows of
    // 2614 use 2 * (MEMORY + 1) bytes, one point too many.
    constexpr std::uintmax_t MEMORY = 134'217'728; // points of the sample memory
    // Leaves room for 100 points. A new item has 16384 and no longer fits, which brings 2614. In
    // the row of 2621 the first item gives up its 32-point file for a sine and gets exactly the
    // 100 points that are free, as `LENG? 1` then tells.
    const std::pair<std::string, std::uintmax_t> NEARLY_FULL{"/data/UserData/full.arb", 2 * (MEMORY - 100)};
    // A sequence file of one item that plays the wave numbered `wave`, `length` points long, `loops` times; `path`
    // names the wave, or the file that it plays.
    const auto seqFile = [](int loops, int wave, int length, std::string_view path) {
        // The same for every file that the table writes: the rows differ in loops, wave, length
        // and path alone.
        const std::string conditions = ",WaitType:0,EventType:0,JumpType:0,JumpSn:0,GotoType:0,GotoSn:0";
        // With 3 loops of wave 0, 16384 points long, and the path SIN, the line begins
        // `SeqItemId:1,LoopNum:3,WaveType:0,WaveLenth:16384` and ends `ArbPath:SIN`. The loop
        // count is written as given, without a check, because the rows of 2616 and 2617 need files
        // with 0 and 1000 loops.
        return "SeqItemId:1,LoopNum:" + std::to_string(loops) + ",WaveType:" + std::to_string(wave) +
               ",WaveLenth:" + std::to_string(length) + conditions +
               ",EmSeparator:0,EmDataType:0,ArbPath:" + std::string(path) + "\n";
    };
    // Must go with a path to a file. The rows that play the built-in sine use wave 0 and the path
    // SIN.
    constexpr int FILE_WAVE = 16411; // the item plays its file
    // 511 items added to the one of the start: the longest list.
    const std::string FULL_LIST = [&] {
        // The first ADD stands outside the loop so that the semicolons come only between commands.
        // The loop runs for 1 to 510 and adds 510 more, which makes 511, and with the item of the
        // start 512.
        std::string adds = SEQ + "ADD";
        for (int added = 1; added < 511; ++added)
            adds += ";" + SEQ + "ADD";
        // One long message, so the list is filled in a single setup step whose errors are checked
        // once.
        return adds;
    }();
    // The values in `brings` are beginnings of what the line holds. Where a line gives a value
    // with an exponent, the row has only its leading digits: 5.12 stands for 512, 2.56 for 256,
    // -3.6 for -360 degrees. Values derived from others can be traced: in the row of 2696 with
    // `FREQ 100`, one cycle takes 0.01 s, and with 4 microseconds the period is 0.010004 s, hence
    // +1.0004. Rows with an empty `brings` rest on their errors, replies and the page's words.
    return {
        {2600, {"FUNC HARM"}, "PER 1e6", "302 1 1287 2600", {}, "(`PERiod`)"},
        {2601, {"FUNC HARM"}, "HARM:ORD:PHAS -5", "302 1 1322 2601 0", {}, "`HARMonic:ORDer:PHASe`"},
        {2601,
         {"FUNC HARM;:HARM:TYPE COMB"},
         "HARM:COMB:PHAS 3,-5",
         "302 1 1318 2601 3 0",
         {},
         "with the order as the index"},
        {2602, {"FUNC HARM"}, "HARM:ORD:PHAS 400", "302 1 1322 2602 360", {}, "was set to 360"},
        {2602,
         {"FUNC HARM;:HARM:TYPE COMB"},
         "HARM:COMB:PHAS 3,400",
         "302 1 1318 2602 3 360",
         {},
         "with the order as the index"},
        {2603, {"FUNC HARM;:HARM:TYPE COMB"}, "HARM:COMB:AMPL 1,1", "", {-109}, "refused with -109", false},
        {2603,
         {"FUNC HARM;:HARM:TYPE COMB"},
         "HARM:COMB:PHAS 1,10",
         "",
         {-109},
         "`HARMonic:COMBine:PHASe` with an order below 2",
         false},
        {2604, {"FUNC HARM;:HARM:TYPE COMB"}, "HARM:COMB:PHAS 21,10", "", {-109}, "refused with -109", false},
        {2604, {"FUNC HARM;:HARM:TYPE COMB"}, "HARM:COMB:AMPL 21,1", "", {-109}, "`HARMonic:COMBine:AMPLitude`", false},
        {2605, {"FUNC HARM"}, "HARM:ORD 0", "302 1 1316 2605 2", {}, "(`HARMonic:ORDer`) was set to 2"},
        {2606, {"FUNC HARM"}, "HARM:ORD 25", "302 1 1316 2606 20", {}, "(`HARMonic:ORDer`) was set to 20"},
        {2607, {}, "VOLT:HIGH -100", "302 1 1296 2607", {}, "below the low level plus 2 mV"},
        {2608, {}, "VOLT:HIGH 100", "302 1 1296 2608", {}, "(`VOLTage:HIGH`)"},
        {2613,
         {SEQ + "STAT ON"},
         SEQ + "ITEM:WAVE 1,INT:/short.arb",
         "302 1 1420 2613 3.2",
         {},
         "fewer than 32 points",
         true,
         {SHORT_WAVE}},
        {.number = 2613,
         .setup = {SEQ + "STAT ON;ADD"},
         .message = "MMEM:LOAD:DATA 1,\"INT:/short.seq\";" + SEQ + "COUN?;ITEM:WAVE? 1",
         .brings = "302 1 1420 2613 3.2",
         .errors = {-250},
         .says = "refused with -250, and the list is left as one sine",
         .files = {SHORT_WAVE, {"/data/UserData/short.seq", seqFile(1, FILE_WAVE, 32, "INT:/short.arb")}},
         .replies = Lines{"1;SIN"}},
        {.number = 2614,
         .setup = {SEQ + "STAT ON;ADD"},
         .message = "MMEM:LOAD:DATA 1,\"INT:/huge.seq\";" + SEQ + "COUN?;ITEM:WAVE? 1",
         .brings = "302 1 1420 2614",
         .errors = {-250},
         .says = "whose items' files outgrow the memory is refused with -250, and the list is left as one sine",
         .files = {{"/data/UserData/huge.seq", seqFile(1, FILE_WAVE, 32, "INT:/huge.arb")}},
         .sparse = {{"/data/UserData/huge.arb", 2 * (MEMORY + 1)}},
         .replies = Lines{"1;SIN"}},
        {.number = 2614,
         .setup = {SEQ + "STAT ON"},
         .message = SEQ + "ITEM:WAVE 1,INT:/huge.arb;WAVE? 1",
         .brings = "302 1 1420 2614",
         .says = "a file chosen for an item (`SEQuence:ITEM:WAVE`)",
         .sparse = {{"/data/UserData/huge.arb", 2 * (MEMORY + 1)}},
         .replies = Lines{"SIN"}},
        {.number = 2614,
         .setup = {SEQ + "STAT ON", SEQ + "ITEM:WAVE 1,INT:/full.arb"},
         .message = SEQ + "ADD;COUN?",
         .brings = "302 1 1420 2614",
         .says = "a new item (`SEQuence:ADD`",
         .sparse = {NEARLY_FULL},
         .replies = Lines{"1"}},
        {2614,
         {SEQ + "STAT ON", SEQ + "ITEM:WAVE 1,INT:/full.arb"},
         SEQ + "INS 1",
         "302 1 1420 2614",
         {},
         "or `SEQuence:INSert`)",
         true,
         {},
         false,
         {NEARLY_FULL}},
        {2616,
         {SEQ + "STAT ON"},
         SEQ + "ITEM:PER 1,0",
         "302 1 1400 2616 1 1",
         {},
         "was set to 1: by `SEQuence:ITEM:PERiod`"},
        {.number = 2616,
         .setup = {SEQ + "STAT ON"},
         .message = "MMEM:LOAD:DATA 1,\"INT:/loops.seq\";" + SEQ + "ITEM:PER? 1",
         .brings = "302 1 1400 2616 1 1",
         .says = "or in a sequence file that `MMEMory:LOAD:DATA` loads",
         .files = {{"/data/UserData/loops.seq", seqFile(0, 0, 16384, "SIN")}},
         .replies = Lines{"1"}},
        {2617,
         {SEQ + "STAT ON"},
         SEQ + "ITEM:PER 1,1000",
         "302 1 1400 2617 1 2.56",
         {},
         "was set to 256: by `SEQuence:ITEM:PERiod`"},
        {.number = 2617,
         .setup = {SEQ + "STAT ON"},
         .message = "MMEM:LOAD:DATA 1,\"INT:/loops.seq\";" + SEQ + "ITEM:PER? 1",
         .brings = "302 1 1400 2617 1 2.56",
         .says = "or in a sequence file that `MMEMory:LOAD:DATA` loads",
         .files = {{"/data/UserData/loops.seq", seqFile(1000, 0, 16384, "SIN")}},
         .replies = Lines{"256"}},
        {.number = 2618,
         .setup = {SEQ + "STAT ON"},
         .message = SEQ + "ITEM:WAVE 0,RAMP;WAVE? 1",
         .brings = "302 1 1403 2618 1",
         .says = "refused without an error",
         .replies = Lines{"SIN"}},
        {.number = 2618,
         .setup = {SEQ + "STAT ON"},
         .message = SEQ + "ITEM:WAIT? 0",
         .brings = "",
         .errors = {-109},
         .says = "as `ITEM:WAIT? 0` does",
         .replies = Lines{}},
        {2618, {SEQ + "STAT ON"}, SEQ + "ITEM:PER 0,5", "", {-109}, "The other item commands"},
        {.number = 2619,
         .setup = {SEQ + "STAT ON"},
         .message = SEQ + "INS 3;COUN?",
         .brings = "302 1 1403 2619 1",
         .says = "`SEQuence:INSert`",
         .replies = Lines{"1"}},
        {.number = 2619,
         .setup = {SEQ + "STAT ON;ADD"},
         .message = SEQ + "DEL 5;COUN?",
         .brings = "302 1 1403 2619 2",
         .says = "`SEQuence:DELete` past the last item, up to 512 (the notice gives the count)",
         .replies = Lines{"2"}},
        {.number = 2619,
         .setup = {SEQ + "STAT ON"},
         .message = SEQ + "INS 600;COUN?",
         .brings = "",
         .errors = {-109},
         .says = "`SEQuence:INSert` or `SEQuence:DELete` above 512",
         .replies = Lines{"1"}},
        {2619,
         {SEQ + "STAT ON"},
         SEQ + "ITEM:WAVE 513,SIN",
         "302 1 1403 2619 5.12",
         {},
         "`SEQuence:ITEM:WAVE` above 512"},
        {.number = 2619,
         .setup = {SEQ + "STAT ON", FULL_LIST},
         .message = SEQ + "ADD;COUN?",
         .brings = "302 1 1403 2619 5.12",
         .says = "`SEQuence:ADD` to a list of 512 items (the notice gives 512)",
         .replies = Lines{"512"}},
        {.number = 2619,
         .setup = {SEQ + "STAT ON", FULL_LIST},
         .message = SEQ + "INS 3;COUN?",
         .brings = "",
         .errors = {-109},
         .says = "`SEQuence:INSert` into a list of 512 items",
         .replies = Lines{"512"}},
        {2619,
         {SEQ + "STAT ON"},
         SEQ + "ITEM:PER 513,5",
         "",
         {-109},
         "the other item commands with a number above 512 are refused with -109"},
        {.number = 2620,
         .setup = {SEQ + "STAT ON"},
         .message = SEQ + "ITEM:LENG 1,10;LENG? 1",
         .brings = "",
         .says = "changes nothing",
         .sent = false,
         .replies = Lines{"16384"}},
        {2620,
         {SEQ + "STAT ON"},
         SEQ + "ITEM:WAVE 1,INT:/short.arb",
         "302 1 1420 2613",
         {},
         "bring 2613 instead",
         false,
         {SHORT_WAVE}},
        {.number = 2621,
         .setup = {SEQ + "STAT ON;ADD", SEQ + "ITEM:WAVE 1,INT:/small.arb", SEQ + "ITEM:WAVE 2,INT:/full.arb"},
         .message = SEQ + "ITEM:WAVE 1,SIN;LENG? 1",
         .brings = "302 1 1420 2621 1 1.0",
         .says = "after 2614, its length was set to that room",
         .files = {{"/data/UserData/small.arb", std::string(64, 'x')}},
         .sparse = {NEARLY_FULL},
         .replies = Lines{"100"}},
        {2622, {SEQ + "STAT ON"}, SEQ + "SRAT 0", "302 1 1411 2622", {}, "(`SEQuence:SRATe`)"},
        {2623, {SEQ + "STAT ON"}, SEQ + "SRAT 2e9", "302 1 1411 2623", {}, "(`SEQuence:SRATe`)"},
        {2624, {}, "VOLT:LOW -100", "302 1 1297 2624", {}, "(`VOLTage:LOW`)"},
        {2625, {}, "VOLT:LOW 100", "302 1 1297 2625", {}, "above the high level minus 2 mV"},
        {2630, {}, "AM:INT:FREQ 0", "302 1 1330 2630", {}, "`AM:INTernal:FREQuency`"},
        {2630, {}, "PWM:INT:FREQ 0", "302 1 1367 2630", {}, "and `PWM`"},
        {2631, {}, "FM:INT:FREQ 2e6", "302 1 1335 2631", {}, "the same of `FM`"},
        {2631, {}, "PM:INT:FREQ 2e6", "302 1 1340 2631", {}, "`PM` and"},
        {2632, {}, "VOLT:OFFS -100", "302 1 1292 2632", {}, "(`VOLTage:OFFSet`)"},
        {2633, {}, "VOLT:OFFS 100", "302 1 1292 2633", {}, "(`VOLTage:OFFSet`)"},
        {2634, {}, "OUTP:LOAD 0", "302 101 1538 2634 1", {}, "was set to 1"},
        {2635, {}, "OUTP:LOAD 10001", "302 101 1538 2635 10000", {}, "was set to 10000"},
        {2638, {}, "PHAS -400", "302 1 1299 2638 -3.6", {}, "the channel's `PHASe` (-360 degrees"},
        {2638, {"BURS:STAT ON"}, "BURS:PHAS -400", "302 1 1388 2638", {}, "`BURSt:PHASe`"},
        {2638, {}, "PM:DEV -1", "302 1 1339 2638", {}, "`PM:DEViation` (0)"},
        {2639, {}, "PHAS 400", "302 1 1299 2639 +3.6", {}, "the channel's `PHASe` (360 degrees"},
        {2639,
         {"SOUR2:PHAS:COUP:OFFS 90;STAT ON"},
         "SOUR1:PHAS 300",
         "302 1 1299 2639 +2.7",
         {},
         "the highest that a phase coupling leaves"},
        {2639, {"BURS:STAT ON"}, "BURS:PHAS 400", "302 1 1388 2639", {}, "`BURSt:PHASe`"},
        {2639, {}, "PM:DEV 400", "302 1 1339 2639", {}, "`PM:DEViation` (360)"},
        {2640, {}, ":FUNC:ADV:PRBS:RATE 0", "302 1 1432 2640", {}, "(`PRBS:RATE`)"},
        {2641, {}, ":FUNC:ADV:PRBS:RATE 1e9", "302 1 1432 2641", {}, "(`PRBS:RATE`)"},
        {2642, {"FUNC PULS"}, "FREQ 1e-9", "302 1 1286 2642", {}, "(`FREQuency`"},
        {2643, {"FUNC PULS"}, "FREQ 1e9", "302 1 1286 2643", {}, "by `FREQuency`"},
        {2643, {}, "APPL:PULS 1e9", "302 1 1286 2643", {}, "`APPLy:PULSe`"},
        {2643, {"FUNC PULS"}, "FREQ:STAR 1e9", "302 1 1378 2643", {}, "`FREQuency:STARt`"},
        {2643,
         {"FREQ 2e8"},
         "FUNC PULS",
         "302 1 1286 2643",
         {},
         "or by `FUNCtion PULSe` while the frequency was higher"},
        {2644, {"FUNC PULS"}, "FUNC:PULS:TRAN:LEAD 0", "302 1 1308 2644", {}, "(`FUNCtion:PULSe:TRANsition:LEADing`)"},
        {2645,
         {"FUNC PULS"},
         "FUNC:PULS:TRAN:LEAD 1",
         "302 1 1308 2645",
         {},
         "above what the width and the period leave"},
        {2645,
         {"FUNC PULS;:FUNC:PULS:TRAN:LEAD 4e-4"},
         "FUNC:PULS:WIDT 1e-4",
         "302 1 1308 2645",
         {},
         "or by a narrower width (`FUNCtion:PULSe:WIDTh`)"},
        {2645, {"FUNC PULS;:FUNC:PULS:TRAN:LEAD 4e-4"}, "PER 1e-4", "302 1 1308 2645", {}, "or a shorter period"},
        {2646, {"FUNC PULS"}, "PER 1e-12", "302 1 1287 2646", {}, "(`PERiod`"},
        {2646, {"FUNC PULS"}, "FUNC:PULS:PER 1e-12", "302 1 1287 2646", {}, "`FUNCtion:PULSe:PERiod`"},
        {2647, {"FUNC PULS"}, "PER 1e9", "302 1 1287 2647", {}, "(`PERiod`"},
        {2648, {"FUNC PULS"}, "FUNC:PULS:TRAN:TRA 0", "302 1 1309 2648", {}, "(`FUNCtion:PULSe:TRANsition:TRAiling`)"},
        {2649,
         {"FUNC PULS"},
         "FUNC:PULS:TRAN:TRA 1",
         "302 1 1309 2649",
         {},
         "above what the width and the period leave"},
        {2649,
         {"FUNC PULS;:FUNC:PULS:TRAN:TRA 4e-4"},
         "FUNC:PULS:WIDT 1e-4",
         "302 1 1309 2649",
         {},
         "or by a narrower width (`FUNCtion:PULSe:WIDTh`)"},
        {2649, {"FUNC PULS;:FUNC:PULS:TRAN:TRA 4e-4"}, "PER 1e-4", "302 1 1309 2649", {}, "or a shorter period"},
        {2650, {"FUNC PULS"}, "FUNC:PULS:WIDT 0", "302 1 1311 2650", {}, "(`FUNCtion:PULSe:WIDTh`)"},
        {2651, {"FUNC PULS"}, "FUNC:PULS:WIDT 1000", "302 1 1311 2651", {}, "by `FUNCtion:PULSe:WIDTh`"},
        {2651,
         {"FUNC PULS;:FUNC:PULS:HOLD WIDT;:FUNC:PULS:WIDT 5e-4"},
         "FUNC:PULS:PER 1e-5",
         "302 1 1311 2651",
         {},
         "by a shorter period"},
        {2652, {"FUNC PULS"}, "PWM:DEV:DCYC -3", "302 1 1366 2652 +0.0", {}, "(`PWM:DEViation:DCYCle`)"},
        {2653, {"FUNC PULS"}, "PWM:DEV:DCYC 42949673", "302 1 1366 2653", {}, "by `PWM:DEViation:DCYCle`"},
        {.number = 2653,
         .setup = {"FUNC PULS;:PWM:STAT ON;:FUNC:PULS:DCYC 50;:PWM:DEV:DCYC 40"},
         .message = "FUNC:PULS:DCYC 20;:PWM:DEV:DCYC?",
         .brings = "302 1 1366 2653 +1.998",
         .says = "by a duty cycle (`FUNCtion:PULSe:DCYCle`) that leaves it less room",
         .replies = Lines{"+1.998000000000000E+01"}},
        {2653,
         {"FUNC PULS;:PWM:DEV:DCYC 40;:FUNC:PULS:DCYC 90"},
         "PWM:STAT ON",
         "302 1 1366 2653 +9.98",
         {},
         "by `PWM:STATe ON` on a pulse that leaves it less room while the duty is held"},
        {2654, {"FUNC PULS"}, "PWM:DEV -1", "302 1 1365 2654 +0.0", {}, "(`PWM:DEViation`)"},
        {2655, {"FUNC PULS"}, "PWM:DEV MAX", "302 1 1365 2655", {}, "by `PWM:DEViation`"},
        {2655,
         {"FUNC PULS;:FUNC:PULS:WIDT 5e-4;:PWM:DEV 4e-4;:FUNC:PULS:WIDT 9e-4"},
         "PWM:STAT ON",
         "302 1 1365 2655",
         {},
         "by `PWM:STATe ON` on a pulse that leaves it less room while the width is held"},
        {2655,
         {"FUNC PULS;:PWM:STAT ON;:PWM:DEV 2e-4"},
         "FUNC:PULS:WIDT 1e-4",
         "302 1 1365 2655",
         {},
         "while PWM is on, by a change of the pulse's width"},
        {2655,
         {"FUNC PULS;:PWM:STAT ON;:PWM:DEV 4e-4"},
         "FUNC:PULS:TRAN:TRA 4e-4",
         "302 1 1366 2655 +2.499",
         {},
         "such a change of the duty cycle or edges sends it on the duty deviation, with the duty deviation as its "
         "value"},
        {2655,
         {"FUNC PULS;:PWM:STAT ON;:FUNC:PULS:DCYC 50;:PWM:DEV:DCYC 40"},
         "FUNC:PULS:DCYC 20",
         "302 1 1366 2655 +1.999",
         {},
         "for a duty cycle 2653 follows"},
        {2656, {"FUNC RAMP"}, "FREQ 0", "302 1 1286 2656", {}, "(`FREQuency`"},
        {2656, {"FUNC RAMP"}, "FREQ:STOP 0", "302 1 1379 2656", {}, "`FREQuency:STOP`"},
        {2656, {"FUNC RAMP"}, "FREQ:SPAN 1e9", "302 1 1378 2656", {}, "`FREQuency:SPAN`"},
        {2657, {"FUNC RAMP"}, "FREQ 1e9", "302 1 1286 2657", {}, "by `FREQuency`"},
        {2657, {}, "APPL:RAMP 1e9", "302 1 1286 2657", {}, "`APPLy:RAMP`"},
        {2657, {"FUNC RAMP"}, "FREQ:CENT 1e9", "302 1 1378 2657", {}, "`FREQuency:CENTer`"},
        {2657, {"FREQ 1e8"}, "FUNC RAMP", "302 1 1286 2657", {}, "by `FUNCtion RAMP` while the frequency was higher"},
        {2658, {"FUNC RAMP"}, "PER 1e-12", "302 1 1287 2658", {}, "(`PERiod`)"},
        {2659, {"FUNC RAMP"}, "PER 1e9", "302 1 1287 2659", {}, "(`PERiod`)"},
        {2662, {}, "FREQ 0", "302 1 1286 2662", {}, "(`FREQuency`"},
        {2662, {}, "FREQ:SPAN 1e9", "302 1 1378 2662", {}, "`FREQuency:SPAN`"},
        {2663, {}, "FREQ 1e9", "302 1 1286 2663", {}, "(`FREQuency`"},
        {2663, {}, "APPL:SIN 1e9", "302 1 1286 2663", {}, "`APPLy:SINusoid`"},
        {2663, {}, "FREQ:STAR 1e9", "302 1 1378 2663", {}, "`FREQuency:STARt`"},
        {2663, {}, "FREQ:CENT 1e9", "302 1 1379 2663", {}, "`FREQuency:CENTer`"},
        {2664, {}, "PER 1e-12", "302 1 1287 2664", {}, "(`PERiod`)"},
        {2665, {}, "PER 1e9", "302 1 1287 2665", {}, "(`PERiod`)"},
        {2666, {"FUNC SQU"}, "FREQ 0", "302 1 1286 2666", {}, "(`FREQuency`"},
        {2666, {"FUNC SQU"}, "FREQ:SPAN 1e9", "302 1 1378 2666", {}, "`FREQuency:SPAN`"},
        {2667, {"FUNC SQU"}, "FREQ 1e9", "302 1 1286 2667", {}, "by `FREQuency`"},
        {2667, {}, "APPL:SQU 1e9", "302 1 1286 2667", {}, "`APPLy:SQUare`"},
        {2667, {"FUNC SQU"}, "FREQ:STOP 1e9", "302 1 1379 2667", {}, "`FREQuency:STOP`"},
        {2667, {"FUNC SQU"}, "FREQ:CENT 1e9", "302 1 1379 2667", {}, "`FREQuency:CENTer`"},
        {2667,
         {"FREQ 2e8"},
         "FUNC SQU",
         "302 1 1286 2667",
         {},
         "or by `FUNCtion SQUare` while the frequency was higher"},
        {2668, {"FUNC SQU"}, "PER 1e-12", "302 1 1287 2668", {}, "(`PERiod`"},
        {2668, {"FUNC SQU"}, "FUNC:SQU:PER 1e-12", "302 1 1287 2668", {}, "`FUNCtion:SQUare:PERiod`"},
        {2669, {"FUNC SQU"}, "PER 1e9", "302 1 1287 2669", {}, "(`PERiod`"},
        {2670, {}, "SUM:INT:FREQ 0", "302 1 1344 2670", {}, "(`SUM:INTernal:FREQuency`)"},
        {2671, {}, "SUM:INT:FREQ 2e6", "302 1 1344 2671", {}, "(`SUM:INTernal:FREQuency`)"},
        {2672, {}, "SUM:AMPL -1", "302 1 1345 2672 0", {}, "(`SUM:AMPLitude`) was set to 0"},
        {2673, {}, "SUM:AMPL 101", "302 1 1345 2673 1", {}, "(at most 100 %)"},
        {2673, {"VOLT 20"}, "SUM:AMPL 50", "302 1 1345 2673 0", {}, "above what the channel's amplitude leaves"},
        {2673, {"SUM:AMPL 50", "VOLT 20"}, "SUM:STAT ON", "302 1 1345 2673 0", {}, "by `SUM:STATe ON`"},
        {2673,
         {"SUM:AMPL 50;:SUM:STAT ON"},
         "VOLT 20",
         "302 1 1345 2673 0",
         {},
         "or by a higher amplitude (`VOLTage`) while SUM is on"},
        {2676, {}, "SWE:HTIM -1", "302 1 1376 2676 +0.0", {}, "(`SWEep:HTIMe`) was set to 0"},
        {2677, {}, "SWE:HTIM 1e6", "302 1 1376 2677", {}, "(`SWEep:HTIMe`)"},
        {.number = 2678,
         .setup = {},
         .message = "MARK:FREQ 1;FREQ?",
         .brings = "302 1 1377 2678 1.0",
         .says = "by `MARKer:FREQuency`",
         .replies = Lines{"+1.000000000000000E+02"}},
        {2678,
         {"MARK:FREQ 500"},
         "FREQ:STAR 600",
         "302 1 1377 2678 6.0",
         {},
         "by a `FREQuency:STARt`, `FREQuency:STOP`"},
        {.number = 2678,
         .setup = {"MARK:FREQ 1"},
         .message = "FREQ:STAR 50;:MARK:FREQ?",
         .brings = "",
         .says = "The marker keeps that frequency when a later span is wider",
         .replies = Lines{"+1.000000000000000E+02"}},
        {2678,
         {"MARK:FREQ 500"},
         "FREQ:CENT 2000",
         "302 1 1377 2678",
         {},
         "`FREQuency:CENTer` or `FREQuency:SPAN` that passes it"},
        {2679, {}, "MARK:FREQ 5000", "302 1 1377 2679 1.0", {}, "by `MARKer:FREQuency`"},
        {2679, {"MARK:FREQ 900"}, "FREQ:SPAN 100", "302 1 1377 2679 6.0", {}, "`FREQuency:CENTer` or `FREQuency:SPAN`"},
        {2679,
         {"MARK:FREQ 500"},
         "FREQ:STOP 400",
         "302 1 1377 2679 4.0",
         {},
         "by a `FREQuency:STARt`, `FREQuency:STOP`"},
        {.number = 2679,
         .setup = {"MARK:FREQ 5000"},
         .message = "FREQ:STOP 2000;:MARK:FREQ?",
         .brings = "",
         .says = "The marker keeps that frequency when a later span is wider",
         .replies = Lines{"+1.000000000000000E+03"}},
        {2680, {}, "SWE:RTIM -1", "302 1 1374 2680 +0.0", {}, "(`SWEep:RTIMe`) was set to 0"},
        {2681, {}, "SWE:RTIM 1e6", "302 1 1374 2681", {}, "(`SWEep:RTIMe`)"},
        {2682, {}, "SWE:STEP -5", "302 1 1371 2682 2", {}, "(`SWEep:STEP`) was set to 2"},
        {2683, {}, "SWE:STEP 1e10", "302 1 1371 2683 1024", {}, "(`SWEep:STEP`) was set to 1024"},
        {2686, {}, "SWE:HTIM:STAR -1", "302 1 1375 2686 +0.0", {}, "(`SWEep:HTIMe:STARt`) was set to 0"},
        {2687, {}, "SWE:HTIM:STAR 1e6", "302 1 1375 2687", {}, "(`SWEep:HTIMe:STARt`)"},
        {2688, {}, "SWE:TIME 0.00005", "302 1 1373 2688", {}, "(`SWEep:TIME`)"},
        {2689, {}, "SWE:TIME 9000", "302 1 1373 2689", {}, "(`SWEep:TIME`)"},
        {2690, {"FUNC RAMP"}, "FUNC:RAMP:SYMM -1", "302 1 1307 2690", {}, "by `FUNCtion:RAMP:SYMMetry`"},
        {2690,
         {"FUNC RAMP;:FUNC:RAMP:SYMM 1"},
         "FREQ 1e6",
         "302 1 1307 2690",
         {},
         "by a higher frequency that narrows the range"},
        {2691, {"FUNC RAMP"}, "FUNC:RAMP:SYMM 200", "302 1 1307 2691", {}, "by `FUNCtion:RAMP:SYMMetry`"},
        {2691,
         {"FUNC RAMP;:FUNC:RAMP:SYMM 99"},
         "FREQ 1e6",
         "302 1 1307 2691",
         {},
         "by a higher frequency that narrows the range"},
        {2694, {"BURS:STAT ON"}, "TRIG:DEL -1", "302 1 1683 2694 +0.0", {}, "(`TRIGger:DELay`) was set to 0"},
        {2695, {"BURS:STAT ON"}, "TRIG:DEL 1", "302 1 1683 2695", {}, "by `TRIGger:DELay`"},
        {2695,
         {"BURS:STAT ON;:TRIG:DEL 0.008"},
         "BURS:NCYC 12",
         "302 1 1683 2695",
         {},
         "by more cycles (`BURSt:NCYCles`)"},
        {2695, {"BURS:STAT ON;:TRIG:DEL 0.008"}, "FREQ 500", "302 1 1683 2695 +7.996", {}, "a lower frequency"},
        {2695,
         {"BURS:STAT ON;:TRIG:DEL 0.008"},
         "BURS:INT:PER 0.0085",
         "302 1 1683 2695 +7.496",
         {},
         "a shorter burst period (`BURSt:INTernal:PERiod`) that leave it less room"},
        {2696, {"BURS:STAT ON"}, "BURS:INT:PER 1e-9", "302 1 1392 2696", {}, "by `BURSt:INTernal:PERiod`"},
        {2696,
         {"BURS:STAT ON;:BURS:INT:PER 0.01"},
         "BURS:NCYC 12",
         "302 1 1392 2696",
         {},
         "by more cycles (`BURSt:NCYCles`)"},
        {2696,
         {"BURS:STAT ON;:BURS:INT:PER 0.01"},
         "FREQ 100",
         "302 1 1392 2696 +1.0004",
         {},
         "their time and 4 microseconds"},
        {2696,
         {"BURS:STAT ON;:BURS:INT:PER 0.01"},
         "PER 0.02",
         "302 1 1392 2696 +2.0004",
         {},
         "or a lower frequency (`FREQuency`, `PERiod`) that need a longer one"},
        {2697, {"BURS:STAT ON"}, "BURS:INT:PER 9000", "302 1 1392 2697", {}, "(`BURSt:INTernal:PERiod`)"},
        {2702, {}, "VOLT 0", "302 1 1288 2702", {}, "by `VOLTage`"},
        {.number = 2702,
         .setup = {"SOUR1:VOLT 1"},
         .message = "SOUR2:VOLT:COUP:OFFS -5;STAT ON;:SOUR1:VOLT?",
         .brings = "302 1 1288 2702 +5.002",
         .says = "moves the reference channel's amplitude to the nearest that the coupled channel can follow",
         .replies = Lines{"+5.002000000000000E+00"}},
        {2703, {}, "VOLT 100", "302 1 1288 2703", {}, "by `VOLTage`"},
        {2703, {"VOLT 20"}, "FREQ 3e8", "302 1 1288 2703", {}, "by a change of frequency"},
        {.number = 2703,
         .setup = {"SOUR1:VOLT 15"},
         .message = "SOUR2:VOLT:COUP:MODE RAT;RAT 2;STAT ON;:SOUR1:VOLT?",
         .brings = "302 1 1288 2703 +1.0",
         .says = "a coupling switched on (`VOLTage:COUPle`)",
         .replies = Lines{"+1.000000000000000E+01"}},
        {2703,
         {"SOUR2:VOLT:COUP:MODE RAT;STAT ON;:SOUR1:VOLT 15"},
         "SOUR2:VOLT:COUP:RAT 2",
         "302 1 1288 2703 +1.0",
         {},
         "a coupling's offset or ratio"},
        {2704, {"VOLT:UNIT VRMS"}, "VOLT 0", "302 1 1288 2704", {}, "while the unit is `VRMS`"},
        {2705, {"VOLT:UNIT VRMS"}, "VOLT 100", "302 1 1288 2705", {}, "while the unit is `VRMS`"},
        {2705,
         {"VOLT:UNIT VRMS"},
         "SOUR2:VOLT:COUP:MODE RAT;RAT 100;STAT ON",
         "302 1 1288 2705",
         {},
         "as 2703 says of Vpp"},
        {2708, {SEQ + "STAT ON"}, SEQ + "APPL", "301 2708", {}, "`SEQuence:APPLy`"},
        {.number = 2708,
         .setup = {SEQ + "STAT ON"},
         .message = "MMEM:LOAD:DATA 1,\"INT:/three.seq\";" + SEQ + "ITEM:PER? 1",
         .brings = "301 2708",
         .says = "by a sequence file loaded with `MMEMory:LOAD:DATA` while the sequence plays",
         .files = {{"/data/UserData/three.seq", seqFile(3, 0, 16384, "SIN")}},
         .replies = Lines{"3"}},
        {2709, {SEQ + "STAT ON;ADD"}, SEQ + "CLE", "301 2709", {}, "(`SEQuence:CLEar`)"},
        {.number = 2755,
         .setup = {"SOUR2:TRAC ON"},
         .message = "SOUR1:FUNC:ADV:IQ:STAT ON;:SOUR2:TRAC?",
         .brings = "301 2755",
         .says = "an advanced kind's `STATe ON` on the reference channel",
         .replies = Lines{"OFF "}},
        {2755,
         {"SOUR2:TRAC ON"},
         "SOUR3:FUNC:ADV:STAT ON",
         "301 2755",
         {},
         "`FUNCtion:ADVance:STATe ON` on any channel ends it"},
        {2763, {"SOUR2:TRAC ON"}, "SOUR2:FREQ 5", "301 2763", {}, "refused without an error"},
        {2764, {}, "OUTP:TRIG ON", "301 2764", {}, "`OUTPut:TRIGger ON` in another mode is refused without an error"},
        {.number = 2764,
         .setup = {"BURS:STAT ON;:OUTP:TRIG ON"},
         .message = "BURS:STAT OFF;:OUTP:TRIG?",
         .brings = "301 2764",
         .says = "a change to the continuous mode",
         .replies = Lines{"0 "}},
        {2764,
         {"BURS:STAT ON;:OUTP:TRIG ON"},
         "AM:STAT ON",
         "301 2764",
         {},
         "or to a modulation switches the trigger output off"},
        {2776, {}, MPUL + "NUMB 1e30", "302 1 1449 2776 +3.0", {}, "(`MPULse:NUMBer`) was set to 30"},
        {2777, {}, MPUL + "NUMB 0", "302 1 1449 2777 +2.0", {}, "(`MPULse:NUMBer`) was set to 2"},
        {2778, {}, MPUL + "DEL 1e6", "302 1 1450 2778", {}, "(`MPULse:DELay`)"},
        {2779, {}, MPUL + "DEL 0", "302 1 1450 2779", {}, "(`MPULse:DELay`)"},
        {2780, {}, MPUL + "HWID 2,1e6", "302 1 1452 2780 2", {}, "with the pulse as the index"},
        {2781, {}, MPUL + "HWID 2,0", "302 1 1452 2781 2", {}, "with the pulse as the index"},
        {2782, {}, MPUL + "LWID 2,1e6", "302 1 1453 2782 2", {}, "with the pulse as the index"},
        {2783, {}, MPUL + "LWID 2,0", "302 1 1453 2783 2", {}, "with the pulse as the index"},
        {2784, {}, MPUL + "EDGE 1", "302 1 1454 2784", {}, "by `MPULse:EDGE`"},
        {2784,
         {MPUL + "EDGE 1us"},
         MPUL + "LWID 2,1ns",
         "302 1 1454 2784",
         {},
         "by a narrower width that leaves it less room"},
        {2785, {}, MPUL + "EDGE 0", "302 1 1454 2785", {}, "(`MPULse:EDGE`)"},
        {2789, {PATT + "STAT ON"}, PATT + "RATE 0", "302 1 1785 2789", {}, "(`PATTern:RATE`)"},
        {2790, {PATT + "STAT ON"}, PATT + "RATE 1e9", "302 1 1785 2790", {}, "(`PATTern:RATE`)"},
        {.number = 2791,
         .setup = {PATT + "STAT ON", PATT + "UID 1010"},
         .message = PATT + "UID " + std::string(4001, '1') + ";DATA?",
         .brings = "301 2791",
         .says = "4000 binary digits",
         .replies = Lines{"1010 "}},
        {2791,
         {PATT + "STAT ON;UID:TYPE HEX"},
         PATT + "UID " + std::string(1001, 'A'),
         "301 2791",
         {},
         "1000 characters of hexadecimal digits"},
        {2792, {PATT + "STAT ON"}, PATT + "UID 12", "301 2792", {}, "refused without an error"},
        {2792,
         {PATT + "STAT ON;SOUR FILE"},
         PATT + "FILE:PATH INT:/bad.txt",
         "301 2792",
         {},
         "text or file holds a character",
         true,
         {{"/data/UserData/bad.txt", "H12,3G"}}},
        {2792,
         {PATT + "STAT ON;SOUR FILE", PATT + "FILE:PATH INT:/bad.txt"},
         PATT + "APPL",
         "301 2799",
         {},
         "a refused file leaves no file to play",
         true,
         {{"/data/UserData/bad.txt", "H12,3G"}}},
        {2792,
         {PATT + "STAT ON", PATT + "UID 1010", PATT + "UID 12"},
         PATT + "APPL",
         "301 2943",
         {},
         "`PATTern:APPLy` sends 2943"},
        {.number = 2792,
         .setup = {PATT + "STAT ON", PATT + "UID 1010"},
         .message = PATT + "UID 12;DATA?",
         .brings = "301 2792",
         .says = "while `PATTern:DATA?` still answers the text taken before",
         .replies = Lines{"1010 "}},
        {2792,
         {PATT + "STAT ON", PATT + "UID 1010", PATT + "UID 12"},
         PATT + "UID:TYPE BIN;" + PATT + "APPL",
         "301 2850",
         {},
         "or the same notation (`PATTern:UIData:TYPE`)"},
        {2792,
         {PATT + "STAT ON", PATT + "UID 1010", PATT + "UID 12"},
         PATT + "SOUR PATT;APPL",
         "301 2850",
         {},
         "or the source `PATTern` (`PATTern:SOURce`) is chosen again"},
        {2792,
         {PATT + "STAT ON"},
         PATT + "B8B10:STAT ON",
         "301 2792",
         {-109},
         "the coding stays off, and -109 is queued"},
        {2794, {}, PATT + "RATE 1", "301 2794", {-109}, "a pattern setting"},
        {2794, {}, PATT + "APPL", "301 2794", {-109}, "or `PATTern:APPLy` is refused with -109"},
        {2795,
         {PATT + "STAT ON"},
         PATT + "FILE:PATH INT:/a.txt",
         "301 2795",
         {-109},
         "`PATTern:FILE:PATH` under `PATTern`"},
        {2795, {PATT + "STAT ON;SOUR FILE"}, PATT + "DATA BIN,1", "301 2795", {-109}, "typed-in data (`PATTern:DATA`"},
        {2796, {PATT + "STAT ON"}, PATT + "B8B10:DISP NEG", "301 2796", {-109}, "refused with -109"},
        {.number = 2797,
         .setup = {PATT + "STAT ON", PATT + "UID 1010"},
         .message = PATT + "DATA BIN;DATA?",
         .brings = "301 2797",
         .says = "the pattern keeps its data",
         .replies = Lines{"1010 "}},
        {.number = 2797,
         .setup = {PATT + "STAT ON", PATT + "UID 1010"},
         .message = PATT + "DATA HEX;DATA:TYPE?;:FUNC:ADV:PATT:DATA?",
         .brings = "301 2797",
         .says = "`PATTern:DATA` keeps the notation that it names",
         .replies = Lines{"HEX ;A "}},
        {2798,
         {PATT + "STAT ON;SOUR FILE"},
         PATT + "FILE:PATH INT:/upper.TXT",
         "301 2798",
         {},
         "(so that `.TXT` is refused)",
         true,
         {{"/data/UserData/upper.TXT", "B1"}}},
        {2798,
         {PATT + "STAT ON;SOUR FILE", PATT + "FILE:PATH INT:/upper.TXT"},
         PATT + "APPL",
         "301 2799",
         {},
         "`PATTern:APPLy` sends 2799",
         true,
         {{"/data/UserData/upper.TXT", "B1"}}},
        {2799,
         {PATT + "STAT ON;SOUR FILE"},
         PATT + "FILE:PATH INT:/missing.txt",
         "301 2799",
         {},
         "before 2798 for a file that cannot be opened"},
        {2799, {PATT + "STAT ON;SOUR FILE"}, PATT + "APPL", "301 2799", {}, "when no usable file was chosen"},
        {2799,
         {PATT + "STAT ON;SOUR FILE", PATT + "FILE:PATH INT:/one.txt"},
         PATT + "APPL",
         "301 2799",
         {},
         "the file holds at most one byte",
         true,
         {{"/data/UserData/one.txt", "B"}}},
        {2799,
         {PATT + "STAT ON;SOUR FILE;FILE:PATH INT:/saved.txt", "*SAV 1", "MMEM:DEL INT:/saved.txt"},
         "*RCL 1",
         "301 2799",
         {},
         "a recall whose pattern file is gone",
         true,
         {{"/data/UserData/saved.txt", "B1010"}}},
    };
}

// Numbers 2800 and above.
std::vector<Row> rowsFrom2800() {
    // The first row needs no setup, because a service that has just started has no wave loaded. In
    // the second, IQ is switched on at channel 2, and the focus is asked for on channel 4.
    return {
        {2844, {}, ":FUNC:ADV:ARB:STAT ON", "301 2844", {}, "before any `ARB:LOAD`"},
        {2898, {"SOUR2:FUNC:ADV:IQ:STAT ON"}, "DISP:FOC CH4", "301 2898", {}, "a focus on it (`DISPlay:FOCus`"},
    };
}

// The one source for the parameters, the names of the tests, the set of unsent numbers and the
// check of coverage. It builds the table anew at each call, and the naming below relies on getting
// the same rows in the same order every time.
std::vector<Row> allRows() {
    std::vector<Row> rows = rowsTo2599();
    // The part is a temporary that lasts until the end of the statement, so its rows can be moved
    // out of it. The back inserter makes the vector grow as they arrive.
    std::ranges::move(rowsTo2799(), std::back_inserter(rows));
    std::ranges::move(rowsFrom2800(), std::back_inserter(rows));
    return rows;
}

/// The warning's number in a 301 or 302 line; 0 for any other line.
int numberIn(const std::string& line) {
    // For `302 1 1286 2663 +3.5` the kind is 302 and the number is the third field after it: 1,
    // 1286, 2663. For `301 2443` it is the first.
    std::istringstream fields(line);
    std::string kind, field;
    fields >> kind;
    // Position 0 marks a line that carries no warning, such as the 202 lines that report a value.
    const int position = kind == "301" ? 1 : kind == "302" ? 3 : 0;
    for (int i = 0; i < position; ++i)
        fields >> field;
    // 0 cannot be mistaken for a warning, since no row has that number, so a caller can look the
    // result up in a set without asking for the kind first.
    return position == 0 ? 0 : std::atoi(field.c_str());
}

// Gathers the numbers from the rows and not from the page. That is sound because the test below
// compares each row's `sent` with the page's wording. The present table gives 2603, 2604 and 2620.
std::set<int> unsentNumbers() {
    std::set<int> numbers;
    // The loop binds the temporary table itself, which keeps it alive until the last round.
    for (const Row& row : allRows())
        if (!row.sent)
            numbers.insert(row.number);
    return numbers;
}

// GoogleTest finds this function through the namespace of the type and uses it whenever it prints
// a parameter. Without it a failure would show the bytes of the struct. PrintToString puts the
// message in quotes and escapes special characters.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.number << " after " << testing::PrintToString(row.message);
}

// Has no state of its own. Each test starts its own service in its body, because the files of the
// row must be in place before the start.
class WarningsPage : public testing::TestWithParam<Row> {};

// Runs one row in two halves: first the page's text is checked against the row, then the row
// against a running service. Together they tie the words of the page to behaviour. A reworded page
// fails in the first half and a changed service in the second, and either way the row shows which
// statement no longer holds.
TEST_P(WarningsPage, TheRowSaysWhatTheServiceSends) {
    const Row& row = GetParam();
    const std::string meaning = pages::meaningOf(row.number);
    // Fatal, because without a meaning the two checks that follow would only add misleading
    // failures, and starting a service would be wasted time.
    ASSERT_FALSE(meaning.empty()) << "the page lists no " << row.number;
    // The words must appear literally, with backquotes and punctuation. A row that leaves `says`
    // empty passes here with any meaning, so a new row should quote the part that its conversation
    // proves.
    EXPECT_THAT(meaning, HasSubstr(row.says));
    // Works both ways: a page that begins with the phrase needs a row marked as not sent, and a
    // row so marked needs the phrase at the very beginning.
    EXPECT_EQ(meaning.starts_with(NOT_SENT), !row.sent) << meaning;

    // The callback gets the root before the service starts, so a file is already there when the
    // first message names it. It captures by reference, which is enough because the row outlives
    // the service.
    RunningService service({.prepare = [&](const support::TempRoot& root) {
        for (const auto& [path, content] : row.files)
            root.write(path, content);
        for (const auto& [path, size] : row.sparse) {
            // The file has to exist first, since resize_file changes only the size of an existing
            // one.
            root.write(path, "");
            // Growing a file this way fills it with zero bytes without passing them through the
            // test. The full wave alone has 2 * (134217728 - 100) = 268435256 bytes. The size must
            // be set on the path as the host sees it, not on the instrument's path.
            std::filesystem::resize_file(root.onHost(path), size);
        }
    }});
    // Collects the lines of the setup as well as those of the message, for the last check of the
    // test.
    Lines panel;
    for (const std::string& message : row.setup) {
        const Outcome outcome = service.run(message);
        // A setup message that fails would leave the scene incomplete, and the message might then
        // bring its line for another reason or not at all. The failure names the message, and the
        // test goes on.
        EXPECT_THAT(outcome.errors, testing::IsEmpty()) << message;
        // The outcome is const, so its lines are copied here in spite of the move and stay whole
        // in the outcome.
        std::ranges::move(outcome.panel, std::back_inserter(panel));
    }
    const Outcome outcome = row.fromPanel ? service.runFromPanel(row.message) : service.run(row.message);
    // The whole list is compared, with its order. A row that names no errors therefore also
    // asserts that the message queued none, which is what "refused without an error" on the page
    // needs.
    EXPECT_EQ(outcome.errors, row.errors) << row.message;
    // A row without replies leaves them unchecked. An empty list is something else: it demands
    // that nothing was answered, as the row of 2618 with `ITEM:WAIT? 0` does.
    if (row.replies) {
        EXPECT_EQ(outcome.replies, *row.replies) << row.message;
    }
    // The guard is needed because an empty beginning fits every line, so the check would demand
    // that at least one line came, and a row with an empty `brings` may bring none.
    if (!row.brings.empty()) {
        // One fitting line among others is enough, since a message may report several values and
        // notices. The duty cycle of 20 sends 2655 and then 2653, and each has a row of its own.
        // As only the beginning is compared, a short ending is a weak check: `2619 1` would also
        // fit a count of 10.
        EXPECT_THAT(outcome.panel, testing::Contains(testing::StartsWith(row.brings))) << row.message;
    }
    // Added after the checks on the message alone, so that a line from the setup can never satisfy
    // `brings`.
    std::ranges::move(outcome.panel, std::back_inserter(panel));

    // A number that the page says no command sends must not come from any conversation of the table: one that does
    // needs its row rewritten.
    const std::set<int> unsent = unsentNumbers();
    // The set comes from the whole table, so a conversation about one number can expose another.
    // If a setup line were `302 1 1318 2603`, the number read from it would be 2603, which is in
    // the set, and the test would fail even if its row is about something else.
    for (const std::string& line : panel)
        EXPECT_FALSE(unsent.contains(numberIn(line))) << line << " after " << row.message;
}

// ValuesIn copies the rows, so the parameters do not depend on the temporary table. GoogleTest
// needs names that are unique and made of letters, digits and underscores, and the number alone
// would repeat for numbers with several rows.
INSTANTIATE_TEST_SUITE_P(EveryNumber, WarningsPage, testing::ValuesIn(allRows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             // The number, and for a number with several rows which of them it is.
                             const std::vector<Row> rows = allRows();
                             // Counts the rows of the same number that stand before this one. The
                             // index belongs to the table that was given to ValuesIn, and it fits
                             // this copy because allRows returns the same order each time.
                             const auto earlier =
                                 std::count_if(rows.begin(), rows.begin() + info.index,
                                               [&](const Row& row) { return row.number == info.param.number; });
                             // The second row of 2603 has one earlier row and is named 2603_2.
                             // Inserting a row between others of its number shifts the suffixes
                             // after it, which matters to anyone who selects tests by name.
                             return std::to_string(info.param.number) + "_" + std::to_string(earlier + 1);
                         });

// Compares the two lists as wholes, which the rows cannot do one by one: a number without a row
// would simply have no test. Adding a number to the page therefore requires a row here, and
// removing one requires that its rows go too.
TEST(WarningsPageRows, EveryNumberOfThePageHasARow) {
    // Sets give each number once and in ascending order. Both matter below: a number may have
    // several rows, and set_difference needs sorted input.
    std::set<int> covered;
    for (const Row& row : allRows())
        covered.insert(row.number);
    std::set<int> listed;
    for (const pages::Warning& warning : pages::WARNINGS)
        listed.insert(warning.number);
    std::vector<int> missing, unknown;
    // The order of the arguments decides the meaning: what is in the first set and not in the
    // second. Were 2700 on the page without a row, it would end up here.
    std::ranges::set_difference(listed, covered, std::back_inserter(missing));
    // The reverse case, for a row whose number was mistyped or has left the page. The row's own
    // test fails for such a number as well, but here all of them are listed together.
    std::ranges::set_difference(covered, listed, std::back_inserter(unknown));
    // Comparing with an empty list, and not just testing for equality of the sets, makes the
    // failure print exactly the numbers concerned.
    EXPECT_THAT(missing, testing::IsEmpty()) << "numbers of the page without a row";
    EXPECT_THAT(unknown, testing::IsEmpty()) << "rows of numbers that the page does not list";
}

} // namespace
