#include "fgen/api/source/advance/built_generator.h"

#include <utility>

void BuiltGenerator::SetIsApply(ApiChan channel, bool applied) {
    if (std::exchange(m_bIsApply, applied) != applied)
        SyncUI_Menu_Update(SIGN_UI_MENU_UPDATE, channel, m_appliedId, applied);
}

void BuiltGenerator::announceLoaded(ApiChan channel) {
    SetIsApply(channel, true);
    SyncUI_Warning(SIGN_UI_WARNING, m_loadedWarning);
}
