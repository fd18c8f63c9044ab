#include "fgen/api/calibration/cal_items.h"
#include "platform/files.h"
#include "support/bytes.h"
#include "support/temp_root.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using support::packed;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr f64 INFINITE = std::numeric_limits<f64>::infinity();

std::string acNode(f64 k, f64 low = 5e6) {
    return packed(7, 1, low, 15e6, k, 0.5, 2, 3, 1, 0);
}

class CalStore : public testing::Test {
protected:
    CalStore() { root.adopt(); }

    static std::string file(const std::string& stem) { return "/tarvo/data/" + stem + "_card_2_chan1.hex"; }

    const CalKeys keys{VPEAK_INCLUDE, AMPL_IN_800mV_4V, IMP};
    support::TempRoot root;
    CCalStore store{2, 1};
};

TEST_F(CalStore, CalibratedRangeReachesItsFileAndTheNextStart) {
    calitem::defineRange(store, 2, 7, 0.5, 1.5, R_INC, keys);
    ASSERT_TRUE(calitem::storeMeasurement(store, 2, {.rangeId = 7, .a = 0.5, .b = 0.5, .setAmplitude = 10'000'000}));
    ASSERT_TRUE(store.save(*calitem::savedBy(1)));
    EXPECT_EQ(root.read(file("cal_ac")), packed(1, u8{1}) + acNode(2));

    CCalStore restarted(2, 1);
    ASSERT_TRUE(restarted.load(calfile::AC));
    EXPECT_TRUE(restarted.m_CalAC.getCalState());
    EXPECT_EQ(restarted.m_CalAC.getIndexResult(0), 2);
}

TEST_F(CalStore, DamagedTableIsNamedIgnoredAndLeftAlone) {
    const std::string damaged[] = {
        "",
        packed(1),
        packed(3, u8{1}) + acNode(2) + acNode(2),
        packed(0x7FFFFFFF, u8{1}) + acNode(2),
        packed(1, u8{1}) + acNode(INFINITE),
        packed(1, u8{1}) + acNode(std::numeric_limits<f64>::quiet_NaN()),
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(&content - damaged);
        root.write(file("cal_ac"), content);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(store.load(calfile::AC));
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(file("cal_ac")));
        EXPECT_FALSE(store.m_CalAC.getCalState());
        EXPECT_EQ(store.m_CalAC.getIndexResult(0), 1);
        EXPECT_EQ(root.read(file("cal_ac")), content);
    }
    root.write(file("cal_ac"), packed(-4, u8{1}));
    EXPECT_TRUE(store.load(calfile::AC));
    EXPECT_TRUE(store.m_CalAC.getCalState());
}

TEST_F(CalStore, TableIsReadAsFarAsItsCountAndARangeThatIsNoNumberHoldsNoValue) {
    const CalKeys ac{VPEAK_INCLUDE};
    root.write(file("cal_ac"), packed(1, u8{1}) + acNode(2) + "more");
    ASSERT_TRUE(store.load(calfile::AC));
    const TCalDataNode* node = store.m_CalAC.getCalResult(CalLookup::Ac, 1e7, ac);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->f64CalK, 2);

    const struct {
        f64 low;
        f64 found; ///< K of the range that holds 1e7
    } cases[] = {{std::numeric_limits<f64>::quiet_NaN(), 3}, {-INFINITE, 2}};
    for (const auto& [low, found] : cases) {
        SCOPED_TRACE(low);
        root.write(file("cal_ac"), packed(2, u8{1}) + acNode(2, low) + acNode(3));
        ASSERT_TRUE(store.load(calfile::AC));
        EXPECT_TRUE(store.m_CalAC.getCalState());
        EXPECT_EQ(store.m_CalAC.getIndexResult(0), 2);
        node = store.m_CalAC.getCalResult(CalLookup::Ac, 1e7, ac);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->f64CalK, found);
        EXPECT_EQ(store.m_CalAC.getCalStartEnd(CalLookup::Ac, 1e7, ac), node);
    }
}

/// A range that reaches down without end leaves nothing to interpolate from: the coefficient is as without it.
TEST_F(CalStore, RangeWithoutALowerEndInterpolatesToTheDefault) {
    const struct {
        f64 low;
        f64 coefficient, flatness; ///< at 1 V, and the flatness of 123 at 1 MHz
    } cases[] = {{5e6, 2 * (0.566 + 0.065 / 2) * 100'000, 123 * 1.5}, {-INFINITE, 63'100, 123}};
    for (const auto& [low, coefficient, flatness] : cases) {
        SCOPED_TRACE(low);
        root.write(file("cal_ac"), packed(1, u8{1}) + packed(1, 1, low, 15e6, 2.0, 0.0, 0, 0, 0, 0));
        root.write(file("cal_lfflat"), packed(1, u8{1}) + packed(1, 1, low * 2e4, 3e11, 2.0, 0.0, 0, 3, 1, 0));
        ASSERT_TRUE(store.load(calfile::AC));
        ASSERT_TRUE(store.load(calfile::LOW_FLAT));
        EXPECT_NEAR(store.acCalVal(10'000'000, 1e7), coefficient, 1e-6);
        EXPECT_NEAR(store.faltCalVal(1'000'000'000'000, 1e7, 50, 123, 10'000'000), flatness, 1e-6);
    }
}

TEST_F(CalStore, FailedSaveIsReportedAndLeavesAWholeFile) {
    const std::string previous = packed(1, u8{1}) + acNode(2);
    for (int operation = 1;; ++operation) {
        root.write(file("cal_ac"), previous);
        platform::failFileOperation(operation);
        const bool saved = store.save(calfile::AC);
        if (platform::fileFailurePending()) {
            EXPECT_TRUE(saved);
            EXPECT_GT(operation, 1);
            break;
        }
        EXPECT_FALSE(saved);
        EXPECT_THAT(root.read(file("cal_ac")), testing::AnyOf(previous, packed(0, u8{1})));
    }
    platform::failFileOperation(0);
}

TEST_F(CalStore, MissingRecordsAreCreatedWithTheirDefaults) {
    std::string frontEnd = packed(0xEA0, 0xCA0, 0xAA0, 0xE20, 0xC20, 0xA20, 0x7A0, 0x6A0, 0x760, 0x660, 0x720, 0x620,
                                  0x5A0, 0x560, 0x520, 0xC40, 0xCC0, 0x840, 0xD40, 0x8C0, 0x940, 0xC0, 0x1C0);
    for (int i = 0; i < 14; ++i)
        frontEnd += packed(0x8000);
    const std::tuple<const CalFile*, std::string, std::string> cases[] = {
        {&calfile::KAVEL, file("cal_Kavel"), frontEnd},
        {&calfile::PERIPHERAL, file("cal_peri"), packed(20.F, 100.F) + std::string(32, '\0')},
        {&calfile::DDR, "/tarvo/data/cal_ddr_card_2.hex", std::string(192, '\0')},
        {&calfile::FREQUENCY, "/tarvo/data/cal_freq_val.hex", packed(511)},
        {&calfile::PHASE, "/tarvo/data/cal_phase_val.hex", packed(0, 0, 0)},
    };
    for (const auto& [kind, path, content] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(store.loadOrCreate(*kind), CCalStore::Found::CREATED);
        EXPECT_EQ(root.read(path), content);
        EXPECT_EQ(store.loadOrCreate(*kind), CCalStore::Found::LOADED);

        const std::string shorter(content.size() - 1, 'x');
        root.write(path, shorter);
        EXPECT_EQ(store.loadOrCreate(*kind), CCalStore::Found::UNUSABLE);
        EXPECT_EQ(root.read(path), shorter);
        root.write(path, content + "x");
        EXPECT_EQ(store.loadOrCreate(*kind), CCalStore::Found::LOADED);
        ASSERT_TRUE(store.save(*kind));
        EXPECT_EQ(root.read(path), content);
    }
}

TEST_F(CalStore, PowerAmplifierFileIsTwiceItsTable) {
    store.m_u32KavelPa.back() = 46;
    ASSERT_TRUE(store.save(calfile::PA));
    const std::string saved = root.read(file("cal_Kavel_Pa"));
    EXPECT_EQ(saved, std::string(180, '\0') + packed(46) + std::string(184, '\0'));

    CCalStore restarted(2, 1);
    root.write(file("cal_Kavel_Pa"), saved.substr(0, 200));
    EXPECT_FALSE(restarted.load(calfile::PA));
    EXPECT_EQ(restarted.m_u32KavelPa.back(), 0U);
    root.write(file("cal_Kavel_Pa"), saved);
    EXPECT_TRUE(restarted.load(calfile::PA));
    EXPECT_EQ(restarted.m_u32KavelPa.back(), 46U);
}

TEST_F(CalStore, SquareTrimComesFromTheFileAndSparesUnsavedMeasurements) {
    ASSERT_TRUE(calitem::storeMeasurement(store, 14, {.a = 0.5, .b = 3}));
    ASSERT_TRUE(calitem::storeMeasurement(store, 25, {.a = -0.25, .b = 1}));
    EXPECT_EQ(store.squOffsetCalVal(1000), 0); // creates the file
    EXPECT_EQ(store.squOffsetCalVal(1000), 0);

    ASSERT_TRUE(store.save(*calitem::savedBy(14)));
    EXPECT_EQ(root.read(file("cal_peri")), packed(20.F, 100.F, 0.5, 3.F, 0, -0.25, 1.F, 0));
    EXPECT_EQ(store.squOffsetCalVal(1000), 503);
    EXPECT_EQ(store.squDiffOffsetCalVal(1000), -249);

    root.write(file("cal_peri"), packed(30.F, 90.F, 2.0, 7.F, 0));
    EXPECT_EQ(store.squDiffOffsetCalVal(1000), 2007);
    EXPECT_FALSE(store.load(calfile::PERIPHERAL)); // no whole record, though the record takes what there is
    EXPECT_EQ(store.stPeriCal.f32OTDuty, 90);
}

TEST_F(CalStore, SharedRecords) {
    f64 k = 9;
    s32 b = 9;
    EXPECT_EQ(store.ApiCalibration_LoadExtDacValues(k, b), API_ERROR);
    EXPECT_EQ(std::pair(k, b), std::pair(0.0, 0));
    ASSERT_EQ(store.ApiCalibration_SetExtDacDataSave(1.5, 7), API_OK);
    EXPECT_EQ(store.ApiCalibration_SetExtDacDataSave(INFINITE, 8), API_ERROR);
    EXPECT_EQ(root.read("/tarvo/data/cal_ext_dac_val.hex"), packed(1.5, 7, 0));
    EXPECT_EQ(store.ApiCalibration_LoadExtDacValues(k, b), API_OK);
    EXPECT_EQ(std::pair(k, b), std::pair(1.5, 7));

    s32 delays[] = {5, 5, 5};
    store.phaseGetCalVal(delays[0], delays[1], delays[2]);
    EXPECT_THAT(delays, ElementsAre(5, 5, 5));
    EXPECT_EQ(root.read("/tarvo/data/cal_phase_val.hex"), packed(0, 0, 0));
    root.write("/tarvo/data/cal_phase_val.hex", packed(10, -20, 30));
    store.phaseGetCalVal(delays[0], delays[1], delays[2]);
    EXPECT_THAT(delays, ElementsAre(10, -20, 30));
    EXPECT_THAT(store.m_s32PhaseDelay, ElementsAre(0, 10, -20, 30));
}

TEST_F(CalStore, ItemNumbersOfEachStepMeetInOneTable) {
    const struct {
        const char* stem;
        s32 range, measure, save, clear;
        f64 a, high, k, b;
    } cases[] = {
        // Each range ends at 3, is on the 50-ohm path of 800 mV to 4 V, was set to 1 Vpp and has the reading B = 2.
        {"cal_offset", 1, 1, 2, 3, 0.5, 3e7, 0.5, 2e7},
        {"cal_lfflat", 3, 3, 3, 4, 0.5, 3e6, 1.2649111, 2},
        {"cal_hfflat", 4, 4, 4, 5, 10, 3e6, 12'649'111 / 4e7, 2},
        {"cal_inner", 5, 5, 5, 6, 0.5, 3e7, 5e6, 2},
        {"cal_squAmpl", 7, 7, 6, 7, 0.5, 3e7, 0.5, 2e7},
        {"cal_squ_edge", 8, 8, 8, 12, 0.5, 3e7, 0.5, 2},
        {"cal_diff_sin", 15, 15, 16, 16, 0.5, 3e7, 2, 2},
        {"cal_squAdiff", 18, 16, 18, 17, 0.5, 3e7, 0.5, 2e7},
        {"cal_h_diff", 19, 17, 20, 20, 10, 3e6, 6'324'555.5 / 4e7, 2},
        {"cal_l_diff", 20, 18, 21, 21, 0.5, 3e6, 1.2649111, 2},
        {"cal_ampl_hbw", 21, 21, 22, 26, 0.5, 3e7, 0.5, 2e7},
        {"cal_hfflat_hbw", 22, 22, 23, 27, 10, 3e6, 0.1, 2},
        {"cal_diff_offset", 23, 23, 24, 28, 0.5, 3e7, 0.5, 2e7},
        {"cal_hbw_offset", 24, 24, 25, 29, 0.5, 3e7, 0.5, 2e7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        calitem::defineRange(store, c.range, 1, 0, 3, R_INC, keys);
        ASSERT_TRUE(calitem::storeMeasurement(store, c.measure, {1, c.a, 2, keys, 10'000'000}));
        ASSERT_TRUE(store.save(*calitem::savedBy(c.save)));

        CCalDataStream saved;
        ASSERT_TRUE(saved.load(file(c.stem)));
        const TCalDataNode* node = saved.getCalResult(CalLookup::First, 0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->f64CalHighVal, c.high);
        EXPECT_NEAR(node->f64CalK, c.k, 1e-12);
        EXPECT_EQ(node->f64CalB, c.b);

        EXPECT_TRUE(calitem::clear(store, c.clear));
        EXPECT_FALSE(root.has(file(c.stem)));
        EXPECT_FALSE((store.*calitem::savedBy(c.save)->table).getCalState());
    }
}

TEST_F(CalStore, UnusableInputChangesNothing) {
    calitem::defineRange(store, 2, 1, 0, 1, R_INC, {});
    for (const f64 reading : {0.0, INFINITE, std::numeric_limits<f64>::quiet_NaN()})
        EXPECT_FALSE(calitem::storeMeasurement(store, 2, {.rangeId = 1, .a = reading, .setAmplitude = 5}));
    EXPECT_EQ(store.m_CalAC.getIndexResult(0), 1);
    EXPECT_FALSE(calitem::storeMeasurement(store, 14, {.a = 1, .b = 1e300}));
    EXPECT_EQ(store.stPeriCal.f64SquDutyK, 0);

    for (const s32 row : {-1, 19, 20})
        calitem::defineRange(store, 17, row, 1, 2, R_INC, keys);
    EXPECT_THAT(store.m_SquDiffGear.back(), ElementsAre(10'000'000, 20'000'000, 2, 3, 1));
    EXPECT_THAT(store.m_SquGear.back(), testing::Each(0));
    EXPECT_THAT(store.m_s32PhaseDelay, testing::Each(0));
}

TEST_F(CalStore, ClearingAChannelSparesOtherFilesAndClearingEverythingDoesNot) {
    for (const CalFile* kind : calfile::RANGE_TABLES)
        ASSERT_TRUE(store.save(*kind));
    for (const CalFile* kind : {&calfile::KAVEL, &calfile::DIFF_KAVEL, &calfile::PA, &calfile::PERIPHERAL,
                                &calfile::SQU_GEAR, &calfile::SQU_DIFF_GEAR})
        ASSERT_TRUE(store.save(*kind));
    root.write("/tarvo/data/cal_ac_card_2_chan0.hex", "other output");
    root.write("/tarvo/data/setup.stp", "no calibration");

    EXPECT_TRUE(calitem::clear(store, 15));
    EXPECT_THAT(root.list("/tarvo/data"),
                ElementsAre("cal_Kavel_Pa_card_2_chan1.hex", "cal_ac_card_2_chan0.hex", "cal_ddr_card_2.hex",
                            "cal_dsqu_edge_card_2_chan1.hex", "setup.stp"));
    EXPECT_FALSE(store.m_CalAC.getCalState());
    ASSERT_TRUE(store.load(calfile::DDR));
    EXPECT_EQ(store.stDDRCal[2].po_stg3_taps, 0x514598495U);

    EXPECT_TRUE(calitem::clear(store, 25));
    EXPECT_THAT(root.list("/tarvo/data"), ElementsAre("setup.stp"));
}

} // namespace
