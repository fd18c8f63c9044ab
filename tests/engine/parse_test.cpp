/*
 * Feeds program messages to the engine and checks how it cuts them into commands and parameters
 * and how it finds the handler for each header. Most cases go through expectCases, which compares
 * call texts and error numbers. In a call text the number after @ is the header suffix and a bar
 * separates parameters. The tests of limits and of error texts ask directly, because they need a
 * parameter count or the full error row.
 */
#include "engine/engine_test.h"

using namespace std::string_literals;

namespace {

using Syntax = EngineTest;
using Search = EngineTest;

// Empty units after a command are passed over, but a message that starts with one gives -101. A
// header error costs only its own unit, so the *OPC behind three bad headers still runs. The s
// suffix keeps the text behind the embedded NUL, which separates commands here.
TEST_F(Syntax, SplitsCommandsAndParameters) {
    expectCases({
        {"FREQ 1000;VOLT 2\n", {"SOUR:FREQ(1000)", "SOUR:VOLT(2)"}},
        {"  DATA   1,2 ,\t3 \r\n", {"SOUR:DATA(1|2|3)"}},
        {"DATA 1,,3,", {"SOUR:DATA(1||3|)"}},
        {"FREQ? ;VOLT? \r\n", {"SOUR:FREQ?", "SOUR:VOLT?"}},
        {"*IDN?\r\n", {"*IDN?"}},
        {"*OPC;;\r\n\n*OPC\0*OPC\n\n"s, {"*OPC", "*OPC", "*OPC"}},
        {"DATA (@1,(2;3)),#HF'F,a#1", {"SOUR:DATA((@1,(2;3))|#HF'F|a#1)"}},
        {"DATA (1,2\n", {"SOUR:DATA((1,2)"}},
        {"\n", {}, {-101}},
        {";*OPC", {"*OPC"}, {-101}},
        {"SOUR::FREQ 1;FREQ: 2;" + std::string(40, 'A') + ";*OPC", {"*OPC"}, {-101, -101, -101}},
    });
}

// A quote opens a string only at the start of a parameter. In it's,1 the quote is plain text, so
// the comma still separates, while a doubled quote inside a string does not end it.
TEST_F(Syntax, TakesStringsWhole) {
    expectCases({
        {R"(DATA "a;b",x)", {R"(SOUR:DATA("a;b"|x))"}},
        {R"(DATA "a;*OPC")", {R"(SOUR:DATA("a;*OPC"))"}},
        {"DATA \"a;*OPC\"\r\n", {R"(SOUR:DATA("a;*OPC"))"}},
        {R"(DATA 'a;*OPC' , "it's";*OPC)", {R"(SOUR:DATA('a;*OPC'|"it's"))", "*OPC"}},
        {R"(DATA "a"",b","")", {R"(SOUR:DATA("a"",b"|""))"}},
        {"DATA it's,1;*OPC", {"SOUR:DATA(it's|1)", "*OPC"}},
    });
}

// In #15ab;cd the 1 announces one count digit and the 5 five bytes, so the semicolon is data. A
// zero count, too few digits or too few bytes give -161, and the units after such a block are not
// run.
TEST_F(Syntax, TakesBlocksByTheirCount) {
    expectCases({
        {"DATA #15ab;cd,1;*OPC", {"SOUR:DATA(#15ab;cd|1)", "*OPC"}},
        {"DATA it's,(a'),#16\n*OPC\n;*OPC\n", {"SOUR:DATA(it's|(a')|#16\n*OPC\n)", "*OPC"}},
        {"DATA 1, #204\n\0  \r\n"s, {"SOUR:DATA(1|#204\n\0  )"s}},
        {"*OPC;DATA #3abc;*OPC", {"*OPC"}, {-161}},
        {"DATA #10", {}, {-161}},
        {"DATA #15abcd", {}, {-161}},
        {"DATA #9123", {}, {-161}},
    });
}

TEST_F(Syntax, RunsNothingOfACommandBeyondTheLimits) {
    u32 count = 0;
    // The handler keeps just the parameter count, so the huge accepted messages need no equally
    // huge expected text.
    instrument.bodies["SOUR:DATA"] = [&] {
        count = SCP_GetParaNum();
        return SCP_OK;
    };
    std::string list = "DATA 1";
    // The list already holds one value, so counting from 1 adds 20,479 more and makes 20,480.
    for (int i = 1; i < 20'480; ++i)
        list += ",1";
    ask(list);
    EXPECT_EQ(count, 20'480U);
    ask("DATA " + std::string(511'999, '1'));
    EXPECT_EQ(count, 1U);
    // Drops the calls logged so far, which expectCases would otherwise hold against its first
    // case.
    instrument.takeCalls();

    expectCases({
        {list + ",1;*OPC", {"*OPC"}, {-223}},
        {"DATA " + std::string(511'999, '1') + "\n", {}, {-223}},
        {std::string(513'024, 'A'), {}, {-223}},
    });
}

// SOURC2 is neither the short nor the long form; it still matches, but with suffix 0. The suffixes
// -1 and 4294967297 both read as -2; wrapped to 32 bits, the second would have passed for 1.
TEST_F(Search, MatchesFormsSuffixesAndDefaults) {
    expectCases({
        {"sour:freq?;:SOURCE:FREQUENCY?;:frequency 1", {"SOUR:FREQ?", "SOUR:FREQ?", "SOUR:FREQ(1)"}},
        {"SOUR2:FREQ;:SOURCE12:FREQ;:SOURC2:FREQ", {"SOUR:FREQ@2", "SOUR:FREQ@12", "SOUR:FREQ@0"}},
        {"SOUR-1:FREQ;:SOUR4294967297:FREQ", {"SOUR:FREQ@-2", "SOUR:FREQ@-2"}},
        {"DISP?;:DISPLAY?;:DISP ON", {"DISP:STAT?", "DISP:STAT?", "DISP:STAT(ON)"}},
        {"DISP:TEXT a;:DISP:TEXT?;:DISP:TEXT:CLE", {"DISP:TEXT(a)", "DISP:TEXT?", "DISP:TEXT:CLE"}},
        {"INIT2;:INIT:ALL", {"INIT:IMM:ALL@2", "INIT:IMM:ALL"}},
        {"OUTP1?;:OUTP2?;:OUTP?", {"OUTP:STAT?@1", "OUTP:STAT?@2", "OUTP:STAT?"}},
        {"FOO?;:OUTP1 ON", {"OUTP:STAT@1(ON)"}, {-113}},
    });
}

// A unit without a leading colon is searched from where the last command was found and inherits
// its suffix, so VOLT after SOUR2:FREQ gets 2. A leading colon, a common command such as *OPC or a
// failed search returns to the root: after FREQ:CENT the first VOLT fails and the second is found.
TEST_F(Search, GoesOnFromThePathOfTheLastCommand) {
    expectCases({
        {"SOUR2:FREQ 1;VOLT 2;:VOLT 3", {"SOUR:FREQ@2(1)", "SOUR:VOLT@2(2)", "SOUR:VOLT(3)"}},
        {"SOUR2:FREQ:CENT 1;SPAN 2", {"SOUR:FREQ:CENT@2(1)", "SOUR:FREQ:SPAN@2(2)"}},
        {"SOUR2:FREQ 1;*OPC;VOLT 2", {"SOUR:FREQ@2(1)", "*OPC", "SOUR:VOLT(2)"}},
        {"SOUR2:FREQ 1;INIT", {"SOUR:FREQ@2(1)", "INIT:IMM:ALL"}},
        {"SOUR2:INIT;ALL;:SOUR:INIT3;:SOUR2:INIT:FOO;:INIT",
         {"INIT:IMM:ALL@2", "INIT:IMM:ALL@2", "INIT:IMM:ALL@3", "INIT:IMM:ALL"},
         {-113}},
        {"OUTP1 ON;OUTP2 ON;LOAD 50", {"OUTP:STAT@1(ON)", "OUTP:STAT@2(ON)", "OUTP:LOAD@2(50)"}},
        {"ITEM:JUMP;WAVE?;WAVE", {"SOUR:ITEM:JUMP", "SOUR:ITEM:WAVE?", "SOUR:ITEM:WAVE"}},
        {"FREQ 1;OUTP1 ON", {"SOUR:FREQ(1)"}, {-113}},
        {"FREQ:CENT 1;VOLT 2;VOLT 3", {"SOUR:FREQ:CENT(1)", "SOUR:VOLT(3)"}, {-113}},
    });
}

TEST_F(Search, NamesTheKindOfFailure) {
    const char* noKeyword = R"(-113,"Undefined header; keyword cannot be found")";
    const char* noCommand = R"(-113,"Undefined header; command cannot be found")";
    // The two -113 texts differ only after the semicolon, so the whole rows are compared and not
    // just their numbers.
    const std::pair<const char*, const char*> cases[] = {
        {"FREQU 1", noKeyword},       {"FREQ:FOO", noKeyword},  {"FREQ:VOLT 1", noKeyword},
        {"SYST?", noKeyword},         {"ALL:STAT?", noKeyword}, {"ALL:FOO", noCommand},
        {"OUTP:LOAD:FOO", noCommand}, {"DISPXYZ?", noKeyword},  {"SYST", R"(-110,"Command header error")"},
    };
    for (const auto& [message, row] : cases) {
        ask(message);
        EXPECT_EQ(support::takeErrors(slot), Texts{row}) << message;
    }
    // Calls pile up over the loop, so one check at the end catches a handler that any of the
    // messages ran.
    EXPECT_EQ(instrument.takeCalls(), Texts{});
}

} // namespace
