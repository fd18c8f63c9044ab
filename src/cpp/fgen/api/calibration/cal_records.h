// The calibration values of fixed size. Each record is also the layout of its file, so its holes are spelled out.
#pragma once

#include "include/type/api_types.h"

#include <array>
#include <bit>
#include <cmath>

static_assert(std::endian::native == std::endian::little, "calibration files are images of these records");

/// The register set of one path of the analog front end.
struct calKavelStru {
    /// The members in their order.
    using Words = std::array<u32, 37>;

    // clang-format off
    u32 kavel_afe_sga1_9   = 0xEA0,  kavel_afe_sga1_7   = 0xCA0,  kavel_afe_sga1_5   = 0xAA0,
        kavel_afe_sga1_0   = 0xE20,  kavel_afe_sga1_n2  = 0xC20,  kavel_afe_sga1_n4  = 0xA20;
    u32 kavel_afe_sga2_9   = 0x7A0,  kavel_afe_sga2_8   = 0x6A0,  kavel_afe_sga2_3   = 0x760,
        kavel_afe_sga2_2   = 0x660,  kavel_afe_sga2_0   = 0x720,  kavel_afe_sga2_n1  = 0x620,
        kavel_afe_sga2_vn1 = 0x5A0,  kavel_afe_sga2_n8  = 0x560,  kavel_afe_sga2_n10 = 0x520;
    u32 kavel_afe_sga3_6   = 0xC40,  kavel_afe_sga3_0   = 0xCC0,  kavel_afe_sga3_n4  = 0x840,
        kavel_afe_sga3_n6  = 0xD40,  kavel_afe_sga3_n10 = 0x8C0,  kavel_afe_sga3_n16 = 0x940;
    u32 kavel_afe_25_reg = 0xC0; ///< stored, but the chip always gets the default
    u32 kavel_afe_27_reg = 0x1C0;
    u32 kavel_afe_30_reg_0   = 0x8000, kavel_afe_30_reg_n1  = 0x8000, kavel_afe_30_reg_n2  = 0x8000,
        kavel_afe_30_reg_n3  = 0x8000, kavel_afe_30_reg_n4  = 0x8000, kavel_afe_30_reg_n5  = 0x8000,
        kavel_afe_30_reg_n6  = 0x8000, kavel_afe_30_reg_n7  = 0x8000, kavel_afe_30_reg_n8  = 0x8000,
        kavel_afe_30_reg_n9  = 0x8000, kavel_afe_30_reg_n10 = 0x8000, kavel_afe_30_reg_n11 = 0x8000,
        kavel_afe_30_reg_n12 = 0x8000, kavel_afe_30_reg_n13 = 0x8000;
    // clang-format on

    Words words() const { return std::bit_cast<Words>(*this); }
};

/// Power-amplifier tables: two registers for each step.
using KavelPaTable = std::array<u32, 46>;
using LinkKavelPaTable = std::array<u32, 40>;

/// The tap values of a card's DDR interface.
struct calDDRStru {
    u32 po_coarse_tap = 0;
    u32 reserved1 = 0;
    u64 po_stg3_taps = 0;
    u64 po_stg2_taps = 0;
    u64 pi_stg2_taps = 0;
    u64 idelay_taps = 0;
    u32 cal_device_temp = 0;
    u32 reserved2 = 0;
};
static_assert(sizeof(calDDRStru) == 48);

/// A card's file has a record for every card index and uses only its own.
using DdrRecords = std::array<calDDRStru, MAX_CARDS>;

/// PWM duties in percent, and the fast square's offset trim as K × frequency (µHz) + B.
struct calPeriDataStru {
    f32 f32ExtModDuty = 20;
    f32 f32OTDuty = 100;
    f64 f64SquDutyK = 0;
    f32 f32SquDutyB = 0;
    u32 reserved1 = 0;
    f64 f64SquDiffDutyK = 0; ///< files of the short layout end before this member
    f32 f32SquDiffDutyB = 0;
    u32 reserved2 = 0;

    bool isFinite() const {
        return std::isfinite(f32ExtModDuty) && std::isfinite(f32OTDuty) && std::isfinite(f64SquDutyK) &&
               std::isfinite(f32SquDutyB) && std::isfinite(f64SquDiffDutyK) && std::isfinite(f32SquDiffDutyB);
    }
};
static_assert(sizeof(calPeriDataStru) == 40);

/// The delays of card positions 2 to 4 against position 1.
struct calPhaseDataStru {
    s32 s32PhaseDelay2 = 0;
    s32 s32PhaseDelay3 = 0;
    s32 s32PhaseDelay4 = 0;
};

/// The line from an external trigger level to its DAC code.
struct calExtDacStru {
    f64 f64KValue = 0;
    s32 s32BCode = 0;
    u32 reserved = 0;
};
static_assert(sizeof(calExtDacStru) == 16);

/// Start and end of an amplitude range (1e-7 V), its peak-voltage class, amplitude band and load class.
using GearRow = std::array<s64, 5>;
