/*
 * Drives single driver settings and compares the register writes they cause with an expected
 * trace. Several tests use steps(), which returns the writes since its previous call, so a bare
 * steps() discards set-up traffic and can't be dropped. Others ask the simulation for a register's
 * content or for the last block downloaded. The driver remembers earlier settings within a test,
 * so a row of a table can depend on the rows before it.
 */
#include "driver_fixture.h"

#include "platform/zhal/simulation.h"

#include <numeric>

using testing::ElementsAre;
using testing::SizeIs;

namespace {

using Attributes = DriverTest;

TEST_F(Attributes, NothingReachesACardOrOutputThatIsNotRegistered) {
    IviFgen_Init(0);
    // Removing card 0 twice shows both results: 0 while it is registered, -1 once it is gone. The
    // table below then uses it as a card that was known before.
    EXPECT_EQ(IviFgen_Destory(0), 0);
    EXPECT_EQ(IviFgen_Destory(0), -1);

    // The first four pairs fail on the card, the last two on the output: CARD is registered, but 2
    // and -1 lie outside its outputs 0 and 1.
    const std::pair<int, int> absent[] = {{0, 0}, {3, 0}, {4, 0}, {-1, 0}, {CARD, 2}, {CARD, -1}};
    for (const auto& [card, channel] : absent) {
        EXPECT_EQ(IviFgen_GetAbortGeneration(card, channel), -1);
        EXPECT_EQ(IviFgen_ConfigureStandardWaveform(card, channel, VOLT, 1, 0, 0, HERTZ, 0, 0), -1);
        EXPECT_EQ(IviFgen_ConfigureOutputEnable(card, channel, true), -1);
        EXPECT_EQ(IviFgen_ConfigurePSKEnable(card, channel, true), -1);
        EXPECT_EQ(IviFgen_WaveformLoadListData(card, channel, std::vector<u16>(8)), -1);
        // This setter returns 0 even for an absent card, unlike its neighbours, so the empty trace
        // at the end is what shows that it wrote nothing.
        EXPECT_EQ(IviFgen_ConfigureOutputWorkMode(card, channel, DRV_WORK_MODE_DDS), 0);
        IviFgen_AbortGeneration(card, channel, true);
        IviFgen_ConfigureOtPwm(card, channel, 50);
    }
    IviFgen_ConfigureNcoState(3, true);
    EXPECT_EQ(steps(), "");
}

// The rows build on each other. The work mode grows from 48 to 58 to 78 as bits 4 and 5 are added,
// and the wait value -2 lands as fffe above the 30 that the analog level left in "options". Moving
// a row changes the words expected after it.
TEST_F(Attributes, AreWrittenOnlyWhenTheyChange) {
    // In the prbs word, bit 0 is the enable, the last argument starts at bit 1 and the low part of
    // the long value at bit 7: 0x123 << 7 | 7 << 1 | 1 = 918f. With 9 in place of 7 it is 9193,
    // and the unchanged edge is not sent again.
    const std::pair<void (*)(), const char*> cases[] = {
        {[] { IviFgen_ConfigureOutputWorkMode(CARD, 0, DRV_WORK_MODE_DDS); }, "workMode=48"},
        {[] { IviFgen_ConfigureAwgArbFlag(CARD, 0, true); }, "workMode=58"},
        {[] { IviFgen_ConfigureOutputSyncGroupStatus(CARD, 0, true); }, "workMode=78"},
        {[] { IviFgen_ConfigureAttrOutputPolarity(CARD, 0, true); }, "polarity=1"},
        {[] { IviFgen_ConfigureAttrOutputChannelDelay(CARD, 0, 2, 600); },
         "[W 3 20000030 00032003] [W 3 20000038 00000000] dac"},
        {[] { IviFgen_ConfigureBurstPara(CARD, 0, DEV_BURST_GATED, -1); }, "dds=8 burstIdle=ffffffff"},
        {[] { IviFgen_ConfigureBurstNcycles(CARD, 0, 1000); }, "cycles=3e8"},
        {[] { IviFgen_ConfigureBurstEnable(CARD, 0, true); }, "dds=a pointLose=0"},
        {[] { IviFgen_ConfigureTrigAbort(CARD, 0, true); }, "trigMode=2"},
        {[] { IviFgen_ConfigureAdvExtModulationMode(CARD, 0, 2); }, "modu=10000"},
        {[] { IviFgen_ConfigureAnalogLevel(CARD, 0, 1, 2); }, "options=30"},
        {[] { IviFgen_ConfigureWaitFirstValue(CARD, 0, -2); }, "options=fffe30"},
        {[] { IviFgen_ConfigurePrbs(CARD, 0, true, 80, 0x5'0000'0123, 7); }, "prbs=1 prbsEdge=50 prbs=918f"},
        {[] { IviFgen_ConfigurePrbs(CARD, 0, true, 80, 0x5'0000'0123, 9); }, "prbs=9193"},
    };
    for (const auto& [configure, expected] : cases) {
        configure();
        // The repeat must add nothing. A setter that wrote without comparing would double the
        // expected words.
        configure();
        EXPECT_EQ(steps(), expected);
    }
}

// The register keeps its state from row to row. Row one selects signal 0 and then enables it,
// giving 0 and 4. Row two moves to signal 2 in one write, 6, and row three drops just the enable,
// leaving 2. Row four leaves that 2 as it is, so it expects no write.
TEST_F(Attributes, SyncConnectorCarriesOneSignal) {
    struct Case {
        bool sync;
        bool triggerOut;
        bool marker;
        std::vector<u32> written; ///< bits 0 and 1 choose the signal, bit 2 enables it
    };
    const Case cases[] = {
        {true, false, false, {0, 4}}, {true, false, true, {6}},     {false, false, false, {2}},
        {false, true, true, {}},      {false, true, false, {3, 7}}, {true, true, false, {7, 4}},
        {false, true, false, {7, 7}},
    };
    for (const Case& c : cases) {
        IviFgen_ConfigureOutputSyncSignal(CARD, 0, c.sync, c.triggerOut, false, c.marker, 100, false);
        // The pointer difference prints the index of the failing row.
        EXPECT_EQ(m_trace.takeValues(BUS, 0x21818068), c.written) << &c - cases;
    }
    EXPECT_EQ(simulation::registerValue(BUS, 0x21818024), 0x400u + 100);
}

TEST_F(Attributes, OneShotsFireOnEveryRequest) {
    // A true request straight after set-up is silent; after that, the three requests below give
    // two pulses. A pulse is a write of 4 followed by 0, so the bit never stays set.
    IviFgen_ConfigureTrigInit(CARD, 0, true);
    EXPECT_EQ(steps(), "") << "not before the first false request";
    for (const bool request : {false, false, true})
        IviFgen_ConfigureTrigInit(CARD, 0, request);
    EXPECT_EQ(steps(), "trigMode=4 trigMode=0 trigMode=4 trigMode=0");

    for (const bool request : {true, false, true})
        IviFgen_ConfigureOutputAlignStatus(CARD, 0, request);
    EXPECT_EQ(steps(), "align=4 align=0 align=4 align=0");

    IviFgen_ConfigureTrigSource(CARD, 0, DEV_TRIG_MAN, DRV_MANUAL_NONE);
    steps();
    // Four codes give three pulses, two on allTrig and one on manual. The equal codes in a row
    // check that an event is not dropped like an unchanged setting.
    for (const int code : {9, 9, -1, 0})
        IviFgen_ConfigureTrigSource(CARD, 0, DEV_TRIG_MAN, code);
    EXPECT_EQ(steps(), "allTrig=1 allTrig=0 allTrig=1 allTrig=0 manual=1 manual=0");
}

TEST_F(Attributes, TriggerParametersWaitForTheSourceThatUsesThem) {
    // Selects the source, discards what that wrote, and returns just the writes of the parameters.
    // The numbers stay the same in all calls, so differences come from the source, the continuous
    // flag and what was sent before.
    const auto parametersWith = [&](int source, bool continuous) {
        IviFgen_ConfigureTrigSource(CARD, 0, source, DRV_MANUAL_NONE);
        steps();
        IviFgen_ConfigureTriggerPara(CARD, 0, continuous, 5, 6400, 640, true);
        return steps();
    };
    EXPECT_EQ(parametersWith(DEV_TRIG_MAN, true), "trigMode=8 delay=a delayHi=0");
    // The delay went out with the manual source and has not changed, so the external source adds
    // the polarity alone.
    EXPECT_EQ(parametersWith(DEV_TRIG_EXT, true), "trigPol=2");
    // The timer is stopped before its two period words change and started again after them, so it
    // does not run on half a period.
    EXPECT_EQ(parametersWith(DEV_TRIG_INT, false), "trigMode=0 trigCount=5 timerOn=0 timer=318 timerHi=0 timerOn=1");
}

TEST_F(Attributes, SampleRateUnitIsProgrammedOnceForEachChangedValue) {
    // The first pass expects two writes to the address, the second, with the same rate, none.
    for (const size_t times : {2, 0}) {
        IviFgen_ConfigureAwgSfu(CARD, 0, DEV_SFU_VSR_MODE_EN, DEV_SFU_VSR_INTERP, 1'000'000 * HERTZ, 0, 0);
        EXPECT_THAT(m_trace.takeValues(BUS, 0x20800000), SizeIs(times));
    }
}

// The second IQ call repeats the frequency of the first, but the NCO has been moved to 625 MHz in
// between. Comparing with the last IQ frequency alone would leave the NCO there. Expected is 100
// MHz / 2.5 GHz * 65536 = 2621, or 0x0A3D.
TEST_F(Attributes, IqModeRetunesTheNcoThatCalibrationLeftBehind) {
    const auto ncoTopWord = [] { return simulation::chipRegister(BUS, 0x04800100, 0x16); };
    // This frequency is in plain hertz, while the NCO call below takes its value scaled by HERTZ.
    IviFgen_ConfigureIQModulation(CARD, 0, false, 100'000'000);
    IviFgen_ConfigureNcoFreq(CARD, 625'000'000 * HERTZ);
    EXPECT_EQ(ncoTopWord(), 0x4000); // a quarter of 2.5 GHz
    IviFgen_ConfigureIQModulation(CARD, 0, true, 100'000'000);
    EXPECT_EQ(ncoTopWord(), 0x0A3D);
    EXPECT_EQ(simulation::chipRegister(BUS, 0x04800100, 0x02), 0x20F2);
}

TEST_F(Attributes, TablesArriveInTheirMemories) {
    simulation::captureDownloads();
    std::vector<s16> carrier(16384, -2);
    // The two tables differ in their last value alone, so a comparison or transfer that stops
    // short of the end would fail the second pass.
    for (const s16 last : {1, 2}) {
        carrier.back() = last;
        EXPECT_EQ(IviFgen_WaveformLoadBaiscWaveform(CARD, 1, carrier), 0);
        EXPECT_EQ(simulation::lastDownload(BUS, 0x25800000), std::vector<u16>(carrier.begin(), carrier.end()));
    }

    IviFgen_WaveformLoadSweepWaveform(CARD, 0, std::vector<s64>(1024, 0x0004'0003'0002'0001));
    const std::vector<u16> sweep = simulation::lastDownload(BUS, 0x21810000);
    ASSERT_THAT(sweep, SizeIs(4096));
    // An s64 is sent as four 16-bit words, lowest first, so 1024 values become 4096 words.
    EXPECT_THAT(std::vector(sweep.end() - 4, sweep.end()), ElementsAre(1, 2, 3, 4));

    for (const size_t words : {70'000, 500}) { // more than one batch of packets, then fewer words than were kept
        std::vector<u16> block(words);
        // The u16 counter wraps: word 65536 is 0 and word 70'000 is 4464. Equal values lie 65536
        // words apart, so a lost or swapped packet shows.
        std::iota(block.begin(), block.end(), u16{1});
        IviFgen_WaveformLoadSquenceWaveform(CARD, 0, block);
        EXPECT_EQ(simulation::lastDownload(BUS, 0x80000000), block);
    }
}

TEST_F(Attributes, ATableOfTheWrongLengthIsRefused) {
    EXPECT_EQ(IviFgen_WaveformLoadBaiscWaveform(CARD, 0, std::vector<s16>(4096)), -1);
    EXPECT_EQ(IviFgen_WaveformLoadModWaveform(CARD, 0, std::vector<s16>(4097)), -1);
    // 4096 is the number of words a sweep table is sent as, not its length, which is 1024 values.
    EXPECT_EQ(IviFgen_WaveformLoadSweepWaveform(CARD, 0, std::vector<s64>(4096)), -1);
    EXPECT_EQ(IviFgen_WaveformLoadCompensateWaveform(CARD, 0, {}), -1);
    EXPECT_EQ(steps(), "");
}

TEST_F(Attributes, DdrTapsKeepTheirPlacesFromReadingToRestoring) {
    // A result lies 0x30 above the setting it belongs to. The forced values 1 to 5 all differ, so
    // two swapped taps would show up after the round trip.
    const u32 results[] = {0x0C000030, 0x0C000034, 0x0C00003C, 0x0C000044, 0x0C00004C};
    const u32 settings[] = {0x0C000000, 0x0C000004, 0x0C00000C, 0x0C000014, 0x0C00001C};
    for (u32 i = 0; i < 5; ++i)
        simulation::forceRegister(BUS, results[i], i + 1);

    u32 coarse = 0;
    u32 temperature = 0;
    u64 taps[4] = {};
    IviFgen_ReadDdrCalData(CARD, 1, true, coarse, taps[0], taps[1], taps[2], taps[3], temperature);
    IviFgen_WriteDdrCalData(CARD, coarse, taps[0], taps[1], taps[2], taps[3], temperature);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(simulation::registerValue(BUS, settings[i]), i + 1);
}

TEST_F(Attributes, QueriesNeedNoRegistration) {
    // The card is removed first, yet the calls below still reach the boards, unlike the setters,
    // which refuse an unregistered card.
    IviFgen_Destory(CARD);
    f64 volts = 0;
    f64 celsius = 0;
    IviFgen_QuerySubFPGAVintTemp(CARD, volts, celsius);
    EXPECT_NEAR(volts, 1.0, 0.01);
    EXPECT_NEAR(celsius, 34.5, 0.5);

    simulation::forceRegister(BUS, 0x04000004, 0x20240607);
    EXPECT_EQ(IviFgen_QuerySubFPGAVersion1(CARD), 0x20240607u);

    IviFgen_AttrKavelAfe_WriteDevice(CARD, 3, 0x2E, 0x1234);
    EXPECT_EQ(IviFgen_AttrKavelAfe_ReadDevice(CARD, 1, 0x2E), 0x1234u);
}

} // namespace
