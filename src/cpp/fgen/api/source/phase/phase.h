#pragma once

#include "include/type/api_types.h"
#include "include/type/units.h"

/// A channel's start phase, in 0.01°, within one turn either way.
class CApiPhase {
public:
    /// Clamps, stores and reports. The phase is 0 for the harmonic waveform and during burst, which has its own.
    /// API_ERROR, changing nothing, without the channel's source, calibration or sync-track service.
    ApiStatus ApiSourceBasePhase_SetPhase(s64 phase, ApiChan channel);
    ApiStatus ApiSourceBasePhase_GetPhase(s64& phase) const { return copyOut(phase, m_s64Phase); }

    // ---- State ----

    /// The reference phases that every coupled channel can follow.
    static inline s64 m_s64BasicChanPhaseMin = -FULL_TURN;
    static inline s64 m_s64BasicChanPhaseMax = FULL_TURN;

    s64 m_s64Phase = 0;
    bool m_bPhaseCanNotSet = true; ///< the menu state that the setter sent last: true is enabled
};
