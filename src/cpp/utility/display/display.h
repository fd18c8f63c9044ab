#pragma once

#include "fgen/api/fem/api_core.h"
#include "include/type/system_types.h"

#include <array>

/// The display service: how the front panel shows things.
class CApiDisplay : public CApiCore, public CSerial {
public:
    CApiDisplay(const RString& name, int eId);

    /// The choice of the channel that the front panel has selected.
    ApiStatus ApiDisplay_GetFreqUnit(TPeriodDisplayEnum& euUnit) const;
    ApiStatus ApiDisplay_GetFreqUnit(TPeriodDisplayEnum& euUnit, ApiChan euChannel) const;

    TDisplayFormatEnum m_euDispFormat = DISPLAY_FORMAT_PNG;
    /// Entry k - 1 is channel k's.
    std::array<TPeriodDisplayEnum, MAX_CHANNELS> m_rateUnit{};
    std::array<TVoltDisplayEnum, MAX_CHANNELS> m_voltUnit{};
    std::array<TPulseDisplayEnum, MAX_CHANNELS> m_pulseUnit{};
    std::array<TSweepDisplayEnum, MAX_CHANNELS> m_sweepUnit{};
};
