// The lines that the services send most, without their fixed codes.
#pragma once

#include "include/type/api_types.h"
#include "io/client/sync_ui.h"
#include "io/client/ui_ids.h"
#include "io/client/ui_warnings.h"

#include <type_traits>

inline void showValue(int sid, UiParam id, const UiValue& value) {
    SyncUI_Parm_Update(SIGN_UI_UPDATE, sid, id, value);
}

/// Goes out even if the panel already holds the value.
inline void showForced(int sid, UiParam id, const UiValue& value) {
    SyncUI_Parm_ForceUpdate(true);
    showValue(sid, id, value);
}

/// The whole of a plain setter.
template <class T>
ApiStatus storeAndShow(T& member, const std::type_identity_t<T>& value, int sid, UiParam id) {
    member = value;
    showValue(sid, id, member);
    return API_OK;
}

inline void enableItem(int sid, int id, bool enabled) {
    SyncUI_Menu_Update(SIGN_UI_MENU_UPDATE, sid, id, enabled);
}

inline void showWarning(int text) {
    SyncUI_Warning(SIGN_UI_WARNING, text);
}

template <class Result>
Result warnAndReturn(int text, Result result) {
    showWarning(text);
    return result;
}

/// A channel's busy sign while samples are built or read.
inline void showLoading(ApiChan channel, bool busy) {
    showValue(channel, UI_LOADING, busy);
}

/// Its busy sign while the signal path changes.
inline void showSwitching(ApiChan channel, bool busy) {
    showValue(channel, UI_SWITCHING, busy);
}
