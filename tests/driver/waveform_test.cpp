// The order of the writes that keeps transients off the output. An offset x becomes the code
// (x + 2.484 V) / 4.6575 V * 65535, or (x + 16.767 V) / 31.438 V * 65535 in the high range.
#include "driver_fixture.h"

#include "include/type/wave_types.h"

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

/// 1 kHz: 1000 / 1.25e9 * (2^51 - 1).
const std::string FREQ = "freq=6b5fca6a freqHi=0 pointLose=0";

// A test names just the field it changes, and the defaults keep the others equal, so additional
// writes come from that field. A cofe of 100000 is full scale, ffff, and 50000 gives 7fff.
struct Signal {
    s64 amp = 2 * VOLT;
    s64 cofe = 100000;
    s64 offset = VOLT / 2;
    s64 freq = 1000 * HERTZ;
    s64 phase = 0;
    int waveform = BASIC_WAVE_SIN;
};

class Waveform : public DriverTest {
protected:
    // Both calls need the same amplitude, and the offset is passed twice. Returns the writes of
    // the two calls together.
    std::string apply(const Signal& s) {
        IviFgen_ConfigureAmplCal_WriteCallback(CARD, 0, s.amp);
        IviFgen_ConfigureStandardWaveform(CARD, 0, s.amp, s.cofe, s.offset, s.offset, s.freq, s.phase, s.waveform);
        return steps();
    }

    std::string applySquare(bool square, bool pulse) {
        // The factor 1.5 shows up as enlarge=600, which is 1.5 * 1024, and the 7 as shift=7.
        IviFgen_ConfigureSquare(CARD, 0, 2 * VOLT, 50000, VOLT / 2, VOLT / 2, 1000 * HERTZ, 0, 1.5, square, pulse, 7,
                                9);
        return steps();
    }

    std::string relay(bool on) {
        IviFgen_ConfigureOutputEnable(CARD, 0, on);
        return steps();
    }

    // Sets the signal, closes the relay, then starts generation, and drops the trace. Tests need
    // this state to see a pause end in run=1, since a stopped output stays stopped.
    void goLive(const Signal& signal = {}) {
        apply(signal);
        relay(true);
        IviFgen_AbortGeneration(CARD, 0, true);
        steps();
    }
};

TEST_F(Waveform, FirstSettingWritesBothGainsButNoOffsetAndStaysPaused) {
    // The 0.5 V offset is missing because the relay is still open, and no run=1 follows because
    // nothing was running. The phase 9000, a quarter turn, becomes 1000 hex.
    EXPECT_EQ(apply({.phase = 9000}), "run=0 cofe=ffff frontEnd range frontEnd " + FREQ + " phase=1000");
    EXPECT_EQ(IviFgen_GetAbortGeneration(CARD, 0), 0);
    // An identical setting still sends the frequency words, but nothing else.
    EXPECT_EQ(apply({.phase = 9000}), FREQ);
}

TEST_F(Waveform, FrequencyWordHas51Bits) {
    IviFgen_ConfigureStandardWaveform(CARD, 1, VOLT, 0, 0, 0, 1'000'000 * HERTZ, 0, BASIC_WAVE_SIN);
    // 1 MHz gives 1a36e2eb1c4: the low 32 bits go to the first register, the rest to the second.
    // The addresses are those of the second output, so the trace shows them raw.
    EXPECT_THAT(steps(), HasSubstr("[W 3 25818028 6e2eb1c4] [W 3 2581802c 000001a3]"));
}

TEST_F(Waveform, FineGainChangesBehindAPause) {
    goLive();
    EXPECT_EQ(apply({.amp = VOLT}), "run=0 frontEnd " + FREQ + " settle run=1");

    IviFgen_AbortGeneration(CARD, 0, false);
    // The first run=0 is the stop itself, the second the pause around the gain. No run=1 follows,
    // as the output was already stopped.
    EXPECT_EQ(apply({}), "run=0 run=0 frontEnd " + FREQ);
}

TEST_F(Waveform, CoarseGainChangesBehindTheOpenRelayWithEachRangesZeroOffset) {
    IviFgen_ConfigureCalZeroOffset(CARD, 0, 0, 10000);
    IviFgen_ConfigureCalZeroOffset(CARD, 0, 1, 20000);
    goLive();
    // Gain switches between relay=0 and relay=1. The zero codes differ because the calibration
    // belongs to the range: 1 mV gives 34966 before the change, 2 mV gives 34980 after it. The
    // final 0.6 V is 3.084 / 4.6575 * 65535 = 43394, with no zero correction added.
    EXPECT_EQ(apply({.amp = VOLT / 2, .offset = 6 * VOLT / 10}),
              "idle=0 run=0 relay=0 settle offset=34966 run=0 frontEnd range frontEnd " + FREQ +
                  " idle=0 offset=34980 settle offset=43394 settle relay=1 settle run=1");
}

TEST_F(Waveform, OffsetLeadsTheAmplitudeOnlyInTheHighRange) {
    goLive();
    EXPECT_EQ(apply({.cofe = 50000, .offset = 6 * VOLT / 10}), "cofe=7fff offset=43394 " + FREQ);
    // The low range ends at 4.6575 - 2.484 = 2.1735 V, so 3 V moves the output to the high range.
    // From there, the offset is written ahead of the coefficient.
    apply({.offset = 3 * VOLT});
    EXPECT_EQ(apply({.cofe = 50000, .offset = 31 * VOLT / 10}), "offset=41414 cofe=7fff " + FREQ);
}

TEST_F(Waveform, OtherPathsGoOffBeforeTheChosenOneGoesOn) {
    apply({});
    EXPECT_EQ(apply({.waveform = BASIC_WAVE_SQU}), "square=1 " + FREQ);
    EXPECT_EQ(apply({.waveform = BASIC_WAVE_SQU}), "square=1 " + FREQ);
    EXPECT_EQ(apply({.waveform = BASIC_WAVE_PULSE}), "square=0 pulse=1 " + FREQ);
    // Noise has a fixed frequency word, 20 in the high half, whatever frequency was asked for.
    EXPECT_EQ(apply({.waveform = BASIC_WAVE_NOISE}), "pulse=0 dds=1 freq=0 freqHi=20 pointLose=0");
    EXPECT_EQ(apply({.waveform = BASIC_WAVE_RAMP}), "dds=0 " + FREQ);
}

TEST_F(Waveform, SquareEntersAndLeavesItsGainPathBehindAPause) {
    const std::string shape = " enlarge=600 shift=7";
    goLive();
    // Bit 1 of "square" is set along with the limit link while the output is paused, and bit 0
    // follows once coefficient and frequency are in place. The coefficient goes through cccc, 80
    // percent, before it reaches 7fff.
    EXPECT_EQ(applySquare(true, false), "run=0 cofe=cccc square=2 limitLink=1 frontEnd cofe=7fff " + FREQ +
                                            " square=3 pulse=0" + shape + " settle run=1");
    EXPECT_EQ(applySquare(true, false), FREQ + " square=3 pulse=0" + shape) << "the coefficient is unchanged";
    // Leaving clears bit 1 first and bit 0 last, after the front end and the coefficient are back.
    EXPECT_EQ(apply({.cofe = 50000}),
              "run=0 square=1 limitLink=0 frontEnd cofe=7fff square=0 " + FREQ + " settle run=1");
    EXPECT_EQ(applySquare(false, true), "run=0 " + FREQ + " square=0 pulse=1" + shape + " settle run=1");
}

TEST_F(Waveform, PulseShapeIsWrittenWholeOrNotAtAll) {
    IviFgen_ConfigurePulse(CARD, 0, 10000, 10000, 5'000'000, 1000 * HERTZ);
    EXPECT_THAT(steps(), HasSubstr("[W 3 21818080 6b5fca6a] [W 3 21818084 00000000] [W 3 21818088 0087069a]"));
    IviFgen_ConfigurePulse(CARD, 0, 10000, 10000, 5'000'000, 1000 * HERTZ);
    EXPECT_EQ(steps(), "");
    IviFgen_ConfigurePulse(CARD, 0, 10000, 20000, 5'000'000, 1000 * HERTZ);
    // One changed argument sends the shape again up to its last register.
    EXPECT_THAT(steps(), EndsWith("[W 3 2181809c 051eb851]"));
}

TEST_F(Waveform, RelayMovesOnlyAtZeroOffset) {
    IviFgen_ConfigureCalZeroOffset(CARD, 0, 0, 10000);
    // Index 5 names no range in use, so the codes below still contain the 1 mV of range 0.
    IviFgen_ConfigureCalZeroOffset(CARD, 0, 5, 99999);
    apply({});
    // Closing passes through the zero code, waits, sets the 0.5 V offset, 41987, and waits again
    // before relay=1. Opening does relay=0 first and moves the offset back to zero afterwards.
    EXPECT_EQ(relay(true), "idle=0 offset=34966 settle offset=41987 settle relay=1");
    // A request for the state the relay already has is refused with -1.
    EXPECT_EQ(IviFgen_ConfigureOutputEnable(CARD, 0, true), -1);
    EXPECT_EQ(relay(false), "idle=0 run=0 relay=0 settle offset=34966");
}

TEST_F(Waveform, RelayWorksBeforeAnySetting) {
    IviFgen_ConfigureCalZeroOffset(CARD, 0, 0, 10000);
    IviFgen_ConfigureOutputDebEnable(CARD, 0, true);
    // Without a setting the code is the plain zero, 2.484 / 4.6575 * 65535 = 34952. The
    // calibration just given is not in it yet.
    EXPECT_EQ(relay(true), "idle=0 offset=34952 settle relay=1 settle");
    EXPECT_EQ(relay(false), "idle=0 run=0 settle relay=0 settle offset=34952");
}

// The idle code is a signed 16-bit value that works against the offset. A 2 V signal swings 1 V
// either way, so 0.5 V needs minus half scale, c000, and 3 V is limited to 8001. Inverted polarity
// turns the sign round, and in pseudo-differential mode 0.25 V already needs half scale.
TEST_F(Waveform, WithDebTheDacIdlesNearestToZeroVolts) {
    struct Case {
        s64 offset;
        bool inverted;
        bool pseudoDifferential;
        const char* idle;
    };
    const Case cases[] = {
        {0, false, false, "idle=0 "},
        {3 * VOLT, false, false, "idle=8001 "},
        {-3 * VOLT, false, false, "idle=7fff "},
        {3 * VOLT, true, false, "idle=7fff "},
        {VOLT / 2, false, false, "idle=c000 "},
        {VOLT / 4, false, true, "idle=c000 "},
    };
    IviFgen_ConfigureOutputDebEnable(CARD, 0, true);
    for (const Case& c : cases) {
        IviFgen_ConfigureAttrOutputPolarity(CARD, 0, c.inverted);
        IviFgen_ConfigureOutputAmpDiffEnable(CARD, 0, c.pseudoDifferential);
        apply({.offset = c.offset});
        EXPECT_THAT(relay(true), StartsWith(c.idle)) << c.offset;
        // The relay must be open again, or the next row's relay(true) would be refused and write
        // nothing.
        relay(false);
    }
    IviFgen_ConfigureFastTranOutputEnable(CARD, 0, true);
    EXPECT_THAT(steps(), StartsWith("idle=8001 "));
}

TEST_F(Waveform, GenerationPauseResumesOnlyWhatWasRunning) {
    { const GenerationPause pause(CARD, 0); }
    EXPECT_EQ(steps(), "");
    IviFgen_AbortGeneration(CARD, 0, true);
    { const GenerationPause pause(CARD, 0); }
    // The first run=1 is the start itself; the pause adds run=0 when it is created and run=1 when
    // it leaves its scope. Created on a stopped output, it wrote nothing at all.
    EXPECT_EQ(steps(), "run=1 run=0 run=1");
}

} // namespace
