#pragma once

#include "include/type/advance_types.h"
#include "include/type/types.h"

/// The levels of a pattern's preset, in 1e-7 V.
struct LogicFamily {
    PatternVoltageTypeEnum type;
    s64 high;
    s64 low;
};

// Levels that two families share count as the first one's.
// clang-format off
inline constexpr LogicFamily LOGIC_FAMILIES[] = {
    {PatternVoltageTypeEnum::TTL,     50'000'000,           0},
    {PatternVoltageTypeEnum::CMOS_50, 50'000'000,           0},
    {PatternVoltageTypeEnum::CMOS_33, 33'000'000,           0},
    {PatternVoltageTypeEnum::CMOS_25, 25'000'000,           0},
    {PatternVoltageTypeEnum::CMOS_18, 18'000'000,           0},
    {PatternVoltageTypeEnum::ECL,              0, -52'000'000},
    {PatternVoltageTypeEnum::PECL,    24'000'000,  16'000'000},
};
// clang-format on

constexpr PatternVoltageTypeEnum logicFamilyOf(s64 high, s64 low) {
    for (const LogicFamily& family : LOGIC_FAMILIES) {
        if (family.high == high && family.low == low)
            return family.type;
    }
    return PatternVoltageTypeEnum::USER;
}
