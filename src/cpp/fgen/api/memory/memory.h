#pragma once

#include "fgen/api/fem/api_core.h"

/// The memory service: the setup record, the state slots and the state files.
class CApiMemory : public CApiCore {
public:
    /// What ApiMemory_LoadMemConfig() takes beside a slot number.
    static constexpr int DEFAULT_STATE = -1;
    static constexpr int POWER_ON_STATE = -2;

    CApiMemory(const RString& name, int eId);

    /// N, the number of card positions in use, from 1 to 4. The channels are 1 to 2N; k and k+N share a card.
    static int getMaxChanNum();
    static RString getModel();

    ApiStatus ApiMemory_LoadMemConfig(int s32StateNum);
    ApiStatus ApiMemory_SaveSysConfig(int s32StateNum);
    ApiStatus ApiMemory_GetConfigState(bool& bConfigState) const;

    /// Selects the pulse generator for the square wave.
    bool bEn4Usr2SquareLimtAmpl = true;
    /// False while a state file is being applied.
    bool m_bConfigState = true;
};
