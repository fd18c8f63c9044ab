#pragma once

#include "include/type/advance_types.h"
#include "include/type/api_types.h"

#include <array>

struct CApiMToneItem {
    bool bMToneState = true;
    s32 s32MTonePower = 0; ///< relative, in 0.001 dB
    s32 s32MTonePhase = 0; ///< 0.01°

    void InitItem() { *this = {}; }
};

/// A comb of equally spaced sine tones. Nothing reaches the driver before MToneApply. Frequencies are in µHz.
class CApiMTone {
public:
    static constexpr s32 MAX_TONES = 16;

    void init() { *this = {}; }
    void rst() { init(); }

    void SetMToneState(bool on) { m_bMToneEnState = on; }
    ApiStatus SetMToneNum(s32 count, ApiChan channel);
    ApiStatus SetMToneLowFreq(s64 frequency, ApiChan channel);
    ApiStatus SetMToneSpacingFreq(s64 spacing, ApiChan channel);

    bool GetMToneState() const { return m_bMToneEnState; }
    s32 GetMToneNum() const { return m_s32MToneNum; }
    s64 GetMToneLowFreq() const { return m_s64LowFreq; }
    s64 GetMToneSpacingFreq() const { return m_s64SpacingFreq; }
    s64 GetMToneRate() const { return m_s64MToneRate; }
    f64 getVoltRadio() const { return m_f64voltRadio; }
    /// Of the highest tone that is on; the lowest frequency when none is.
    s64 GetMToneMaxFreq() const;

    /// A tone outside 1..MAX_TONES gives a notice and API_ERR_INVALID_CONFIG. The last tone that is on stays on.
    ApiStatus SetMToneItemState(bool on, s32 tone, ApiChan channel);
    ApiStatus SetMToneItemPower(s32 power, s32 tone, ApiChan channel);
    ApiStatus SetMToneItemPhase(s32 phase, s32 tone, ApiChan channel);
    ApiStatus GetMToneItemState(bool& on, s32 tone, ApiChan channel) const;
    ApiStatus GetMToneItemPower(s32& power, s32 tone, ApiChan channel) const;
    ApiStatus GetMToneItemPhase(s32& phase, s32 tone, ApiChan channel) const;

    /// API_ERROR, loading nothing, when no tone is on.
    ApiStatus MToneApply(ApiChan channel);
    /// Reports the flag when it changes.
    void SetIsApply(ApiChan channel, bool applied);

    /// Sends the tones to the front panel: one by one from `firstTone` on, or as one text per column.
    void SyncToneDataSingle(ApiChan channel, s32 firstTone) const;
    void SyncToneData(ApiChan channel) const;

    bool m_bMToneEnState = false;
    s32 m_s32MToneNum = 2;
    s64 m_s64LowFreq = 1'000'000'000'000;
    s64 m_s64SpacingFreq = 1'000'000'000'000;
    s64 m_s64MToneRate = 1'250'000'000'000'000; ///< µSa/s; fixed
    std::array<CApiMToneItem, MAX_TONES> m_MToneItems;
    bool m_bIsApply = false;  ///< what is loaded equals the settings
    f64 m_f64voltRadio = 1.0; ///< the peak of the sum at the last apply, at least 1; it scales the amplitude
};
