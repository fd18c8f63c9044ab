// A setting of a mode or a modulation type that is off must not change what the card holds. Where the hand-off of such
// a setting holds the channel while it stores, a playing channel is stopped and started again around the store. A
// setting that feeds the key of the compensation table loads that table again while the channel plays one, or while the
// flag of FM or FSK is on. FM's deviation and FSK's hop frequency set the amplitude again, which hands the carrier to
// the driver with the words that it already holds. None of them writes the modulator's registers or its table.
#include "system/mode_test.h"

namespace {

using testing::Contains;
using testing::Each;
using testing::IsEmpty;
using testing::StartsWith;

/// Whether the trace writes a register that every modulation type shares, or loads the modulating table.
bool reachesTheModulator(const Lines& trace) {
    const Register wordsOfPairs[] = {RATE, HOP_FREQUENCY, DEVIATION};
    const Register shared[] = {HOP_PHASE, HOP_LEVEL, SWING, SUM_RATIO, MODULATOR};
    const auto high = [](Register low) { return static_cast<Register>(low + 4); };
    return std::ranges::any_of(wordsOfPairs,
                               [&](Register low) { return writes(trace, low) || writes(trace, high(low)); }) ||
           std::ranges::any_of(shared, [&](Register address) { return writes(trace, address); }) ||
           !startingWith(trace, "D 3 21810000").empty();
}

enum Effect : unsigned {
    PAUSES = 1,    ///< stops and restarts the playing channel around its store
    KEYED = 2,     ///< a value of the compensation table's key
    RECARRIES = 4, ///< hands the carrier to the driver again
    TABLE = 8,     ///< loads the compensation table whatever the signal: FM's or FSK's flag is on after it
};

struct Setting {
    std::string message;
    unsigned effects = 0;
};

struct Group {
    std::string name;
    std::vector<Setting> settings;
};

const Group GROUPS[] = {
    {"AM", {{":AM:DEPT 120"}, {":AM:DSSC ON"}, {":AM:INT:FREQ 51"}, {":AM:INT:FUNC NOIS"}, {":AM:STAT OFF"}}},
    {"FM", {{":FM 201", KEYED | RECARRIES}, {":FM:INT:FUNC SQU", KEYED}, {":FM:STAT OFF"}}},
    {"PM", {{":PM:DEV 10"}, {":PM:INT:FUNC TRI"}}},
    {"PWM", {{":PWM:DEV 1us"}, {":PWM:SOUR EXT"}}},
    {"SUM", {{":SUM:AMPL 91"}}},
    {"ASK", {{":ASK:AMPL 11"}, {":ASK:INT:RATE 41"}}},
    {"FSK", {{":FSK:FREQ 21", KEYED | RECARRIES}, {":FSK:POL NEG", KEYED}, {":FSK:STAT OFF"}}},
    {"PSK", {{":PSK:PHAS 31"}, {":PSK:SOUR EXT"}}},
    {"sweep",
     {{":SWE:TIME 11", PAUSES},
      {":SWE:RTIM 1", PAUSES},
      {":SWE:HTIM 1", PAUSES},
      {":SWE:SPAC STEP", PAUSES | KEYED},
      {":SWE:STEP 11", PAUSES | KEYED},
      {":FREQ:STAR 201", PAUSES | KEYED},
      {":FREQ:SPAN 300", PAUSES | KEYED},
      {":MARK:FREQ 601"},
      {":SWE:STAT OFF"}}},
    {"burst",
     {{":BURS:NCYC 9", PAUSES}, {":BURS:GATE:POL INV", PAUSES}, {":OUTP:IDLE TOP", PAUSES}, {":BURS:STAT OFF"}}},
    {"burst trigger", {{":BURS:INT:PER 3", PAUSES}, {":BURS:NCYC INF", PAUSES}, {":BURS:MODE GAT", PAUSES}}},
    {"type",
     {{":MOD:TYPE FM", PAUSES | TABLE | RECARRIES},
      {":FM 301", TABLE | RECARRIES},
      {":MOD:TYPE FSK", PAUSES | TABLE | RECARRIES},
      {":MOD:TYPE SUM", PAUSES | KEYED},
      {":MOD:TYPE ASK", PAUSES}}},
};

struct Signal {
    const char* name;
    std::string start;
    /// The groups left out: the signal's own, the burst's trigger unless a rear key or an advanced waveform holds the
    /// trigger, and the settings that take the sync connector even while their type is off.
    Lines skipped;
    bool compensated = false; ///< plays a compensation table
};

void PrintTo(const Signal& signal, std::ostream* out) {
    *out << signal.name;
}

const Signal SIGNALS[] = {
    {"Sine", ":FUNC SIN", {"burst trigger"}},
    {"Harmonics", ":FUNC HARM", {"burst trigger", "type"}},
    {"ArbitraryWaveWithSync", ":FUNC ARB;:OUTP:SYNC ON", {"burst trigger", "AM", "PSK"}},
    {"FmOfASquare", ":FUNC SQU;:FM:STAT ON", {"FM", "burst trigger", "type"}, true},
    {"FskFromTheRear", ":TRIG:DEL 1ms;:FSK:STAT ON;SOUR EXT;PORT REAR", {"FSK", "type"}, true},
    {"SweepOfASquare", ":FUNC SQU;:SWE:STAT ON", {"sweep", "burst trigger"}, true},
    {"Burst", ":BURS:STAT ON", {"burst", "burst trigger"}},
    {"MultiPulse", ":FUNC:ADV:MPUL:STAT ON", {"type"}},
};

class IdleModes : public ModeTest, public testing::WithParamInterface<Signal> {};

TEST_P(IdleModes, LeaveThePlayingSignalAlone) {
    service.root().installWaveLibrary();
    run(":TRIG:DEL 0;" + GetParam().start + ";:OUTP ON");
    for (const Group& group : GROUPS) {
        if (std::ranges::count(GetParam().skipped, group.name) != 0)
            continue;
        for (const auto& [message, effects] : group.settings) {
            Lines trace;
            EXPECT_THAT(changesBy(message, &trace), Each(StartsWith(COMPENSATION_TABLE))) << message;
            const bool loads = (effects & TABLE) != 0 || ((effects & KEYED) != 0 && GetParam().compensated);
            if (!loads && (effects & RECARRIES) == 0) {
                const Lines pause = (effects & PAUSES) != 0 ? Lines{GENERATOR_STOPS, GENERATOR_STARTS} : Lines{};
                EXPECT_EQ(trace, pause) << message;
                continue;
            }
            EXPECT_EQ(loadsWhileStanding(trace), loads) << message;
            EXPECT_FALSE(reachesTheModulator(trace)) << message;
            if ((effects & RECARRIES) != 0) {
                EXPECT_THAT(trace, Contains(StartsWith("W 3 21818028 "))) << message;
            }
            if ((effects & PAUSES) != 0) {
                EXPECT_EQ(firstAndLast(trace), (Lines{GENERATOR_STOPS, GENERATOR_STARTS})) << message;
            }
            EXPECT_TRUE(!trace.empty() && trace.back() == GENERATOR_STARTS) << message << ": the channel runs again";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, IdleModes, testing::ValuesIn(SIGNALS));

using TriggerHeldElsewhere = ModeTest;

// A change of source also aborts and arms the trigger, which is meant to reach whatever holds it.
const Lines TRIGGER_SETTINGS = {":TRIG:DEL 2ms", ":TRIG:SLOP NEG", ":INIT:CONT OFF",
                                ":TRIG:COUN 5",  ":TRIG:TIM 1",    ":INIT:CONT ON"};

TEST_F(TriggerHeldElsewhere, TriggerSettingsWaitForTheModeThatUsesThem) {
    for (const char* start : {":FSK:STAT ON;SOUR EXT;PORT REAR", ":FUNC:ADV:MPUL:STAT ON"}) {
        run("*RST;:OUTP ON;" + std::string(start));
        for (const std::string& setting : TRIGGER_SETTINGS)
            EXPECT_THAT(run(setting).trace, IsEmpty()) << start << " then " << setting;
    }
}

TEST_F(TriggerHeldElsewhere, ASweepStartsWithoutTheDelay) {
    run(":TRIG:DEL 2ms;:SWE:STAT ON;:TRIG:SOUR EXT");
    for (const std::string& setting : TRIGGER_SETTINGS) {
        run(setting);
        EXPECT_EQ(word(TRIGGER_DELAY), 0u) << setting;
    }
}

} // namespace
