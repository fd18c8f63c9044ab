/*
 * Clamps, stores and reports a new sample rate, filter or edge time, and hands it to the driver of
 * the generator that owns the clock. Values are written through references into that generator's
 * own members. A rate or filter change ends in finishChange, which fits the edge to the rate
 * before the driver call.
 */
#include "fgen/api/source/advance/playback_clock.h"

#include "include/type/units.h"
#include "io/client/ui_report.h"

namespace {

/// Clamps and notifies; true when it had to. Where the range is a single value, that counts as the lower limit.
bool clampEdge(s64& edge, s64 rate, const PanelParam& param) {
    const ValueRange range = edgeRangeAt(rate);
    if (verifyRange(edge, range) == API_VERIFY_OK)
        return false;
    param.notify(edge == range.min ? API_VERIFY_ERROR_LOW_LIMIT : API_VERIFY_ERROR_UP_LIMIT,
                 {LIMIT_AWG_EDGE_LOW, LIMIT_AWG_EDGE_HIGH}, edge);
    return true;
}

} // namespace

// EDGE_SHARE of a period caps both ends: at 100 MSa/s 80 units (8 ns) fit, which gives 20..80; at
// 1250 MSa/s only 6.4 do, so both ends drop to the same value below 20.
ValueRange edgeRangeAt(s64 rate) {
    const s64 perSecond = toInteger<s64>(static_cast<f64>(rate) * 1e-6);
    // A rate that comes to 0 Sa/s would divide by zero below.
    if (perSecond == 0)
        return AWG_EDGE_RANGE;
    const s64 longest = toInteger<s64>(EDGE_SHARE / static_cast<f64>(perSecond) * TIME_RATIO);
    return {std::min(AWG_EDGE_RANGE.min, longest), std::min(AWG_EDGE_RANGE.max, longest)};
}

ApiStatus PlaybackClock::setRate(s64 value) const {
    if (value == rate)
        return API_OK;
    const PanelParam param{channel, owner.rateId, FREQ_RATIO};
    rate = param.clamp(value, SAMPLE_RATE_RANGE, owner.rateNotices);
    param.report(rate);
    return finishChange();
}

ApiStatus PlaybackClock::setFilter(TListFilterEnum value) const {
    if (value == filter)
        return API_OK;
    filter = value;
    showValue(channel, owner.filterId, std::to_string(filter));
    return finishChange();
}

ApiStatus PlaybackClock::setEdge(s64 value) const {
    edge = value;
    clampEdge(edge, rate, edgeParam());
    if (filter == FILTER_EDGE_ADJUST)
        owner.toDriver(channel);
    edgeParam().report(edge);
    return API_OK;
}

void PlaybackClock::checkEdge() const {
    if (clampEdge(edge, rate, edgeParam()))
        edgeParam().report(edge);
}

PanelParam PlaybackClock::edgeParam() const {
    return {channel, owner.edgeId, TIME_RATIO};
}

// Under another filter the stored edge may exceed what the rate allows; selecting
// FILTER_EDGE_ADJUST then brings it into range here.
ApiStatus PlaybackClock::finishChange() const {
    if (filter == FILTER_EDGE_ADJUST)
        checkEdge();
    owner.toDriver(channel);
    return API_OK;
}
