// What every command checks before its adapter runs.

#include "system/service_test.h"

namespace {

using HandlerRules = ServiceTest;

// Too few, too many and counts in between are refused: `MMEM:LOAD:DATA` takes two or four
// parameters, but not three. Surplus parameters of `FUNC?` are ignored. The final `FREQ?` shows
// that the refused settings stored nothing.
TEST_F(HandlerRules, CountTheParameters) {
    converse({
        refused("FREQ 2000,3000"),
        refused("*ESE"),
        refused("APPL:SIN 2000,1,0,0,5"),
        refused("MMEM:LOAD:DATA 1,a,b"),
        refused("SYNC:BUND CH1,ON,1"),
        refused("SYST:DATE 2031,5,17,0"),
        refused("CAL:RANG 0,0,0,1,0,0,0"),
        refused("CAL:WAVE 0,0,0,0,0,0"),
        {"FUNC? 1,2,3", "SIN"},
        {"FREQ?", "+1.000000000000000E+03"},
        {"*ESE 255;*STB?;*CLS"},
    });
}

// The bound depends on the command: `HARM:ORD:AMPL` accepts even 4294967297, which is 2^32 + 1. In
// HBW mode channel 3 is closed to a remote script.
TEST_F(HandlerRules, BoundTheChannelByTheInstrumentAndTheTransport) {
    converse({
        {"SOUR4:FREQ?", "+1.000000000000000E+03"},
        refused("SOUR5:FREQ?"),
        refused("SOUR0:FREQ?"),
        refused("CAL9:SAVE 1"),
        {"CAL8:SAVE 1"},
        refused("INIT1:CONT:ALL ON"),
        {"SOUR101:HARM:ORD:AMPL 1"},
        {"SOUR-2:HARM:ORD:AMPL 1"},
        {"SOUR4294967297:HARM:ORD:AMPL 1;:CAL-3:EXTM 50;:OUTP-1:TRIG?"},
        refused("SOUR-2:FREQ?"),
        refused("CAL-3:SAVE 1"),
        {"SYST:MODE HBW"},
        refused("SOUR3:FREQ?"),
    });
    // The panel may still ask channel 3, and for a channel that does not exist it gets neither a
    // reply nor an error.
    EXPECT_EQ(service.runFromPanel("SOUR3:FREQ?").replies.size(), 1U);
    for (const char* message : {"SOUR5:FREQ?", "SOUR101:FREQ?", "OUTP402?", "TRIG2147483647:SOUR?"}) {
        const Outcome outcome = service.runFromPanel(message);
        EXPECT_EQ(outcome.replies, Lines{}) << message;
        EXPECT_EQ(outcome.errors, std::vector<int>{}) << message;
    }
}

} // namespace
