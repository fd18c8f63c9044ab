// Which waveforms the modes allow, and how the modes share the trigger. The same rules hold whether it is the mode or
// the waveform that changes.
#pragma once

#include "include/type/signal_types.h"
#include "include/type/wave_types.h"
#include "io/client/ui_warnings.h"

#include <optional>

class CApiSource;

/// The warning that says why `mode` cannot play `wave`; nothing if it can.
std::optional<UiText> modeConflict(TApiSysModeEnum mode, TBasicWaveTypeEnum wave);

/// Modulation, sweep and burst play a square from the carrier table, which has no fast transitions.
constexpr bool allowsFastTransition(TApiSysModeEnum mode) {
    return mode == API_MODE_CONT || mode == API_MODE_ADVANCE;
}

/// The advanced waveforms and a key at the rear connector program the trigger logic themselves.
bool triggerLogicIsTaken(const CApiSource& source);

/// A burst of noise idles at the user level in the middle of the range.
bool idlesAsNoiseMust(const CApiSource& source);
void notifyNoiseIdle(const CApiSource& source);

/// A square or a pulse starts with an edge, so a burst of one cannot idle at its first point: moves it to the centre.
void avoidIdleAtFirstPoint(CApiSource& source);
