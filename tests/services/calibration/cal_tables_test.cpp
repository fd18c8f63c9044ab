/*
 * Checks the calibration range tables and the coefficients, codes and amplitude curves worked out
 * from them. The cases fill their own tables: calibrate() loads a list of ranges and marks the
 * table saved, and CCalTables or CAmplitudeCurve then picks a range by value and path keys.
 * Expected results are mostly written as the arithmetic that leads to them, so changing a bound or
 * coefficient in a range list means working them out again.
 */
#include "fgen/api/calibration/cal_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Voltages count in steps of 0.1 µV and frequencies in µHz, so 1 mV is 10'000 and 1 kHz is
// 1'000'000'000.
constexpr s64 VOLT = 10'000'000;
constexpr s64 KHZ = 1'000'000'000;
constexpr s64 MHZ = 1'000 * KHZ;

struct Range {
    s64 low, high;
    f64 k;
    CalKeys keys{};
    f64 b = 0;
    TCalIncludeSeekType seek = R_INC;
};

/// Range ids count from 1, as in the factory's scripts.
void calibrate(CCalDataStream& table, const std::vector<Range>& ranges) {
    table.reset();
    s32 id = 0;
    for (const Range& range : ranges) {
        table.add(++id, range.low, range.high, range.seek, range.keys);
        table.update(id, range.k, range.b);
    }
    // Ranges take effect only with this call: UncalibratedDefaults adds one without it and still
    // gets the default.
    table.calStateSave(true);
}

s32 idOf(const TCalDataNode* node) {
    return node ? node->s32CalRangeID : 0;
}

TEST(CalDataStream, FindsTheFirstNodeThatAgreesInWhatItsKindTests) {
    CCalDataStream table;
    calibrate(table, {{.low = 0, .high = 10, .k = 1, .seek = L_INC},
                      {10, 20, 1},
                      {10, 30, 1},
                      {10, 30, 1, {VPEAK_ABOVE_2, AMPL_IN_4V_20V, IMP}}});
    // The ranges overlap on purpose: 20 gives node 2 because it comes first, 21 fits only node 3,
    // and the VPEAK_ABOVE_2 key passes both over for node 4. HighFlat finds node 4 even with
    // VPEAK_INCLUDE, so it does not compare that key, but HIGHZ in place of IMP finds nothing.
    // Offset goes by the keys alone, as 999 lies in no range.
    const struct {
        CalLookup kind;
        f64 value;
        CalKeys keys;
        s32 result, bounds;
    } cases[] = {
        {CalLookup::Ac, 10, {}, 0, 1}, // the lower bound is outside, and only the bounds ignore the seek type
        {CalLookup::Ac, 20, {}, 2, 2},
        {CalLookup::Ac, 21, {}, 3, 3},
        {CalLookup::Ac, 15, {VPEAK_ABOVE_2}, 4, 4},
        {CalLookup::HighFlat, 15, {VPEAK_INCLUDE, AMPL_IN_4V_20V, IMP}, 4, 4},
        {CalLookup::HighFlat, 15, {VPEAK_ABOVE_2, AMPL_IN_4V_20V, HIGHZ}, 0, 0},
        {CalLookup::Offset, 999, {VPEAK_ABOVE_2, AMPL_IN_4V_20V, IMP}, 4, 0},
        {CalLookup::HbwAmpl, 999, {}, 2, 0},
        {CalLookup::SquEdge, 5, {VPEAK_INCLUDE}, 1, 0},
        {CalLookup{10}, 15, {}, 0, 0},
    };
    for (const auto& c : cases) {
        // c has to be a reference: its address less the start of the array is the number of the
        // case.
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(idOf(table.getCalResult(c.kind, c.value, c.keys)), c.result);
        EXPECT_EQ(idOf(table.getCalStartEnd(c.kind, c.value, c.keys)), c.bounds);
    }
}

TEST(CalDataStream, RedefinedRangeKeepsItsPlaceAndLosesItsMeasurement) {
    CCalDataStream table;
    calibrate(table, {{0, 10, 0.5}, {10, 20, 0.7}});
    // Now 12 lies in both 0 to 15 and 10 to 20, so finding id 1 shows that the range kept its
    // place in front. Its 0.5 is back to 1.0, read at index 0 because indexes count from 0 and ids
    // from 1.
    table.add(1, 0, 15, R_INC, {});
    EXPECT_EQ(idOf(table.getCalResult(CalLookup::Ac, 12)), 1);
    EXPECT_EQ(table.getIndexResult(0), 1.0);
    EXPECT_EQ(table.getIndexResult(1), 0.7);
}

TEST(CalTables, UncalibratedDefaults) {
    CCalTables tables;
    tables.m_CalAC.add(1, 0, 4 * VOLT, R_INC, {}); // defined, but not saved
    EXPECT_EQ(tables.acCalVal(VOLT, VOLT), 63'100);
    EXPECT_EQ(tables.innerCalVal(VOLT, 50, 123), 123);
    EXPECT_EQ(tables.faltCalVal(MHZ, VOLT, 50, 123, VOLT), 123);
    // Without calibration the code is the amplitude in volts: 240'000'000 / 10'000'000 = 24.
    EXPECT_EQ(tables.squAmplCalVal(12 * VOLT, 24 * VOLT), 24);
    EXPECT_EQ(tables.calibration_SquAmplAdjust(VOLT, 0), 0);
    EXPECT_EQ(tables.calibration_SquDiffAmplAdjust(VOLT, 0), 8191);
    EXPECT_EQ(tables.calibration_HBWAmplAdjust(600 * MHZ, VOLT), 1000);
    EXPECT_EQ(tables.squEdgeCalVal(KHZ), 1.8);
}

TEST(CalTables, AmplitudeCoefficientRunsAcrossTheRangeOfItsGainStep) {
    CCalTables tables;
    calibrate(tables.m_CalAC, {{1'000'000, 4'000'000, 1},
                               {320'000, 640'000, 0.5, {VPEAK_ABOVE_2}},
                               {0, 9'000'000, 1.1, {VPEAK_ABOVE_2}},
                               {4 * VOLT, 6 * VOLT, 0.9, {VPEAK_INCLUDE}}});
    // A coefficient is 56'600 plus 6'500 times the part of the range already covered: 2'500'000 is
    // halfway from 1'000'000 to 4'000'000 and gives 59'850. The small amplitudes count as
    // 1'600'001, which is 600'001 above the lower bound.
    const f64 small = 56'600 + 6'500. * 600'001 / 3e6;
    // With a 3 V peak, 250'000 is raised to 320'001 to find its range, and the result is scaled
    // back by 250'000 / 320'001.
    const struct {
        s64 vpeak;
        f64 amplitude, expected;
    } cases[] = {
        {VOLT, 4'000'000, 63'100},
        {VOLT, 2'500'000, 59'850},
        {VOLT, 500'000, small},
        {VOLT, 20'000, small},               // the smallest amplitude is calibrated like its neighbours
        {3 * VOLT, 2'500'000, 1.1 * 59'850}, // gain of the amplified path, bounds of the direct one
        {3 * VOLT, 250'000, 0.5 * (56'600 + 6'500 / 320'000.) * 250'000 / 320'001},
        {3 * VOLT, 5 * VOLT, 0.9 * 59'850},
        {4 * VOLT, 7 * VOLT, 63'100}, // no range
    };
    for (const auto& c : cases)
        EXPECT_NEAR(tables.acCalVal(c.vpeak, c.amplitude), c.expected, 1e-6) << c.vpeak << " " << c.amplitude;
}

TEST(CalTables, HighBandwidthCoefficientAtTheEndsOfItsRanges) {
    CCalTables tables;
    calibrate(tables.m_CalSinDiff, {{20'000, 22'000, 1}, {22'000, 4'000'000, 1}, {4'000'000, 5'000'000, 2}});
    // 20'000 is looked up as 21'000, the middle of the first range, and the result is scaled back
    // by 20 / 21.
    EXPECT_NEAR(tables.SinDiffCalVal(10'000, 20'000), 59'850 * 20. / 21, 1e-6);
    // 4'000'000 takes the start of the third range, not the end of the second, which would give
    // 63'100.
    EXPECT_NEAR(tables.SinDiffCalVal(2'000'000, 4'000'000), 2 * 56'600, 0.1);
}

TEST(CalTables, LoadRatioNeedsBothMeasurements) {
    CCalTables tables;
    calibrate(tables.m_CalInnerLoad, {{0, 0, 10.2, {VPEAK_BELOW_2, AMPL_IN_800mV_4V, HIGHZ}},
                                      {0, 0, 5, {VPEAK_BELOW_2, AMPL_IN_800mV_4V, IMP}},
                                      {0, 0, 10, {VPEAK_BELOW_2, AMPL_IN_4V_20V, HIGHZ}}});
    // The ratio is the HIGHZ value over twice the IMP value, 10.2 / (2 × 5) = 1.02, and it is the
    // same for 75 Ω as for 50 Ω.
    EXPECT_DOUBLE_EQ(tables.innerCalVal(2 * VOLT, 75, 1000), 1020);
    EXPECT_EQ(tables.innerCalVal(2 * VOLT, LOAD_HIGH_Z, 1000), 1000);
    EXPECT_EQ(tables.innerCalVal(2 * VOLT + 1, 50, 1000), 1000);
}

TEST(CalTables, OffsetBands) {
    CCalTables tables;
    calibrate(tables.m_CalOffset, {{0, 0, 2, {VPEAK_BELOW_2, AMPL_IN_2mV_32mV, HIGHZ}},
                                   {0, 0, 3, {VPEAK_BELOW_2, AMPL_IN_32mV_160mV, HIGHZ}},
                                   {0, 0, 4, {VPEAK_BELOW_2, AMPL_IN_800mV_4V, HIGHZ}},
                                   {0, 0, 5, {VPEAK_ABOVE_2, AMPL_IN_2mV_32mV, IMP}},
                                   {0, 0, 6, {VPEAK_ABOVE_2, AMPL_IN_4V_20V, IMP}}});
    // Above a 2 V peak the bands reach further: 1'600'000 (160 mV) still belongs to the
    // AMPL_IN_2mV_32mV node. An amplitude without a matching node, such as 800 mV at a 1 V peak,
    // gets 1.
    const struct {
        s64 vpeak;
        f64 amplitude, k;
    } cases[] = {{VOLT, 20'000, 2},        {VOLT, 320'001, 3},          {VOLT, 8'000'000, 1}, {2 * VOLT, 4 * VOLT, 4},
                 {3 * VOLT, 1'600'000, 5}, {3 * VOLT, 4 * VOLT + 1, 6}, {3 * VOLT, 19'999, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(tables.offsetCalVal(c.vpeak, c.amplitude).k, c.k) << c.vpeak << " " << c.amplitude;
}

TEST(CalTables, CodesInvertTheMeasuredLineUnlessItIsFlat) {
    CCalTables tables;
    calibrate(
        tables.m_SquAmpl,
        {{20'000, VOLT, 0.001, {}, 10'000}, {VOLT, 2 * VOLT, 0, {}, 5}, {4 * VOLT, 25 * VOLT, 0.01, {VPEAK_INCLUDE}}});
    // (5'010'000 - 10'000) / (0.001 × VOLT) = 500.
    EXPECT_DOUBLE_EQ(tables.squAmplCalVal(VOLT, 5'010'000), 500);
    EXPECT_DOUBLE_EQ(tables.squAmplCalVal(VOLT, 20'000), 1);
    EXPECT_DOUBLE_EQ(tables.squAmplCalVal(12 * VOLT, 24 * VOLT), 2400);
    // A slope of 0 cannot be divided by, so the amplitude in volts comes back and the offset of 5
    // plays no part.
    EXPECT_EQ(tables.squAmplCalVal(VOLT, 2 * VOLT), 2);
}

TEST(CalTables, DifferentialEdgeFallsBackOnlyWhereItIsCalibrated) {
    CCalTables tables;
    calibrate(tables.m_SquEdge, {{0, MHZ, 7}});
    // m_SquEdge is calibrated but not consulted while m_SquEdgeDiff is empty. Once that is filled,
    // 1 MHz lies outside it and takes the 7 from m_SquEdge, and 2 MHz lies outside both.
    EXPECT_EQ(tables.squDiffEdgeCalVal(KHZ), 1.8);
    calibrate(tables.m_SquEdgeDiff, {{0, KHZ, 9}});
    EXPECT_EQ(tables.squDiffEdgeCalVal(KHZ), 9);
    EXPECT_EQ(tables.squDiffEdgeCalVal(MHZ), 7);
    EXPECT_EQ(tables.squDiffEdgeCalVal(2 * MHZ), 0);
}

TEST(AmplitudeCurve, MultipliesBothFlatnessBandsAndTheLoadRatio) {
    const CalKeys path{VPEAK_BELOW_2, AMPL_IN_800mV_4V, IMP};
    CCalTables tables;
    calibrate(tables.m_CalInnerLoad, {{0, 0, 11, {VPEAK_BELOW_2, AMPL_IN_800mV_4V, HIGHZ}}, {0, 0, 5, path}});
    calibrate(tables.m_CalLFFlat, {{0, 100 * KHZ, 1.02, path}, {100 * KHZ, 200 * KHZ, 1.04, path}});
    calibrate(tables.m_CalHFFlat,
              {{200 * KHZ, 300 * KHZ, 1.1, path}, {300 * KHZ, 500 * KHZ, 1.3, path}, {500 * KHZ, MHZ, 2, path}});
    const f64 base = 63'100 * 1.1;
    const CAmplitudeCurve curve(tables, {.load = 50, .amplitude = VOLT});
    // The factor runs in a straight line from the value of the range before, starting at 1: 50 kHz
    // is halfway to 1.02, and 400 kHz halfway from 1.1 to 1.3. The last low factor, 1.04, stays on
    // above its band. At 1 MHz the product, 69'410 × 1.04 × 2, is cut to 100'000.
    const std::pair<s64, f64> cases[] = {
        {KHZ / 2, base},
        {50 * KHZ, base * 1.01},
        {150 * KHZ, base * 1.03},
        {250 * KHZ, base * 1.04 * 1.1}, // the first high range is flat
        {400 * KHZ, base * 1.04 * 1.2},
        {MHZ, 100'000},
        {2 * MHZ, base * 1.04}, // beyond the table
    };
    for (const auto& [frequency, expected] : cases)
        EXPECT_NEAR(curve.exactAt(frequency), expected, 1e-6) << frequency;

    EXPECT_NEAR(CAmplitudeCurve(tables, {.load = 50, .amplitude = VOLT, .isNoise = true}).exactAt(MHZ), base, 1e-6);

    calibrate(tables.m_CalHFFlatDiff, {{400 * MHZ, 500 * MHZ, 1.5, path}});
    const CAmplitudeCurve wide(tables, {.outputType = OUTPUT_TYPE_HBW, .load = 50, .amplitude = VOLT});
    EXPECT_NEAR(wide.exactAt(KHZ), base, 1e-6);
    // On this output the load ratio is gone at 2 kHz, though 1 kHz still has it. Beyond the last
    // range the 1.5 holds on, while the curve above drops its high factor there.
    EXPECT_EQ(wide.at(2 * KHZ), 63'100);
    EXPECT_EQ(wide.at(900 * MHZ), 94'650);
}

} // namespace
