/*
 * Sends a parameter's value, range or limit notice to the front panel. The ratio is passed on only
 * when it is not PLAIN, so plain integers and fixed-point numbers take different overloads.
 */
#include "fgen/api/source/range_check.h"

void PanelParam::notify(TApiVerifyStatusEnum status, LimitNotices notices, s64 value) const {
    const int notice = notices.of(status);
    // The status needs its own test, because LimitNotices::of returns the low notice for
    // API_VERIFY_OK too.
    if (status == API_VERIFY_OK || notice == 0)
        return;
    if (ratio == PLAIN)
        SyncUI_ParmLimit(SIGN_UI_PARMLIMIT, sid, mid, notice, value);
    else
        SyncUI_ParmLimit(SIGN_UI_PARMLIMIT, sid, mid, notice, value, ratio);
}

void PanelParam::report(s64 value) const {
    if (ratio == PLAIN)
        SyncUI_Parm_Update(SIGN_UI_UPDATE, sid, mid, value);
    else
        SyncUI_Parm_Update(SIGN_UI_UPDATE, sid, mid, value, ratio);
}

void PanelParam::reportForced(s64 value) const {
    // Comes before the report, since it is the update after it that has to go out.
    SyncUI_Parm_ForceUpdate(true);
    report(value);
}

void PanelParam::reportRange(s64 value, ValueRange limits) const {
    if (ratio == PLAIN)
        SyncUI_Parm_Range_Update(SIGN_UI_RANGE_UPDATE, sid, mid, value, limits.min, limits.max);
    else
        SyncUI_Parm_Range_Update(SIGN_UI_RANGE_UPDATE, sid, mid, value, limits.min, limits.max, ratio);
}
