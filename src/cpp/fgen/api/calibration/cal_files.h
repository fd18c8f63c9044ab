// Every calibration file, and how one is read and written.
#pragma once

#include "fgen/api/calibration/cal_tables.h"

#include <array>
#include <span>
#include <string>

struct CalFile {
    enum Scope { PER_OUTPUT, PER_CARD, SHARED };

    const char* stem;
    Scope scope;
    CCalDataStream CCalTables::*table = nullptr; ///< set for the file of a range table

    std::string path(int card, int output) const;
};

namespace calfile {

inline constexpr const char* EXTENSION = ".hex";

// clang-format off
inline constexpr CalFile KAVEL          {"cal_Kavel",        CalFile::PER_OUTPUT};
inline constexpr CalFile DIFF_KAVEL     {"cal_Kavel_Diff",   CalFile::PER_OUTPUT};
inline constexpr CalFile PA             {"cal_Kavel_Pa",     CalFile::PER_OUTPUT};
inline constexpr CalFile LINK_PA        {"cal_Kavel_LinkPa", CalFile::PER_OUTPUT};
inline constexpr CalFile PERIPHERAL     {"cal_peri",         CalFile::PER_OUTPUT};
inline constexpr CalFile SQU_GEAR       {"cal_squ_gear",     CalFile::PER_OUTPUT};
inline constexpr CalFile SQU_DIFF_GEAR  {"cal_squ_diff",     CalFile::PER_OUTPUT};
inline constexpr CalFile DDR            {"cal_ddr",          CalFile::PER_CARD};
inline constexpr CalFile FREQUENCY      {"cal_freq_val",     CalFile::SHARED};
inline constexpr CalFile EXT_DAC        {"cal_ext_dac_val",  CalFile::SHARED};
inline constexpr CalFile PHASE          {"cal_phase_val",    CalFile::SHARED};

inline constexpr CalFile AC             {"cal_ac",           CalFile::PER_OUTPUT, &CCalTables::m_CalAC};
inline constexpr CalFile DC_OFFSET      {"cal_offset",       CalFile::PER_OUTPUT, &CCalTables::m_CalOffset};
inline constexpr CalFile LOW_FLAT       {"cal_lfflat",       CalFile::PER_OUTPUT, &CCalTables::m_CalLFFlat};
inline constexpr CalFile HIGH_FLAT      {"cal_hfflat",       CalFile::PER_OUTPUT, &CCalTables::m_CalHFFlat};
inline constexpr CalFile INNER_LOAD     {"cal_inner",        CalFile::PER_OUTPUT, &CCalTables::m_CalInnerLoad};
inline constexpr CalFile SIN_DIFF       {"cal_diff_sin",     CalFile::PER_OUTPUT, &CCalTables::m_CalSinDiff};
inline constexpr CalFile DIFF_OFFSET    {"cal_diff_offset",  CalFile::PER_OUTPUT, &CCalTables::m_CalSinDiffOffset};
inline constexpr CalFile HBW_OFFSET     {"cal_hbw_offset",   CalFile::PER_OUTPUT, &CCalTables::m_CalSinHbwOffset};
inline constexpr CalFile LOW_FLAT_DIFF  {"cal_l_diff",       CalFile::PER_OUTPUT, &CCalTables::m_CalLFFlatDiff};
inline constexpr CalFile HIGH_FLAT_DIFF {"cal_h_diff",       CalFile::PER_OUTPUT, &CCalTables::m_CalHFFlatDiff};
inline constexpr CalFile OFFSET_ZERO    {"cal_offset_zero",  CalFile::PER_OUTPUT, &CCalTables::m_CalOffsetZero};
inline constexpr CalFile SQU_AMPL       {"cal_squAmpl",      CalFile::PER_OUTPUT, &CCalTables::m_SquAmpl};
inline constexpr CalFile SQU_EDGE       {"cal_squ_edge",     CalFile::PER_OUTPUT, &CCalTables::m_SquEdge};
inline constexpr CalFile SQU_EDGE_DIFF  {"cal_dsqu_edge",    CalFile::PER_OUTPUT, &CCalTables::m_SquEdgeDiff};
inline constexpr CalFile SQU_OFFSET     {"cal_squ_offset",   CalFile::PER_OUTPUT, &CCalTables::m_SquOffset};
inline constexpr CalFile SQU_DIFF_AMPL  {"cal_squAdiff",     CalFile::PER_OUTPUT, &CCalTables::m_SquDiffAmpl};
inline constexpr CalFile HBW_AMPL       {"cal_ampl_hbw",     CalFile::PER_OUTPUT, &CCalTables::m_CalHBWDiff};
inline constexpr CalFile HBW_FLAT       {"cal_hfflat_hbw",   CalFile::PER_OUTPUT, &CCalTables::m_CalHBWHFFlatDiff};
// clang-format on

inline constexpr std::array RANGE_TABLES{
    &AC,          &DC_OFFSET,     &LOW_FLAT,      &HIGH_FLAT,      &INNER_LOAD,  &SIN_DIFF,
    &DIFF_OFFSET, &HBW_OFFSET,    &LOW_FLAT_DIFF, &HIGH_FLAT_DIFF, &OFFSET_ZERO, &SQU_AMPL,
    &SQU_EDGE,    &SQU_EDGE_DIFF, &SQU_OFFSET,    &SQU_DIFF_AMPL,  &HBW_AMPL,    &HBW_FLAT};

/// Replaces the file by `bytes`, or logs the failure and leaves the previous file whole.
[[nodiscard]] bool write(const std::string& path, std::span<const std::byte> bytes);

/// Logs that the file is ignored. It stays as it is, for whoever wants to know what happened to it.
void reportDamaged(const std::string& path);

} // namespace calfile
