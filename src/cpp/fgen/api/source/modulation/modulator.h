// What the modulation types have in common. There are two families: those that a waveform modulates (AM, FM, PM, PWM)
// and those that a key switches (ASK, FSK, PSK). A type lends its members to its family's view, which does the work.
#pragma once

#include "fgen/api/source/mode_panel.h"
#include "fgen/api/source/modulation/mod_limits.h"
#include "include/type/signal_types.h"

inline constexpr ValueRange MOD_FREQ_RANGE{MOD_FREQ_MIN, MOD_FREQ_MAX};
inline constexpr ValueRange MOD_PHASE_RANGE{0, FULL_TURN};

struct Modulator {
    ApiChan channel;
    const bool& on;

    /// The panel shows the values of one type only, the one that is on. Notices go out either way.
    void show(SourceParamId id, const UiValue& value) const;
    ApiStatus store(const ModeParam& param, s64& stored, s64 value, ValueRange limits) const;
    /// The same for a value that a check has clamped already.
    void storeChecked(const ModeParam& param, s64& stored, s64 value, TApiVerifyStatusEnum status) const;
};

struct WavePanel {
    SourceParamId source;
    SourceParamId frequency;
    SourceParamId shape;
    bool dropsSyncWhileOff = true;
};

struct WaveModulator : Modulator {
    const WavePanel& ids;
    TModSourceTypeEnum& source;
    s64& frequency;
    TModShapeEnum& shape;

    ApiStatus setSource(TModSourceTypeEnum value) const;
    ApiStatus setFrequency(s64 value) const;
    /// Keeps the present shape in place of one that verifyModEnWave refuses.
    ApiStatus setShape(TModShapeEnum value) const;

    void showSourceAndFrequency() const;
    void showShape() const { show(ids.shape, shape); }
    /// Enables the menu items that apply to the source and the shape, and drops a sync signal that cannot follow.
    void applyMenusAndSync(CApiOutput& output) const;
    void dropSyncForNoise(CApiOutput& output) const;
};

struct KeyPanel {
    TModTypeEnum type;
    SourceParamId source;
    SourceParamId rate;
    SourceParamId polarity;
    SourceParamId port;
    bool sourceAsMenuState = false; ///< a changed source travels like a menu state, past the panel's cache
};

struct KeyModulator : Modulator {
    const KeyPanel& ids;
    TModSourceTypeEnum& source;
    s64& rate;
    TPolarityEnum& polarity;
    s32& port;

    ApiStatus setSource(TModSourceTypeEnum value) const;
    ApiStatus setRate(s64 value) const;
    ApiStatus setPolarity(TPolarityEnum value) const;
    ApiStatus setPort(s32 value) const;

    // What switching on reports before and after the type's keyed value.
    void showSourceAndRate() const;
    void showPolarityAndType() const;
};

/// Whether a shape can modulate AM, FM or PM.
constexpr bool verifyModEnWave(TModShapeEnum shape) {
    return shape >= MOD_WAVE_SINE && shape <= MOD_WAVE_ARB;
}

/// How many times the channel's amplitude fits into its maximum, with `unit` standing for once. Never negative.
s64 amplitudeHeadroom(const CApiSource& source, s64 unit);

/// After FM or FSK has moved the highest frequency, whether that type is on or not: checks again what depends on it,
/// and sets the amplitude again, which hands the carrier to the driver.
void recheckForPeakFrequency(CApiSource& source);
