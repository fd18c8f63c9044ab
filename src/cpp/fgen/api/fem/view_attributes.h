// The axes and the bandwidth limit of a waveform view. The service draws none, so every channel answers with
// the defaults.
#pragma once

#include "fgen/api/fem/ui_menu.h"
#include "include/type/types.h"

// clang-format off
enum Bandwidth : int {
    BW_FULL, BW_OFF, BW_20M, BW_25M, BW_50M, BW_70M, BW_100M, BW_150M, BW_200M, BW_250M, BW_300M, BW_350M, BW_400M,
    BW_500M, BW_600M, BW_750M, BW_800M, BW_1G, BW_2G, BW_3G, BW_4G, BW_5G, BW_6G, BW_7G, BW_8G, BW_9G, BW_10G, BW_20G,
};
// clang-format on

enum HorizontalZone : int { horizontal_time_zone, horizontal_freq_zone };
enum WaveView : int { Wave_View_Main, Wave_View_Zoom };

struct stVertAttr {
    s64 yGnd = 0;
    f32 yInc = 0;
    Unit yUnit = Unit::none;
};

struct stHoriAttr {
    s64 gnd = 0;
    f64 inc = 0;
    Unit unit = Unit::none;
    s64 tInc = 0;
    s64 t0 = 0;
    s64 scale = 0;
    s64 offset = 0;
    HorizontalZone zone = horizontal_time_zone;
};

inline stVertAttr API_GetVertAttr(u32 /*ch*/) {
    return {};
}
inline stHoriAttr API_GetHoriAttr(u32 /*ch*/, WaveView /*view*/) {
    return {};
}
inline Bandwidth API_GetBandwidth() {
    return BW_FULL;
}
