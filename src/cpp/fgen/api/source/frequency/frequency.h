#pragma once

#include "include/type/api_types.h"
#include "include/type/units.h"

/// A channel's carrier and sweep frequencies, in µHz, and its period, in 1e-10 s.
/// A setter clamps, stores, reports, and checks again whatever depends on the frequency. It returns API_ERROR,
/// changing nothing, when a service that it needs is missing.
class CApiFrequency {
public:
    static constexpr s64 DEFAULT_CARRIER = KILOHERTZ;
    static constexpr s64 DEFAULT_START = 100 * FREQ_RATIO;
    static constexpr s64 DEFAULT_STOP = KILOHERTZ;
    static constexpr s64 DEFAULT_CENTRE = (DEFAULT_START + DEFAULT_STOP) / 2;
    static constexpr s64 DEFAULT_SPAN = DEFAULT_STOP - DEFAULT_START;

    ApiStatus ApiSourceBaseFrequency_SetFrequency(s64 frequency, ApiChan channel);
    ApiStatus ApiSourceBaseFrequency_SetPeriod(s64 period, ApiChan channel);
    /// Stores nothing: it only tells whether the channel can be calibrated.
    ApiStatus ApiSourceBaseFrequency_SetCalFrequency(s64 frequency, ApiChan channel);

    /// Each keeps the other end and derives centre and span.
    ApiStatus ApiSourceBaseFrequency_SetStartFrequency(s64 start, ApiChan channel);
    ApiStatus ApiSourceBaseFrequency_SetStopFrequency(s64 stop, ApiChan channel);

    /// Each keeps the other of the two, unless no sweep with it fits the waveform's range, and derives the ends.
    ApiStatus ApiSourceBaseFrequency_SetCenterFrequency(s64 centre, ApiChan channel);
    ApiStatus ApiSourceBaseFrequency_SetSpanFrequency(s64 span, ApiChan channel);

    ApiStatus ApiSourceBaseFrequency_GetFrequency(s64& frequency) const { return copyOut(frequency, m_s64Freq); }
    ApiStatus ApiSourceBaseFrequency_GetPeriod(s64& period) const { return copyOut(period, m_s64Period); }
    ApiStatus ApiSourceBaseFrequency_GetStartFrequency(s64& start) const { return copyOut(start, m_s64SweepStartFreq); }
    ApiStatus ApiSourceBaseFrequency_GetStopFrequency(s64& stop) const { return copyOut(stop, m_s64SweepStopFreq); }
    ApiStatus ApiSourceBaseFrequency_GetCenterFrequency(s64& centre) const {
        return copyOut(centre, m_s64SweepCenterFreq);
    }
    ApiStatus ApiSourceBaseFrequency_GetSpanFrequency(s64& span) const { return copyOut(span, m_s64SweepSpanFreq); }
    ApiStatus ApiSourceBaseFrequency_GetBasicChanFreqMaxMin(s64& max, s64& min) const;

    // ---- State ----

    /// The reference frequencies that every coupled channel can follow.
    static inline s64 m_s64BasicChanFreqMin = 1;
    static inline s64 m_s64BasicChanFreqMax = 1'000 * MEGAHERTZ;

    s64 m_s64Freq = DEFAULT_CARRIER;
    s64 m_s64Period = TIME_RATIO / 1'000;

    // What the design allows at most. The range checks enforce the model's limits, which CApiSource holds.
    s64 m_s64SinFreqMax = 1'000 * MEGAHERTZ;
    s64 m_s64SquareFreqMax = 300 * MEGAHERTZ;
    s64 m_s64RampFreqMax = 5 * MEGAHERTZ;
    s64 m_s64PulseFreqMax = 120 * MEGAHERTZ;
    s64 m_s64ArbFreqMax = 100 * MEGAHERTZ;
    s64 m_s64HarmFreqMax = 250 * MEGAHERTZ;
    s64 m_s64FreqMin = 1;
    s64 m_s64HarmFreqMin = 1'000;

    s64 m_s64SweepStartFreq = DEFAULT_START;
    s64 m_s64SweepStopFreq = DEFAULT_STOP;
    s64 m_s64SweepCenterFreq = DEFAULT_CENTRE;
    s64 m_s64SweepSpanFreq = DEFAULT_SPAN; ///< negative for a downward sweep
};
