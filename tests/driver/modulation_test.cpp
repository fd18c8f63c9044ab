// A rate r becomes r / 156.25 MHz * (2^51 - 1). In "modu", bit 0 is the enable, 1 the external input, 2 to 9 the kind,
// 10 the sweep, 14 noise and 15 the key polarity.
#include "driver_fixture.h"

#include "include/type/signal_types.h"

using testing::HasSubstr;

namespace {

// 100 Hz gives 1441151880.76, cut to 1441151880 or 55e63b88. The 200 Hz word is computed afresh
// and ends in 11, not in the 10 that doubling would give.
const std::string RATE_100 = "rate=55e63b88 rateHi=0";
const std::string RATE_200 = "rate=abcc7711 rateHi=0";
// The noise word is fixed and does not follow the requested rate.
const std::string RATE_NOISE = "rate=0 rateHi=80";

using Modulation = DriverTest;

// While AM is off, its rate goes out at once but the depth is kept back. Switching on writes comp
// and swing first, then the kind bit, 8, then the enable, 9. Switching off runs the other way: the
// kind bit goes first, comp and swing return to 7fff and 0, and the enable falls last.
TEST_F(Modulation, AmDepthWaitsForTheSwitchOn) {
    IviFgen_ConfigureAMInternal(CARD, 0, 100 * HERTZ, false, 50000, MOD_WAVE_SINE);
    EXPECT_EQ(steps(), RATE_100);
    IviFgen_ConfigureAMEnable(CARD, 0, true);
    // The repeated switch-on must leave no trace; the expected text holds one sequence.
    IviFgen_ConfigureAMEnable(CARD, 0, true);
    EXPECT_EQ(steps(), RATE_100 + " comp=3fff swing=1fff modu=0 modu=8 modu=9 adc=1000 modu=9");
    IviFgen_ConfigureAMInternal(CARD, 0, 100 * HERTZ, true, 50000, MOD_WAVE_SINE);
    EXPECT_EQ(steps(), "comp=0 swing=3fff");
    IviFgen_ConfigureAMEnable(CARD, 0, false);
    EXPECT_EQ(steps(), "modu=1 comp=7fff swing=0 modu=0");
}

TEST_F(Modulation, EachKindWritesItsOwnAmountAndBit) {
    IviFgen_ConfigurePulse(CARD, 0, 100, 100, 5'000'000, 1000 * HERTZ);
    steps();
    IviFgen_ConfigureFMInternal(CARD, 0, 0, 1000 * HERTZ, MOD_WAVE_SINE);
    IviFgen_ConfigurePMInternal(CARD, 0, 0, 9000, MOD_WAVE_SINE);
    IviFgen_ConfigureSUMInternal(CARD, 0, 0, 1000, MOD_WAVE_SINE);
    IviFgen_ConfigureASKInternal(CARD, 0, 0, 50000, 100000, false);
    IviFgen_ConfigureFSKInternal(CARD, 0, 0, 1000 * HERTZ, false);
    IviFgen_ConfigurePSKInternal(CARD, 0, 0, 18000, false);
    // FM and PM share "dev", so the PM value replaces the FM one. The FM word for 1 kHz is a
    // quarter of the FSK "hop" word for the same 1 kHz. SUM writes nothing yet; its amount appears
    // at its switch-on.
    EXPECT_EQ(steps(), "dev=1ad7f29a devHi=0 dev=ffffffff devHi=3fff hopAmp=ffffc001 baseAmp=0 hop=6b5fca6a hopHi=0 "
                       "hopPhase=1fff");
    IviFgen_ConfigurePWMInternal(CARD, 0, 0, 2'500'000, MOD_WAVE_SINE);
    IviFgen_ConfigurePWMInternal(CARD, 0, 0, 2'500'000, MOD_WAVE_SINE);
    // Unlike most settings, an unchanged PWM deviation is sent again.
    EXPECT_EQ(steps(), "dev=ffffffff devHi=7fff dev=ffffffff devHi=7fff");

    // A switch-on writes the kind's own amount again, because another kind may have used the
    // shared register since. The kind bit comes before bit 0, as in 10 and then 11 for FM.
    const std::pair<int (*)(int, int, bool), const char*> switchOns[] = {
        {IviFgen_ConfigureFMEnable, "rateHi=0 dev=1ad7f29a devHi=0 modu=0 comp=3fff swing=3fff modu=10 modu=11"},
        {IviFgen_ConfigurePMEnable, "rateHi=0 dev=ffffffff devHi=3fff modu=0 modu=20 modu=21"},
        {IviFgen_ConfigureSUMEnable, "rateHi=0 sum=3fff comp=0 swing=1fff modu=0 modu=200 modu=201"},
        {IviFgen_ConfigurePWMEnable, "dev=ffffffff devHi=7fff rate=0 rateHi=0 modu=0 modu=4 modu=5"},
        {IviFgen_ConfigureASKEnable, "rateHi=0 modu=0 modu=0 comp=7fff swing=7fff modu=40 modu=41"},
        {IviFgen_ConfigureFSKEnable, "rateHi=0 modu=0 modu=0 comp=3fff swing=3fff modu=80 modu=81"},
        {IviFgen_ConfigurePSKEnable, "rateHi=0 modu=0 modu=0 modu=100 modu=101"},
    };
    for (const auto& [enable, expected] : switchOns) {
        enable(CARD, 0, true);
        // Switching off lets the next kind start from an idle modulator. Its writes are in the
        // trace as well, which is why a substring is compared.
        enable(CARD, 0, false);
        EXPECT_THAT(steps(), HasSubstr(expected));
    }
}

TEST_F(Modulation, NoiseHasItsOwnRateWordAndAnExternalSourceFreezesBoth) {
    IviFgen_ConfigureFMInternal(CARD, 0, 100 * HERTZ, 0, MOD_WAVE_NOISE);
    EXPECT_EQ(steps(), "modu=4000 " + RATE_NOISE + " " + RATE_NOISE);

    // The three calls cause a single switch to the external input; neither the repeat nor the 2
    // adds a write.
    for (const int source : {1, 1, 2})
        IviFgen_ConfigureFMSource(CARD, 0, source);
    // Ignored as a whole while the source is external: no write follows, and the 200 Hz are not
    // remembered either. That is why the later internal setting goes through the 100 Hz word
    // before it reaches 200 Hz.
    IviFgen_ConfigureFMInternal(CARD, 0, 200 * HERTZ, 0, MOD_WAVE_SINE);
    EXPECT_EQ(steps(), "adc=2000 modu=4002");

    IviFgen_ConfigureFMSource(CARD, 0, MOD_SOURCE_INTERNAL);
    IviFgen_ConfigureFMInternal(CARD, 0, 200 * HERTZ, 0, MOD_WAVE_SINE);
    EXPECT_EQ(steps(), "adc=1000 modu=4000 modu=0 " + RATE_100 + " " + RATE_200);
}

TEST_F(Modulation, AKindThatIsOffLeavesARunningOneAlone) {
    s64 rate = 0;
    // AM and then the sweep hold the modulator while other kinds are set. The first round uses
    // noise, inverted keys and an external source, the second the plain choices, so the values
    // stored last are 200 Hz and sine.
    for (const auto run : {IviFgen_ConfigureAMEnable, IviFgen_ConfigureSweepEnable}) {
        rate += 100 * HERTZ;
        const bool first = rate == 100 * HERTZ;
        run(CARD, 0, true);
        steps();
        IviFgen_ConfigureFMInternal(CARD, 0, rate, 5 * rate, first ? MOD_WAVE_NOISE : MOD_WAVE_SINE);
        IviFgen_ConfigurePWMInternal(CARD, 0, rate, 100, MOD_WAVE_SINE);
        IviFgen_ConfigureFSKInternal(CARD, 0, rate, 0, first);
        IviFgen_ConfigurePMSource(CARD, 0, first);
        EXPECT_EQ(steps(), "");
        run(CARD, 0, false);
    }
    steps();
    IviFgen_ConfigureFMEnable(CARD, 0, true);
    // The settings were silent but stored: the deviation is 5 * 200 Hz = 1 kHz, which gives
    // 1ad7f29a.
    EXPECT_THAT(steps(), HasSubstr(RATE_200 + " dev=1ad7f29a"));

    IviFgen_ConfigureAMInternal(CARD, 1, 100 * HERTZ, false, 0, MOD_WAVE_SINE);
    EXPECT_THAT(steps(), HasSubstr("[W 3 2581800c 55e63b88]")) << "the other output has a modulator of its own";
}

TEST_F(Modulation, SwitchOnRestoresKeyPolarityAndNoise) {
    const auto controlWordOf = [&](int (*enable)(int, int, bool)) {
        enable(CARD, 0, true);
        // The last control word of a switch-on is the complete one. back() needs at least one
        // write, so the kind must be off when the helper is called.
        const u32 word = m_trace.takeValues(BUS, 0x21818070).back();
        enable(CARD, 0, false);
        return word;
    };
    IviFgen_ConfigureASKInternal(CARD, 0, 0, 0, 0, true);
    IviFgen_ConfigureAMInternal(CARD, 0, 0, false, 0, MOD_WAVE_NOISE);
    // Key polarity and noise belong to the kind they were set for. FSK gets 81 without ASK's bit
    // 15 and FM gets 11 without AM's bit 14, while AM and ASK get theirs back.
    EXPECT_EQ(controlWordOf(IviFgen_ConfigureFSKEnable), 0x0081u);
    EXPECT_EQ(controlWordOf(IviFgen_ConfigureAMEnable), 0x4009u);
    EXPECT_EQ(controlWordOf(IviFgen_ConfigureFMEnable), 0x0011u);
    EXPECT_EQ(controlWordOf(IviFgen_ConfigureASKEnable), 0x8041u);
}

TEST_F(Modulation, SweepTakesTheRateRegisterBackWhenItStarts) {
    IviFgen_ConfigureSweepEnable(CARD, 0, true); // 5 ms until a time is set
    // The sweep sets bit 10 but not the enable in bit 0.
    EXPECT_EQ(steps(), RATE_200 + " comp=3fff swing=3fff modu=400");
    IviFgen_ConfigureSweepEnable(CARD, 0, true);
    IviFgen_ConfigureSweepTime(CARD, 0, 0, 100, 50, 0);
    // The time 100 becomes the 100 Hz word and 50 the 200 Hz word, so the unit is 0.1 ms. Bit 12
    // appears along with the second time.
    EXPECT_EQ(steps(), RATE_100 + " [W 3 21818014 abcc7711] [W 3 21818018 00000000] modu=1400");
}

} // namespace
