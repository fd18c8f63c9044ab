// What every range check is made of: the clamp, and the lines that tell the front panel about it.
// A check never refuses a value: it replaces it by the limit it crossed and says so.
#pragma once

#include <algorithm>
#include <concepts>

#include "include/type/api_types.h"
#include "include/type/numeric.h"
#include "io/client/sync_ui.h"

/// Both ends are inside.
struct ValueRange {
    s64 min = 0;
    s64 max = 0;

    constexpr bool contains(s64 value) const { return min <= value && value <= max; }
    constexpr ValueRange intersect(ValueRange other) const {
        return {std::max(min, other.min), std::min(max, other.max)};
    }
    friend constexpr bool operator==(ValueRange, ValueRange) = default;
};

/// Clamps in place, testing the lower limit first. (The order matters only where the limits have crossed.)
template <std::signed_integral T>
constexpr TApiVerifyStatusEnum verifyRange(T& value, ValueRange limits) {
    if (limits.contains(value))
        return API_VERIFY_OK;
    const bool low = value < limits.min;
    value = saturate<T>(low ? limits.min : limits.max);
    return low ? API_VERIFY_ERROR_LOW_LIMIT : API_VERIFY_ERROR_UP_LIMIT;
}

/// Clamps in place, testing the upper limit first.
template <std::signed_integral T>
constexpr TApiVerifyStatusEnum verifyPara(T& value, ValueRange limits) {
    if (value <= limits.max)
        return verifyRange(value, limits);
    value = saturate<T>(limits.max);
    return API_VERIFY_ERROR_UP_LIMIT;
}

/// The outcome of a check: the value after clamping, the limits to show with it, and which side it crossed.
struct CheckedValue {
    s64 value = 0;
    ValueRange limits;
    TApiVerifyStatusEnum status = API_VERIFY_OK;

    constexpr bool clamped() const { return status != API_VERIFY_OK; }

    /// The limit on which a clamped value lies, the upper one first. API_VERIFY_OK for a value that something narrower
    /// than its own limits, such as a coupling, has stopped.
    constexpr TApiVerifyStatusEnum limitReached() const {
        if (clamped() && value == limits.max)
            return API_VERIFY_ERROR_UP_LIMIT;
        return clamped() && value == limits.min ? API_VERIFY_ERROR_LOW_LIMIT : API_VERIFY_OK;
    }
};

/// `verifyPara` on a copy.
constexpr CheckedValue checkValue(s64 value, ValueRange limits) {
    const TApiVerifyStatusEnum status = verifyPara(value, limits);
    return {value, limits, status};
}

/// The front panel's texts for a value raised to its lower and lowered to its upper limit; 0 for no notice.
struct LimitNotices {
    int low = 0;
    int high = 0;

    constexpr int of(TApiVerifyStatusEnum status) const { return status == API_VERIFY_ERROR_UP_LIMIT ? high : low; }
};

/// One numeric parameter on the front panel.
///
///     const PanelParam depth{channel, UI_AM_DEPTH, AM_DEPTH_RATIO};
///     m_s64AmDepth = depth.clamp(value, {0, MAX_DEPTH}, {DEPTH_TOO_LOW, DEPTH_TOO_HIGH});
///     depth.report(m_s64AmDepth);
struct PanelParam {
    /// As `ratio`: values travel as plain integers, not as fixed-point numbers.
    static constexpr s64 PLAIN = 0;

    int sid;           ///< the service that the panel files the parameter under, mostly the channel
    UiParam mid;       ///< the id of the parameter, or of one element of it
    s64 ratio = PLAIN; ///< stored counts in one displayed unit

    /// The clamp-and-notify: the value within the limits (`verifyPara`), after the notice for the limit it crossed.
    template <std::signed_integral T>
    [[nodiscard]] T clamp(T value, ValueRange limits, LimitNotices notices) const {
        const TApiVerifyStatusEnum status = verifyPara(value, limits);
        notify(status, notices, value);
        return value;
    }

    /// The notice for the side that `status` names, if any.
    void notify(TApiVerifyStatusEnum status, LimitNotices notices, s64 value) const;
    void notifyAtLimit(const CheckedValue& checked, LimitNotices notices) const {
        notify(checked.limitReached(), notices, checked.value);
    }

    void report(s64 value) const;
    /// Goes out even if the panel already holds the value.
    void reportForced(s64 value) const;
    void reportRange(s64 value, ValueRange limits) const;
    void reportRange(const CheckedValue& checked) const { reportRange(checked.value, checked.limits); }
};

/// What changed and so set off a check. A channel's checks are written once; the front panel relies on small
/// differences between their callers (which lines are sent, in which order, what else is re-checked).
enum class CheckOrigin {
    Frequency, ///< CApiFrequency: carrier, period or sweep frequencies
    Voltage,   ///< CApiVoltage: amplitude, offset or levels
    Function,  ///< CApiFunction: the waveform or one of its shape parameters
    Harmonic,  ///< CApiHarmonic
    Output,    ///< CApiOutput: the load
    SyncTrack, ///< CApiSyncTrack: a coupled channel follows the reference
};
