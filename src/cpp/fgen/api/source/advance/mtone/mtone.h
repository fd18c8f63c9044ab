#pragma once

#include "fgen/api/source/advance/built_generator.h"
#include "include/type/advance_types.h"
#include "include/type/api_types.h"
#include "include/type/units.h"

#include <array>
#include <optional>
#include <span>
#include <string>

struct MToneWave;

struct CApiMToneItem {
    bool bMToneState = true;
    s32 s32MTonePower = 0; ///< relative, in 0.001 dB
    s32 s32MTonePhase = 0; ///< 0.01°

    void InitItem() { *this = {}; }
    f64 decibels() const { return s32MTonePower * 0.001; }

    // As the lists of all tones show them: in dB and degrees, in single precision with six decimals.
    std::string stateText() const { return bMToneState ? "1" : "0"; }
    std::string powerText() const { return std::to_string(static_cast<f32>(decibels())); }
    std::string phaseText() const { return std::to_string(static_cast<f32>(s32MTonePhase * 0.01)); }
};

/// A comb of equally spaced sine tones. Nothing reaches the driver before MToneApply. Frequencies are in µHz.
class CApiMTone : public BuiltGenerator {
public:
    static constexpr s32 MAX_TONES = 16;
    static constexpr s32 MIN_TONES = 2;
    static constexpr ValueRange TONE_NUMBERS{1, MAX_TONES};
    static constexpr s64 MIN_FREQ = KILOHERTZ;       ///< of the lowest tone, and of the spacing
    static constexpr s64 MAX_FREQ = 500 * MEGAHERTZ; ///< of the highest tone
    static constexpr s64 DEFAULT_FREQ = MEGAHERTZ;
    static constexpr s64 POWER_RATIO = 1'000;
    static constexpr ValueRange POWER_RANGE{-20'000, 0};
    static constexpr ValueRange PHASE_RANGE{0, FULL_TURN};

    CApiMTone();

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
    /// What the count and the spacing leave for the lowest frequency.
    ValueRange lowFreqRange() const;
    /// The tones within the count, on or off.
    std::span<const CApiMToneItem> comb() const;

    /// A tone outside 1..MAX_TONES gives a notice and API_ERR_INVALID_CONFIG. The last tone that is on stays on.
    ApiStatus SetMToneItemState(bool on, s32 tone, ApiChan channel);
    ApiStatus SetMToneItemPower(s32 power, s32 tone, ApiChan channel);
    ApiStatus SetMToneItemPhase(s32 phase, s32 tone, ApiChan channel);
    ApiStatus GetMToneItemState(bool& on, s32 tone, ApiChan channel) const;
    ApiStatus GetMToneItemPower(s32& power, s32 tone, ApiChan channel) const;
    ApiStatus GetMToneItemPhase(s32& phase, s32 tone, ApiChan channel) const;

    /// API_ERROR, loading nothing, when no tone is on.
    ApiStatus MToneApply(ApiChan channel);

    /// Sends the tones to the front panel: one by one from `firstTone` on, or as one text per column.
    void SyncToneDataSingle(ApiChan channel, s32 firstTone) const;
    void SyncToneData(ApiChan channel) const;

    bool m_bMToneEnState = false;
    s32 m_s32MToneNum = 2;
    s64 m_s64LowFreq = DEFAULT_FREQ;
    s64 m_s64SpacingFreq = DEFAULT_FREQ;
    s64 m_s64MToneRate = 1'250 * MEGAHERTZ; ///< µSa/s; fixed
    std::array<CApiMToneItem, MAX_TONES> m_MToneItems;
    f64 m_f64voltRadio = 1.0; ///< the peak of the sum at the last apply, at least 1; it scales the amplitude

private:
    CApiMToneItem& item(s32 tone) { return m_MToneItems[static_cast<size_t>(tone - 1)]; }
    const CApiMToneItem& item(s32 tone) const { return m_MToneItems[static_cast<size_t>(tone - 1)]; }
    bool isAnotherToneOn(s32 tone) const;
    std::optional<MToneWave> render() const;
};
