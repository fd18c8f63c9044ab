// Walks all rows of commands.def on every kind of instrument. The exact form of replies, the limits and the effects on
// the hardware are left to the tests of each subject.

#include "support/setup_record.h"
#include "system/service_test.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

namespace {

// ---- The commands

struct Row {
    std::string_view path;
    std::string_view count;
    std::string_view channelRule;
    std::string_view adapter;
    std::string_view keywords;   ///< what the reference says the command takes in place of a value
    std::string_view note;       ///< when the reference says that the query answers nothing, or what a setting does
                                 ///< outside its mode
    std::string_view parameters; ///< their names in order, as the reference gives them
    std::string_view reply;      ///< the fields of a reply of several values, as the reference gives them, and a blank
                                 ///< after them where the reply ends in one

    bool endsInBlank() const { return reply.ends_with(' '); }
    std::string_view fields() const { return reply.substr(0, reply.size() - (endsInBlank() ? 1 : 0)); }
    /// The form of a reply for one value or member: empty for a plain value.
    std::string_view oneForm() const {
        const std::string_view all = fields();
        return all.starts_with("ALL: ") ? std::string_view() : all.substr(0, all.find("; ALL: "));
    }
    /// The form of a reply to a query of ALL: empty where there is none.
    std::string_view allForm() const {
        const std::string_view all = fields();
        const size_t start = all.starts_with("ALL: ") ? 0 : all.find("; ALL: ");
        return start == std::string_view::npos ? std::string_view() : all.substr(all.find("ALL: ", start) + 5);
    }

    bool isStub() const { return adapter == "Stub"; }
    bool isQuery() const { return path.ends_with('?'); }
    /// As the reference says: a command whose first parameter may be left out.
    bool takesNone() const { return parameters.empty() || parameters.starts_with('['); }
    bool hasChannel() const { return channelRule != "NoChannel" && channelRule != "NoSuffix"; }

    /// Short forms, without the optional keywords: "FUNC:SQU:TRAN?".
    std::string shortHeader() const {
        std::string header;
        bool optional = false;
        for (const char c : path) {
            if (c == '[' || c == ']')
                optional = c == '[';
            else if (!optional && c != '<' && c != '>' && (c < 'a' || c > 'z'))
                header += c;
        }
        return header;
    }

    /// Every keyword in full: "SOURce2:FUNCtion:SQUare:TRANsition:STATe?".
    std::string fullHeader(int channel) const {
        std::string header(path);
        std::erase_if(header, [](char c) { return c == '[' || c == ']'; });
        if (const size_t suffix = header.find("<n>"); suffix != std::string::npos)
            header.replace(suffix, 3, channelRule == "NoSuffix" ? "" : std::to_string(channel));
        return header;
    }
};

const std::vector<Row>& rows() {
    static const std::vector<Row> reachable = [] {
        std::vector<Row> all{
#define COMMAND(handler, path, count, channel, adapter, keywords, note, parameters, reply)                             \
    {path, #count, #channel, #adapter, keywords, note, parameters, reply},
#define SPECIAL COMMAND
#include "scpi/scpifunc/commands.def"
#undef COMMAND
#undef SPECIAL
        };
        std::erase_if(all, [](const Row& row) { return row.path.empty(); });
        return all;
    }();
    return reachable;
}

/// Null for a stub too.
const Row* findRow(const std::string& shortHeader) {
    static const auto byHeader = [] {
        std::map<std::string, const Row*> index;
        for (const Row& row : rows()) {
            if (!row.isStub())
                index.emplace(row.shortHeader(), &row);
        }
        return index;
    }();
    const auto found = byHeader.find(shortHeader);
    return found != byHeader.end() ? found->second : nullptr;
}

/// What the note of a query says that it queues where it answers nothing for the first of the cases that `cases` name:
/// the error statement that follows the case's words, ", with -109" or ", without an error".
std::vector<int> errorsOfSilence(const Row& row, std::initializer_list<std::string_view> cases) {
    static const std::regex STATEMENT(R"(, (without an error|with (-\d+)(, then (-\d+))?))");
    for (const std::string_view words : cases) {
        const size_t at = row.note.find(words);
        std::cmatch statement;
        if (at == std::string_view::npos ||
            !std::regex_search(row.note.data() + at, row.note.data() + row.note.size(), statement, STATEMENT))
            continue;
        std::vector<int> errors;
        for (const int group : {2, 4}) {
            if (statement[group].matched)
                errors.push_back(std::stoi(statement[group]));
        }
        return errors;
    }
    ADD_FAILURE() << row.path << " says of none of these cases what it queues";
    return {};
}

// ---- A use of each

enum OutputType { SND, HBW, AMP };

struct Instrument {
    OutputType type;
    int cards;
};

bool anyInstrument(Instrument) {
    return true;
}
bool singleEnded(Instrument instrument) {
    return instrument.type == SND;
}
bool notHighBandwidth(Instrument instrument) {
    return instrument.type != HBW;
}
bool notAmplified(Instrument instrument) {
    return instrument.type != AMP;
}
bool severalCards(Instrument instrument) {
    return instrument.cards > 1;
}
bool fourCards(Instrument instrument) {
    return instrument.cards == 4;
}
/// Two channels are always one group.
bool choosesItsGroup(Instrument instrument) {
    return instrument.cards * (singleEnded(instrument) ? 2 : 1) > 2;
}

enum Expectation {
    /// A query answers. A setting that has a query reads back as its last parameter, and did not before; the query is
    /// given the other parameters.
    WORKS,
    /// Answers nothing and queues no error. For a setting whose query tells something else, or tells it later.
    ACCEPTED,
    REFUSED,
};

struct Use {
    Use(const char* text, Expectation expected = WORKS) : message(text), expectation(expected) {}
    Use(const char* text, const char* expected) : message(text), reply(expected) {}

    const char* message;
    Expectation expectation = WORKS;
    const char* reply = nullptr; ///< what a query must answer, or a setting read back as
};

/// Uses that follow each other on one channel; the first ones make the context for the rest.
struct Group {
    std::string path;
    std::vector<Use> uses;
    bool (*appliesTo)(Instrument) = anyInstrument;
};

// clang-format off
const Group GROUPS[] = {
    {"", {"*IDN?", {"*OPC", ACCEPTED}, {"*OPC?", "1"}, "FREQ 2000", "*SAV 1", "*RST", {"FREQ?", "1000"}, "*RCL 1",
          {"FREQ?", "2000"}}},
    {"MEM:", {"NST?", {"STAT:VAL? 1", "1"}, "STAT:NAME 1,\"FIRST\"", "STAT:CAT?", "STAT:DEL 1", {"STAT:VAL? 1", "0"},
              "STAT:REC:AUTO 1", "STAT:REC:AUTO 0"}},

    {"", {"FREQ 2500", "PER 0.002", "PHAS 45", "VOLT 1", "VOLT:OFFS 0.1", "VOLT:HIGH 0.7", "VOLT:LOW -0.5",
          "VOLT:UNIT VRMS", "VOLT:UNIT VPP", "VOLT:SQU:ENL 1.5", "VOLT:SQU:OFFS 7", "MODE SWE", "MODE CONT"}},
    {"", {"APPL:SQU", "APPL:PULS", "APPL:NOIS", "APPL:DC", "APPL:TRI", "APPL:ARB", "APPL:RAMP", "APPL:SIN 1000,1,0,90",
          {"APPL?", "\"SIN,+1.000000000000000E+03,+1.000000000000000E+00,"
                    "+0.000000000000000E+00,+9.000000000000000E+01\""}}},
    {"", {"FUNC ARB", "FUNC:ARB KAISER", "FUNC RAMP", "FUNC:RAMP:SYMM 30", "FUNC SQU", "FUNC:SQU:PER 0.002",
          "FUNC:SQU:DCYC 30"}},
    {"FUNC:SQU:", {"TRAN 1", "TRAN:TIME 9e-10", "TRAN 0"}, notAmplified},
    {"", {"FUNC PULS", "FUNC:PULS:PER 0.001", "FUNC:PULS:DCYC 30", "FUNC:PULS:WIDT 4e-4", "FUNC:PULS:HOLD DCYC",
          "FUNC:PULS:TRAN:LEAD 1e-8", "FUNC:PULS:TRAN:TRA 2e-8"}},
    {"PWM:", {"STAT 1", "INT:FREQ 20", "INT:FUNC ARB", "INT:FUNC:ARB KAISER", "DEV:DCYC 7", "DEV 2e-5", "SOUR EXT",
              "STAT 0"}},
    {"", {"FUNC HARM", "HARM:ORD 3", "HARM:ORD:AMPL 0.9", "HARM:ORD:PHAS 30", "HARM COMB",
          "HARM:COMB X0110000000000000000", "HARM:COMB:AMPL 3,0.85", "HARM:COMB:PHAS 3,60", "FUNC SIN"}},

    {"", {"MOD 1", "MOD:TYPE PM", "MOD 0"}},
    {"", {"AM:STAT 1", "AM 50", "AM:DSSC 1", "AM:INT:FREQ 20", "AM:INT:FUNC ARB", "AM:INT:FUNC:ARB KAISER",
          "AM:SOUR EXT"}},
    {"", {"FM:STAT 1", "FM 50", "FM:INT:FREQ 20", "FM:INT:FUNC ARB", "FM:INT:FUNC:ARB KAISER", "FM:SOUR EXT"}},
    {"PM:", {"STAT 1", "DEV 50", "INT:FREQ 20", "INT:FUNC ARB", "INT:FUNC:ARB KAISER", "SOUR EXT"}},
    {"ASK:", {"STAT 1", "AMPL 0.9", "INT:RATE 20", "POL NEG", "SOUR EXT", "PORT REAR"}},
    {"FSK:", {"STAT 1", "FREQ 500", "INT:RATE 20", "POL NEG", "SOUR EXT", "PORT REAR"}},
    {"PSK:", {"STAT 1", "PHAS 45", "INT:RATE 20", "POL NEG", "SOUR EXT", "PORT REAR"}},
    {"SUM:", {"STAT 1", "AMPL 20", "INT:FREQ 20", "INT:FUNC ARB", "INT:FUNC:ARB KAISER", {"SOUR CH2", REFUSED},
              "STAT 0"}},
    {"SUM:", {{"SOUR?", "INT"}}, severalCards},
    {"SWE:", {"STAT 1", "TIME 2", "RTIM 0.5", "HTIM 0.25", "HTIM:STAR 0.125", "SPAC STEP", "STEP 5", "SPAC LIN"}},
    {"", {"FREQ:STAR 200", "FREQ:STOP 4000", "FREQ:CENT 3000", "FREQ:SPAN 1000", "OUTP:SYNC 1", "OUTP:SYNC:MODE MARK",
          "MARK:FREQ 3100"}},
    {"BURS:", {"STAT 1", "NCYC 3", "PHAS 30", "INT:PER 0.5", "MODE GAT", "GATE:POL INV", "MODE TRIG"}},
    {"", {"TRIG:SOUR TIM", "TRIG:TIM 0.25", "TRIG:DEL 0.001", "TRIG:COUN 4", "TRIG:SOUR EXT", "TRIG:SLOP NEG",
          "TRIG:SOUR BUS", "INIT:CONT 0", "INIT", "TRIG", "*TRG", "INIT:ALL", "ABOR", "INIT:CONT:ALL 1"}},
    {"", {"OUTP:IDLE TOP", "OUTP:TRIG 1", "OUTP:TRIG:SLOP NEG", "BURS:STAT 0"}},
    {"", {"OUTP 1", "ALL 0", {"OUTP?", "0"}, "OUTP:POL INV", "OUTP:SYNC:POL INV", "OUTP:DEB 0", "OUTP:SKEW:TIME 1e-9"}},
    {"OUTP:", {"LOAD 75", "DIFF 1", "DIFF 0"}, singleEnded},

    {"FUNC:", {"ADV 1", "ADV:TYPE PRBS"}},
    {"FUNC:ADV:ARB:", {"STAT 1", "SRAT 2e6", "FILT EDG", "EDGE 5e-9", "LOAD KAISER"}},
    {"FUNC:ADV:PRBS:", {"STAT 1", "RATE 2e6", "TYPE PRBS9", "EDGE 5e-9"}},
    {"FUNC:ADV:SEQ:", {"STAT 1", "SRAT 2e6", "FILT EDG", "EDGE 5e-9", "TTYP TRA", "TIM 2", "ADD", "INS 1", "DEL",
                       {"COUN?", "2"}, "ITEM:WAVE 2,KAISER", {"ITEM:LENG? 2", "16384"}, "ITEM:PER 2,5",
                       "ITEM:WAIT 2,MAN", "ITEM:EVEN 2,TIM", "ITEM:JUMP 2,FIRS", "ITEM:GOTO 2,END", {"MAN?", "1"},
                       {"APPL", "1"}, "CLE"}},
    {"FUNC:ADV:MPUL:", {"STAT 1", "NUMB 3", "DEL 0.25", "HWID 2,2e-6", "LWID 2,3e-6", "HWID:ALL?", "LWID:ALL?",
                        "EDGE 5e-9", "TRIG:SOUR TIM", "TRIG:TIM 2", "TRIG:TTYP TRA", "IDLE TOP", "APPL"}},
    {"FUNC:ADV:MTON:", {"STAT 1", "NUMB 3", "LOW 2e6", "SPAC 3e6", "SRAT?", "TONE:POW 2,-3", "TONE:PHAS 2,45",
                        "TONE:STAT 2,0", "APPL"}},
    {"FUNC:ADV:PATT:", {"STAT 1", "RATE 2e6", "ENC:TYPE RZ", "UID:TYPE HEX", "UID A5", {"DATA:TYPE?", "HEX"},
                        "B4B5:STAT 1", "DATA KDC,K28.5", "B8B10:STAT 1", "B8B10:DISP NEG", "SOUR FILE",
                        "FILE:PATH INT:/bits.txt", {"FILE:TYPE?", "BIN"}, "APPL"}},
    {"FUNC:ADV:PATT:", {"VOLT:TYPE CMOS1.8"}, notHighBandwidth},
    {"FUNC:ADV:IQ:", {"STAT 1", "SIGN:LENG 100", "SIGN:CTYP PRBS11", "SIGN:CENT 2e6", "SIGN:RATE 2e5", "SOUR:TYPE 8PSK",
                      "SOUR:CTYP GRAY", "SOUR:OVER 8", "SOUR:FILT COS", "SOUR:ALPH 0.5", "POW -3", "APPL"}},

    {"", {"*RST", "SYNC:BENC CH2", "SYNC:BENC CH1"}, severalCards},
    {"SYNC:", {"BUND CH1,1", "BUND CH2,1"}, choosesItsGroup},
    {"SYNC:", {"BUND CH4,1"}, fourCards},
    {"", {"PAR:COPY CH1", "PHAS:SYNC", "TRAC INV", "TRAC OFF"}, severalCards},
    {"FREQ:", {"COUP:MODE RAT", "COUP:RAT 2", "COUP:OFFS 50", "COUP 1"}, severalCards},
    {"PHAS:", {"COUP:MODE RAT", "COUP:RAT 2", "COUP:OFFS 50", "COUP 1"}, severalCards},
    {"VOLT:", {"COUP:MODE RAT", "COUP:RAT 2", "COUP:OFFS 0.5", "COUP 1"}, severalCards},

    {"", {"*RST"}}, // from the default state, in which channel 1 plays the file that LOAD:DATA names
    {"MMEM:", {"USB /storage/udiskh/stick", "MDIR INT:/new", "STOR:STAT INT:/new/a.sta", "LOAD:STAT INT:/new/a.sta",
               "CDIR INT:/new/", "COPY a.sta,b.sta", "MOVE b.sta,c.sta", "DEL c.sta", "CAT?", "CAT:STAT?",
               "ARB:DATA a.arb,END" ",0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1",
               "ARB:DATA:DAC b.arb,END" ",0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1",
               "CAT:DATA:ARB?", "LOAD:DATA 1,INT:/flat.arb", "STOR:DATA 1,c.arb", "STOR:DATA 1,a.seq", "COPY:SEQ a.seq,b.seq",
               "CDIR INT:/", "MDIR INT:/old", "RDIR INT:/old"}},
    {"", {"DISP 0", {"DISP:TEXT \"Hello\"", "Hello"}, "DISP:TEXT:CLE", "DISP:BRIG 33", "DISP:VIEW SING",
          "DISP:UNIT:RATE PER", "DISP:UNIT:PULS WIDT", "DISP:UNIT:SWE CENT", "DISP:UNIT:VOLT HIGH"}},
    {"HCOP:SDUM:", {"DATA:FORM BMP", "DATA:FORM PNG", {"DATA?", ACCEPTED}}}, // this host has no screen
    {"", {"DISP:FOC CH2", "SYST:CHAN:CURR CH1"}, severalCards},
    {"SYST:", {"BEEP", "BEEP:STAT 0", "CHAN:NUMB?", "PST OPEN", "LANG GERM", "TOUC 0", "KLOC 1", "ROSC:SOUR EXT",
               "TRIG:LEV 1.5", {"KEY RAMP", "[RAMP,2]"}, "KEY:CAT?", "ERR?", "VERS?", "HARD?", "FPG?", "XADC?",
               "COMM:USB:INF?", {"TIME 11,12,13", ACCEPTED}, "TIME?", {"DATE 2031,5,17", "2031-05-17"}}},
    {"SYST:", {{"FACT:ENT? secret", "1"}, "EMOD:STAT 1", "SER WX35170400012", "VEND ACME", "MOD WX3514",
               "SOFT 00.09.08", "CALT 2031-05-17", "CALT:FAC 2031-05-18", "MAC:CONF 02:00:00:00:00:07", "FAN:CONT 50",
               "FACT:EXIT"}},
    {"SYST:COMM:LAN:", {{"STAT 1", ACCEPTED}, {"DHCP 0", ACCEPTED}, {"AUT 0", ACCEPTED}, "IPAD 10.1.2.3",
                        "SMAS 255.255.0.0", "GAT 10.1.0.1", "DNS 10.1.0.2", "APPL", {"STAT?", "1"}, {"DHCP?", "0"},
                        {"AUT?", "0"}, "HOST bench", "DOM lab", "UPD", "CONT?", "MAC?"}},
    {"LXI:", {"IDEN 1", "MDNS:STAT 0", "MDNS:SNAM:DES bench", "MDNS:SNAM?", "MDNS:HNAM?", "STAT?", "REST", "RES"}},

    {"", {"REG 0xFE12,0x55", "ZERO 1,0", "WAV:TEST", "NCO:FREQ 1000000"}},
    {"CAL:", {"MODE 1", "RANG 0,0,0,1,0,0,0,0", "WAVE 0,0,0,0,0", "SETV 0,0,1", "MEAS 0,0,1,1,0,0,0", "SAVE 0",
              "DATA:CLR 0", "DAC 100", {"EXTM 50", ACCEPTED}, "EXTM?", "EXTM:SAVE 50", "COUN 1", {"OT 50", ACCEPTED},
              {"OT?", "0"}, "OT:SAVE 50", "DDR 1", "EDGE 1", "SQU:OFFS 1", "PPU 1", {"CARD Ab12", ACCEPTED}, "CARD?",
              "PHAS:SAVE 1,1,1", "PHAS:SYNC", "EXT:DAC?", "EXT:DATA 1,1", "CVAL 100", "MODE 0"}},
    {"SYST:", {"MODE HBW"}, singleEnded},
    {"SYST:", {"MODE SND", "REST", "SHUT 0"}},
};
// clang-format on

/// A use, taken apart.
struct Call {
    Call(const Group& group, const Use& use) {
        const std::string message = group.path + use.message;
        const size_t blank = std::min(message.find(' '), message.size());
        header = message.substr(0, blank);
        parameters = message.substr(blank);
        row = findRow(header);
        query = use.expectation == WORKS ? findRow(header + "?") : nullptr;
    }

    std::string header;
    std::string parameters; ///< with the blank before them
    const Row* row;
    const Row* query; ///< of a setting that must read back
};

std::optional<double> numberIn(const std::string& text) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' ? std::optional(number) : std::nullopt;
}

/// Trailing blanks and the notation of a number, down to the last digits of a double, do not count.
bool saysTheSame(const Lines& replies, const std::string& value) {
    if (replies.size() != 1)
        return false;
    const std::string reply = replies[0].substr(0, replies[0].find_last_not_of(' ') + 1);
    const auto told = numberIn(reply);
    const auto wanted = numberIn(value);
    return told && wanted ? std::abs(*told - *wanted) <= 1e-12 * std::abs(*wanted) : reply == value;
}

std::regex patternOf(std::string_view reply);

/// As the reference says: a plain value that is a number has the form +1.000000000000000E+03, with more digits where
/// the value has them, or is 0 or 1 for a state; a reply of another form is given in its row.
bool isPlain(const std::string& value) {
    static const std::regex USUAL(R"([+-]\d\.\d{15,}E[+-]\d\d)");
    return !numberIn(value) || value == "0" || value == "1" || std::regex_match(value, USUAL);
}

std::vector<std::string> split(std::string_view text, char separator);

/// The members of a list of ALL whose row gives no form are plain values too.
bool hasItsForm(const Row& query, const std::string& reply, bool ofAll = false) {
    const std::string value = reply.substr(0, reply.find_last_not_of(' ') + 1);
    const std::string_view form = ofAll ? query.allForm() : query.oneForm();
    if (form.empty())
        return isPlain(value);
    if (ofAll && form.find(" as ") == std::string_view::npos && !std::ranges::all_of(split(value, ','), isPlain))
        return false;
    return std::regex_match(value, patternOf(form));
}

/// A reply ends in a blank where the reference says so, with a parameter as without, and has the form that it gives.
void expectTheEndAndFormOf(const Row& query, const Lines& replies) {
    for (const std::string& reply : replies) {
        EXPECT_EQ(reply.ends_with(' '), query.endsInBlank()) << query.path << " answered \"" << reply << "\"";
        EXPECT_TRUE(hasItsForm(query, reply)) << query.path << " answered \"" << reply << "\"";
    }
}

void check(support::ScpiClient& client, const Call& call, const Use& use, int channel) {
    const std::string message = call.row->fullHeader(channel) + call.parameters;
    SCOPED_TRACE(message);
    if (call.query == nullptr) {
        const Lines replies = client.run(message);
        EXPECT_EQ(replies.size(), use.expectation == WORKS && call.header.ends_with('?') ? 1U : 0U);
        EXPECT_TRUE(use.reply == nullptr || saysTheSame(replies, use.reply)) << testing::PrintToString(replies);
        expectTheEndAndFormOf(*call.row, replies);
    } else {
        const size_t last = call.parameters.find_last_of(" ,");
        const std::string query = call.query->fullHeader(channel) + call.parameters.substr(0, last);
        const std::string value = use.reply != nullptr ? use.reply : call.parameters.substr(last + 1);
        const Lines before = client.run(query);
        EXPECT_FALSE(saysTheSame(before, value)) << "the setting has this value already";
        EXPECT_EQ(client.run(message), Lines{});
        const Lines replies = client.run(query);
        EXPECT_TRUE(saysTheSame(replies, value)) << "reads back as " << testing::PrintToString(replies);
        expectTheEndAndFormOf(*call.query, before);
        expectTheEndAndFormOf(*call.query, replies);
    }
    EXPECT_EQ(client.takeErrors(), use.expectation == REFUSED ? std::vector{-109} : std::vector<int>{});
}

support::ServiceOptions optionsOf(Instrument instrument, const std::string& slots) {
    const auto prepare = [instrument](const support::TempRoot& root) {
        support::writeSetupRecord(root, instrument.cards);
        root.write("/tarvo/data/output_type.ini", "Output Type = " + std::to_string(instrument.type) + "\n");
        root.write("/data/UserData/bits.txt", "B0110");
        root.write("/data/UserData/flat.arb", std::string(32768, '\0')); // the shortest that a channel plays
    };
    return {{{"HARROWMERE_CARDS", slots}, {"HARROWMERE_TRACE", ""}, {"HARROWMERE_FACTORY_PASSWORD", "secret"}},
            prepare};
}

TEST(EveryCommand, IsUsedInTheTable) {
    std::set<const Row*> used;
    for (const Group& group : GROUPS) {
        for (const Use& use : group.uses) {
            const Call call(group, use);
            EXPECT_NE(call.row, nullptr) << call.header << " is no command";
            used.insert({call.row, call.query});
        }
    }
    for (const Row& row : rows())
        EXPECT_TRUE(row.isStub() || used.contains(findRow(row.shortHeader()))) << row.path << " needs a use in GROUPS";
}

class EveryCommandOn : public testing::TestWithParam<std::tuple<OutputType, int>> {};

TEST_P(EveryCommandOn, AnswersAndReadsBack) {
    const Instrument instrument{std::get<0>(GetParam()), std::get<1>(GetParam())};
    const std::string allSlots = "1,2,3,4";
    RunningService service(optionsOf(instrument, allSlots.substr(2 * (4 - instrument.cards))));
    for (const Group& group : GROUPS) {
        for (const Use& use : group.uses) {
            if (const Call call(group, use); call.row != nullptr && group.appliesTo(instrument))
                check(service.client(), call, use, instrument.cards);
        }
        service.takePanelLines();
    }
}

std::string nameOf(const testing::TestParamInfo<EveryCommandOn::ParamType>& info) {
    constexpr const char* NAMES[] = {"SND", "HBW", "AMP"};
    return NAMES[std::get<0>(info.param)] + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(, EveryCommandOn, testing::Combine(testing::Values(SND, HBW, AMP), testing::Values(1, 2, 4)),
                         nameOf);

/// What the reference says of each query that may be sent without a parameter: a stub never answers, nor does one
/// whose parameter the reference says is needed or that it says cannot answer on this host, one that it says a second
/// channel of a card cannot ask answers on the first only, and every other one answers. Asked of a channel that the
/// model lacks, a query answers nothing: with -109, unless the reference says that it lets the channel through.
TEST(EveryCommand, AnswersAQueryAsTheReferenceSays) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    for (const Row& row : rows()) {
        if (!row.isQuery() || (row.count != "Ignored" && row.count != "ZeroOrOne"))
            continue;
        SCOPED_TRACE(row.path);
        const bool noScreen = row.note.find("always so on a host without a screen") != std::string_view::npos;
        const bool silentHere = row.isStub() || !row.takesNone() || noScreen;
        const Lines replies = service.client().run(row.fullHeader(1));
        EXPECT_EQ(replies.empty(), silentHere);
        expectTheEndAndFormOf(row, replies);
        const std::vector<int> errors = service.client().takeErrors();
        if (!row.takesNone()) {
            EXPECT_FALSE(errors.empty());
        } else {
            EXPECT_EQ(errors, noScreen ? errorsOfSilence(row, {"screen"}) : std::vector<int>{});
        }
        if (row.note.find("second channel of a card") != std::string_view::npos) {
            EXPECT_EQ(service.client().run(row.fullHeader(3)), Lines{});
            EXPECT_EQ(service.client().takeErrors(), errorsOfSilence(row, {"second channel of a card"}));
        }
        service.client().takeErrors();
        if (row.hasChannel() && !row.isStub() && row.takesNone()) {
            const bool letThrough = row.note.find("for a channel beyond the model") != std::string_view::npos;
            EXPECT_EQ(service.client().run(row.fullHeader(5)), Lines{}) << "asked of channel 5";
            EXPECT_EQ(service.client().takeErrors(),
                      letThrough ? errorsOfSilence(row, {"for a channel beyond the model"}) : std::vector{-109})
                << "asked of channel 5";
            // A row without a bound passes a negative suffix on too; 600 - 98 is the utility service's id.
            if (row.channelRule == "AnySuffix") {
                for (const int channel : {0, -1, -98}) {
                    EXPECT_EQ(service.client().run(row.fullHeader(channel)), Lines{}) << "asked of " << channel;
                    EXPECT_EQ(service.client().takeErrors(), std::vector<int>{}) << "asked of " << channel;
                }
            }
        }
    }
}

/// A setting that lets a channel through which the model lacks does nothing for it, writes nothing to the cards, and
/// tells neither the client nor the front panel, unless the reference says that it acts whatever the channel: then it
/// writes what it writes for channel 1. One that lets only channels 1 to 8 through refuses channel 9.
TEST(EveryCommand, DoesNothingForAChannelThatItLetsThroughAndTheModelLacks) {
    support::ServiceOptions options = optionsOf({SND, 2}, "3,4");
    options.settings.erase("HARROWMERE_TRACE"); // so that a write to the cards would show
    RunningService service(options);
    for (const Group& group : GROUPS) {
        for (const Use& use : group.uses) {
            const Call call(group, use);
            if (call.row == nullptr || call.row->isQuery() ||
                (call.row->channelRule != "AnySuffix" && call.row->channelRule != "Suffix1To8"))
                continue;
            SCOPED_TRACE(call.header + call.parameters);
            service.takePanelLines();
            const bool anyChannel = call.row->note.find("whatever the channel") != std::string_view::npos;
            const Lines written = anyChannel ? service.run(call.row->fullHeader(1) + call.parameters).trace : Lines{};
            // A row without a bound passes a negative suffix on too; 600 - 98 is the utility service's id.
            std::vector<int> channels{5};
            if (call.row->channelRule == "AnySuffix")
                channels.insert(channels.end(), {0, -1, -98});
            for (const int channel : channels) {
                SCOPED_TRACE(channel);
                const Outcome beyond = service.run(call.row->fullHeader(channel) + call.parameters);
                EXPECT_EQ(beyond.replies, Lines{});
                EXPECT_EQ(beyond.errors, std::vector<int>{});
                EXPECT_EQ(beyond.panel, Lines{});
                EXPECT_EQ(beyond.trace, written);
            }
            if (call.row->channelRule == "Suffix1To8") {
                EXPECT_EQ(service.run(call.row->fullHeader(9) + call.parameters).errors, std::vector{-109});
            }
        }
    }
}

/// The parameters of a row, split at the commas outside quotes: "<a>,[<b>[,<c>]]" gives "<a>", "[<b>[" and "<c>]]".
std::vector<std::string_view> parametersOf(const Row& row) {
    std::vector<std::string_view> parts;
    std::string_view rest = row.parameters;
    while (!rest.empty()) {
        const size_t comma = std::min(rest.size(), rest.find(','));
        parts.push_back(rest.substr(0, comma));
        rest.remove_prefix(std::min(rest.size(), comma + 1));
    }
    return parts;
}

/// What the names of a row's parameters say of their number.
struct Names {
    size_t needed = 0; ///< that may not be left out
    size_t named = 0;
    bool repeats = false;    ///< the last one may come again
    bool balanced = true;    ///< every [ is closed
    std::set<size_t> counts; ///< the numbers of parameters that may be sent, unless the last one repeats

    explicit Names(const Row& row) {
        int depth = 0;
        const std::vector<std::string_view> parts = parametersOf(row);
        for (size_t sent = 0; sent <= parts.size(); ++sent) {
            // A list may end where what follows is left out: before a [, or after the last name.
            if (sent == parts.size() || parts[sent].starts_with('[') || (sent > 0 && parts[sent - 1].ends_with('[')))
                counts.insert(sent);
        }
        for (const std::string_view part : parts) {
            if (part.starts_with("...")) {
                repeats = true;
                depth -= static_cast<int>(std::ranges::count(part, ']'));
                continue;
            }
            needed += depth == 0 && !part.starts_with('[') ? 1 : 0;
            ++named;
            depth += static_cast<int>(std::ranges::count(part, '[') - std::ranges::count(part, ']'));
        }
        balanced = depth == 0;
    }
};

/// The names agree with the count rule that the engine applies: a command needs at least the rule's least number, takes
/// no more than its most, repeats its last one only where the rule has no upper bound, and may be sent only numbers of
/// parameters that the rule takes.
TEST(EveryCommand, NamesTheParametersThatItsCountRuleTakes) {
    struct Bounds {
        size_t least, most;
        size_t step = 1; ///< between the numbers that the rule takes
    };
    constexpr size_t UNBOUNDED = SIZE_MAX;
    const std::map<std::string_view, Bounds> RULES = {
        {"Ignored", {0, 0}},
        {"ZeroOrOne", {0, 1}},
        {"One", {1, 1}},
        {"OneOrTwo", {1, 2}},
        {"Two", {2, 2}},
        {"Three", {3, 3}},
        {"Five", {5, 5}},
        {"Seven", {7, 7}},
        {"Eight", {8, 8}},
        {"UpToFour", {0, 4}},
        {"TwoOrFour", {2, 4, 2}},
        {"OneOrThree", {1, 3, 2}},
        {"ThreeOrMore", {3, UNBOUNDED}},
        {"OneOrMore", {1, UNBOUNDED}},
    };
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.path);
        const Names names(row);
        EXPECT_TRUE(names.balanced);
        const Bounds bounds = RULES.at(row.count);
        EXPECT_GE(names.needed, bounds.least);
        EXPECT_EQ(names.repeats, bounds.most == UNBOUNDED);
        if (!names.repeats) {
            EXPECT_LE(names.named, bounds.most);
            for (const size_t count : names.counts) {
                EXPECT_TRUE(count >= bounds.least && count <= bounds.most && (count - bounds.least) % bounds.step == 0)
                    << "may be sent " << count << " parameters";
            }
        }
    }
}

/// The keywords of a row in their short forms, a channel's as CH1: "MINimum, CH<n>" gives MIN and CH1.
std::set<std::string> keywordsOf(const Row& row) {
    std::set<std::string> keywords;
    std::string_view list = row.keywords;
    while (!list.empty()) {
        const size_t end = std::min(list.size(), list.find(", "));
        std::string keyword(list.substr(0, end));
        if (const size_t channel = keyword.find("<n>"); channel != std::string::npos)
            keyword.replace(channel, 3, "1");
        std::erase_if(keyword, [](char c) { return c >= 'a' && c <= 'z'; });
        keywords.insert(keyword);
        list.remove_prefix(std::min(list.size(), end + 2));
    }
    return keywords;
}

/// Tries the keywords of a row where a use has made the context for them, in place of the last parameter of a setting
/// and as the parameter of a query. A query answers each keyword that the reference lists for its one parameter, in the
/// form and with the end that it gives, and a word that is no keyword with nothing and the error that its note gives.
/// Where a word that is no keyword is refused, a setting refuses MINimum, MAXimum, DEFault and ALL and a query answers
/// none of them, unless the reference lists it or a keyword that it begins.
class KeywordTries {
public:
    explicit KeywordTries(support::ScpiClient& client) : m_client(client) {}

    void ofQuery(const Row& row) {
        SCOPED_TRACE(row.path);
        const std::set<std::string> listed = keywordsOf(row);
        const auto answers = [&](const std::string& word) {
            const bool answered = !m_client.run(row.fullHeader(1) + " " + word).empty();
            m_client.takeErrors();
            return answered;
        };
        if (row.count == "One" || row.count == "ZeroOrOne") {
            for (const std::string& keyword : listed) {
                const Lines replies = m_client.run(row.fullHeader(1) + " " + keyword);
                m_client.takeErrors();
                EXPECT_TRUE(replies.size() == 1 && hasItsForm(row, replies[0], keyword == "ALL") &&
                            replies[0].ends_with(' ') == row.endsInBlank())
                    << keyword << " is listed, and answered " << testing::PrintToString(replies);
                EXPECT_EQ(answers(lowerCase(keyword)), !capitalsOnly(row)) << keyword << " in lower case";
            }
        }
        const Lines replies = m_client.run(row.fullHeader(1) + " " + noKeyword());
        const std::vector<int> errors = m_client.takeErrors();
        if (replies.empty()) {
            // A word that is no number is no member either, and a note that names no such case leaves the general
            // rule: a value that cannot be read queues -109.
            const std::initializer_list<std::string_view> CASES = {"other than",       "cannot be read", "neither",
                                                                   "names no channel", "not all digits", "outside"};
            const bool noted = std::ranges::any_of(
                CASES, [&](std::string_view words) { return row.note.find(words) != std::string_view::npos; });
            EXPECT_EQ(errors, noted ? errorsOfSilence(row, CASES) : std::vector{-109}) << "asked of a word";
            for (const std::string& keyword : unlisted(listed))
                EXPECT_FALSE(answers(keyword)) << keyword << " is not listed";
        }
    }

    /// `message` is sent again after each try.
    void ofSetting(const Row& row, const std::string& message) {
        SCOPED_TRACE(message);
        const std::string head = message.substr(0, message.find_last_of(" ,") + 1);
        const auto accepts = [&](const std::string& word) {
            m_client.run(head + word);
            const bool accepted = m_client.takeErrors().empty();
            m_client.run(message);
            m_client.takeErrors();
            return accepted;
        };
        if (!accepts(noKeyword())) {
            for (const std::string& keyword : unlisted(keywordsOf(row)))
                EXPECT_FALSE(accepts(keyword)) << keyword << " is not listed";
        }
        // Where the command has one parameter, the keywords are all for it. A range such as "N0 to N9" is left aside,
        // and so is a keyword that the note names, since it says when that one is refused.
        if (Names(row).named == 1) {
            for (const std::string& keyword : keywordsOf(row)) {
                if (keyword.find(' ') != std::string::npos ||
                    (!capitalsOnly(row) && row.note.find(keyword) != std::string_view::npos))
                    continue;
                EXPECT_TRUE(accepts(keyword)) << keyword << " is listed";
                EXPECT_EQ(accepts(lowerCase(keyword)), !capitalsOnly(row)) << keyword << " in lower case";
            }
        }
        // A list that repeats its last parameter may have a length of its own; a use names no more than it needs.
        if (const Names names(row); !names.repeats) {
            const size_t sent = std::ranges::count(message, ',') + 1;
            m_client.run(message.substr(0, message.find_last_of(" ,")));
            EXPECT_EQ(m_client.takeErrors().empty(), names.needed < sent) << "sent without its last parameter";
            m_client.run(message);
            m_client.takeErrors();
        }
    }

private:
    /// As the reference says: keywords are taken in any case unless the note says otherwise.
    static bool capitalsOnly(const Row& row) { return row.note.find("in capitals only") != std::string_view::npos; }

    static std::string lowerCase(std::string text) {
        std::ranges::transform(text, text.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    /// A new name each time, for a command that makes what it names; and hexadecimal digits, for one that reads them.
    std::string noKeyword() { return "BAD" + std::to_string(++m_tries); }

    static std::vector<std::string> unlisted(const std::set<std::string>& listed) {
        std::vector<std::string> keywords;
        for (const std::string keyword : {"MIN", "MAX", "DEF", "ALL"}) {
            if (std::ranges::none_of(listed, [&](const std::string& other) { return other.starts_with(keyword); }))
                keywords.push_back(keyword);
        }
        return keywords;
    }

    support::ScpiClient& m_client;
    int m_tries = 0;
};

TEST(EveryCommand, TakesTheKeywordsThatTheReferenceLists) {
    const Instrument instrument{SND, 2};
    RunningService service(optionsOf(instrument, "3,4"));
    KeywordTries tries(service.client());
    for (const Group& group : GROUPS) {
        for (const Use& use : group.uses) {
            const Call call(group, use);
            if (call.row == nullptr || !group.appliesTo(instrument) || use.expectation != WORKS)
                continue;
            const std::string message = call.row->fullHeader(1) + call.parameters;
            service.client().run(message);
            const bool accepted = service.client().takeErrors().empty();
            if (call.row->isQuery()) {
                tries.ofQuery(*call.row);
            } else if (!call.parameters.empty()) {
                tries.ofSetting(*call.row, message);
            } else if (call.row->count == "ZeroOrOne") {
                EXPECT_EQ(accepted, call.row->takesNone()) << message << " is sent without a parameter";
            }
            if (call.query != nullptr)
                tries.ofQuery(*call.query);
        }
        service.takePanelLines();
    }
}

/// In the default state, which lies outside the mode of each setting that the reference gives a note, such a setting
/// queues -109 where the note says that it is refused, and no error where it says that it does nothing; either way its
/// query reads back what it did before.
TEST(EveryCommand, DoesOutsideItsModeWhatTheReferenceSays) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    support::ScpiClient& client = service.client();
    for (const Group& group : GROUPS) {
        for (const Use& use : group.uses) {
            const Call call(group, use);
            if (call.row == nullptr || call.row->isQuery())
                continue;
            const bool refused = call.row->note.starts_with("refused");
            if (!refused && call.row->note.find("does nothing") == std::string_view::npos)
                continue;
            const std::string message = call.row->fullHeader(1) + call.parameters;
            SCOPED_TRACE(message);
            client.run("*RST");
            const Row* query = findRow(call.header + "?");
            const Lines before = query != nullptr ? client.run(query->fullHeader(1)) : Lines{};
            client.takeErrors();
            EXPECT_EQ(client.run(message), Lines{});
            EXPECT_EQ(client.takeErrors(), refused ? std::vector{-109} : std::vector<int>{});
            if (query != nullptr) {
                EXPECT_EQ(client.run(query->fullHeader(1)), before);
            }
        }
    }
}

/// A text sent in quotes loses them where the reference says that it is sent quoted, and keeps them, or is refused,
/// where it says that it is sent bare. Each try sends a value of its own, so that it cannot read back the last one.
TEST(EveryCommand, TakesEachTextQuotedOrBareAsTheReferenceSays) {
    struct Text {
        const char* context;
        const char* header;
        const char* query;
        const char* quotedValue;
        const char* bareValue;
    };
    const Text TEXTS[] = {
        {"", "DISP:TEXT", "DISP:TEXT?", "Hello", "World"},
        {"MMEM:MDIR INT:/texts", "MMEM:CDIR", "MMEM:CDIR?", "INT:/texts/", "INT:/"},
        {"", "SYST:COMM:LAN:HOST", "SYST:COMM:LAN:HOST?", "bench", "lab"},
        {"FUNC:ADV:PATT:STAT 1;:FUNC:ADV:PATT:SOUR FILE", "FUNC:ADV:PATT:FILE:PATH", "FUNC:ADV:PATT:FILE:PATH?",
         "INT:/bits.txt", "INT:/more.txt"},
    };
    RunningService service(optionsOf({SND, 2}, "3,4"));
    support::ScpiClient& client = service.client();
    for (const Text& text : TEXTS) {
        SCOPED_TRACE(text.header);
        const Row* row = findRow(text.header);
        ASSERT_NE(row, nullptr);
        const bool quoted = row->parameters.starts_with('"') || row->parameters.find("|\"") != std::string_view::npos;
        const bool bare = !row->parameters.starts_with('"');
        const auto readsBack = [&](const std::string& value, bool inQuotes) {
            client.run(text.context);
            client.run(std::string(text.header) + " " + (inQuotes ? "\"" + value + "\"" : value));
            client.takeErrors();
            return saysTheSame(client.run(text.query), value);
        };
        EXPECT_EQ(readsBack(text.quotedValue, true), quoted);
        EXPECT_EQ(readsBack(text.bareValue, false), bare);
    }
}

/// Splits `text` at each `separator` that stands outside quotes and square brackets.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    int brackets = 0;
    for (const char c : text) {
        quoted ^= c == '"';
        brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
        if (c == separator && !quoted && brackets == 0)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

/// Each command that loads a wave file in text takes every keyword that the reference names for its separator and the
/// kind of its values, in the short form and in full, each with the first of the other kind.
TEST(EveryCommand, TakesTheKeywordsOfAWaveFileThatTheReferenceNames) {
    struct Loader {
        const char* context;
        const char* header;
        const char* before; ///< the parameters before the file's name
    };
    const Loader LOADERS[] = {
        {"*WAI", "MMEM:LOAD:DATA", "1,"},
        {"FUNC:ADV:ARB:STAT 1", "FUNC:ADV:ARB:LOAD", ""},
        {"FUNC:ADV:SEQ:STAT 1", "FUNC:ADV:SEQ:ITEM:WAVE", "1,"},
    };
    const std::map<std::string, std::string> FILES = {
        {"ENTER", "lines.txt"}, {"COMMA", "commas.txt"}, {"SEMICOLON", "semicolons.txt"}};
    support::ServiceOptions options = optionsOf({SND, 2}, "3,4");
    options.prepare = [prepare = options.prepare](const support::TempRoot& root) {
        prepare(root);
        for (const auto& [file, separator] :
             {std::pair{"lines.txt", '\n'}, {"commas.txt", ','}, {"semicolons.txt", ';'}}) {
            std::string values = "0.5";
            for (int i = 1; i < 16384; ++i) // the shortest that a channel plays
                values.append(1, separator).append(i % 2 == 0 ? "0.5" : "-0.5");
            root.write(std::string("/data/UserData/") + file, values);
        }
    };
    RunningService service(options);
    support::ScpiClient& client = service.client();
    const auto keywordsIn = [](std::string part) {
        std::erase_if(part, [](char c) { return c == '[' || c == ']'; });
        return split(part, '|');
    };
    const auto shortForm = [](std::string keyword) {
        std::erase_if(keyword, [](char c) { return c >= 'a' && c <= 'z'; });
        return keyword;
    };
    const auto fullForm = [](std::string keyword) {
        std::ranges::transform(keyword, keyword.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        return keyword;
    };
    for (const Loader& loader : LOADERS) {
        const Row* row = findRow(loader.header);
        ASSERT_NE(row, nullptr);
        const std::vector<std::string_view> parts = parametersOf(*row);
        ASSERT_GE(parts.size(), 2U);
        const std::vector<std::string> separators = keywordsIn(std::string(parts[parts.size() - 2]));
        const std::vector<std::string> kinds = keywordsIn(std::string(parts.back()));
        /// The file is the one whose values stand between the separator that is named.
        const auto loads = [&](const std::string& separator, const std::string& sentSeparator,
                               const std::string& kind) {
            const auto file = FILES.find(fullForm(separator));
            if (file == FILES.end())
                return std::vector{0};
            std::string message = std::string(loader.header) + " " + loader.before + "INT:/" + file->second;
            message.append(",").append(sentSeparator).append(",").append(kind);
            SCOPED_TRACE(message);
            client.run(loader.context);
            client.run(message);
            return client.takeErrors();
        };
        for (const std::string& separator : separators) {
            for (const std::string& form : {shortForm(separator), fullForm(separator)})
                EXPECT_EQ(loads(separator, form, kinds[0]), std::vector<int>{}) << loader.header << " " << form;
        }
        for (const std::string& kind : kinds) {
            for (const std::string& form : {shortForm(kind), fullForm(kind)})
                EXPECT_EQ(loads(separators[0], separators[0], form), std::vector<int>{})
                    << loader.header << " " << form;
        }
    }
}

/// The pattern of a number of the form that an example shows: "1.250000E+09" stands for any digits before and after
/// the point and in the exponent, each sign of the exponent and a minus or none before, "+1" for a sign that is always
/// there.
std::string numberLike(const std::string& example) {
    static const std::regex DIGITS(R"(\d+)");
    std::string pattern = std::regex_replace(example, DIGITS, R"(\d+)");
    pattern = std::regex_replace(pattern, std::regex(R"(E[+-])"), "E[+-]");
    pattern = std::regex_replace(pattern, std::regex(R"(\.)"), R"(\.)");
    if (pattern.starts_with('+'))
        return "[+-]" + pattern.substr(1);
    return "-?" + (pattern.starts_with('-') ? pattern.substr(1) : pattern);
}

/// A pattern for the fields of a reply as the reference gives them: each <name> is a field that holds no comma and no
/// quote, <name as 1.5> a number of the form of its example, ",..." lets the field before it come any number of times,
/// none included, and | separates whole forms.
std::regex patternOf(std::string_view reply) {
    const auto asPattern = [](const std::string& text) {
        static const std::regex NAME("<[^>]*>"), SPECIAL(R"([.^$|()\[\]{}*+?\\])");
        std::string pattern;
        for (std::sregex_token_iterator part(text.begin(), text.end(), NAME, {-1, 0}), end; part != end; ++part) {
            const std::string piece = *part;
            const size_t as = piece.find(" as ");
            if (piece.starts_with('<'))
                pattern += as == std::string::npos ? std::string(R"([^,"]*)")
                                                   : numberLike(piece.substr(as + 4, piece.size() - as - 5));
            else
                pattern += std::regex_replace(piece, SPECIAL, R"(\$&)");
        }
        return pattern;
    };
    std::string pattern;
    for (const std::string& form : split(reply, '|')) {
        const std::vector<std::string> fields = split(form, ',');
        pattern += pattern.empty() ? "(" : "|(";
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string field = asPattern(fields[i]);
            if (i + 1 < fields.size() && fields[i + 1] == "...") {
                pattern.append(i == 0 ? "(" + field + "(," : "(,").append(field).append(i == 0 ? ")*)?" : ")*");
            } else if (fields[i] != "...") {
                pattern.append(i == 0 ? "" : ",").append(field);
            }
        }
        pattern += ")";
    }
    return std::regex(pattern);
}

/// Each query that the reference gives the fields of answers in that form, trailing blanks aside: of ALL where it gives
/// the form of that list. One that needs a parameter is asked of the first slot or item; one value that a register's
/// address asks for is left to the walk of every command.
TEST(EveryCommand, RepliesWithTheFieldsThatTheReferenceGives) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    support::ScpiClient& client = service.client();
    client.run("SYST:KEY RAMP");                         // so that the key query has a key to tell
    client.run("FUNC:ADV:SEQ:STAT 1;:FUNC:ADV:SEQ:ADD"); // and the sequence's lists more than one item
    for (const Row& row : rows()) {
        const bool ofAll = !row.allForm().empty();
        if (row.fields().empty() || (!ofAll && row.path.starts_with("[SOURce<n>:]REGister")))
            continue;
        SCOPED_TRACE(row.path);
        std::string message = row.fullHeader(1);
        if (ofAll)
            message += " ALL";
        else if (!row.takesNone())
            message += " 1"; // the first slot, item or tone
        const Lines replies = client.run(message);
        ASSERT_EQ(replies.size(), 1U) << message;
        EXPECT_EQ(replies[0].ends_with(' '), row.endsInBlank()) << "answered \"" << replies[0] << "\"";
        EXPECT_TRUE(hasItsForm(row, replies[0], ofAll)) << replies[0] << " is not " << row.fields();
        EXPECT_EQ(client.takeErrors(), std::vector<int>{});
    }
}

/// The sizes that the reference gives: a command's parameters, with their separators and the newline after them, up to
/// 511,999 bytes, and a message up to 514,044 bytes with its newline. A command beyond the first is not carried out,
/// and a message beyond the second not at all.
TEST(EveryCommand, TakesAsManyBytesAsTheReferenceSays) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    support::ScpiClient& client = service.client();
    const auto upload = [&](const std::string& file, size_t parameterBytes) {
        std::string head = file + ",END,#6";
        const size_t samples = parameterBytes - head.size() - 6 - 1; // the six digits of the count, and the newline
        head += std::to_string(samples);
        std::string data;
        for (size_t i = 0; i < samples; ++i)
            data += i % 2 == 0 ? '\0' : '\x08'; // little-endian samples of 2048
        client.run("MMEM:ARB:DATA " + head + data);
        return client.takeErrors();
    };
    EXPECT_EQ(upload("taken.arb", 511'999), std::vector<int>{});
    EXPECT_EQ(upload("large.arb", 512'000), std::vector{-223});
    const std::string catalogue = client.ask("MMEM:CAT:DATA:ARB?");
    EXPECT_THAT(catalogue, testing::HasSubstr("\"taken.arb,"));
    EXPECT_THAT(catalogue, testing::Not(testing::HasSubstr("large.arb")));

    // A chunk of values in text, far below the byte limit: 20,480 parameters with the file and the part.
    const auto values = [&](const std::string& file, size_t count) {
        std::string message = "MMEM:ARB:DATA:DAC " + file + ",END";
        for (size_t i = 0; i < count; ++i)
            message += ",1";
        client.run(message);
        return client.takeErrors();
    };
    EXPECT_EQ(values("most.arb", 20'478), std::vector<int>{});
    EXPECT_EQ(values("more.arb", 20'479), std::vector{-223});
    EXPECT_THAT(client.ask("MMEM:CAT:DATA:ARB?"), testing::AllOf(testing::HasSubstr("\"most.arb,ARB,40956\""),
                                                                 testing::Not(testing::HasSubstr("more.arb"))));

    // Many short commands, so that no parameters come near their own limit; leading zeros of the frequency fill what
    // the commands leave, and the newline makes the last byte.
    const auto message = [](size_t bytes, const std::string& frequency) {
        const std::string command = ";*WAI";
        const size_t rest = bytes - 1 - std::string("FREQ ").size() - frequency.size();
        std::string text = "FREQ " + std::string(rest % command.size(), '0') + frequency;
        for (size_t i = 0; i < rest / command.size(); ++i)
            text += command;
        return text;
    };
    const std::string taken = message(514'044, "900");
    ASSERT_EQ(taken.size() + 1, 514'044U);
    client.run(taken);
    EXPECT_EQ(client.takeErrors(), std::vector<int>{});
    const std::string frequency = client.ask("FREQ?");
    EXPECT_TRUE(saysTheSame({frequency}, "900")) << frequency;
    client.run(message(514'045, "800"));
    EXPECT_EQ(client.takeErrors(), std::vector{-363});
    EXPECT_EQ(client.ask("FREQ?"), frequency);
}

/// A query of one member of a list, whose note gives the numbers of the members, answers for the first and the last
/// of them and for none beyond, whatever the length that the list is set to.
TEST(EveryCommand, AnswersForTheMembersThatTheReferenceNumbers) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    support::ScpiClient& client = service.client();
    static const std::regex RANGE(R"(outside (-?\d+) to (\d+))");
    int checked = 0;
    for (const Row& row : rows()) {
        std::cmatch range;
        if (!row.isQuery() || !std::regex_search(row.note.begin(), row.note.end(), range, RANGE))
            continue;
        SCOPED_TRACE(row.path);
        ++checked;
        const int first = std::stoi(range[1]), last = std::stoi(range[2]);
        for (const auto& [number, answers] :
             {std::pair{first, true}, {last, true}, {first - 1, false}, {last + 1, false}}) {
            EXPECT_EQ(client.run(row.fullHeader(1) + " " + std::to_string(number)).size(), answers ? 1U : 0U)
                << "asked of " << number;
            EXPECT_EQ(client.takeErrors(), answers ? std::vector<int>{} : errorsOfSilence(row, {"outside"}))
                << "asked of " << number;
        }
    }
    EXPECT_GT(checked, 0);
}

/// A catalogue of a folder that is not there still answers, or does not, as the reference says: a client that waits
/// for no line leaves one behind for its next query.
TEST(EveryCommand, AnswersACatalogueOfAMissingFolderAsTheReferenceSays) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    for (const Row& row : rows()) {
        if (!row.isQuery() || !row.path.starts_with("MMEMory:CATalog"))
            continue;
        SCOPED_TRACE(row.path);
        EXPECT_EQ(service.client().run(row.fullHeader(1) + " \"INT:/missing\"").empty(), !row.note.empty());
        service.client().takeErrors();
    }
}

/// Outside the advanced mode, each of its settings that the reference does not say is refused is taken, and each that
/// it says is refused queues -109. The uses of a group follow each other as in the table, less those that enter the
/// mode.
TEST(EveryCommand, TakesOutsideTheAdvancedModeWhatTheReferenceDoesNotRefuse) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    support::ScpiClient& client = service.client();
    int taken = 0;
    for (const Group& group : GROUPS) {
        client.run("*RST");
        for (const Use& use : group.uses) {
            const Call call(group, use);
            const bool entersTheMode = call.header == "FUNC:ADV" ||
                                       (std::ranges::count(call.header, ':') == 3 && call.header.ends_with(":STAT"));
            if (call.row == nullptr || call.row->isQuery() || !call.header.starts_with("FUNC:ADV") || entersTheMode)
                continue;
            const std::string message = call.row->fullHeader(1) + call.parameters;
            SCOPED_TRACE(message);
            const bool refused = call.row->note.starts_with("refused");
            client.takeErrors();
            client.run(message);
            EXPECT_EQ(client.takeErrors(), refused ? std::vector{-109} : std::vector<int>{});
            taken += refused ? 0 : 1;
        }
        EXPECT_EQ(client.ask("MODE?"), "CONT ") << "after the group of " << group.path;
    }
    EXPECT_GT(taken, 0);
}

/// How a value of each kind may be written: UNIT(kind, context, message, query, reply, rule).
struct Unit {
    std::string_view kind, context, message, query, reply, rule;
};

constexpr Unit UNITS[] = {
#define UNIT(kind, context, message, query, reply, rule) {kind, context, message, query, reply, rule},
#include "scpi/scpifunc/unit_suffixes.def"
#undef UNIT
};

/// Each row of the reference's table of units, from the default state: the value is taken and reads back as the row
/// says, or the command is refused and the value stays as it was.
TEST(EveryCommand, TakesTheUnitsThatTheReferenceGives) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    support::ScpiClient& client = service.client();
    for (const Unit& unit : UNITS) {
        SCOPED_TRACE(unit.message);
        client.run("*RST");
        if (!unit.context.empty())
            client.run(unit.context);
        client.takeErrors();
        const Lines before = client.run(unit.query);
        client.run(unit.message);
        const bool taken = !unit.reply.empty();
        EXPECT_EQ(client.takeErrors(), taken ? std::vector<int>{} : std::vector{-109});
        const Lines after = client.run(unit.query);
        if (taken) {
            EXPECT_TRUE(saysTheSame(after, std::string(unit.reply))) << testing::PrintToString(after);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

constexpr std::string_view BUILT_IN_NAMES[] = {
#define WAVE(enumerator, id, slot, name) name,
#include "include/type/builtin_waves.def"
#undef WAVE
};

/// The reference lists the names of the built-in shapes, which FUNCtion:ARBitrary takes in any case.
TEST(EveryCommand, TakesTheBuiltInNamesThatTheReferenceLists) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    support::ScpiClient& client = service.client();
    for (const std::string_view name : BUILT_IN_NAMES) {
        std::string lower(name);
        std::ranges::transform(lower, lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
        client.run("FUNC:ARB " + lower);
        EXPECT_EQ(client.takeErrors(), std::vector<int>{}) << name;
        EXPECT_EQ(client.ask("FUNC:ARB?"), name);
    }
}

/// What the notes of a few rows say, each held by a conversation, and the rules of the text above the tables, which
/// name no row.
TEST(EveryCommand, DoesWhatTheNotesSay) {
    struct Noted {
        std::string header; ///< of the row, empty for the text above the tables
        std::string words;  ///< of its note
        std::vector<Step> steps;
    };
    const Noted NOTED[] = {
        // A failed load of the advanced mode's wave queues nothing, and nothing asks what it loaded.
        {"FUNC:ADV:ARB:LOAD",
         "queues no error and warns the front panel only, so a load is confirmed by the absence of its failure warning",
         {{"FUNC:ADV:ARB:STAT 1;:FUNC:ADV:ARB:LOAD INT:/missing.arb"},
          {"FUNC:ADV:ARB:LOAD \"INT:/flat.arb\""},
          {"FUNC:ADV:ARB:LOAD?", std::nullopt, {-113}}}},
        {"FUNC:ADV:SEQ:CLE",
         "leaves one item, a sine",
         {{"FUNC:ADV:SEQ:STAT 1;:FUNC:ADV:SEQ:ADD;:FUNC:ADV:SEQ:CLE;:FUNC:ADV:SEQ:COUN?;ITEM:WAVE? 1", "1;SIN"},
          {"FUNC:ADV:SEQ:ADD;ADD;COUN?", "3"}}},
        // Burst leaves the advanced mode.
        {"TRIG:SOUR",
         "TIMer is kept only while the burst is on",
         {{"TRIG:SOUR TIM;:BURS:STAT 1;:MODE?;:TRIG:SOUR?", "BURS ;IMM"}}},
        {"BURS:INT:PER",
         "under another source it is taken without an error and not kept",
         {{"TRIG:SOUR TIM;:BURS:INT:PER 0.25;PER?", "+1.000000000000000E-02"}}},
        {"MMEM:LOAD:DATA",
         "a channel that the model lacks queues -250",
         {{"MMEM:LOAD:DATA 5,INT:/flat.arb", std::nullopt, {-250}}}},
        {"FUNC:ARB",
         "ARB for the user's file that MMEMory:LOAD:DATA loaded last",
         {{"*RST;:MMEM:LOAD:DATA 1,INT:/flat.arb;:FUNC:ARB KAISER;ARB ARB;ARB?", "INT:/flat.arb"}}},
        {"APPL:DC",
         "reads only its third parameter, the offset, 0 when it is left out",
         {{"APPL:DC 5,9,0.2;:FREQ?;VOLT?;VOLT:OFFS?",
           "+1.000000000000000E+03;+5.000000000000000E+00;+2.000000000000000E-01"},
          {"APPL:DC;:VOLT:OFFS?", "+0.000000000000000E+00"}}},
        {"MEM:STAT:DEL",
         "gives the slot its default name back",
         {{"MEM:STAT:NAME 1,FIRST;:MEM:STAT:DEL 1;:MEM:STAT:NAME? 1", "\"STATE_1\""}}},
        // Channel 3 plays PRBS before it becomes the Q channel, and plays it again once the pair has gone.
        {"FUNC:ADV:IQ:STAT",
         "ON sent again while the pair is made still keeps what the card's second channel played before the pair",
         {{"*RST;:SOUR3:FUNC:ADV:PRBS:STAT ON;:FUNC:ADV:IQ:STAT ON;STAT ON;:SOUR3:FUNC:ADV:TYPE?", "IQ"},
          {"FUNC:ADV:TYPE SEQ;:SOUR3:FUNC:ADV:STAT?;TYPE?", "1;PRBS"}}},
        {"OUTP:LOAD", "OUTPut:LOAD? answers as 9.9E+37", {{"OUTP:LOAD INF;:OUTP:LOAD?", "9.9E+37"}}},
        {"SYST:SER",
         "at most 63 characters and no comma: any other text queues -150, then -109, and changes nothing",
         {{"SYST:SER " + std::string(63, '7') + ";SER?", std::string(63, '7')},
          {"SYST:SER S,1", std::nullopt, {-109}},
          {"SYST:SER 'S,1'", std::nullopt, {-150, -109}},
          {"SYST:SER " + std::string(64, '8'), std::nullopt, {-150, -109}},
          {"SYST:SER?", std::string(63, '7')}}},
        {"REG?",
         "0xFE00 to 0xFFFF, with -109; an address is decimal, or hexadecimal after 0x",
         {{"REG? 0xFE00;REG? 65535", "0;0"}, refused("REG? 0xFDFF")}},
        {"",
         "",
         {{"SYST:COMM:LAN:HOST abcdefghijklmnopqrstuvwxyz12;HOST?", "abcdefghijklmnopqrstuvwxyz12"},
          refused("SYST:COMM:LAN:HOST abcdefghijklmnopqrstuvwxyz123"),
          refused("SYST:COMM:LAN:HOST bench_1")}},
        // A channel suffix holds along the path of its message, and the root takes channel 1 again.
        {"",
         "",
         {{"*RST;:FREQ:STAR 200;STOP 4000;:FREQ:STOP?", "+4.000000000000000E+03"},
          {"FREQ:STAR 300;*WAI;STOP 5000", std::nullopt, {-113}},
          {"SOUR2:FREQ 2000;FREQ 3000;:SOUR1:FREQ?;:SOUR2:FREQ?", "+1.000000000000000E+03;+3.000000000000000E+03"},
          {"SOUR2:FREQ 2000;:FREQ 3500;:SOUR1:FREQ?;:SOUR2:FREQ?", "+3.500000000000000E+03;+2.000000000000000E+03"},
          {"SOUR2:FREQ 2500;*WAI;FREQ 3000;:SOUR1:FREQ?;:SOUR2:FREQ?", "+3.000000000000000E+03;+2.500000000000000E+03"},
          {"SOUR2:FREQ 2000;BOGUS 1;FREQ 4000", std::nullopt, {-113}},
          {"SOUR1:FREQ?;:SOUR2:FREQ?", "+4.000000000000000E+03;+2.000000000000000E+03"},
          {"SOUR2:FREQ 2500;FUNC BOGUS;FREQ 4500", std::nullopt, {-109}},
          {"SOUR1:FREQ?;:SOUR2:FREQ?", "+4.000000000000000E+03;+4.500000000000000E+03"}}},
        {"*RCL",
         "turns every output and sync output off and sets every load to high impedance",
         {{"*RST;:OUTP 1;:OUTP:SYNC 1;:OUTP:LOAD 50;:VOLT 2"},
          {"*SAV 1"},
          {"*RCL 1"},
          {"OUTP?;:OUTP:SYNC?;:OUTP:LOAD?;:VOLT?", "0 ;0 ;9.9E+37;+4.000000000000000E+00"}}},
        {"MMEM:LOAD:STAT",
         "like *RCL, turns every output and sync output off and sets every load to high impedance",
         {{"OUTP 1;:OUTP:LOAD 50;:MMEM:STOR:STAT INT:/on.sta"},
          {"MMEM:LOAD:STAT INT:/on.sta"},
          {"OUTP?;:OUTP:LOAD?", "0 ;9.9E+37"}}},
        {"PAR:COPY",
         "copies the settings of the path's channel onto the named one",
         {{"*RST;:SOUR2:FREQ 5000;:SOUR1:PAR:COPY CH2;:SOUR2:FREQ?", "+1.000000000000000E+03"},
          {"SOUR2:FREQ 6000;:SOUR2:PAR:COPY CH2;:SOUR2:FREQ?", "+6.000000000000000E+03"},
          {"FUNC:ADV:IQ:STAT 1;:SOUR2:PAR:COPY CH3;:SOUR3:FREQ?", "+1.000000000000000E+03"}}},
        {"FUNC:ADV:MTON:TONE:POW",
         "in dB, -20 to 0: a power beyond them is set to the nearer limit",
         {{"FUNC:ADV:MTON:STAT 1;:FUNC:ADV:MTON:TONE:POW 8,-21;POW? 8", "-2.000000000000000E+01"},
          {"FUNC:ADV:MTON:TONE:POW 8,3;POW? 8", "+0.000000000000000E+00"}}},
        {"FUNC:ADV:IQ:STAT",
         "3 for 1 and 4 for 2: that channel plays in the advanced mode, refuses FUNCtion with -109, and drops its MODE",
         {refused("*RST;:SOUR3:FUNC:ADV:IQ:STAT 1"),
          {"FUNC:ADV:IQ:STAT 1;:SOUR3:MODE?;:SOUR3:FUNC:ADV:TYPE?", "ADV ;IQ"},
          refused("SOUR3:FUNC SQU"),
          {"SOUR3:SWE:STAT 1;:SOUR3:TRAC INV;:SOUR3:MODE?;:SOUR3:TRAC?", "ADV ;OFF "},
          {"OUTP3 1;:OUTP3?", "0 "},
          {"SOUR2:FUNC:ADV:IQ:STAT 1;:SOUR4:MODE?", "ADV "},
          refused("SOUR4:FUNC SQU")}},
        {"TRIG:COUN",
         "also while INITiate:CONTinuous is ON",
         {{"*RST;:INIT:CONT?;:TRIG:COUN 5e9;COUN?", "1 ;1000000"}, {"TRIG:COUN 0;COUN?", "1"}}},
        {"TRIG:TIM",
         "4 µs to 8000 s, the limits that TIMer? MINimum and MAXimum answer",
         {{"TRIG:TIM? MIN;TIM? MAX", "+4.000000000000000E-06;+8.000000000000000E+03"},
          {"TRIG:TIM 1e-7;TIM?", "+4.000000000000000E-06"}}},
        {"TRIG:DEL",
         "85 s, also in a burst under an outside trigger and outside the burst mode",
         {{"*RST;:BURS:STAT 1;:TRIG:SOUR EXT;:TRIG:DEL? MAX", "+8.500000000000000E+01"}}},
        {"TRIG:DEL",
         "held to that room outside the burst mode too (8.996 ms after *RST), and in a sweep to its whole period",
         {{"*RST;:TRIG:DEL 100;DEL?;DEL? MAX", "+8.996000000000000E-03;+8.500000000000000E+01"},
          {"SWE:STAT 1;:SWE:HTIM 0.5;:TRIG:DEL 100;DEL?", "+1.499996000000000E+00"},
          {"TRIG:SOUR BUS;DEL 100;DEL?", "+8.500000000000000E+01"}}},
        {"OUTP:SYNC:MODE",
         "refused unless the channel sweeps under a TRIGger:SOURce other than EXTernal; while OUTPut:SYNC is OFF, "
         "MARKer",
         {refused("*RST;:OUTP:SYNC 1;:OUTP:SYNC:MODE MARK"),
          {"SWE:STAT 1;:OUTP:SYNC 0;:OUTP:SYNC:MODE MARK;:OUTP:SYNC 1;:OUTP:SYNC:MODE?", "NORM "},
          {"OUTP:SYNC:MODE MARK;:OUTP:SYNC:MODE?", "MARK "},
          refused("OUTP:SYNC:MODE NORM;:TRIG:SOUR EXT;:OUTP:SYNC:MODE NORM")}},
        {"SYST:COMM:LAN:GAT",
         "does nothing and queues no error unless STATic ON, DHCP OFF and AUToip OFF have been sent before it",
         {{"SYST:COMM:LAN:GAT 10.1.0.1;GAT?", "0.0.0.0"},
          {"SYST:COMM:LAN:STAT 1;DHCP 0;GAT 10.1.0.1;GAT?", "0.0.0.0"},
          {"SYST:COMM:LAN:AUT 0;GAT 10.1.0.1;GAT?;DHCP?;AUT?", "10.1.0.1;1;1"}}},
        {"FUNC",
         "in the modulation mode a pulse makes the modulation PWM, and another carrier makes a PWM into AM; the type "
         "before is not restored",
         {{"*RST;:MOD:STAT 1;:MOD:TYPE FM;:FUNC PULS;:MOD:TYPE?", "PWM"},
          {"FUNC SIN;:MOD:TYPE?", "AM"},
          {"MOD:TYPE FM;:FUNC RAMP;:MOD:TYPE?", "FM"}}},
        {"MARK:FREQ",
         "held between the start and stop frequencies, with notice 2678 or 2679, when it is set and when a narrower "
         "span leaves it outside, and a later wider span does not bring it back",
         {{"*RST;:SWE:STAT 1;:FREQ:STAR 100;STOP 1000;:MARK:FREQ 5000;FREQ?", "+1.000000000000000E+03"},
          {"MARK:FREQ 10;FREQ?", "+1.000000000000000E+02"},
          {"MARK:FREQ 500;:FREQ:STOP 400;:MARK:FREQ?", "+4.000000000000000E+02"},
          {"FREQ:STOP 10000;:MARK:FREQ?", "+4.000000000000000E+02"}}},
        {"FUNC:ADV:ARB:LOAD",
         "the separator and kind count for a .txt file only, which needs both and is refused with -109 without them, "
         "and another file takes any words in their place",
         {{"*RST;:FUNC:ADV:ARB:STAT 1"},
          refused("FUNC:ADV:ARB:LOAD INT:/missing.txt"),
          refused("FUNC:ADV:ARB:LOAD INT:/missing.txt,COMM,BOGUS"),
          {"FUNC:ADV:ARB:LOAD INT:/missing.txt,COMM,VOL"},
          {"FUNC:ADV:ARB:LOAD INT:/flat.arb,BOGUS,BOGUS"}}},
        {"FUNC:ADV:SEQ:ITEM:WAVE",
         "the separator and kind count for a .txt file only, which needs both and is refused with -109 without them",
         {{"*RST;:FUNC:ADV:SEQ:STAT 1"},
          refused("FUNC:ADV:SEQ:ITEM:WAVE 1,INT:/missing.txt"),
          {"FUNC:ADV:SEQ:ITEM:WAVE 1,INT:/missing.txt,COMM,VOL"},
          {"FUNC:ADV:SEQ:ITEM:WAVE 1,INT:/flat.arb,BOGUS,BOGUS;:FUNC:ADV:SEQ:ITEM:WAVE? 1", "INT:/flat.arb"}}},
        {"FUNC:ADV:PATT:VOLT:TYPE",
         "USER, which VOLTage:TYPE? answers while the levels are set by hand, is refused with -109",
         {{"*RST;:FUNC:ADV:PATT:STAT 1;:FUNC:ADV:PATT:VOLT:TYPE?", "USER "},
          refused("FUNC:ADV:PATT:VOLT:TYPE USER"),
          {"FUNC:ADV:PATT:VOLT:TYPE TTL;TYPE?", "TTL "},
          {"VOLT:HIGH 2;:FUNC:ADV:PATT:VOLT:TYPE?", "USER "},
          {"FUNC:ADV:PATT:VOLT:TYPE ECL;:VOLT:OFFS 0.1;:FUNC:ADV:PATT:VOLT:TYPE?", "USER "}}},
        {"FUNC:ADV:PATT:VOLT:TYPE?", "answers USER at start and once a level is set by hand", {}},
        {"FUNC:ADV:IQ:SIGN:CENT",
         "in hertz, as 1e6 or 1MHz",
         {{"*RST;:FUNC:ADV:IQ:STAT 1;:FUNC:ADV:IQ:SIGN:CENT 1e6;CENT?", "+1.000000000000000E+06"},
          {"FUNC:ADV:IQ:SIGN:CENT 2kHz;CENT?", "+2.000000000000000E+03"}}},
        // Last, since it changes the output type.
        {"FREQ",
         "on a high-bandwidth output to the sine limit of the setup record, 500 MHz",
         {{"*RST;:FREQ 1e9;FREQ?", "+3.500000000000000E+08"},
          {"SYST:MODE HBW;:FREQ 1e9;FREQ?", "+5.000000000000000E+08"}}},
    };
    RunningService service(optionsOf({SND, 2}, "3,4"));
    for (const Noted& noted : NOTED) {
        SCOPED_TRACE(noted.header);
        if (!noted.header.empty()) {
            const Row* row = findRow(noted.header);
            ASSERT_NE(row, nullptr);
            EXPECT_THAT(std::string(row->note), testing::HasSubstr(noted.words));
        }
        converse(service, noted.steps);
    }
    service.run("MMEM:MDIR INT:/new");
    EXPECT_THAT(service.client().ask("MMEM:CAT? INT:/"), testing::HasSubstr(",\"new,FOLD,\""));
}

/// An internally triggered burst is paced by its own period under the immediate source and by the trigger's timer under
/// the timer source, as the reference says: the period register of channel 1 takes the one and not the other.
TEST(EveryCommand, PacesABurstAsTheReferenceSays) {
    RunningService service; // with the trace
    const std::string PERIOD = "3 20000024";
    service.run("BURS:STAT 1");
    EXPECT_EQ(lastWrite(service.run("BURS:INT:PER 0.02"), PERIOD), "017d7838"); // 0.02 s of the 1.25 GHz clock
    EXPECT_EQ(lastWrite(service.run("TRIG:SOUR TIM;TIM 0.03"), PERIOD), "023c3458");
    EXPECT_EQ(service.run("BURS:INT:PER 0.04").trace, Lines{});
    EXPECT_EQ(lastWrite(service.run("TRIG:SOUR IMM"), PERIOD), "017d7838");
    EXPECT_EQ(service.run("TRIG:TIM 0.05").trace, Lines{});
}

/// A trigger by command reaches the cards only where the reference says that it triggers: not under the default
/// immediate source, nor with the output off; under the bus source, for a burst with TRIGger, and for a sequence's
/// item that waits for it; and for a sequence with TRIGger whatever the source and the output.
TEST(EveryCommand, TriggersByCommandAsTheReferenceSays) {
    RunningService service; // with the trace
    for (const char* header : {"*TRG", "TRIG"})
        EXPECT_THAT(std::string(findRow(header)->note), testing::HasSubstr("does nothing and queues no error"));
    EXPECT_THAT(std::string(findRow("FUNC:ADV:SEQ:ITEM:WAIT")->note), testing::HasSubstr("MANual waits for *TRG"));
    EXPECT_THAT(std::string(findRow("TRIG")->note),
                testing::HasSubstr("whatever the source and with its output off too, and a burst or sweep only under "
                                   "TRIGger:SOURce BUS and with its output on"));
    const auto triggered = [&](const std::string& message) {
        const Outcome outcome = service.run(message);
        EXPECT_EQ(outcome.errors, std::vector<int>{}) << message;
        return !outcome.trace.empty();
    };
    service.run("TRIG:SOUR BUS");
    EXPECT_FALSE(triggered("*TRG")) << "with the output off";
    service.run("TRIG:SOUR IMM;:OUTP 1");
    EXPECT_FALSE(triggered("*TRG"));
    EXPECT_FALSE(triggered("TRIG"));
    service.run("TRIG:SOUR BUS");
    EXPECT_TRUE(triggered("*TRG"));
    EXPECT_FALSE(triggered("TRIG")) << "in the continuous mode";
    service.run("BURS:STAT 1;:TRIG:SOUR IMM");
    EXPECT_FALSE(triggered("TRIG")) << "a burst under the immediate source";
    service.run("TRIG:SOUR BUS");
    EXPECT_TRUE(triggered("TRIG")) << "a burst under the bus source";
    service.run("OUTP 0");
    EXPECT_FALSE(triggered("TRIG")) << "a burst under the bus source, with its output off";
    service.run("*RST;:FUNC:ADV:SEQ:STAT 1");
    EXPECT_TRUE(triggered("TRIG")) << "a sequence under the immediate source, with its output off";
    service.run("*RST;:FUNC:ADV:SEQ:STAT 1;:FUNC:ADV:SEQ:ITEM:WAIT 1,MAN;:OUTP 1");
    EXPECT_TRUE(triggered("*TRG")) << "an item that waits MANual, under the immediate source";
}

/// The marker of a sweep reaches the cards only through a sync output that is on and marks, as the reference says.
TEST(EveryCommand, PlaysTheMarkerAsTheReferenceSays) {
    RunningService service;                           // with the trace
    const std::string MARKER_POSITION = "3 21818024"; // of channel 1's sync output
    EXPECT_THAT(std::string(findRow("MARK:FREQ")->note),
                testing::HasSubstr("only while OUTPut:SYNC is ON and OUTPut:SYNC:MODE is MARKer"));
    const struct {
        const char* context;
        bool plays;
    } CASES[] = {
        {"OUTP:SYNC 0;:OUTP:SYNC:MODE MARK", false},
        {"OUTP:SYNC:MODE MARK;:OUTP:SYNC 1", false}, // the mode was dropped while the sync output was off
        {"OUTP:SYNC 1;:OUTP:SYNC:MODE NORM", false},
        {"OUTP:SYNC 1;:OUTP:SYNC:MODE MARK", true},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.context);
        service.run(std::string("*RST;:SWE:STAT 1;:") + c.context + ";:MARK:FREQ 300");
        const Outcome moved = service.run("MARK:FREQ 700");
        EXPECT_EQ(moved.errors, std::vector<int>{});
        EXPECT_EQ(!lastWrite(moved, MARKER_POSITION).empty(), c.plays) << testing::PrintToString(moved.trace);
    }
}

/// A typed-in list of 8b/10b symbols plays twice, as the reference says: eight symbols give 128 bits, and 160 once they
/// are coded, one pass at each running disparity.
TEST(EveryCommand, PlaysAListOfSymbolsTwiceAsTheReferenceSays) {
    RunningService service;
    EXPECT_THAT(std::string(findRow("FUNC:ADV:PATT:DATA")->note),
                testing::HasSubstr("a KDCode list plays twice: one symbol gives 16 bits, or 20 with B8B10:STATe ON"));
    EXPECT_THAT(std::string(findRow("FUNC:ADV:PATT:B8B10:STAT")->note),
                testing::HasSubstr("eight symbols give 160 bits"));
    const auto played = [&](const std::string& commands) {
        const Outcome applied = service.run(commands + ";:FUNC:ADV:PATT:APPL");
        EXPECT_EQ(applied.errors, std::vector<int>{}) << commands;
        const std::string bits = service.root().read("/data/PatternData/bitFile1.txt");
        return bits.substr(0, bits.find('\n')).size();
    };
    EXPECT_EQ(played("FUNC:ADV:PATT:STAT 1;:FUNC:ADV:PATT:DATA KDC,K28.5,D0.0,D1.0,D2.0,D3.0,D4.0,D5.0,D6.0"), 128U);
    EXPECT_EQ(played("FUNC:ADV:PATT:B8B10:STAT 1"), 160U);
}

/// An amplitude in dBm or Vrms, or at a load other than 50 Ω, reads back cut to its seventh decimal, where the front
/// panel shows it rounded to the fourth, as the reference says.
TEST(EveryCommand, ReadsAnAmplitudeBackAsTheReferenceSays) {
    RunningService service(optionsOf({SND, 2}, "3,4"));
    EXPECT_THAT(std::string(findRow("VOLT")->note), testing::HasSubstr("cut, not rounded, to 0.0000001, and the front "
                                                                       "panel shows it rounded to 0.0001"));
    const struct {
        const char* context;
        const char* amplitude;
        const char* reply;
        const char* shown; ///< the front panel's line of the amplitude
    } READINGS[] = {
        {"OUTP:LOAD 50;:VOLT:UNIT DBM", "11.9382", "+1.193819990000000E+01", "202 1 1288 +1.193820000000000E+01"},
        {"OUTP:LOAD 75;:VOLT:UNIT VRMS", "0.7", "+6.999999000000000E-01", "202 1 1288 +7.000000000000000E-01"},
    };
    for (const auto& reading : READINGS) {
        SCOPED_TRACE(reading.context);
        service.run(std::string("*RST;:") + reading.context);
        const Outcome set = service.run(std::string("VOLT ") + reading.amplitude);
        EXPECT_THAT(set.panel, testing::Contains(reading.shown)) << testing::PrintToString(set.panel);
        EXPECT_EQ(set.errors, std::vector<int>{});
        EXPECT_EQ(service.client().ask("VOLT?"), reading.reply);
    }
}

/// The fixture ends the test if the service dies. Only the front panel's port lets a channel through that the
/// instrument lacks, and a suffix beyond any channel as well.
void survivesEveryCommand(const std::string& slots) {
    RunningService service(optionsOf({SND, 2}, slots));
    for (const auto& [port, channel] : {std::pair{service.scpiPort(), 1},
                                        {service.localPort(), 1},
                                        {service.localPort(), 8},
                                        {service.localPort(), 101}}) {
        support::ScpiClient client(port);
        for (const Group& group : GROUPS) {
            for (const Use& use : group.uses) {
                if (const Call call(group, use); call.row != nullptr)
                    client.run(call.row->fullHeader(channel) + call.parameters);
            }
        }
        for (const Row& row : rows())
            client.run(row.fullHeader(channel));
        EXPECT_EQ(client.ask("*OPC?"), "1");
        service.takePanelLines();
    }
}

TEST(EveryCommand, IsSurvivedWithoutACard) {
    survivesEveryCommand("none");
}

TEST(EveryCommand, IsSurvivedWithoutTheSpiDevice) {
    survivesEveryCommand("");
}

} // namespace
