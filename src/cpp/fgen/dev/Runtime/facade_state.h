// What the facade remembers in order to keep dependent hardware settings consistent. It mirrors what was last
// written and is never read back. For the facade's own files only.
#pragma once

#include "fgen/dev/per_channel.h"

/// The DDS's scale factors for the carrier and for the modulating signal.
struct AmplitudePair {
    u32 m_u32AmplComp = 0;
    u32 m_u32AmplDev = 0;

    static constexpr u32 FULL_SCALE = 0x7FFF;
    bool operator==(const AmplitudePair&) const = default;
};
inline constexpr AmplitudePair CARRIER_ONLY{AmplitudePair::FULL_SCALE, 0};

struct ChannelState {
    s64 g_s64InitFreq = 0;          ///< the last carrier frequency, µHz
    double g_f64PulseCycleTime = 0; ///< 1e-10 s; 0 while unknown
    u64 g_u64InterTrigTime = 0;     ///< 1e-10 s
    u32 g_u32SweepState = 0;        ///< SweepSegment bits
    AmplitudePair amplitudePair;
    double m_f64XadcPwmDuty = 20.0; ///< percent

    bool g_bEnAfgMode = false;
    bool m_bEnPulse = false;
    bool g_bEnSqua = false;
    bool m_bEnArb = false;
    bool g_bEnModu = false;
    bool g_bEnExtModu = false;
    bool g_bEnSweep = false;
    bool g_bEnBurst = false;

    bool g_bEnSync = false;      ///< the sync or trigger output is on
    bool g_bEnMark = false;      ///< the sweep marker is on; kept, not read
    bool g_bEnSyncMode = false;  ///< multichannel sync is asked for; kept, not read
    bool g_bEnKavelSync = false; ///< its divider runs in the front end, not in the FPGA

    bool m_bEnLimitLink = false; ///< the low-amplitude path is asked for
    bool m_bEnLimitFpga = false; ///< the DDS's limit_en

    bool g_bEnOutput = false;
    bool g_bEnSmb = false; ///< the channel uses its differential output

    TDevDDRCalStru g_u32DDRCalParam; ///< the taps last restored into the card's DDR controller (first channel only)
};

struct CardState {
    bool g_bEnNco = false; ///< the carrier is above what the DDS makes
    bool m_bEnIQ = false;
    bool g_bEnFreqCaliPwm = false;
    u32 gInt32DacSineDelay = 0x24; ///< the DAC's fine-delay register
};

inline PerCardChannel<ChannelState> channelStates;
inline PerCard<CardState> cardStates;

/// Writes and remembers the pair.
void writeAmplitudePair(int card, int chan, AmplitudePair pair);

/// Keeps the DDS's limit bit on exactly while the limit link is asked for and the pulse is off.
void updateLimitBit(int card, int chan, bool limitLink, bool pulse);

/// Tells the gain choice and the front end whether the DAC's NCO makes the carrier.
void announceNco(int card, bool on);

/// Chooses where the sync signal is divided, and by how much. Unless `always`, nothing is written while both that
/// place and the frequency stay the same.
void Fun_SetSyncDiv(int card, int chan, s64 frequency, bool always = false);

/// Sets one of the flags on which the sync divider depends, and chooses again if the sync output is on.
void setSyncDependency(int card, int chan, bool ChannelState::*flag, bool on);

/// The DDS drops a point in a burst whose carrier period is close above a whole number of its clocks.
void updatePointLose(int card, int chan);
