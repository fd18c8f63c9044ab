#pragma once

#include "include/type/api_types.h"
#include "io/client/sync_ui.h"
#include "io/client/ui_ids.h"

/// The whole of a plain setter: stores the value and reports it as parameter `mid` of the service `sid`.
template <class T>
ApiStatus storeAndReport(T& member, const std::type_identity_t<T>& value, int sid, int mid) {
    member = value;
    SyncUI_Parm_Update(SIGN_UI_UPDATE, sid, mid, member);
    return API_OK;
}
