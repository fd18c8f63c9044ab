#include "fgen/api/source/advance/built_generator.h"

#include "io/client/ui_report.h"

#include <utility>

void BuiltGenerator::SetIsApply(ApiChan channel, bool applied) {
    if (std::exchange(m_bIsApply, applied) != applied)
        enableItem(channel, m_appliedId, applied);
}

void BuiltGenerator::announceLoaded(ApiChan channel) {
    SetIsApply(channel, true);
    showWarning(m_loadedWarning);
}
