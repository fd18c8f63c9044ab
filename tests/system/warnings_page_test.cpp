// Every row of the warnings page held to the service: for each number, a short conversation that brings it, or, for a
// number that no command sends, one that meets the row's condition and shows what comes instead.
#include "support/bytes.h"
#include "system/reference_pages.h"
#include "system/service_test.h"

#include <filesystem>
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
    /// What the message answers, where the page's words say it; unchecked when unset.
    std::optional<std::string> reply = std::nullopt;
    /// Files put into the root before the start and grown, without content, to a number of bytes.
    std::vector<std::pair<std::string, std::uintmax_t>> grown = {};
    /// Numbers that the message must not bring, where the page says that it comes without them.
    std::vector<int> absent = {};
};

// Numbers 2332 to 2599.
std::vector<Row> rowsTo2599() {
    const std::string USER = "/data/UserData/";
    const std::string LAN = "SYST:COMM:LAN:";
    const std::string SEQ = "FUNC:ADV:SEQ:";
    const std::string BUS_BURST = "BURS:STAT ON;:TRIG:SOUR BUS";
    const std::string SHORT_SWEEP = "SWE:STAT ON;:SWE:TIME 500;:SWE:HTIM:STAR 300;:SWE:HTIM 300;:SWE:RTIM 300";
    const std::string LONG_SWEEP = "SWE:STAT ON;:TRIG:SOUR BUS;:SWE:TIME 4000;:SWE:HTIM:STAR 3000;:SWE:HTIM 3000";
    const std::string longest(28, 'n');
    const std::string tooLong = longest + "n";
    const std::string unnamedWave =
        "SeqItemId:1,LoopNum:1,WaveType:3,WaveLenth:16384,WaitType:0,EventType:0,JumpType:0,"
        "JumpSn:0,GotoType:0,GotoSn:0,EmSeparator:0,EmDataType:0,ArbPath:SIN\n";
    return {
        {2332, {BUS_BURST + ";:OUTP ON"}, "*TRG", "301 2332", {}, "`*TRG` while an output is on"},
        {2332, {BUS_BURST + ";:OUTP ON"}, "TRIG1", "301 2332", {}, "`TRIGger` for a burst or sweep"},
        {2332,
         {"FUNC:ADV:MPUL:STAT ON;:FUNC:ADV:MPUL:TRIG:SOUR MAN;:OUTP ON"},
         "*TRG",
         "301 2332",
         {},
         "a multi-pulse whose trigger source is `MANual`"},
        {2337,
         {"BURS:STAT ON;:TRIG:SOUR EXT"},
         "OUTP:SYNC ON",
         "301 2337",
         {},
         "a gated or externally triggered burst"},
        {2337, {"OUTP:SYNC ON"}, "FUNC NOIS", "301 2337", {}, "switches the sync output off"},
        {2337,
         {"MOD:STAT ON;:AM:SOUR EXT", "FUNC:ADV:ARB:STAT ON"},
         "OUTP:SYNC ON",
         "301 2337",
         {},
         "counts as modulated by the modulation type last chosen"},
        {2358, {"FUNC DC"}, "MODE BURS", "301 2358", {}, "the mode stays"},
        {2358, {"BURS:STAT ON"}, "FUNC DC", "301 2358", {}, "goes back to the continuous mode"},
        {2359, {"FUNC HARM"}, "BURS:STAT ON", "301 2359", {}, "is refused and the mode stays"},
        {2364, {"FUNC DC"}, "MOD:STAT ON", "301 2364", {}, "is refused and the mode stays"},
        {2364, {"FUNC DC"}, "FM:STAT ON;:MODE?", "301 2364", {}, "a type's `STATe ON`", true, {}, false, "CONT "},
        {2365, {"MOD:STAT ON"}, "FUNC HARM", "301 2365", {}, "goes back to the continuous mode"},
        {2366, {"FUNC NOIS"}, "MOD:STAT ON", "301 2366", {}, "is refused and the mode stays"},
        {2366, {"FUNC NOIS"}, "AM:STAT ON;:MODE?", "301 2366", {}, "a type's `STATe ON`", true, {}, false, "CONT "},
        {2368, {"BURS:STAT ON"}, "FUNC NOIS", "301 2368", {}, "the burst's type became gated"},
        {2370,
         {"SOUR2:FUNC DC;:SUM:STAT ON"},
         "SUM:SOUR CH2",
         "",
         {-109},
         "also while the other channel plays DC",
         false},
        {2372, {"FUNC DC"}, "SWE:STAT ON", "301 2372", {}, "is refused and the mode stays"},
        {2373, {"SWE:STAT ON"}, "FUNC HARM", "301 2373", {}, "goes back to the continuous mode"},
        {2374, {"FUNC NOIS"}, "MODE SWE", "301 2374", {}, "is refused and the mode stays"},
        {2375, {"SWE:STAT ON"}, "FUNC PULS", "301 2375", {}, "goes back to the continuous mode"},
        {2376, {BUS_BURST}, "*TRG", "301 2376", {}, "`*TRG` while every output is off"},
        {2376, {BUS_BURST}, "TRIG1", "301 2376", {}, "whose output is off"},
        {2385, {"BURS:STAT ON"}, "BURS:NCYC INF", "301 2385", {}, "`BURSt:NCYCles INFinity`"},
        {2385,
         {"BURS:STAT ON;:BURS:NCYC INF;:TRIG:SOUR BUS"},
         "TRIG:SOUR IMM;SOUR?",
         "301 2385",
         {},
         "made the trigger source `BUS`",
         true,
         {},
         false,
         "BUS"},
        {2398,
         {"BURS:STAT ON;:FUNC NOIS"},
         "BURS:MODE TRIG;MODE?",
         "301 2398",
         {},
         "the burst is gated",
         true,
         {},
         false,
         "GAT "},
        {2398, {"FUNC NOIS"}, "BURS:STAT ON", "301 2398", {}, "`BURSt:STATe ON`"},
        {2398, {"FUNC NOIS"}, "MODE BURS;:BURS:MODE?", "301 2398", {}, "`MODE BURSt`", true, {}, false, "GAT "},
        {2408,
         {"MMEM:MDIR INT:/sub"},
         "MMEM:COPY INT:/huge.arb,INT:/sub",
         "301 2408",
         {-250},
         "`MMEMory:COPY`",
         true,
         {},
         false,
         std::nullopt,
         {{USER + "huge.arb", 134'217'729}}},
        {2429, {"SOUR2:FREQ:COUP ON"}, "SOUR2:FUNC PULS", "301 2429", {}, "a pulse"},
        {2429,
         {"SOUR2:VOLT:COUP ON"},
         "SOUR2:FUNC DC;VOLT:COUP?",
         "301 2429",
         {},
         "harmonics or DC",
         true,
         {},
         false,
         "0"},
        {2429, {"SOUR2:FREQ:COUP ON"}, "MODE SWE", "301 2429", {}, "where it is the reference"},
        {2429, {"SOUR2:FREQ:COUP ON"}, "SOUR2:TRAC ON", "301 2429", {}, "`TRACk ON`"},
        {2429,
         {"SOUR2:FREQ:COUP ON"},
         "SYNC:BUND CH2,OFF;:SOUR2:FREQ:COUP?",
         "",
         {},
         "without this warning",
         true,
         {},
         false,
         "0",
         {},
         {2429}},
        {2429,
         {"SOUR2:FREQ:COUP ON"},
         "SYNC:BENC CH3;:SOUR2:FREQ:COUP?",
         "",
         {},
         "ends every coupling without it",
         true,
         {},
         false,
         "0",
         {},
         {2429}},
        {2433, {"SOUR2:FUNC NOIS"}, "SOUR2:VOLT:COUP ON", "301 2433", {}, "`VOLTage:COUPle`"},
        {2433, {"SOUR2:FREQ:COUP ON"}, "SOUR2:FUNC ARB", "301 2433", {}, "`FUNCtion ARB`"},
        {2433,
         {"SOUR2:VOLT:COUP ON"},
         "SOUR2:FUNC NOIS;VOLT:COUP?",
         "",
         {},
         "its amplitude coupling stays",
         true,
         {},
         false,
         "1"},
        {2442,
         {},
         "MMEM:COPY INT:/a.seq,INT:/b.seq",
         "301 2442",
         {-257},
         "`MMEMory:COPY`",
         true,
         {{USER + "a.seq", "a"}, {USER + "b.seq", "b"}}},
        {2442,
         {},
         "MMEM:MOVE INT:/a.arb,INT:/sub",
         "301 2442",
         {-257},
         "`MMEMory:MOVE` into another folder",
         true,
         {{USER + "a.arb", "a"}, {USER + "sub/a.arb", "b"}}},
        {2443, {}, "MMEM:MDIR INT:/.new", "301 2443", {-257}, "`MMEMory:MDIRectory` of such a folder"},
        {2443,
         {},
         "MMEM:MOVE INT:/a.arb,INT:/.b.arb",
         "301 2443",
         {-257},
         "renames a file",
         true,
         {{USER + "a.arb", "a"}}},
        {2443, {SEQ + "STAT ON"}, "MMEM:STOR:DATA 1,INT:/.b.seq", "301 2443", {-257}, "a sequence file to store"},
        // A state file of such a name is written, and read back.
        {2443, {"MMEM:STOR:STAT INT:/.s.sta"}, "MMEM:LOAD:STAT INT:/.s.sta", "", {}, "`MMEMory:STORe:STATe`"},
        {2443,
         {},
         "MMEM:ARB:DATA:DAC \".w.arb\",END," + support::block(std::string(64, '\x07')),
         "",
         {},
         "`MMEMory:ARB:DATA`, `MMEMory:ARB:DATA:DAC`)",
         true,
         {},
         false,
         std::nullopt,
         {},
         {2443}},
        {2444,
         {},
         "MMEM:MOVE INT:/a.arb,INT:/b$.arb",
         "301 2444",
         {-257},
         "`MMEMory:MOVE` that renames",
         true,
         {{USER + "a.arb", "a"}}},
        {2444,
         {},
         "MMEM:ARB:DATA:DAC \"w 2.arb\",END," + support::block(std::string(64, '\x07')),
         "301 2444",
         {-257},
         "an upload"},
        {2445, {}, "MMEM:MDIR INT:/" + std::string(200, 'n'), "301 2445", {-257}, "`MMEMory:MDIRectory`"},
        {2447,
         {"MMEM:MDIR INT:/a/b/c/d/e/f/g/h"},
         "MMEM:MDIR INT:/a/b/c/d/e/f/g/h/i",
         "301 2447",
         {-250},
         "more than eight folders",
         true,
         {{USER + "a/b/c/d/e/f/g/x", ""}}},
        {2452, {}, "MMEM:RDIR INT:/full", "301 2452", {-250}, "hidden ones too", true, {{USER + "full/.keep", ""}}},
        {2453, {}, "MMEM:MDIR INT:/here.arb", "301 2453", {-257}, "a folder or file", true, {{USER + "here.arb", ""}}},
        {2457, {}, "MMEM:STOR:STAT INT:/mine.txt", "301 2457", {-257}, "`MMEMory:STORe:STATe`"},
        {2457, {}, "MMEM:LOAD:STAT INT:/mine.txt", "301 2457", {-257}, "`MMEMory:LOAD:STATe`, `MMEMory:STORe:STATe`)"},
        {2457,
         {},
         "MMEM:LOAD:DATA 1,INT:/c.txt,ENT,NORM",
         "301 2457",
         {-250},
         "a carrier's value read under `NORMal` that is no whole number",
         true,
         {{USER + "c.txt", support::repeated(".5\n", 16384)}}},
        {2457,
         {SEQ + "STAT ON"},
         "MMEM:LOAD:DATA 1,INT:/s.seq",
         "301 2457",
         {-250},
         "content that cannot be read",
         true,
         {{USER + "s.seq", "nothing of a sequence"}}},
        {2461, {}, LAN + "HOST a_b", "301 2461", {-109}, "other than a letter, digit or hyphen"},
        {2462, {}, LAN + "HOST -a", "301 2462", {-109}, "does not begin with a letter or digit"},
        {2463, {LAN + "HOST " + longest}, LAN + "HOST " + tooLong, "301 2463", {-109}, "longer than 28 characters"},
        {2464, {}, "MMEM:LOAD:DATA 1,INT:/none.arb", "301 2464", {-256}, "does not exist"},
        {2464, {}, "MMEM:LOAD:STAT ../x.sta", "301 2464", {-257}, "outside the drives"},
        {2464,
         {},
         "MMEM:LOAD:STAT INT:/none.sta",
         "",
         {-256},
         "queues -256 without this warning",
         true,
         {},
         false,
         std::nullopt,
         {},
         {2464}},
        {2470, {SEQ + "STAT ON"}, SEQ + "ITEM:WAVE 1,ARB", "301 2890", {-109}, "refuses another with -109", false},
        {2470,
         {SEQ + "STAT ON"},
         "MMEM:LOAD:DATA 1,INT:/s.seq",
         "301 2457",
         {-250},
         "loads nothing",
         false,
         {{USER + "s.seq", unnamedWave}}},
        {2477, {"FREQ 0.0001"}, "BURS:STAT ON;:MODE?", "301 2477", {}, "the mode stays", true, {}, false, "CONT "},
        {2477,
         {"FREQ 0.0001;:FUNC NOIS"},
         "BURS:STAT ON;:MODE?",
         "301 2398",
         {},
         "Noise is burst at any frequency",
         true,
         {},
         false,
         "BURS ",
         {},
         {2477}},
        {2481, {SHORT_SWEEP}, "SWE:SPAC LOG", "301 2481", {}, "they were shortened"},
        {2481, {SHORT_SWEEP}, "SWE:SPAC STEP", "301 2481", {}, "`STEP`"},
        {2483,
         {"SWE:STAT ON;:TRIG:SOUR EXT"},
         "OUTP:TRIG ON;TRIG?",
         "301 2483",
         {},
         "from outside",
         true,
         {},
         false,
         "0 "},
        {2484, {"BURS:STAT ON;:BURS:MODE GAT"}, "OUTP:TRIG ON", "301 2484", {}, "`BURSt:MODE GATed`"},
        {2485, {"BURS:STAT ON;:OUTP:IDLE 100"}, "FUNC NOIS", "302 101 1550 2485 32768", {}, "`FUNCtion NOISe`"},
        {2485, {"FUNC NOIS"}, "BURS:STAT ON", "302 101 1550 2485 32768", {}, "or `BURSt:STATe ON`"},
        {2485, {"FUNC NOIS"}, "MODE BURS", "302 101 1550 2485 32768", {}, "`MODE BURSt` with noise"},
        {2512,
         {LONG_SWEEP + ";:SWE:RTIM 3000"},
         "TRIG:SOUR IMM;SOUR?",
         "301 2512",
         {},
         "the trigger source stays",
         true,
         {},
         false,
         "BUS"},
        {2516,
         {SEQ + "STAT ON", SEQ + "ITEM:WAVE 1,INT:/w.arb"},
         SEQ + "ITEM:LENG 1,50;:" + SEQ + "ITEM:LENG? 1",
         "",
         {},
         "changes no item's length",
         false,
         {{USER + "w.arb", std::string(2 * 100, 'x')}},
         false,
         "100"},
        {2516,
         {SEQ + "STAT ON"},
         SEQ + "ITEM:LENG 1,50;:" + SEQ + "ITEM:LENG? 1",
         "",
         {},
         "changes no item's length",
         false,
         {},
         false,
         "16384"},
        {2519, {}, "LXI:MDNS:SNAM:DES a_b", "301 2519", {-109}, "other than a letter, digit or hyphen"},
        {2520, {}, "LXI:MDNS:SNAM:DES -a", "301 2520", {-109}, "does not begin with a letter or digit"},
        {2521,
         {"LXI:MDNS:SNAM:DES " + longest},
         "LXI:MDNS:SNAM:DES " + tooLong,
         "301 2521",
         {-109},
         "longer than 28 characters"},
        {2523, {}, "FUNC:ADV:ARB:STAT ON", "301 2523", {}, "plays silence", true, {{"/data/SeqArb", "in the way"}}},
        {2524, {}, "MEM:STAT:NAME 1,\"a b\"", "301 2524", {}, "`MEMory:STATe:NAME` queues no error"},
        {2524, {"MEM:STAT:NAME 1,bench"}, "MEM:STAT:NAME 2,bench", "301 2524", {}, "another slot's"},
        {2524, {}, "MMEM:STOR:STAT \"INT:/my state.sta\"", "301 2524", {-257}, "`MMEMory:STORe:STATe`"},
        {2526, {"SOUR2:FUNC PULS;:SUM:STAT ON"}, "SUM:SOUR CH2", "", {-109}, "plays a harmonic wave or a pulse", false},
        {2529, {"SWE:STAT ON"}, "SWE:TIME 1e6", "301 2529", {}, "`SWEep:TIME`"},
        {2531, {"SWE:STAT ON;:OUTP:TRIG ON"}, "TRIG:SOUR EXT", "301 2531", {}, "`TRIGger:SOURce EXTernal`"},
        {2531,
         {"BURS:STAT ON;:OUTP:TRIG ON"},
         "BURS:MODE GAT;:OUTP:TRIG?",
         "301 2531",
         {},
         "`BURSt:MODE GATed`",
         true,
         {},
         false,
         "0 "},
        {2541, {}, "AM -1", "302 1 1328 2541 +0.0", {}, "`AM:DEPTh`"},
        {2542, {}, "AM 1e12", "302 1 1328 2542 +1.2", {}, "`AM:DEPTh`"},
        {2547, {"FUNC ARB"}, "FREQ 0", "302 1 1286 2547 +1.0", {}, "`FREQuency`"},
        {2547,
         {"FUNC ARB"},
         "PER 1e-12;FREQ?",
         "302 1 1287 2547",
         {},
         "when the frequency went to its highest",
         true,
         {},
         false,
         "+1.000000000000000E+08"},
        {2548, {"FUNC ARB"}, "FREQ 1e12", "302 1 1286 2548 +1.0", {}, "`FREQuency`"},
        {2548,
         {"FUNC ARB"},
         "PER 1e12;FREQ?",
         "302 1 1287 2548",
         {},
         "when the frequency went to its lowest",
         true,
         {},
         false,
         "+1.000000000000000E-06"},
        {2548, {"FREQ 2e8"}, "FUNC ARB", "302 1 1286 2548 +1.0", {}, "`FUNCtion ARB` with a frequency above"},
        {2558, {}, "ASK:AMPL 0", "302 1 1349 2558", {}, "`ASK:AMPLitude`"},
        {2559, {}, "ASK:AMPL 100", "302 1 1349 2559", {}, "`ASK:AMPLitude`"},
        {2560, {}, "OUTP:IDLE -1", "302 101 1550 2560 0", {}, "100 and the channel's number"},
        {2561, {}, "OUTP:IDLE 4294967297", "302 101 1550 2561 6.5535", {}, "100 and the channel's number"},
        {2562, {}, "BURS:NCYC -1", "302 1 1387 2562", {}, "`BURSt:NCYCles`"},
        {2563, {}, "BURS:NCYC 1e30", "302 1 1387 2563", {}, "`BURSt:NCYCles`"},
        {2563,
         {"BURS:STAT ON;:BURS:NCYC 1e6"},
         "FREQ 1",
         "302 1 1387 2563 7.999",
         {},
         "a lower frequency (`FREQuency`)"},
        {2571, {}, "SOUR2:VOLT:COUP:RAT 0", "302 2 1568 2571", {}, "`VOLTage:COUPle:RATio`"},
        {2572, {}, "SOUR2:VOLT:COUP:RAT 2000", "302 2 1568 2572 +1.000000000000000E+03", {}, "`VOLTage:COUPle:RATio`"},
        {2573, {}, "SOUR2:VOLT:COUP:OFFS -30", "302 2 1569 2573 -1.999800000000000E+01", {}, "`VOLTage:COUPle:OFFSet`"},
        {2574, {}, "SOUR2:VOLT:COUP:OFFS 30", "302 2 1569 2574", {}, "`VOLTage:COUPle:OFFSet`"},
        {2575, {}, "SOUR2:FREQ:COUP:RAT 0", "302 2 1573 2575 +1.000000000000000E-03", {}, "`FREQuency:COUPle:RATio`"},
        {2576,
         {},
         "SOUR2:FREQ:COUP:RAT 2000",
         "302 2 1573 2576 +1.000000000000000E+03",
         {},
         "`FREQuency:COUPle:RATio`"},
        {2577, {}, "SOUR2:FREQ:COUP:OFFS -1e12", "302 2 1574 2577 -3.49", {}, "`FREQuency:COUPle:OFFSet`"},
        {2578, {}, "SOUR2:FREQ:COUP:OFFS 1e12", "302 2 1574 2578 +3.49", {}, "`FREQuency:COUPle:OFFSet`"},
        {2579, {}, "SOUR2:PHAS:COUP:OFFS -800", "302 2 1578 2579 -7.200000000000000E+02", {}, "`PHASe:COUPle:OFFSet`"},
        {2580, {}, "SOUR2:PHAS:COUP:RAT 0", "302 2 1577 2580 +1.000000000000000E-02", {}, "`PHASe:COUPle:RATio`"},
        {2581, {}, "SOUR2:PHAS:COUP:RAT 200", "302 2 1577 2581 +1.000000000000000E+02", {}, "`PHASe:COUPle:RATio`"},
        {2582, {}, "SOUR2:PHAS:COUP:OFFS 800", "302 2 1578 2582 +7.200000000000000E+02", {}, "`PHASe:COUPle:OFFSet`"},
        {2583, {"OUTP:LOAD 50;:VOLT:UNIT DBM"}, "VOLT -200", "302 1 1288 2583", {}, "`VOLTage:UNIT DBM`"},
        {2584, {"OUTP:LOAD 50;:VOLT:UNIT DBM"}, "VOLT 100", "302 1 1288 2584", {}, "`VOLTage:UNIT DBM`"},
        {2584,
         {"OUTP:LOAD 50;:VOLT:UNIT DBM;:VOLT 20"},
         "FREQ 3e8",
         "302 1 1288 2584 +1.0",
         {},
         "a higher frequency (`FREQuency`) lowers its highest"},
        {2585, {"FUNC SQU"}, "FUNC:SQU:DCYC 0", "302 1 1306 2585", {}, "`FUNCtion:SQUare:DCYCle`"},
        {2585, {"FUNC PULS;:FREQ 1e8"}, "FUNC:PULS:DCYC 1", "302 1 1310 2585 +4.2", {}, "`FUNCtion:PULSe:DCYCle`"},
        {2585,
         {"FUNC SQU;:FUNC:SQU:DCYC 10"},
         "FREQ 1e8",
         "302 1 1306 2585 +4.2",
         {},
         "also when a higher frequency (`FREQuency`)"},
        {2585,
         {"FUNC PULS;:FUNC:PULS:DCYC 10", "FUNC SQU;:FREQ 1e8"},
         "FUNC PULS",
         "302 1 1310 2585 +4.2",
         {},
         "a change to the pulse at a high one (`FUNCtion PULSe`)"},
        {2586, {"FUNC SQU"}, "FUNC:SQU:DCYC 100", "302 1 1306 2586", {}, "`FUNCtion:SQUare:DCYCle`"},
        {2586,
         {"FUNC PULS;:FUNC:PULS:DCYC 90"},
         "FREQ 1e8",
         "302 1 1310 2586 +5.8",
         {},
         "a higher frequency (`FREQuency`)"},
        {2586,
         {"FUNC PULS;:FUNC:PULS:DCYC 90", "FUNC SQU;:FREQ 1e8"},
         "FUNC PULS",
         "302 1 1310 2586 +5.8",
         {},
         "a change to the pulse at a high one (`FUNCtion PULSe`)"},
        {2587, {}, "FM -1", "302 1 1334 2587 +0.0", {}, "below 0 was set to 0"},
        {2588, {}, "FM 2kHz", "302 1 1334 2588", {}, "follows the carrier's frequency"},
        {2588,
         {"MOD:STAT ON;:MOD:TYPE FM;:FREQ 1e6;:FM:DEV 5e5"},
         "FREQ 1e3",
         "302 1 1334 2588 +9.99",
         {},
         "a lower frequency (`FREQuency`) lowers its highest"},
        {2589, {}, "FSK:FREQ 400e6", "302 1 1354 2589", {}, "`FSK:FREQuency`"},
        {2589,
         {"MOD:STAT ON;:MOD:TYPE FSK;:FSK:FREQ 1e8"},
         "FUNC RAMP",
         "302 1 1354 2589 +2.5",
         {},
         "another carrier of a lower highest frequency (`FUNCtion`)"},
        {2590, {}, "FSK:FREQ 0", "302 1 1354 2590", {}, "`FSK:FREQuency`"},
        {2591, {}, "ASK:INT:RATE 0", "302 1 1350 2591", {}, "`ASK:INTernal:RATE`"},
        {2591, {}, "PSK:PHAS -1", "302 1 1359 2591", {}, "`PSK:PHASe`"},
        {2592, {}, "FSK:INT:RATE 2e6", "302 1 1355 2592", {}, "`FSK:INTernal:RATE`"},
        {2592, {}, "PSK:PHAS 42949673", "302 1 1359 2592", {}, "`PSK:PHASe`"},
        {2595, {"FUNC HARM"}, "HARM:ORD:AMPL 0", "302 1 1321 2595", {}, "`HARMonic:ORDer:AMPLitude`"},
        {2596, {"FUNC HARM"}, "HARM:ORD:AMPL 100", "302 1 1321 2596", {}, "`HARMonic:ORDer:AMPLitude`"},
        {2597, {"FUNC HARM"}, "FREQ 0", "302 1 1286 2597", {}, "`FREQuency`"},
        {2598,
         {"FUNC HARM;:HARM:ORD 3"},
         "FREQ 1e9;FREQ?",
         "302 1 1286 2598",
         {},
         "the highest harmonic in use lowers",
         true,
         {},
         false,
         "+1.166666666660000E+08"},
        {2598, {"FREQ 2e8"}, "FUNC HARM", "302 1 1286 2598 +1.75", {}, "when `FUNCtion HARMonic`"},
        {2598,
         {"FUNC HARM;:HARM:ORD 2;:FREQ 1e8"},
         "HARM:ORD 10",
         "302 1 1286 2598 +3.5",
         {},
         "a higher order (`HARMonic:ORDer`)"},
        {2599, {"FUNC HARM"}, "PER 1e-12", "302 1 1287 2599", {}, "`PERiod`"},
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
        for (const auto& [path, size] : row.grown) {
            root.write(path, "");
            std::filesystem::resize_file(root.onHost(path), size);
        }
    }});
    Lines panel;
    for (const std::string& message : row.setup) {
        const Outcome outcome = service.run(message);
        EXPECT_THAT(outcome.errors, testing::IsEmpty()) << message;
        std::ranges::move(outcome.panel, std::back_inserter(panel));
    }
    const Outcome outcome = row.fromPanel ? service.runFromPanel(row.message) : service.run(row.message);
    EXPECT_EQ(outcome.errors, row.errors) << row.message;
    if (row.reply) {
        EXPECT_THAT(outcome.replies, testing::ElementsAre(*row.reply)) << row.message;
    }
    if (!row.brings.empty()) {
        EXPECT_THAT(outcome.panel, testing::Contains(testing::StartsWith(row.brings))) << row.message;
    }
    for (const int number : row.absent) {
        EXPECT_THAT(outcome.panel, testing::Not(testing::Contains(testing::ResultOf(numberIn, number)))) << row.message;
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
