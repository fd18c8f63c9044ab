#include "fgen/api/calibration/cal_items.h"

#include "include/type/numeric.h"

#include <algorithm>
#include <initializer_list>

namespace calitem {
namespace {

using namespace calfile;

template <class Row, size_t N>
const Row* rowOf(const Row (&rows)[N], s32 item) {
    const Row* row = std::ranges::find(rows, item, &Row::item);
    return row != std::end(rows) ? row : nullptr;
}

// Ranges

struct RangeItem {
    s32 item;
    const CalFile* file;
    s64 ratio; ///< of the bounds
};

// The edge tables are searched by frequency, yet scripts give their bounds scaled like voltages.
// clang-format off
constexpr RangeItem RANGE_ITEMS[] = {
    { 1, &DC_OFFSET,      VOLT_RATIO},
    { 2, &AC,             VOLT_RATIO},
    { 3, &LOW_FLAT,       FREQ_RATIO},
    { 4, &HIGH_FLAT,      FREQ_RATIO},
    { 5, &INNER_LOAD,     VOLT_RATIO},
    { 7, &SQU_AMPL,       VOLT_RATIO},
    { 8, &SQU_EDGE,       VOLT_RATIO},
    {11, &OFFSET_ZERO,    VOLT_RATIO},
    {14, &SQU_GEAR,       VOLT_RATIO},
    {15, &SIN_DIFF,       VOLT_RATIO},
    {17, &SQU_DIFF_GEAR,  VOLT_RATIO},
    {18, &SQU_DIFF_AMPL,  VOLT_RATIO},
    {19, &HIGH_FLAT_DIFF, FREQ_RATIO},
    {20, &LOW_FLAT_DIFF,  FREQ_RATIO},
    {21, &HBW_AMPL,       VOLT_RATIO},
    {22, &HBW_FLAT,       FREQ_RATIO},
    {23, &DIFF_OFFSET,    VOLT_RATIO},
    {24, &HBW_OFFSET,     VOLT_RATIO},
    {25, &SQU_EDGE_DIFF,  VOLT_RATIO},
};
// clang-format on

// Stimuli

constexpr s32 ANY = -1;
constexpr std::nullopt_t KEEP = std::nullopt;
constexpr s64 KHZ = KILOHERTZ;
constexpr s64 MV = MILLIVOLT;

struct StimulusItem {
    s32 item;
    s32 vpeak, ampl, load;
    Stimulus stimulus;
};

// The first row that matches applies.
// clang-format off
constexpr StimulusItem STIMULUS_ITEMS[] = {
    { 1, VPEAK_BELOW_2, AMPL_IN_800mV_4V,    ANY,   {BASIC_WAVE_SIN, KHZ,  1'000 * MV,      KEEP}},
    { 1, VPEAK_BELOW_2, AMPL_IN_160mV_800mV, ANY,   {BASIC_WAVE_SIN, KHZ,  500 * MV,        KEEP}},
    { 1, VPEAK_BELOW_2, AMPL_IN_32mV_160mV,  ANY,   {BASIC_WAVE_SIN, KHZ,  100 * MV,        KEEP}},
    { 1, VPEAK_BELOW_2, AMPL_IN_2mV_32mV,    ANY,   {BASIC_WAVE_SIN, KHZ,  30 * MV,         KEEP}},
    { 1, VPEAK_ABOVE_2, AMPL_IN_4V_20V,      ANY,   {BASIC_WAVE_SIN, KHZ,  4'100 * MV,      KEEP}},
    { 1, VPEAK_ABOVE_2, AMPL_IN_800mV_4V,    ANY,   {BASIC_WAVE_SIN, KHZ,  1'000 * MV,      KEEP}},
    { 1, VPEAK_ABOVE_2, AMPL_IN_160mV_800mV, ANY,   {BASIC_WAVE_SIN, KHZ,  500 * MV,        KEEP}},
    { 1, VPEAK_ABOVE_2, AMPL_IN_2mV_32mV,    ANY,   {BASIC_WAVE_SIN, KHZ,  100 * MV,        KEEP}},
    { 1, ANY,           ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            KEEP}},
    { 2, VPEAK_BELOW_2, ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            0}},
    { 2, VPEAK_ABOVE_2, ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            2'000 * MV}},
    { 2, VPEAK_INCLUDE, ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            0}},
    { 3, ANY,           AMPL_IN_160mV_800mV, HIGHZ, {BASIC_WAVE_SIN, KEEP, AMPLITUDE_0_DBM, 0}},
    { 3, ANY,           AMPL_IN_800mV_4V,    HIGHZ, {BASIC_WAVE_SIN, KEEP, AMPLITUDE_6_DBM, 0}},
    { 3, ANY,           AMPL_IN_4V_20V,      HIGHZ, {BASIC_WAVE_SIN, KEEP, 5'000 * MV,      0}},
    { 3, ANY,           AMPL_IN_160mV_800mV, IMP,   {BASIC_WAVE_SIN, KEEP, AMPLITUDE_0_DBM, 0}},
    { 3, ANY,           AMPL_IN_800mV_4V,    IMP,   {BASIC_WAVE_SIN, KEEP, AMPLITUDE_6_DBM, 0}},
    { 4, ANY,           AMPL_IN_160mV_800mV, IMP,   {BASIC_WAVE_SIN, KEEP, AMPLITUDE_0_DBM, 0}},
    { 4, ANY,           AMPL_IN_800mV_4V,    IMP,   {BASIC_WAVE_SIN, KEEP, AMPLITUDE_6_DBM, 0}},
    { 4, ANY,           AMPL_IN_4V_20V,      IMP,   {BASIC_WAVE_SIN, KEEP, 5'000 * MV,      0}},
    { 5, ANY,           ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            0}},
    { 7, VPEAK_BELOW_2, ANY,                 ANY,   {BASIC_WAVE_SQU, KHZ,  KEEP,            0}},
    { 7, VPEAK_ABOVE_2, ANY,                 ANY,   {BASIC_WAVE_SQU, KHZ,  KEEP,            2'000 * MV}},
    { 7, VPEAK_INCLUDE, ANY,                 ANY,   {BASIC_WAVE_SQU, KHZ,  KEEP,            0}},
    { 8, ANY,           ANY,                 ANY,   {BASIC_WAVE_SQU, KHZ,  2'000 * MV,      0}},
    {10, ANY,           ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            0}},
    {11, VPEAK_BELOW_2, ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            0}},
    {11, VPEAK_ABOVE_2, ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            2'000 * MV}},
    {11, VPEAK_INCLUDE, ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            0}},
    {12, ANY,           ANY,                 ANY,   {BASIC_WAVE_SQU, KHZ,  KEEP,            0}},
    {15, ANY,           ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            0}},
    {16, ANY,           ANY,                 ANY,   {BASIC_WAVE_SQU, KHZ,  KEEP,            0}},
    {17, ANY,           ANY,                 ANY,   {BASIC_WAVE_SIN, KEEP, AMPLITUDE_6_DBM, 0}},
    {18, ANY,           ANY,                 ANY,   {BASIC_WAVE_SIN, KEEP, AMPLITUDE_6_DBM, 0}},
    {23, ANY,           ANY,                 ANY,   {BASIC_WAVE_SIN, KHZ,  KEEP,            0}},
    {25, ANY,           ANY,                 ANY,   {BASIC_WAVE_SQU, KHZ,  KEEP,            0}},
};
// clang-format on

// Measurements

/// How the readings A and B become K and B. Where not said, B is stored as it is.
enum class Formula {
    Plain,      ///< K = A
    Line,       ///< K = A, and B is in volts
    Volts,      ///< K = A in 1e-7 V
    SetGain,    ///< K = the set amplitude / A, with A in Vpp
    Voltmeter,  ///< K = the reference / A, with A in Vpp across the load
    PowerMeter, ///< K = the reference / A, with A in dBm into 50 ohms
    Trim,       ///< the fast square's offset trim, single-ended
    DiffTrim,   ///< and differential
};

struct MeasureItem {
    s32 item;
    const CalFile* file;
    Formula formula;
    /// The open-circuit amplitude that a meter at 50 ohms is compared with. Where there is none, the amplitude of
    /// the item's stimulus and the load class of the measurement apply.
    std::optional<f64> reference = std::nullopt;
};

// clang-format off
constexpr MeasureItem MEASURE_ITEMS[] = {
    { 1, &DC_OFFSET,      Formula::Line},
    { 2, &AC,             Formula::SetGain},
    { 3, &LOW_FLAT,       Formula::Voltmeter},
    { 4, &HIGH_FLAT,      Formula::PowerMeter},
    { 5, &INNER_LOAD,     Formula::Volts},
    { 7, &SQU_AMPL,       Formula::Line},
    { 8, &SQU_EDGE,       Formula::Plain},
    {11, &OFFSET_ZERO,    Formula::Volts},
    {14, &PERIPHERAL,     Formula::Trim},
    {15, &SIN_DIFF,       Formula::SetGain},
    {16, &SQU_DIFF_AMPL,  Formula::Line},
    {17, &HIGH_FLAT_DIFF, Formula::PowerMeter, 6'324'555.5},
    {18, &LOW_FLAT_DIFF,  Formula::Voltmeter,  AMPLITUDE_6_DBM},
    {21, &HBW_AMPL,       Formula::Line},
    {22, &HBW_FLAT,       Formula::PowerMeter, 400 * MV},
    {23, &DIFF_OFFSET,    Formula::Line},
    {24, &HBW_OFFSET,     Formula::Line},
    {25, &PERIPHERAL,     Formula::DiffTrim},
};
// clang-format on

/// The factor that brings `measured` (1e-7 Vpp across the load) to the reference; 1 on a path without a stimulus.
f64 flatnessGain(const MeasureItem& row, CalKeys keys, f64 measured) {
    if (row.reference)
        return *row.reference / (2 * measured);
    const Stimulus* stimulus = stimulusOf(row.item, keys);
    if (!stimulus)
        return 1;
    return static_cast<f64>(*stimulus->amplitude) / (keys.load == IMP ? 2 * measured : measured);
}

CalLine lineOf(const MeasureItem& row, const Measurement& reading) {
    switch (row.formula) {
    case Formula::Line:
        return {reading.a, reading.b * VOLT_RATIO};
    case Formula::Volts:
        return {reading.a * VOLT_RATIO, reading.b};
    case Formula::SetGain:
        return {static_cast<f64>(reading.setAmplitude) / (reading.a * VOLT_RATIO), reading.b};
    case Formula::Voltmeter:
        return {flatnessGain(row, reading.keys, reading.a * VOLT_RATIO), reading.b};
    case Formula::PowerMeter:
        return {flatnessGain(row, reading.keys, CCalTables::caldBmToVpp(reading.a)), reading.b};
    default:
        return {reading.a, reading.b};
    }
}

bool storeTrim(CalLine line, f64& k, f32& b) {
    if (std::abs(line.b) > std::numeric_limits<f32>::max())
        return false;
    k = line.k;
    b = static_cast<f32>(line.b);
    return true;
}

// Saving and clearing

struct FileItem {
    s32 item;
    const CalFile* file;
};

// clang-format off
constexpr FileItem SAVE_ITEMS[] = {
    { 1, &AC},             { 2, &DC_OFFSET},     { 3, &LOW_FLAT},      { 4, &HIGH_FLAT},     { 5, &INNER_LOAD},
    { 6, &SQU_AMPL},       { 8, &SQU_EDGE},      {11, &OFFSET_ZERO},   {12, &SQU_GEAR},      {13, &SQU_GEAR},
    {14, &PERIPHERAL},     {15, &SQU_OFFSET},    {16, &SIN_DIFF},      {17, &SQU_DIFF_GEAR}, {18, &SQU_DIFF_AMPL},
    {19, &PHASE},          {20, &HIGH_FLAT_DIFF},{21, &LOW_FLAT_DIFF}, {22, &HBW_AMPL},      {23, &HBW_FLAT},
    {24, &DIFF_OFFSET},    {25, &HBW_OFFSET},    {26, &SQU_EDGE_DIFF},
};

/// The items that remove one file, and empty its table if it has one.
constexpr FileItem DISCARD_ITEMS[] = {
    { 2, &AC},             { 3, &DC_OFFSET},     { 4, &LOW_FLAT},      { 5, &HIGH_FLAT},     { 6, &INNER_LOAD},
    { 7, &SQU_AMPL},       {12, &SQU_EDGE},      {13, &SQU_OFFSET},    {16, &SIN_DIFF},      {18, &EXT_DAC},
    {20, &HIGH_FLAT_DIFF}, {21, &LOW_FLAT_DIFF}, {22, &FREQUENCY},     {23, &PHASE},         {24, &PERIPHERAL},
    {26, &HBW_AMPL},       {27, &HBW_FLAT},      {28, &DIFF_OFFSET},   {29, &HBW_OFFSET},    {30, &PA},
    {31, &LINK_PA},        {32, &SQU_EDGE_DIFF},
};
// clang-format on

// The items that clear something else.
constexpr s32 CLEAR_DDR = 8;
constexpr s32 CLEAR_SINGLE_ENDED = 10;
constexpr s32 CLEAR_OFFSET_ZERO = 11;
constexpr s32 CLEAR_SQUARE_GEARS = 14;
constexpr s32 CLEAR_DIFF_SQUARE = 17;
constexpr s32 CLEAR_DIFF_FRONT_END = 19;

void resetTables(CCalStore& store, std::initializer_list<const CalFile*> files) {
    for (const CalFile* file : files) {
        if (file->table)
            (store.*file->table).reset();
    }
}

bool discard(CCalStore& store, std::initializer_list<const CalFile*> files) {
    resetTables(store, files);
    bool removed = true;
    for (const CalFile* file : files)
        removed &= store.remove(*file);
    return removed;
}

/// The table files stay, so the next start brings the tables back.
bool clearSingleEnded(CCalStore& store) {
    resetTables(store, {&AC, &SIN_DIFF, &DC_OFFSET, &LOW_FLAT, &HIGH_FLAT, &HIGH_FLAT_DIFF, &INNER_LOAD, &SQU_AMPL});
    store.struCalKavel = {};
    const bool ddrSaved = store.saveDefaultDdr();
    return store.save(KAVEL) && ddrSaved;
}

/// Spares the differential edge table and the power-amplifier files.
bool clearChannel(CCalStore& store) {
    store.struCalKavel = store.struCalDiffKavel = {};
    const bool ddrSaved = store.saveDefaultDdr();
    return discard(store,
                   {&KAVEL,         &DIFF_KAVEL,     &OFFSET_ZERO,   &AC,         &DC_OFFSET, &LOW_FLAT, &HIGH_FLAT,
                    &INNER_LOAD,    &SQU_AMPL,       &SQU_EDGE,      &SQU_OFFSET, &SQU_GEAR,  &SIN_DIFF, &SQU_DIFF_GEAR,
                    &SQU_DIFF_AMPL, &HIGH_FLAT_DIFF, &LOW_FLAT_DIFF, &PERIPHERAL, &HBW_AMPL,  &HBW_FLAT, &DIFF_OFFSET,
                    &HBW_OFFSET}) &&
           ddrSaved;
}

} // namespace

void defineRange(CCalStore& store, s32 item, s32 rangeId, f64 start, f64 end, TCalIncludeSeekType seek, CalKeys keys) {
    const RangeItem* row = rowOf(RANGE_ITEMS, item);
    if (!row)
        return;
    const s64 low = toInteger<s64>(start * static_cast<f64>(row->ratio));
    const s64 high = toInteger<s64>(end * static_cast<f64>(row->ratio));
    if (row->file->table) {
        (store.*row->file->table).add(rangeId, low, high, seek, keys);
        return;
    }
    const auto gears = row->file == &SQU_GEAR ? std::span<GearRow>(store.m_SquGear) : store.m_SquDiffGear;
    if (rangeId >= 0 && rangeId < std::ssize(gears))
        gears[static_cast<size_t>(rangeId)] = {low, high, keys.vpeak, keys.ampl, keys.load};
}

const Stimulus* stimulusOf(s32 item, CalKeys keys) {
    const auto fits = [](s32 wanted, s32 key) { return wanted == ANY || wanted == key; };
    for (const StimulusItem& row : STIMULUS_ITEMS) {
        if (row.item == item && fits(row.vpeak, keys.vpeak) && fits(row.ampl, keys.ampl) && fits(row.load, keys.load))
            return &row.stimulus;
    }
    return nullptr;
}

bool storeMeasurement(CCalStore& store, s32 item, const Measurement& measurement) {
    const MeasureItem* row = rowOf(MEASURE_ITEMS, item);
    if (!row)
        return true;
    const CalLine line = lineOf(*row, measurement);
    if (!std::isfinite(measurement.a) || !std::isfinite(line.k) || !std::isfinite(line.b))
        return false;

    calPeriDataStru& trims = store.stPeriCal;
    if (row->formula == Formula::Trim)
        return storeTrim(line, trims.f64SquDutyK, trims.f32SquDutyB);
    if (row->formula == Formula::DiffTrim)
        return storeTrim(line, trims.f64SquDiffDutyK, trims.f32SquDiffDutyB);
    (store.*row->file->table).update(measurement.rangeId, line.k, line.b);
    return true;
}

const CalFile* savedBy(s32 item) {
    const FileItem* row = rowOf(SAVE_ITEMS, item);
    return row ? row->file : nullptr;
}

bool clear(CCalStore& store, s32 item) {
    if (const FileItem* row = rowOf(DISCARD_ITEMS, item))
        return discard(store, {row->file});

    switch (item) {
    case CLEAR_DDR:
        return store.saveDefaultDdr();
    case CLEAR_SINGLE_ENDED:
        return clearSingleEnded(store);
    case CLEAR_OFFSET_ZERO:
        store.m_CalOffsetZero.reset();
        return true;
    case CLEAR_SQUARE_GEARS:
        store.m_SquAmpl.reset();
        return store.remove(SQU_GEAR);
    case CLEAR_CHANNEL:
        return clearChannel(store);
    case CLEAR_DIFF_SQUARE:
        return discard(store, {&SQU_DIFF_GEAR, &SQU_DIFF_AMPL});
    case CLEAR_DIFF_FRONT_END:
        store.struCalDiffKavel = {};
        return store.remove(DIFF_KAVEL);
    case CLEAR_EVERYTHING:
        // Whatever this fails on is among the files that the next step removes.
        clearChannel(store);
        return CCalStore::removeAllFiles();
    default:
        return true;
    }
}

} // namespace calitem
