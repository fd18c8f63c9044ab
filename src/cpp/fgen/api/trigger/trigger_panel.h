// The front-panel numbers that both the burst and the trigger service report.
#pragma once

#include "fgen/api/source/mode_panel.h"
#include "include/type/units.h"

inline constexpr ModeParam BURST_CYCLES{
    UI_BURST_CYCLES, PanelParam::PLAIN, {LIMIT_BURST_CYCLES_LOW, LIMIT_BURST_CYCLES_HIGH}};
inline constexpr ModeParam BURST_PERIOD{UI_BURST_PERIOD, TIME_RATIO, {LIMIT_BURST_PERIOD_LOW, LIMIT_BURST_PERIOD_HIGH}};
inline constexpr ModeParam TRIGGER_DELAY{
    UI_TRIGGER_DELAY, TIME_RATIO, {LIMIT_TRIGGER_DELAY_LOW, LIMIT_TRIGGER_DELAY_HIGH}};
