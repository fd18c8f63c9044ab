#pragma once

#include "fgen/api/source/advance/arb/arb.h"
#include "fgen/api/source/advance/iq/iq.h"
#include "fgen/api/source/advance/mpulse/mpulse.h"
#include "fgen/api/source/advance/mtone/mtone.h"
#include "fgen/api/source/advance/pattern/pattern.h"
#include "fgen/api/source/advance/prbs/prbs.h"
#include "fgen/api/source/advance/sequence/sequence.h"

#include <memory>
#include <utility>

/// Owns a channel's seven advanced generators and selects the one that plays in API_MODE_ADVANCE.
class CApiAdvance {
public:
    /// `slot` is the sub-card slot, 1 to 4.
    CApiAdvance(ApiChan channel, int slot);

    /// Both select arbitrary playback and write nothing to the driver. init() restores all generators but the
    /// multi-tone and arbitrary playback; rst() only the sequence and the PRBS.
    void init();
    void rst();

    void ApiAdvance_SetState(bool on) { m_bAdvanceEnState = on; }
    bool ApiAdvance_GetState() const { return m_bAdvanceEnState; }

    /// switchTo(), except that selecting the present kind again does nothing unless it is the pattern or IQ.
    ApiStatus ApiAdvance_SetType(TApiAdvanceTypeEnum kind, ApiChan channel);
    TApiAdvanceTypeEnum ApiAdvance_GetType() const { return m_euAdvanceType; }

    /// Switches the six other generators off, and builds and loads `kind`. A generator that cannot load says so on
    /// the front panel only; a pattern that cannot be built switches the output off and returns to its defaults.
    void switchTo(TApiAdvanceTypeEnum kind, ApiChan channel);

    /// On selects the generator. Off selects arbitrary playback, and for that one the PRBS.
    ApiStatus ApiAdvance_SetArbState(bool on, ApiChan channel);
    ApiStatus ApiAdvance_SetSequenceState(bool on, ApiChan channel);
    ApiStatus ApiAdvance_SetPatternState(bool on, ApiChan channel);
    ApiStatus ApiAdvance_SetPRBSState(bool on, ApiChan channel);
    ApiStatus ApiAdvance_SetMPulseState(bool on, ApiChan channel);
    ApiStatus ApiAdvance_SetMToneState(bool on, ApiChan channel);
    ApiStatus ApiAdvance_SetIQState(bool on, ApiChan channel);

    // Each of these has the arguments and the result of the generator's operation.
#define FORWARD(name, operation)                                                                                       \
    template <class... Arguments>                                                                                      \
    auto name(Arguments&&... arguments) const {                                                                        \
        return operation(std::forward<Arguments>(arguments)...);                                                       \
    }
#include "fgen/api/source/advance/advance_operations.def"
#undef FORWARD

    bool m_bAdvanceEnState = false;
    const s32 m_s32IviChan; ///< the card's output, 0 or 1
    const s32 m_s32ViCard;  ///< the card as the driver numbers it, 0 to 3

    // Never null.
    const std::unique_ptr<CApiSequence> m_Seq = std::make_unique<CApiSequence>();
    const std::unique_ptr<CApiMPulse> m_MPulse = std::make_unique<CApiMPulse>();
    const std::unique_ptr<CApiPrbs> m_Prbs = std::make_unique<CApiPrbs>();
    const std::unique_ptr<CApiMTone> m_MTone = std::make_unique<CApiMTone>();
    const std::unique_ptr<CApiPattern> m_Pattern = std::make_unique<CApiPattern>();
    const std::unique_ptr<CApiIQMod> m_iq;
    const std::unique_ptr<CApiArb> m_arb = std::make_unique<CApiArb>();

    TApiAdvanceTypeEnum m_euAdvanceType = API_ADVANCETYPE_ARB; ///< kept in the other modes too

private:
    void ConfigPrbs(bool on, ApiChan channel);
    void ConfigSequence(bool on, ApiChan channel);
    void ConfigMPulse(bool on, ApiChan channel);
    void ConfigMTone(bool on, ApiChan channel);
    void ConfigPattern(bool on, ApiChan channel);
    void ConfigIQ(bool on, ApiChan channel);
    void ConfigArb(bool on, ApiChan channel);
};
