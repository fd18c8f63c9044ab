// What a setter of the channel source does once its value is stored, written as data.
#pragma once

#include "include/type/types.h"

#include <array>

enum class SetterStep : u8 {
    None, ///< fills the unused end of a list

    // Hand-offs to the driver.
    HarmonicToDriver,    ///< ApiHarmonic2Drv
    FunctionToDriver,    ///< ApiFunction2Drv
    TriggerToDriver,     ///< ApiTrigger2Drv
    BurstToDriver,       ///< ApiBurst2Drv
    SweepToDriver,       ///< ApiSweep2Drv
    SweepTableIfOn,      ///< ApiSourceSweepWaveGenerate, while the sweep is on
    SweepMarker,         ///< ApiSourceSweepMarkPara
    RebuildCompensation, ///< isRebuildCompWave

    // Channel coupling.
    CheckCoupling,
    CoupleFrequency,
    CoupleVoltage,
    CouplePhase,
    RenewCoupling, ///< tries this channel's couplings again after a change of waveform

    // Copies of one group of settings to the channels that track this one.
    TrackBasic,
    TrackModulation,
    TrackBurst,
    TrackSweep,
    TrackTrigger,
    TrackOutput,

    // Copies to the other half of a differential pair; they do nothing unless the output type is AMP.
    DiffBasic,
    DiffModulation,
    DiffBurst,
    DiffSweep,
    DiffTrigger,
};

using SetterSteps = std::array<SetterStep, 8>;

/// The front panel and the hardware see the order of the steps, so each kind of setting spells out its own:
///
///     constexpr SetterRoute SHAPE_ROUTE{.accepted = {FunctionToDriver, TrackBasic}, .always = {DiffBasic}};
struct SetterRoute {
    SetterSteps accepted{}; ///< after the store; skipped with it on a channel that tracks the reference
    SetterSteps always{};   ///< last, even when the request was refused
};
