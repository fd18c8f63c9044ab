// All calibration data of one output, in memory and in its files. It touches neither hardware nor other services.
#pragma once

#include "fgen/api/calibration/cal_files.h"
#include "fgen/api/calibration/cal_records.h"

/// Reading a file that is short or garbled logs its name and changes neither the file nor a record; bytes after the
/// record are not read.
/// Writing replaces a file as a whole or not at all; failures are logged, and false is returned.
class CCalStore : public CCalTables {
public:
    /// `card` is the driver's card, 0..3, and `output` its output, 0 or 1. Reads nothing.
    CCalStore(s32 card, s32 output) : m_s32ViCard(card), m_s32IVIChannelId(output) {}

    /// Reads the file into its table or record. False when it is missing or damaged.
    bool load(const CalFile& file);
    /// Writes the file's record, or marks its table as calibrated and writes that.
    [[nodiscard]] bool save(const CalFile& file);

    enum class Found { LOADED, CREATED, UNUSABLE };
    /// Like load(), but a missing file is created from the record in memory.
    Found loadOrCreate(const CalFile& file);

    /// True when the file is gone, also when there was none.
    [[nodiscard]] bool remove(const CalFile& file) const;
    /// The calibration files of every card and output.
    [[nodiscard]] static bool removeAllFiles();
    /// Writes tap values that suit a typical card; stDDRCal keeps its own.
    [[nodiscard]] bool saveDefaultDdr() const;

    /// The fast square's offset trim by the saved peripheral file, which is created when it is missing. Values that
    /// were measured but not yet saved stay, and play a part only where the file ends before them: a shorter file
    /// gives the record as far as it reaches, except that one of the older layout has no HBW trim of its own and gives
    /// its single-ended one in its place. 0 when the file is unusable.
    s32 squOffsetCalVal(s64 frequency) const;
    s32 squDiffOffsetCalVal(s64 frequency) const;

    /// The saved delays of card positions 2 to 4. Without a usable file the arguments keep their values.
    ApiStatus phaseGetCalVal(s32& delay2, s32& delay3, s32& delay4);

    /// Writes the reference-frequency code that every card gets at the next start; s32CalRegVal keeps its value.
    ApiStatus ApiCalibration_SaveAdcValue(s32 code) const;

    ApiStatus ApiCalibration_SetExtDacDataSave(f64 k, s32 bCode) const;
    /// API_ERROR, with both arguments 0, without a usable file.
    ApiStatus ApiCalibration_LoadExtDacValues(f64& k, s32& bCode) const;

    const s32 m_s32ViCard;
    const s32 m_s32IVIChannelId;

    calKavelStru struCalKavel;
    calKavelStru struCalDiffKavel;
    KavelPaTable m_u32KavelPa{};
    LinkKavelPaTable m_u32LinkKavelPa{};
    DdrRecords stDDRCal{};
    calPeriDataStru stPeriCal;
    calPhaseDataStru stPhaseCal;
    std::array<GearRow, 170> m_SquGear{};
    std::array<GearRow, 20> m_SquDiffGear{};
    std::array<s32, MAX_CARDS> m_s32PhaseDelay{}; ///< by card position
    s32 s32CalRegVal = 511;                       ///< the reference-frequency code

private:
    std::string pathOf(const CalFile& file) const { return file.path(m_s32ViCard, m_s32IVIChannelId); }
    /// The member that a file of fixed size is an image of.
    std::span<std::byte> recordOf(const CalFile& file);
};
