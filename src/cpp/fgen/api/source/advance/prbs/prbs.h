#pragma once

#include "fgen/api/source/advance/awg_format.h"
#include "fgen/api/source/advance/playback_clock.h"
#include "include/type/units.h"

#include <optional>
#include <string>
#include <string_view>

/// The settings of the card's pseudo-random bit generator. They reach the hardware at once; there is no apply.
class CApiPrbs {
public:
    void init() { *this = {}; }
    void rst() { init(); }

    void SetPRBSState(bool on) { m_bPrbsEnState = on; }
    /// Leaves the edge as it is: a caller that changes the rate sets the edge again.
    ApiStatus SetPRBSRate(s64 rate, ApiChan channel);
    ApiStatus SetPRBSType(PRBSTypeEnum type, ApiChan channel);
    ApiStatus SetPRBSEdge(s64 edge, ApiChan channel);

    bool GetPRBSState() const { return m_bPrbsEnState; }
    s64 GetPRBSRate() const { return m_s64Rate; }
    PRBSTypeEnum GetPRBSType() const { return m_euPRBSType; }
    s64 GetPRBSEdge() const { return m_s64Edge; }

    /// Loads the base segment and starts the bit generator.
    ApiStatus PRBSBaseInit(ApiChan channel);
    /// Programs the bit generator with the present settings, the state among them.
    ApiStatus PRBSApply(ApiChan channel);
    /// The segment that the sequencer plays beneath the bits: one period of a sine.
    CApiAwgItem GenratePRBSBaseSeqWave(ApiChan channel) const;

    bool m_bPrbsEnState = false;
    s64 m_s64Rate = MEGAHERTZ; ///< µbit/s
    PRBSTypeEnum m_euPRBSType = PRBS3;
    s64 m_s64Edge = AWG_EDGE_RANGE.min; ///< 1e-10 s

private:
    void applySetting(ApiChan channel);
};

/// "PRBS3" to "PRBS32", matched exactly.
std::optional<PRBSTypeEnum> CmdConvertToPRBSTypeEu(std::string_view name);
std::optional<std::string> PRBSTypeEuConvertCmd(PRBSTypeEnum type);
