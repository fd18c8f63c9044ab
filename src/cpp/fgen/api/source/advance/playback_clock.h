// The sample rate, interpolation filter and edge time with which stored samples are played.
#pragma once

#include "fgen/api/source/range_check.h"
#include "include/type/advance_types.h"
#include "include/type/units.h"

inline constexpr ValueRange SAMPLE_RATE_RANGE{1, 1'250 * MEGAHERTZ}; ///< µSa/s
inline constexpr s64 DEFAULT_SAMPLE_RATE = MEGAHERTZ;                ///< µSa/s
inline constexpr ValueRange BIT_RATE_RANGE{1, 300 * MEGAHERTZ};      ///< µbit/s, of a pattern and a PRBS
inline constexpr ValueRange AWG_EDGE_RANGE{20, 10'000};              ///< 1e-10 s

/// The share of a sample period that an edge, measured from 10 % to 90 %, can take.
inline constexpr f64 EDGE_SHARE = 0.8;

/// AWG_EDGE_RANGE, narrowed to what fits a period of `rate` (µSa/s). At the highest rates one value is left.
ValueRange edgeRangeAt(s64 rate);

/// The rules that arbitrary playback and the sequence share, over the three members in which each keeps its clock.
struct PlaybackClock {
    /// What tells the two generators apart.
    struct Owner {
        void (*toDriver)(ApiChan);
        int rateId;
        LimitNotices rateNotices;
        int filterId;
        int edgeId;
    };

    const Owner& owner;
    ApiChan channel;
    s64& rate;
    TListFilterEnum& filter;
    s64& edge;

    /// Each clamps, stores, reports and hands over. The rate and the filter do nothing when they do not change.
    ApiStatus setRate(s64 value) const;
    ApiStatus setFilter(TListFilterEnum value) const;
    ApiStatus setEdge(s64 value) const;

    /// Brings the stored edge into the range of the rate, and reports only if it had to.
    void checkEdge() const;

private:
    PanelParam edgeParam() const;
    ApiStatus finishChange() const;
};
