#pragma once

#include "fgen/api/source/voltage/output_swing.h"
#include "include/type/api_types.h"
#include "include/type/signal_types.h"

#include <array>
#include <string>

inline constexpr s32 LOWEST_HARMONIC = 2;
inline constexpr s32 HIGHEST_HARMONIC = 20;
inline constexpr s64 DEFAULT_HARMONIC_AMPLITUDE = DEFAULT_AMPLITUDE;

struct CApiHarmonicItem {
    s64 HarmonicAmpl = DEFAULT_HARMONIC_AMPLITUDE; ///< 1e-7 Vpp
    s64 HarmonicPhase = 0;                         ///< 0.01°
};

/// What the harmonic waveform adds to its carrier: one harmonic of a chosen order, or a combination of them.
/// A setter clamps, stores and reports. It changes nothing and returns API_ERROR when a service that it needs is
/// missing, API_ERR_INVALID_CONFIG for a harmonic's `number` outside 2..20.
class CApiHarmonic {
public:
    /// Back to the defaults; the amplitude range stays.
    void init();
    void rst() { init(); }
    void InitHarmItems() { m_HarmonicItems.fill({}); }

    ApiStatus SetEuHarmonicType(THarmonicTypeEnum type, ApiChan channel);
    ApiStatus SetUserHarmonic(u32 mask, ApiChan channel);
    ApiStatus Sets32HarmonicCount(s32 count, ApiChan channel);
    ApiStatus Sets64HarmonicOrderAmpl(s64 amplitude, ApiChan channel);
    ApiStatus Sets32HarmonicOrderPhase(s32 phase, ApiChan channel);
    ApiStatus Sets64HarmonicCombineAmpl(s32 number, s64 amplitude, ApiChan channel);
    ApiStatus Sets32HarmonicCombinePhase(s32 number, s32 phase, ApiChan channel);

    ApiStatus GetEuHarmonicType(THarmonicTypeEnum& type) const { return copyOut(type, m_euHarmonicType); }
    ApiStatus GetUserHarmonic(u32& mask) const { return copyOut(mask, m_u32UserHarmonic); }
    ApiStatus Gets32HarmonicCount(s32& count) const { return copyOut(count, highestHarmonic()); }
    ApiStatus Gets64HarmonicOrderAmpl(s64& amplitude, ApiChan) const {
        return copyOut(amplitude, m_s64HarmonicOrderAmpl);
    }
    ApiStatus Gets32HarmonicOrderPhase(s32& phase) const {
        return copyOut(phase, static_cast<s32>(m_s64HarmonicOrderPhase));
    }
    ApiStatus Gets64HarmonicCombineAmpl(s32 number, s64& amplitude, ApiChan channel) const;
    ApiStatus Gets32HarmonicCombinePhase(s32 number, s32& phase) const;

    /// Whether the combination holds harmonic `number`, 2 to 20.
    bool isCombined(s32 number) const { return (m_u32UserHarmonic >> (number - 1) & 1) != 0; }

    /// The order, or the highest harmonic of the combination; never below 2.
    s32 highestHarmonic() const;

    /// The combination as users see it: "X" for the carrier, then 0 or 1 for each of the harmonics 2 to 20.
    std::string maskText() const;

    // ---- State ----

    THarmonicTypeEnum m_euHarmonicType = HARM_ORDER;
    u32 m_u32UserHarmonic = 0;                                        ///< bit n-1 adds harmonic n to the combination
    s32 m_s32HarmCount = LOWEST_HARMONIC;                             ///< the order
    std::array<CApiHarmonicItem, HIGHEST_HARMONIC> m_HarmonicItems{}; ///< entry n-1 is harmonic n
    s64 m_s64HarmonicAmplMax = FULL_SWING;                            ///< 1e-7 Vpp, like the other amplitudes
    s64 m_s64HarmonicAmplMin = SMALLEST_AMPLITUDE;
    s64 m_s64HarmonicOrderAmpl = DEFAULT_HARMONIC_AMPLITUDE;
    s64 m_s64HarmonicOrderPhase = 0; ///< 0.01°
};
