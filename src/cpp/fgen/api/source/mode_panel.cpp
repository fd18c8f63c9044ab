/*
 * Sends the panel a limit notice with a floating-point value, and turns off a running sync output
 * with a warning.
 */
#include "fgen/api/source/mode_panel.h"

#include "fgen/api/output/output.h"
#include "io/client/ui_report.h"

void ModeParam::notifyReal(int sid, TApiVerifyStatusEnum status, f64 value) const {
    // A value that passed its check raises no notice.
    if (status == API_VERIFY_OK)
        return;
    const int text = notices.of(status);
    SyncUI_ParmLimit(SIGN_UI_PARMLIMIT, sid, id, text, value);
}

void dropSyncOutput(CApiOutput& output) {
    if (!output.m_bSync)
        return;
    output.ApiOutput_SetSyncStatus(false);
    showWarning(WARN_SYNC_OUTPUT_DROPPED);
}
