// The pattern generator's lines for the front panel.
#pragma once

#include "include/type/api_types.h"
#include "io/client/sync_ui.h"
#include "io/client/ui_ids.h"
#include "io/client/ui_warnings.h"

inline void showPattern(ApiChan channel, int id, const UiValue& value) {
    SyncUI_Parm_Update(SIGN_UI_UPDATE, channel, id, value);
}

/// Sends the warning and gives API_ERROR.
inline ApiStatus refusePattern(int warning) {
    SyncUI_Warning(SIGN_UI_WARNING, warning);
    return API_ERROR;
}
