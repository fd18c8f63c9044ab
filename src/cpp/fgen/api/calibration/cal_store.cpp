#include "fgen/api/calibration/cal_store.h"

#include "include/type/numeric.h"
#include "platform/files.h"
#include "platform/log.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace {

constexpr calDDRStru DEFAULT_DDR{.po_coarse_tap = 0x9249,
                                 .po_stg3_taps = 0x514598495,
                                 .po_stg2_taps = 0x85F8E37E5,
                                 .pi_stg2_taps = 0x8E3925824,
                                 .idelay_taps = 0x1CE739CF,
                                 .cal_device_temp = 0xA76};

constexpr size_t SHORT_PERIPHERAL_SIZE = offsetof(calPeriDataStru, f64SquDiffDutyK);

template <class Record>
std::span<std::byte> bytesOf(Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return std::as_writable_bytes(std::span(&record, 1));
}

template <class Record>
bool writeRecord(const std::string& path, Record record) {
    return calfile::write(path, bytesOf(record));
}

/// The power-amplifier files hold as many reserved bytes behind their table as the table has.
bool isDoubled(const CalFile& file) {
    return &file == &calfile::PA || &file == &calfile::LINK_PA;
}

/// Gives `sound`, after logging a file that is there and is not.
bool checked(bool sound, const std::string& path) {
    if (!sound && platform::exists(path))
        calfile::reportDamaged(path);
    return sound;
}

/// Fills all of `record` from the start of the file, or nothing of it. Bytes after the record are not read.
bool readRecord(const std::string& path, std::span<std::byte> record, bool doubled = false) {
    const platform::InputFile file(path);
    std::vector<std::byte> image(record.size());
    const bool fits = file.size() >= (doubled ? 2 : 1) * record.size();
    if (!checked(file && fits && file.readExactly(0, image), path))
        return false;
    std::ranges::copy(image, record.begin());
    return true;
}

calPeriDataStru withoutDifferentialTrim(calPeriDataStru record) {
    record.f64SquDiffDutyK = 0;
    record.f32SquDiffDutyB = 0;
    return record;
}

struct PeripheralFile {
    calPeriDataStru record;
    bool isShort = false; ///< of the older layout, without the differential trim, which reads as 0
    bool isWhole = false; ///< the file held all of the record
};

/// `base` with as much of the record as the file holds from its start, as a read of the whole record leaves it.
/// Nothing when the file cannot be read, or when what it gives is no number.
std::optional<PeripheralFile> readPeripheral(const std::string& path, const calPeriDataStru& base) {
    const platform::InputFile file(path);
    PeripheralFile saved{.record = base, .isShort = file.size() == SHORT_PERIPHERAL_SIZE};
    const std::optional<size_t> read = file ? file.readSome(0, bytesOf(saved.record)) : std::nullopt;
    if (saved.isShort)
        saved.record = withoutDifferentialTrim(saved.record);
    if (!checked(read && saved.record.isFinite(), path))
        return std::nullopt;
    saved.isWhole = *read == sizeof saved.record;
    return saved;
}

/// As readPeripheral(). A missing file is created with `initial`, and counts as not read.
std::optional<PeripheralFile> readOrCreatePeripheral(const std::string& path, const calPeriDataStru& base,
                                                     const calPeriDataStru& initial) {
    if (platform::exists(path))
        return readPeripheral(path, base);
    writeRecord(path, initial);
    return std::nullopt;
}

s32 trimAt(s64 frequency, f64 k, f32 b) {
    return toInteger<s32>(k * static_cast<f64>(frequency) + b);
}

bool removeIfPresent(const std::string& path) {
    if (!platform::exists(path) || platform::removeFile(path))
        return true;
    LOG("Cannot remove the calibration file %s\n", path.c_str());
    return false;
}

} // namespace

std::span<std::byte> CCalStore::recordOf(const CalFile& file) {
    const std::pair<const CalFile*, std::span<std::byte>> records[] = {
        {&calfile::KAVEL, bytesOf(struCalKavel)},
        {&calfile::DIFF_KAVEL, bytesOf(struCalDiffKavel)},
        {&calfile::PA, bytesOf(m_u32KavelPa)},
        {&calfile::LINK_PA, bytesOf(m_u32LinkKavelPa)},
        {&calfile::PERIPHERAL, bytesOf(stPeriCal)},
        {&calfile::SQU_GEAR, bytesOf(m_SquGear)},
        {&calfile::SQU_DIFF_GEAR, bytesOf(m_SquDiffGear)},
        {&calfile::DDR, bytesOf(stDDRCal)},
        {&calfile::FREQUENCY, bytesOf(s32CalRegVal)},
        {&calfile::PHASE, bytesOf(stPhaseCal)},
    };
    for (const auto& [candidate, record] : records) {
        if (candidate == &file)
            return record;
    }
    return {};
}

bool CCalStore::load(const CalFile& file) {
    const std::string path = pathOf(file);
    if (file.table)
        return (this->*file.table).load(path);
    if (&file != &calfile::PERIPHERAL)
        return readRecord(path, recordOf(file), isDoubled(file));

    // The record keeps what a shorter file holds, but its duties are not programmed.
    const std::optional<PeripheralFile> saved = readPeripheral(path, calPeriDataStru{});
    if (!saved)
        return false;
    stPeriCal = saved->record;
    if (!saved->isWhole)
        LOG("The calibration file %s is shorter than its record\n", path.c_str());
    return saved->isWhole;
}

bool CCalStore::save(const CalFile& file) {
    if (file.table) {
        CCalDataStream& table = this->*file.table;
        table.calStateSave(true);
        return table.save(pathOf(file));
    }
    const std::span<const std::byte> record = recordOf(file);
    std::vector<std::byte> image(isDoubled(file) ? 2 * record.size() : record.size());
    std::ranges::copy(record, image.begin());
    return !record.empty() && calfile::write(pathOf(file), image);
}

CCalStore::Found CCalStore::loadOrCreate(const CalFile& file) {
    if (platform::exists(pathOf(file)))
        return load(file) ? Found::LOADED : Found::UNUSABLE;
    return save(file) ? Found::CREATED : Found::UNUSABLE;
}

bool CCalStore::remove(const CalFile& file) const {
    return removeIfPresent(pathOf(file));
}

bool CCalStore::removeAllFiles() {
    bool removed = true;
    for (const std::string& name : platform::listFolder(platform::DATA_FOLDER)) {
        if (name.ends_with(calfile::EXTENSION) && !name.starts_with('.'))
            removed &= removeIfPresent(platform::dataFile(name));
    }
    return removed;
}

bool CCalStore::saveDefaultDdr() const {
    DdrRecords records;
    records.fill(DEFAULT_DDR);
    return writeRecord(pathOf(calfile::DDR), records);
}

s32 CCalStore::squOffsetCalVal(s64 frequency) const {
    const calPeriDataStru dutiesOnly{.f32ExtModDuty = stPeriCal.f32ExtModDuty, .f32OTDuty = stPeriCal.f32OTDuty};
    const auto saved = readOrCreatePeripheral(pathOf(calfile::PERIPHERAL), stPeriCal, dutiesOnly);
    return saved ? trimAt(frequency, saved->record.f64SquDutyK, saved->record.f32SquDutyB) : 0;
}

s32 CCalStore::squDiffOffsetCalVal(s64 frequency) const {
    const auto saved =
        readOrCreatePeripheral(pathOf(calfile::PERIPHERAL), stPeriCal, withoutDifferentialTrim(stPeriCal));
    if (!saved)
        return 0;
    const calPeriDataStru& record = saved->record;
    return saved->isShort ? trimAt(frequency, record.f64SquDutyK, record.f32SquDutyB)
                          : trimAt(frequency, record.f64SquDiffDutyK, record.f32SquDiffDutyB);
}

ApiStatus CCalStore::phaseGetCalVal(s32& delay2, s32& delay3, s32& delay4) {
    if (loadOrCreate(calfile::PHASE) == Found::LOADED) {
        delay2 = m_s32PhaseDelay[1] = stPhaseCal.s32PhaseDelay2;
        delay3 = m_s32PhaseDelay[2] = stPhaseCal.s32PhaseDelay3;
        delay4 = m_s32PhaseDelay[3] = stPhaseCal.s32PhaseDelay4;
    }
    return API_OK;
}

ApiStatus CCalStore::ApiCalibration_SaveAdcValue(s32 code) const {
    return statusOf(writeRecord(pathOf(calfile::FREQUENCY), code));
}

ApiStatus CCalStore::ApiCalibration_SetExtDacDataSave(f64 k, s32 bCode) const {
    LOG("External trigger DAC: K = %f, B = %d\n", k, bCode);
    return statusOf(std::isfinite(k) && writeRecord(pathOf(calfile::EXT_DAC), calExtDacStru{k, bCode}));
}

ApiStatus CCalStore::ApiCalibration_LoadExtDacValues(f64& k, s32& bCode) const {
    const std::string path = pathOf(calfile::EXT_DAC);
    calExtDacStru record;
    const bool loaded = readRecord(path, bytesOf(record)) && checked(std::isfinite(record.f64KValue), path);
    k = loaded ? record.f64KValue : 0;
    bCode = loaded ? record.s32BCode : 0;
    return statusOf(loaded);
}
