// The parameters of amplitude-, frequency- and phase-shift keying. The setters behave like those of analog.h.
#pragma once

#include "fgen/api/source/modulation/mod_limits.h"
#include "include/type/api_types.h"
#include "include/type/signal_types.h"

/// The connectors of an external key. The rear one is the trigger input.
inline constexpr s32 KEY_PORT_FRONT = 0;
inline constexpr s32 KEY_PORT_REAR = 1;

class CApiASK {
public:
    static constexpr s64 VOLTAGE_DEFAULT = 2 * VOLT_RATIO;

    ApiStatus SetAskModState(bool on, ApiChan channel);
    ApiStatus SetAskModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus SetAskModRate(s64 rate, ApiChan channel);
    /// Clamps to the channel's amplitude range; the front panel is shown the voltage at the load.
    ApiStatus SetAskModVoltage(s64 voltage, ApiChan channel);
    ApiStatus SetAskPolarity(TPolarityEnum polarity, ApiChan channel);
    ApiStatus SetAskExtSourPort(s32 port, ApiChan channel);
    void SetDefState(bool isDefault) { m_bDefState = isDefault; }

    ApiStatus GetAskModState(bool& on) const { return copyOut(on, m_bAskState); }
    ApiStatus GetAskModSource(TModSourceTypeEnum& source) const { return copyOut(source, m_euAskModSource); }
    ApiStatus GetAskModRate(s64& rate) const { return copyOut(rate, m_s64AskModRate); }
    ApiStatus GetAskModVoltage(s64& voltage) const { return copyOut(voltage, m_s64AskModVoltage); }
    ApiStatus GetAskModBaseVoltage(s64& voltage) const { return copyOut(voltage, m_s64AskModLowVoltage); }
    ApiStatus GetAskModHopVoltage(s64& voltage) const { return copyOut(voltage, m_s64AskModHighVoltage); }
    ApiStatus GetAskPolarity(TPolarityEnum& polarity) const { return copyOut(polarity, m_euAskPolarity); }
    ApiStatus GetAskExtSourPort(s32& port) const { return copyOut(port, m_s32AskPort); }

    /// The voltage as it is shown across a load in ohms, rounded to the digits of the display.
    static s64 vpp2ll(s64 vpp, s64 load);
    /// The peak-to-peak value of the keyed signal, for a carrier of the given amplitude.
    s64 peakAmplitude(s64 amplitude) const;

    bool m_bAskState = false;
    s64 m_s64AskModRate = MOD_FREQ_DEFAULT;       ///< µHz
    s64 m_s64AskModVoltage = VOLTAGE_DEFAULT;     ///< 1e-7 Vpp
    s64 m_s64AskModHighVoltage = VOLTAGE_DEFAULT; ///< the larger of the channel's amplitude and the keyed voltage
    s64 m_s64AskModLowVoltage = VOLTAGE_DEFAULT;  ///< the smaller
    TModSourceTypeEnum m_euAskModSource = MOD_SOURCE_INTERNAL;
    TPolarityEnum m_euAskPolarity = POSITIVE;
    bool m_bDefState = true;
    s32 m_s32AskPort = KEY_PORT_FRONT;

private:
    TApiVerifyStatusEnum storeVoltage(s64 voltage, const CApiSource& source);
};

class CApiFSK {
public:
    static constexpr s64 HOP_MIN = 1;

    ApiStatus SetFskModState(bool on, ApiChan channel);
    ApiStatus SetFskModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus SetFskModRate(s64 rate, ApiChan channel);
    /// Also checks the carrier's duty or symmetry and its amplitude against the new peak frequency.
    ApiStatus SetFskHopFreq(s64 hop, ApiChan channel);
    ApiStatus SetFskPolarity(TPolarityEnum polarity, ApiChan channel);
    ApiStatus SetFskExtSourPort(s32 port, ApiChan channel);
    void SetDefState(bool isDefault) { m_bDefState = isDefault; }

    ApiStatus GetFskModState(bool& on) const { return copyOut(on, m_bFskState); }
    ApiStatus GetFskModSource(TModSourceTypeEnum& source) const { return copyOut(source, m_euFskModSource); }
    ApiStatus GetFskModRate(s64& rate) const { return copyOut(rate, m_s64FskModRate); }
    ApiStatus GetFskHopFreq(s64& hop) const { return copyOut(hop, m_s64FskHopFreq); }
    ApiStatus GetFskPolarity(TPolarityEnum& polarity) const { return copyOut(polarity, m_euFskPolarity); }
    ApiStatus GetFskExtSourPort(s32& port) const { return copyOut(port, m_s32FskPort); }

    static TApiVerifyStatusEnum verifyModFskHopFreq(s64& hop, ApiChan channel);

    bool m_bFskState = false;
    s64 m_s64FskModRate = MOD_FREQ_DEFAULT;    ///< µHz
    s64 m_s64FskHopFreq = 10'000 * FREQ_RATIO; ///< µHz
    TModSourceTypeEnum m_euFskModSource = MOD_SOURCE_INTERNAL;
    TPolarityEnum m_euFskPolarity = POSITIVE;
    bool m_bDefState = true;
    s32 m_s32FskPort = KEY_PORT_FRONT;
};

class CApiPSK {
public:
    static constexpr s64 PHASE_DEFAULT = 180 * PHASE_RATIO;

    ApiStatus SetPskModState(bool on, ApiChan channel);
    ApiStatus SetPskModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus SetPskModRate(s64 rate, ApiChan channel);
    ApiStatus SetPskModPhase(s64 phase, ApiChan channel);
    ApiStatus SetPskPolarity(TPolarityEnum polarity, ApiChan channel);
    ApiStatus SetPskExtSourPort(s32 port, ApiChan channel);
    void SetDefState(bool isDefault) { m_bDefState = isDefault; }

    ApiStatus GetPskModState(bool& on) const { return copyOut(on, m_bPskState); }
    ApiStatus GetPskModSource(TModSourceTypeEnum& source) const { return copyOut(source, m_euPskModSource); }
    ApiStatus GetPskModRate(s64& rate) const { return copyOut(rate, m_s64PskModRate); }
    ApiStatus GetPskModPhase(s64& phase) const { return copyOut(phase, m_s64PskPhase); }
    ApiStatus GetPskPolarity(TPolarityEnum& polarity) const { return copyOut(polarity, m_euPskPolarity); }
    ApiStatus GetPskExtSourPort(s32& port) const { return copyOut(port, m_s32PskPort); }

    bool m_bPskState = false;
    s64 m_s64PskModRate = MOD_FREQ_DEFAULT; ///< µHz
    s64 m_s64PskPhase = PHASE_DEFAULT;      ///< 0.01°
    TModSourceTypeEnum m_euPskModSource = MOD_SOURCE_INTERNAL;
    TPolarityEnum m_euPskPolarity = POSITIVE;
    bool m_bDefState = true;
    s32 m_s32PskPort = KEY_PORT_FRONT;
};
