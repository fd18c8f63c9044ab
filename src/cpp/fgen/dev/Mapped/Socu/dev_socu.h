// The main board's sync and trigger unit, which all cards share.
#pragma once

#include "fgen/dev/shadow.h"

struct TDevSocuResetUnion {
    static constexpr Field soft_reset{0}, avg_soft_reset{1};
};

struct TDevSocuModeSelUnion {
    static constexpr Field socu_mode_sel{0}, cali_mode_sel{1, 3};
};

/// Values of socu_mode_sel.
enum SocuMode : u32 { SOCU_MEASURE, SOCU_TRIGGER };

struct TDevSocuCarryCaliUnion {
    static constexpr Field carry_cali_start{0}, carry_cali_done{1};
};

struct TDevSocuAvgTimeUnion {
    static constexpr Field trig_arise_timer_avg{0, 16}, sync_dly_time{16, 16};
};

TDevStatusEm DevSocu_SetSoftReset();
TDevStatusEm DevSocu_SetSocuModeSel(u32 mode);
TDevStatusEm DevSocu_SetTimerStart(bool start);
/// Resets the DDS of every channel at the same moment.
TDevStatusEm DevSocu_SetMultiChSync();

// Triggers

TDevStatusEm DevSocu_SetManuTrig();
TDevStatusEm DevSocu_SetTrigDlyTime(u32 time);
TDevStatusEm DevSocu_SetExtTrigMode(u32 mode);
TDevStatusEm DevSysctrl_ExtTriggerLevel(u32& level); ///< the comparator's output, 0 or 1

// Measurement of the sync paths

TDevStatusEm DevSocu_SetCaliModeSel(u32 mode);
TDevStatusEm DevSocu_SetAvgSoftReset();
TDevStatusEm DevSocu_GetAvgDlyTime(u32& time);
TDevStatusEm DevSocu_GetAvgDlyTimeVld(bool& valid);
TDevStatusEm DevSocu_GetAvgIterCnt(u32& count);
TDevStatusEm DevSocu_SetCarryCaliStart(bool start);
TDevStatusEm DevSocu_GetCarryCaliDone(bool& done);

// Auxiliary output

TDevStatusEm DevSocu_SetAuxOutMode(u32 mode);
TDevStatusEm DevSocu_SetAuxOutPulse();
TDevStatusEm DevSocu_SetAuxOutPeriod(u32 period);
