// Every row of the warnings page held to the service: for each number, a short conversation that brings it, or, for a
// number that no command sends, one that meets the row's condition and shows what comes instead.
#include "support/setup_record.h"
#include "system/reference_pages.h"
#include "system/service_test.h"

#include <filesystem>
#include <functional>
#include <map>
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
    /// Prepares the root before the start, for files too large to be spelt out as `files`.
    std::function<void(const support::TempRoot&)> prepare = {};
    /// The service's own settings, such as a factory password.
    std::map<std::string, std::string> settings = {};
    /// Numbers that the message must not bring, where the page says that another line, or none, comes in their place.
    std::vector<int> without = {};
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

std::string repeated(std::string_view text, size_t times) {
    std::string all;
    for (size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// Numbers 2800 and above.
std::vector<Row> rowsFrom2800() {
    const std::string PRBS = ":FUNC:ADV:PRBS:";
    const std::string SEQ = ":FUNC:ADV:SEQ:";
    const std::string MTON = ":FUNC:ADV:MTON:";
    const std::string MPUL = ":FUNC:ADV:MPUL:";
    const std::string IQ = ":FUNC:ADV:IQ:";
    const std::string ARB = ":FUNC:ADV:ARB:";
    const std::string PATT = ":FUNC:ADV:PATT:";
    const std::string USER = "/data/UserData/";
    // A unit that reaches 1 GHz in the high-bandwidth mode.
    const auto nco = [](const support::TempRoot& root) {
        support::writeSetupText(root, "TARVO TECHNOLOGIES,WX3712,WX35170400011,2025-02-14,1000000000000000,"
                                      "300000000000000,5000000000000,120000000000000,100000000000000,"
                                      "175000000000000,1,1000,,2,1250000000000000,false,2000,-2000\n");
    };
    return {
        {2802, {PRBS + "STAT ON"}, PRBS + "EDGE 1e-10", "302 1 1433 2802 +2.000000000000000E-09", {}, "`PRBS:EDGE`"},
        {2803, {PRBS + "STAT ON"}, PRBS + "EDGE 1", "302 1 1433 2803 +8.000000000000000E-07", {}, "`PRBS:EDGE`"},
        {2803,
         {PRBS + "STAT ON;EDGE 10ns"},
         PRBS + "RATE 1e9",
         "302 1 1433 2803 +2.600000000000000E-09",
         {},
         "a faster `PRBS:RATE`"},
        {2804, {SEQ + "STAT ON;ADD"}, SEQ + "ITEM:GOTO 1,0", "302 1 1428 2804 1 1", {}, "`SEQuence:ITEM:GOTO`"},
        {2805, {SEQ + "STAT ON;ADD"}, SEQ + "ITEM:GOTO 1,9", "302 1 1428 2805 1 2", {}, "`SEQuence:ITEM:GOTO`"},
        {2806, {SEQ + "STAT ON;ADD"}, SEQ + "ITEM:JUMP 1,0", "302 1 1426 2806 1 1", {}, "`SEQuence:ITEM:JUMP`"},
        {2807, {SEQ + "STAT ON;ADD"}, SEQ + "ITEM:JUMP 1,9", "302 1 1426 2807 1 2", {}, "`SEQuence:ITEM:JUMP`"},
        {2808, {PATT + "STAT ON;DATA KDC,K28.5;B8B10:STAT ON"}, PATT + "DATA BIN,01", "301 2808", {}, "`PATTern:DATA`"},
        {2808,
         {PATT + "STAT ON;DATA KDC,K28.5;B8B10:STAT ON"},
         PATT + "UID:TYPE HEX",
         "301 2808",
         {},
         "`PATTern:UIData:TYPE`"},
        {2809, {PATT + "STAT ON;DATA HEX,A5;B4B5:STAT ON"}, PATT + "DATA KDC,K28.5", "301 2809", {}, "`PATTern:DATA`"},
        {2809,
         {PATT + "STAT ON;DATA HEX,A5;B4B5:STAT ON", PATT + "SOUR FILE"},
         PATT + "FILE:PATH INT:/Symbols.txt",
         "301 2809",
         {},
         "`PATTern:FILE:PATH`",
         true,
         {{USER + "Symbols.txt", "SK28.5"}}},
        {2812, {MTON + "STAT ON"}, MTON + "LOW 0", "302 1 1807 2812 +1.000000000000000E+03", {}, "`MTONe:LOW`"},
        {2813, {MTON + "STAT ON"}, MTON + "LOW 1e12", "302 1 1807 2813 +4.990000000000000E+08", {}, "`MTONe:LOW`"},
        {2814, {MTON + "STAT ON"}, MTON + "SPAC 0", "302 1 1745 2814 +1.000000000000000E+03", {}, "`MTONe:SPACing`"},
        {2815, {MTON + "STAT ON"}, MTON + "SPAC 1e12", "302 1 1745 2815 +4.990000000000000E+08", {}, "`MTONe:SPACing`"},
        {2816, {MTON + "STAT ON"}, MTON + "NUMB 0", "302 1 1744 2816 +2.000000000000000E+00", {}, "`MTONe:NUMBer`"},
        {2817,
         {MTON + "STAT ON"},
         MTON + "NUMB 100000",
         "302 1 1744 2817 +1.600000000000000E+01",
         {},
         "`MTONe:NUMBer`"},
        {2817,
         {MTON + "STAT ON"},
         MTON + "TONE:POW 17,-5",
         "",
         {-109},
         "brings no notice: it is refused with -109",
         true,
         {},
         false,
         {},
         {},
         {2816, 2817}},
        {2818,
         {MTON + "STAT ON"},
         MTON + "TONE:POW 2,-25",
         "302 1 1805 2818 2 -2.000000000000000E+01",
         {},
         "`MTONe:TONE:POWer`"},
        {2819,
         {MTON + "STAT ON"},
         MTON + "TONE:POW 2,5",
         "302 1 1805 2819 2 +0.000000000000000E+00",
         {},
         "`MTONe:TONE:POWer`"},
        {2820,
         {MTON + "STAT ON"},
         MTON + "TONE:PHAS 2,-10",
         "302 1 1806 2820 2 +0.000000000000000E+00",
         {},
         "`MTONe:TONE:PHASe`"},
        {2821,
         {MTON + "STAT ON"},
         MTON + "TONE:PHAS 2,400",
         "302 1 1806 2821 2 +3.600000000000000E+02",
         {},
         "`MTONe:TONE:PHASe`"},
        {2822, {MTON + "STAT ON"}, MTON + "APPL", "301 2822", {}, "`MTONe:APPLy`"},
        {2822, {}, MTON + "STAT ON", "301 2822", {}, "its `STATe ON`"},
        {2823, {MPUL + "STAT ON"}, MPUL + "APPL", "301 2823", {}, "`MPULse:APPLy`"},
        {2823, {MPUL + "STAT ON"}, MPUL + "TRIG:SOUR TIM", "301 2823", {}, "a change of its trigger source"},
        {2824, {SEQ + "STAT ON"}, SEQ + "TIM 1e6", "302 1 1817 2824 +8.000000000000000E+03", {}, "`SEQuence:TIMer`"},
        {2825, {SEQ + "STAT ON"}, SEQ + "TIM 1us", "302 1 1817 2825 +4.000000000000000E-06", {}, "`SEQuence:TIMer`"},
        {2826,
         {MPUL + "STAT ON"},
         MPUL + "TRIG:TIM 1e6",
         "302 1 1819 2826 +8.000000000000000E+03",
         {},
         "`MPULse:TRIGger:TIMer`"},
        {2827,
         {MPUL + "STAT ON"},
         MPUL + "TRIG:TIM 0",
         "302 1 1819 2827 +5.000200000000000E-01",
         {},
         "`MPULse:TRIGger:TIMer`"},
        {2827,
         {MPUL + "STAT ON;TRIG:SOUR TIM;TIM 0"},
         MPUL + "NUMB 4",
         "302 1 1819 2827 +5.000400000000000E-01",
         {},
         "a longer pulse train"},
        {2827,
         {MPUL + "STAT ON;TRIG:SOUR TIM;TIM 0"},
         MPUL + "HWID 1,1e-4",
         "302 1 1819 2827 +5.001150000000000E-01",
         {},
         "`HWIDth`"},
        {2827,
         {MPUL + "STAT ON;TRIG:TIM 0", MPUL + "NUMB 4"},
         MPUL + "TRIG:SOUR TIM",
         "302 1 1819 2827 +5.000400000000000E-01",
         {},
         "the choice of the timer"},
        {2828,
         {IQ + "STAT ON"},
         IQ + "SIGN:LENG 3e7",
         "302 1 1814 2828 +2.000000000000000E+07",
         {},
         "`IQ:SIGNal:LENGth`"},
        {2829,
         {IQ + "STAT ON"},
         IQ + "SIGN:LENG 1",
         "302 1 1814 2829 +1.000000000000000E+01",
         {},
         "`IQ:SIGNal:LENGth`"},
        {2830,
         {IQ + "STAT ON"},
         IQ + "SIGN:RATE 1e9",
         "302 1 1743 2830 +1.000000000000000E+08",
         {},
         "`IQ:SIGNal:RATE`"},
        {2831, {IQ + "STAT ON"}, IQ + "SIGN:RATE 1", "302 1 1743 2831 +1.000000000000000E+02", {}, "`IQ:SIGNal:RATE`"},
        {2832, {IQ + "STAT ON"}, IQ + "SOUR:ALPH 2", "302 1 1741 2832 +1.000000000000000E+00", {}, "`IQ:SOURce:ALPHa`"},
        {2833, {IQ + "STAT ON"}, IQ + "SOUR:ALPH 0", "302 1 1741 2833 +5.000000000000000E-02", {}, "`IQ:SOURce:ALPHa`"},
        {2834, {IQ + "STAT ON"}, IQ + "SOUR:OVER 99", "302 1 1742 2834 +1.600000000000000E+01", {}, "`IQ:SOURce:OVER`"},
        {2835, {IQ + "STAT ON"}, IQ + "SOUR:OVER 0", "302 1 1742 2835 +1.000000000000000E+00", {}, "`IQ:SOURce:OVER`"},
        {2836,
         {IQ + "STAT ON"},
         IQ + "SIGN:CENT 1e9",
         "302 1 1413 2836 +5.000000000000000E+08",
         {},
         "`IQ:SIGNal:CENTer`"},
        {2837,
         {IQ + "STAT ON"},
         IQ + "SIGN:CENT -1",
         "302 1 1413 2837 +0.000000000000000E+00",
         {},
         "`IQ:SIGNal:CENTer`"},
        {2841,
         {},
         "MMEM:MOVE a.arb,taken.arb",
         "301 2841",
         {-257},
         "`MMEMory:MOVE`",
         true,
         {{USER + "a.arb", "a"}, {USER + "taken.arb", "t"}}},
        {2841,
         {},
         "MMEM:STOR:DATA 1,INT:/a.seq",
         "301 2841",
         {-257},
         "`MMEMory:STORe:DATA`",
         true,
         {{USER + "a.seq", ""}}},
        {2844, {}, ARB + "STAT ON", "301 2844", {}, "before any `ARB:LOAD`"},
        {2846, {IQ + "STAT ON"}, IQ + "APPL", "301 2846", {}, "`IQ:APPLy`"},
        {2846, {}, IQ + "STAT ON", "301 2846", {}, "its `STATe ON`"},
        {2847, {SEQ + "STAT ON"}, "TRIG", "301 2847", {}, "`TRIGger`"},
        {2848, {MPUL + "STAT ON"}, "TRIG", "301 2848", {}, "`TRIGger`"},
        {2850, {PATT + "STAT ON"}, PATT + "APPL", "301 2850", {}, "`PATTern:APPLy`"},
        {2890, {ARB + "STAT ON"}, ARB + "LOAD \"INT:/wave.arb\"", "301 2890", {}, "quoted"},
        {2890,
         {ARB + "STAT ON"},
         ARB + "LOAD INT:/bad.csv",
         "301 2890",
         {},
         "cannot be read",
         true,
         {{USER + "bad.csv", repeated("1\n", 40) + "nan\n"}}},
        {2891, {ARB + "STAT ON"}, ARB + "LOAD INT:/missing.arb", "301 2891", {}, "does not exist"},
        {2892,
         {SEQ + "STAT ON"},
         SEQ + "ITEM:WAVE 1,INT:/" + std::string(200, 'n') + ".arb",
         "302 1 1855 2892 2.000000000000000e+02",
         {},
         "longer than 200 characters",
         true,
         {{USER + std::string(200, 'n') + ".arb", std::string(480, 'x')}}},
        {2893, {ARB + "STAT ON"}, ARB + "SRAT 2e9", "302 1 1828 2893 +1.250000000000000E+09", {}, "`ARB:SRATe`"},
        {2894, {ARB + "STAT ON"}, ARB + "SRAT 1e-9", "302 1 1828 2894 +1.000000000000000E-06", {}, "`ARB:SRATe`"},
        {2895,
         {ARB + "STAT ON"},
         ARB + "LOAD INT:/long.arb",
         "302 1 1857 2895 1.342177280000000e+08",
         {},
         "134,217,728 with the output type `SND`",
         true,
         {},
         false,
         [](const support::TempRoot& root) {
             root.write("/data/UserData/long.arb", "");
             std::filesystem::resize_file(root.onHost("/data/UserData/long.arb"), 2 * 134'217'729);
         }},
        {2895,
         {"SYST:MODE AMP", ARB + "STAT ON"},
         ARB + "LOAD INT:/long.arb",
         "302 1 1857 2895 2.684354560000000e+08",
         {},
         "268,435,456 with `HBW` and `AMP`",
         true,
         {},
         false,
         [](const support::TempRoot& root) {
             root.write("/data/UserData/long.arb", "");
             std::filesystem::resize_file(root.onHost("/data/UserData/long.arb"), 2 * 268'435'457LL);
         }},
        {2896,
         {ARB + "STAT ON"},
         ARB + "LOAD INT:/short.arb",
         "302 1 1857 2896 3.200000000000000e+01",
         {},
         "fewer than 32 points",
         true,
         {{USER + "short.arb", std::string(63, 'x')}}},
        {2897,
         {PATT + "STAT ON;SOUR FILE"},
         PATT + "FILE:PATH INT:/short.txt",
         "301 2897",
         {},
         "its kind letter alone",
         true,
         {{USER + "short.txt", "B"}}},
        {2897,
         {PATT + "STAT ON;SOUR FILE"},
         PATT + "FILE:PATH INT:/missing.txt",
         "301 2799",
         {},
         "A missing file brings 2799 and 2798 instead",
         true,
         {},
         false,
         {},
         {},
         {2897}},
        {2898, {"SOUR2:FUNC:ADV:IQ:STAT ON"}, "DISP:FOC CH4", "301 2898", {}, "a focus on it (`DISPlay:FOCus`"},
        {2912,
         {},
         "SYST:FACT:ENT? THIRTEEN-CHAR",
         "301 2912",
         {},
         "`SYSTem:FACTory:ENTer?`",
         true,
         {},
         false,
         {},
         {{"HARROWMERE_FACTORY_PASSWORD", "Thirteen-char"}}},
        {2913,
         {},
         "SYST:FACT:ENT? Thirteen-char",
         "301 2913",
         {},
         "`SYSTem:FACTory:ENTer?`",
         true,
         {},
         false,
         {},
         {{"HARROWMERE_FACTORY_PASSWORD", "Thirteen-char"}}},
        {2924,
         {PATT + "STAT ON;SOUR FILE"},
         PATT + "FILE:PATH INT:/plain.txt",
         "301 2924",
         {},
         "`B`, `H` or `S`",
         true,
         {{USER + "plain.txt", "0101"}}},
        {2925,
         {MTON + "STAT ON;TONE:STAT 1,OFF;STAT 3,OFF"},
         MTON + "TONE:STAT 2,OFF",
         "301 2925",
         {},
         "`MTONe:TONE:STATe OFF`"},
        {2927,
         {PATT + "STAT ON", "OUTP ON", PATT + "RATE 5", PATT + "DATA HEX,XY"},
         PATT + "STAT ON",
         "301 2927",
         {},
         "the output was switched off"},
        {2928, {IQ + "STAT ON;SIGN:LENG 20"}, IQ + "SOUR:TYPE 8PSK", "301 2928", {}, "no whole number of symbols"},
        {2929, {IQ + "STAT ON;SOUR:OVER MAX"}, IQ + "SIGN:RATE MAX", "301 2929", {}, "`IQ:SIGNal:RATE`"},
        {2932, {}, "MMEM:MDIR \"INT:/two words\"", "301 2932", {-257}, "`MMEMory:MDIRectory`"},
        {2936, {"SOUR2:FREQ:COUP:OFFS 1e7;STAT ON"}, "SOUR2:FUNC RAMP", "301 2949", {}, "2949", false},
        {2936, {"SOUR2:FUNC RAMP;:SOUR2:FREQ:COUP ON"}, "SOUR2:FREQ:COUP:OFFS 1e8", "301 2949", {}, "coupling", false},
        {2937,
         {"SOUR2:FREQ:COUP ON;:SOUR2:VOLT:COUP:OFFS 12;STAT ON"},
         "SOUR2:FREQ 200e6",
         "301 2937",
         {},
         "coupled channel's own frequency"},
        {2938,
         {"SOUR2:PHAS:COUP ON"},
         "SOUR2:PHAS:COUP:OFFS 800",
         "302 2 1578 2582 +7.200000000000000E+02",
         {},
         "720",
         false},
        {2939,
         {"SOUR2:FREQ:COUP:OFFS 349999999.9995;STAT ON;:SOUR3:FREQ:COUP:MODE RAT;RAT 0.001"},
         "SOUR3:FREQ:COUP ON",
         "301 2949",
         {},
         "2949",
         false},
        {2940,
         {"SOUR2:FREQ:COUP ON;:SOUR2:VOLT 0.4;VOLT:OFFS 1.9;:SOUR2:VOLT:COUP:MODE RAT;RAT 200;STAT ON"},
         "SOUR2:FREQ 300e6",
         "301 2940",
         {},
         "coupled channel's own frequency"},
        {2941,
         {"SOUR2:PHAS:COUP:OFFS 359.99;STAT ON;:SOUR3:PHAS:COUP:MODE RAT;RAT 0.5"},
         "SOUR3:PHAS:COUP ON",
         "301 2941",
         {},
         "when it is switched on (`PHASe:COUPle ON`)"},
        {2941,
         {"SOUR2:PHAS:COUP:OFFS 300;STAT ON;:SOUR3:PHAS:COUP:MODE RAT;RAT 0.5;STAT ON"},
         "SOUR2:PHAS:COUP:OFFS 359.99",
         "301 2941",
         {},
         "a lower channel's phase coupling is switched on or its offset"},
        {2943,
         {PATT + "STAT ON;UID:TYPE KDC", PATT + "UID K28.5,D32.0"},
         PATT + "APPL",
         "301 2943",
         {},
         "`PATTern:APPLy`"},
        {2945, {IQ + "STAT ON"}, IQ + "POW 30", "302 1 1861 2945 +2.390000000000000E+01", {}, "`IQ:POWer`"},
        {2945,
         {IQ + "STAT ON;POW MAX"},
         IQ + "SIGN:CENT 300MHz",
         "302 1 1861 2945 +1.000000000000000E+01",
         {},
         "`IQ:SIGNal:CENTer`"},
        {2946, {IQ + "STAT ON"}, IQ + "POW -100", "302 1 1861 2946 -5.600000000000000E+01", {}, "`IQ:POWer`"},
        {2947,
         {"MMEM:ARB:DATA:DAC wave.arb,HEAD" + repeated(",100", 32)},
         "MMEM:LOAD:DATA 1,INT:/wave.arb",
         "301 2947",
         {-250},
         "-250"},
        {2949,
         {"SOUR3:FREQ:COUP:OFFS -200e6;STAT ON;:SOUR2:FREQ:COUP:OFFS 200e6"},
         "SOUR2:FREQ:COUP ON",
         "301 2949",
         {},
         "or coupling makes first"},
        {2949,
         {"SOUR2:FREQ:COUP:OFFS -200e6;STAT ON;:SOUR3:FREQ:COUP:OFFS 200e6"},
         "SOUR3:FREQ:COUP ON",
         "301 2949",
         {},
         "for every reference value that the other couplings leave"},
        {2957, {}, "CAL:DATA:CLR 15", "301 2957", {}, "`CALibration:DATA:CLR`"},
        {2962, {ARB + "STAT ON"}, ARB + "EDGE 1e-12", "302 1 1872 2962 +2.000000000000000E-09", {}, "`ARB:EDGE`"},
        {2962,
         {ARB + "FILT EDG;EDGE 1"},
         ARB + "SRAT 2e9",
         "302 1 1872 2962 +6.000000000000000E-10",
         {},
         "a change of `SRATe`"},
        {2962, {SEQ + "STAT ON"}, SEQ + "EDGE 1e-10", "302 1 1402 2962 +2.000000000000000E-09", {}, "`SEQuence:EDGE`"},
        {2963, {ARB + "STAT ON"}, ARB + "EDGE 1", "302 1 1872 2963 +8.000000000000000E-07", {}, "`ARB:EDGE`"},
        {2963, {SEQ + "STAT ON"}, SEQ + "EDGE 1", "302 1 1402 2963 +8.000000000000000E-07", {}, "`SEQuence:EDGE`"},
        {2963,
         {ARB + "FILT EDG;EDGE 1"},
         ARB + "SRAT 250e6",
         "302 1 1872 2963 +3.200000000000000E-09",
         {},
         "a faster `SRATe`"},
        {2965,
         {PATT + "STAT ON;SOUR FILE"},
         PATT + "FILE:PATH INT:/long.txt",
         "301 2965",
         {},
         "67,108,864",
         true,
         {},
         false,
         [](const support::TempRoot& root) {
             root.write("/data/UserData/long.txt", "B" + std::string(0x4000000, '0'));
         }},
        {2966,
         {PATT + "STAT ON;SOUR FILE"},
         PATT + "FILE:PATH INT:/long.txt",
         "301 2966",
         {},
         "12,582,912",
         true,
         {},
         false,
         [](const support::TempRoot& root) {
             root.write("/data/UserData/long.txt", "H" + std::string(0xC00000, '0'));
         }},
        {2967,
         {PATT + "STAT ON;SOUR FILE"},
         PATT + "FILE:PATH INT:/long.txt",
         "301 2967",
         {},
         "12,582,912",
         true,
         {},
         false,
         [](const support::TempRoot& root) {
             root.write("/data/UserData/long.txt", "S" + std::string(0xC00000, ','));
         }},
        {2969, {}, "OUTP:SKEW:TIME 1", "302 101 1849 2969 +2.000000000000000E+02", {}, "`OUTPut:SKEW:TIME`"},
        {2970, {}, "OUTP:SKEW:TIME -1", "302 101 1849 2970 -2.000000000000000E+02", {}, "`OUTPut:SKEW:TIME`"},
        {2973, {"SOUR1:FUNC PULS"}, "SOUR2:FREQ:COUP ON", "301 2973", {}, "`FREQuency:COUPle ON`"},
        {2973, {"SOUR2:FUNC DC"}, "SOUR2:VOLT:COUP ON", "301 2973", {}, "`VOLTage:COUPle ON`"},
        {2974, {"SOUR2:VOLT:COUP ON"}, "SOUR2:FUNC PULS", "301 2429", {}, "2429", false},
        {2974, {"SOUR2:FUNC HARM"}, "SOUR2:VOLT:COUP ON", "301 2973", {}, "2973", false},
        {2975, {"SOUR2:PHAS:COUP ON"}, "SOUR2:FUNC NOIS", "301 2433", {}, "2433", false},
        {2975, {"SOUR2:FUNC DC"}, "SOUR2:PHAS:COUP ON", "301 2973", {}, "2973", false},
        {2976, {}, "MMEM:STOR:DATA 1,INT:/b!.csv", "301 2976", {-257}, "`MMEMory:STORe:DATA`"},
        {2982, {"OUTP2 ON"}, "PHAS:SYNC", "301 2982", {}, "`PHASe:SYNChronize`"},
        {2983, {"SOUR2:MODE MOD;:OUTP2 ON"}, "PHAS:SYNC", "302 2 1299 2983 2", {}, "modulates"},
        {2984, {"SOUR3:MODE BURS;:OUTP3 ON"}, "PHAS:SYNC", "302 3 1299 2984 3", {}, "bursts"},
        {2985, {"SOUR4:FUNC:ADV ON;:OUTP4 ON"}, "PHAS:SYNC", "302 4 1299 2985 4", {}, "advanced mode"},
        {2987,
         {"FUNC SQU"},
         "FUNC:SQU:TRAN:TIME 1",
         "302 1 1901 2987 +1.000000000000000E-09",
         {},
         "`SQUare:TRANsition:TIME`"},
        {2988,
         {"FUNC SQU"},
         "FUNC:SQU:TRAN:TIME 0",
         "302 1 1901 2988 +8.000000000000000E-10",
         {},
         "`SQUare:TRANsition:TIME`"},
        {2989,
         {ARB + "STAT ON"},
         ARB + "LOAD INT:/long.txt,ENT,VOL",
         "302 1 1857 2989 8.388608000000000e+06",
         {},
         "8,388,608",
         true,
         {},
         false,
         [](const support::TempRoot& root) { root.write("/data/UserData/long.txt", repeated("1\n", 8'388'609)); }},
        {2991,
         {ARB + "STAT ON"},
         ARB + "LOAD INT:/long.csv",
         "302 1 1857 2991 1.048576000000000e+06",
         {},
         "1,048,576",
         true,
         {},
         false,
         [](const support::TempRoot& root) { root.write("/data/UserData/long.csv", repeated("1\n", 1'048'577)); }},
        {2993,
         {"MMEM:STOR:STAT INT:/amp.sta", "SYST:MODE AMP"},
         "MMEM:LOAD:STAT INT:/amp.sta",
         "301 2993",
         {-250},
         "`MMEMory:LOAD:STATe` queues -250"},
        {2993, {"*SAV 1", "SYST:MODE AMP"}, "*RCL 1", "301 2993", {-200}, "`*RCL` -200"},
        {3000,
         {"SYST:MODE HBW", "FREQ 600MHz"},
         "OUTP:DEB ON",
         "301 3000",
         {},
         "`OUTPut:DEBounce ON` there is refused",
         true,
         {},
         false,
         nco},
        {3000,
         {"SYST:MODE HBW", "OUTP:DEB ON"},
         "FREQ 600MHz",
         "301 3000",
         {},
         "a change to such a frequency switches it off",
         true,
         {},
         false,
         nco},
        {3002, {"OUTP2 ON"}, "SYST:ROSC:SOUR EXT", "301 3002", {}, "`SYSTem:ROSCillator:SOURce`"},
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

    RunningService service({.settings = row.settings, .prepare = [&](const support::TempRoot& root) {
                                for (const auto& [path, content] : row.files)
                                    root.write(path, content);
                                if (row.prepare)
                                    row.prepare(root);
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
    for (const std::string& line : outcome.panel)
        EXPECT_THAT(row.without, testing::Not(testing::Contains(numberIn(line)))) << line << " after " << row.message;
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
