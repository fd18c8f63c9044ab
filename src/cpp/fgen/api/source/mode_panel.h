// How the modes, and the settings that depend on them, speak to the front panel.
#pragma once

#include "fgen/api/source/range_check.h"
#include "io/client/ui_report.h"

class CApiOutput;

/// A number of every channel: a PanelParam, with its notices, that is still to be given the channel.
struct ModeParam {
    SourceParamId id;
    s64 ratio;
    LimitNotices notices;

    PanelParam on(ApiChan channel) const { return {channel, id, ratio}; }
    void report(ApiChan channel, s64 value) const { on(channel).report(value); }
    void notify(ApiChan channel, TApiVerifyStatusEnum status, s64 value) const {
        on(channel).notify(status, notices, value);
    }
    /// For the notices that the panel takes as a floating-point number in the displayed unit.
    void notifyReal(int sid, TApiVerifyStatusEnum status, f64 value) const;

    template <std::signed_integral T>
    [[nodiscard]] T clamp(ApiChan channel, T value, ValueRange limits) const {
        return on(channel).clamp(value, limits, notices);
    }
};

/// Switches the sync output off, with a warning, if it is on: noise has no period for it to follow, and an external
/// signal needs its connector.
void dropSyncOutput(CApiOutput& output);
