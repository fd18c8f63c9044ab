#pragma once

#include "fgen/api/fem/api_core.h"
#include "fgen/api/fem/system_setup.h"
#include "include/type/system_types.h"
#include "include/type/units.h"
#include "utility/beeper_link.h"

#include <optional>

enum TRefClockEnum : int { REF_CLOCK_INTERNAL, REF_CLOCK_EXTERNAL };

/// The utility service: identity, output type, reference clock and the other instrument-wide settings.
/// A setter that answers API_ERR_LIMIT has changed nothing.
class CApiUtility : public CApiCore, public CSerial {
public:
    // The identity of a unit without a setup record.
    static constexpr const char* DEFAULT_VENDOR = "TARVO TECHNOLOGIES";
    static constexpr const char* DEFAULT_MODEL = "WX3512";
    static constexpr const char* DEFAULT_SERIAL = "WX35170400011";
    static constexpr const char* DEFAULT_CAL_DATE = "2025-02-14";

    static constexpr s64 TRIGGER_LEVEL_MAX = 8 * VOLT_RATIO;
    static constexpr s64 TRIGGER_LEVEL_DEFAULT = 16'500'000; ///< 1.65 V

    /// `subCard` holds the cardBit() of each card that answered. The channels' services exist already.
    CApiUtility(const RString& name, int eId, int subCard);

    MessageTable getCmdEntry() const override;
    /// Reads the output type and the MAC address from their files.
    void init() override;
    /// Programs the output paths and the trigger level.
    ApiStatus config() override;
    /// Opens the beeper link, if the beeper is on.
    ApiStatus start() override;

    // These need no service, so the constructors of the others may call them.
    static TOutputTypeEnum getOutputType() { return m_euOutputType; }
    static RString getSystemModel() { return strStaticModel; }
    static RString getSystemSerial() { return strStaticSerial; }
    static RString getSystemVersion() { return strStaticVersion; }

    // Identity. It is kept in memory; the setup record supplies it at the next start. A text that the
    // record could not hold is refused.

    ApiStatus ApiUtility_SetVendor(const RString& text) { return storeIdentity(strStaticVendor, text); }
    ApiStatus ApiUtility_SetModel(const RString& text) { return storeIdentity(strStaticModel, text); }
    ApiStatus ApiUtility_SetSerial(const RString& text) { return storeIdentity(strStaticSerial, text); }
    ApiStatus ApiUtility_SetCalTime(const RString& text) { return storeIdentity(strStaticCalTime, text); }
    ApiStatus ApiUtility_SetSoftVer(const RString& text) { return copyOut(strStaticVersion, text); }
    /// Also writes the setup record, with the whole present identity.
    ApiStatus ApiUtility_SetCalTimeScpi(const RString& text);

    ApiStatus ApiUtility_GetVendor(RString& text) const { return copyOut(text, strStaticVendor); }
    ApiStatus ApiUtility_GetModel(RString& text) const { return copyOut(text, strStaticModel); }
    ApiStatus ApiUtility_GetSerial(RString& text) const { return copyOut(text, strStaticSerial); }
    ApiStatus ApiUtility_GetCalTime(RString& text) const { return copyOut(text, strStaticCalTime); }
    ApiStatus ApiUtility_GetSoftVer(RString& text) const { return copyOut(text, strStaticVersion); }

    // Values that only the setup record uses. A text that a setter cannot read leaves the value.

    ApiStatus ApiUtility_SquareSchemeSet(const RString& text); ///< "true" or "false"
    ApiStatus ApiUtility_SystemSampleRateSet(const RString& text);
    ApiStatus ApiUtility_SkewMaxSet(const RString& text);
    ApiStatus ApiUtility_SkewMinSet(const RString& text);
    ApiStatus ApiUtility_SquareSchemeQuery(bool& on) const { return copyOut(on, m_bSquareScheme); }
    ApiStatus ApiUtility_SystemSampleRateQuery(s64& rate) const { return copyOut(rate, m_s64SystemSampleRateMax); }
    ApiStatus ApiUtility_SkewMaxQuery(s64& skew) const { return copyOut(skew, m_s64SkewMax); }
    ApiStatus ApiUtility_SkewMinQuery(s64& skew) const { return copyOut(skew, m_s64SkewMin); }

    // The boards (utility_boards.cpp)

    /// Switches the outputs off and keeps the type for later starts; with `reset` it then loads the default state and
    /// returns to "INT:/". Changes nothing when the type cannot be kept.
    ApiStatus ApiUtility_SetOutputType(TOutputTypeEnum type, bool reset);
    /// A TRefClockEnum. A change switches the outputs off, and calibrates the cards' links and phases anew.
    ApiStatus ApiUtility_SetRefClock(int s32Clock);
    ApiStatus ApiUtility_GetRefClock(int& s32Clock) const { return copyOut(s32Clock, m_nRefClock); }
    /// The external trigger's threshold in 1e-7 V; clamped.
    ApiStatus ApiUtility_SetTriggerLevel(s64 level);
    ApiStatus ApiUtility_GetTriggerLevel(s64& level) const { return copyOut(level, m_s64TriggerLevel); }

    ApiStatus ApiUtility_GetHardVer(RString& text) const;
    /// These two list the main board and then each card that is present, separated by commas.
    ApiStatus ApiUtility_GetFPGAVer(RString& text) const;
    ApiStatus ApiUtility_GetTempVolt(RString& text) const;

    // The front panel

    /// The channel that the front panel has selected.
    ApiStatus ApiUtility_SetChannelCurrent(int channel);
    ApiStatus ApiUtility_GetChannelCurrent(ApiChan& euChannel) const { return copyOut(euChannel, m_euChannelCurrent); }
    ApiStatus ApiUtility_GetChannelNumber(int& count) const;

    ApiStatus ApiUtility_SetLanguage(SystemLanguage language);
    ApiStatus ApiUtility_GetLanguage(SystemLanguage& language) const { return copyOut(language, API_GetLanguage()); }

    ApiStatus ApiUtility_SetBeeperState(bool bBeeper);
    ApiStatus ApiUtility_GetBeeperState(bool& on) const { return copyOut(on, m_bBeeper); }
    /// Sounds also while the beeper is off.
    ApiStatus ApiUtility_Beep(u8 mode);

    ApiStatus ApiUtility_SetTouchState(bool on);
    ApiStatus ApiUtility_GetTouchState(bool& on) const { return copyOut(on, API_GetTouchEnable()); }
    /// Ignored in REMOTE_STATUS_REMOTE, where the keys are locked anyway.
    ApiStatus ApiUtility_SetKeyLock(bool locked);
    ApiStatus ApiUtility_GetKeyLock(bool& locked) const { return copyOut(locked, m_bKeyLock); }
    ApiStatus ApiUtility_SetKey(int code);
    ApiStatus ApiUtility_GetKey(std::optional<int>& code) const { return copyOut(code, m_lastKey); }

    /// An image file; nothing when the host has no screen.
    static std::optional<std::string> getScreenData(TDisplayFormatEnum format);

    // Service modes

    ApiStatus ApiUtility_SetEngineeringModeState(bool on);
    ApiStatus ApiUtility_GetEngineeringModeState(bool& on) const { return copyOut(on, m_bEngineeringMode); }
    /// Enters factory mode with the right password and leaves it with any other. None is right while none is set.
    ApiStatus ApiUtility_CheckFactoryPassword(std::string_view password);
    ApiStatus ApiUtility_ExitFactoryMode();
    ApiStatus ApiUtility_GetFactoryMode(bool& on) const { return copyOut(on, m_bFactoryMode); }

    // The host (utility_host.cpp)

    ApiStatus ApiUtility_SetDate(int year, int month, int day);
    ApiStatus ApiUtility_SetTime(int hour, int minute, int second);
    ApiStatus ApiUtility_GetDate(RString& text) const; ///< "2024-03-05"
    ApiStatus ApiUtility_GetTime(RString& text) const; ///< "07:04:09"

    /// Whether the instrument starts as soon as it has power.
    ApiStatus ApiUtility_SetPowerStatus(bool on);
    ApiStatus ApiUtility_GetPowerStatus(bool& on) const { return copyOut(on, API_GetPowerStatus()); }
    ApiStatus ApiUtility_Restart();
    ApiStatus ApiUtility_PowerDown(bool thenRestart);
    /// A whole number of percent, 0 to 100.
    ApiStatus ApiUtility_SetFanControl(const RString& text);
    /// Kept for later starts. The caller has checked the form.
    ApiStatus ApiUtility_SaveMac(const RString& address);

    int m_nRefClock = REF_CLOCK_INTERNAL;
    bool m_bBeeper = true;

private:
    void loadOutputType();
    void loadMac();
    void programOutputPaths() const;
    void programTriggerLevel() const;
    static ApiStatus storeIdentity(RString& field, const RString& text);
    void restartClocking() const;
    /// The cards that answered the probe, as the driver numbers them.
    std::vector<int> presentCards() const;

    static inline RString strStaticVendor = DEFAULT_VENDOR;
    static inline RString strStaticModel = DEFAULT_MODEL;
    static inline RString strStaticSerial = DEFAULT_SERIAL;
    static inline RString strStaticCalTime = DEFAULT_CAL_DATE;
    static inline RString strStaticVersion = "00.01.00.00.00";
    static inline bool m_bSquareScheme = true;
    static inline s64 m_s64SystemSampleRateMax = 0;
    static inline s64 m_s64SkewMax = 0;
    static inline s64 m_s64SkewMin = 0;
    static inline TOutputTypeEnum m_euOutputType = OUTPUT_TYPE_SINGLE;

    const int m_s32SubCard;
    ApiChan m_euChannelCurrent = API_CH1;
    s64 m_s64TriggerLevel = TRIGGER_LEVEL_DEFAULT;
    bool m_bKeyLock = false;
    bool m_bEngineeringMode = false;
    bool m_bFactoryMode = false;
    std::optional<int> m_lastKey;
    BeeperLink m_beeperLink;
};

inline bool isSingleEnded() {
    return CApiUtility::getOutputType() == OUTPUT_TYPE_SINGLE;
}

inline bool isHighBandwidth() {
    return CApiUtility::getOutputType() == OUTPUT_TYPE_HBW;
}

/// Both outputs of a card then make one signal.
inline bool isAmplified() {
    return CApiUtility::getOutputType() == OUTPUT_TYPE_AMP;
}

/// Recalls the default state and returns to the root of the internal storage.
void resetInstrument();

TRemoteStatusEnum ApiUtilityGetRemoteStatus();

/// Going from remote to local gives timer-triggered channels back to their internal trigger. -1, with the state
/// unchanged, when a trigger service is missing.
s32 ApiUtilitySetRemoteStatus(TRemoteStatusEnum euRemoteStatus);
