// How the modes, and the settings that depend on them, speak to the front panel.
#pragma once

#include "fgen/api/source/range_check.h"
#include "io/client/sync_ui.h"
#include "io/client/ui_ids.h"
#include "io/client/ui_warnings.h"

class CApiOutput;

/// A number of every channel: a PanelParam, with its notices, that is still to be given the channel.
struct ModeParam {
    SourceParamId id;
    s64 ratio;
    LimitNotices notices;

    PanelParam on(ApiChan chan) const { return {chan, id, ratio}; }
    void report(ApiChan chan, s64 value) const { on(chan).report(value); }
    void notify(ApiChan chan, TApiVerifyStatusEnum status, s64 value) const { on(chan).notify(status, notices, value); }
    /// For the notices that the panel takes as a floating-point number in the displayed unit.
    void notifyReal(int sid, TApiVerifyStatusEnum status, f64 value) const;

    template <std::signed_integral T>
    [[nodiscard]] T clamp(ApiChan chan, T value, ValueRange limits) const {
        return on(chan).clamp(value, limits, notices);
    }
};

inline void showValue(int sid, SourceParamId id, const UiValue& value) {
    SyncUI_Parm_Update(SIGN_UI_UPDATE, sid, id, value);
}

inline void enableItem(ApiChan chan, SourceParamId id, bool enabled) {
    SyncUI_Menu_Update(SIGN_UI_MENU_UPDATE, chan, id, enabled);
}

inline void showWarning(UiText text) {
    SyncUI_Warning(SIGN_UI_WARNING, text);
}

/// Switches the sync output off, with a warning, if it is on: noise has no period for it to follow, and an external
/// signal needs its connector.
void dropSyncOutput(CApiOutput& output);
