// The instrument's one remote/local state. Like the services, it is guarded by the instrument lock.

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/trigger/trigger.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

namespace {

TRemoteStatusEnum g_remoteStatus = REMOTE_STATUS_LOCAL;

/// The front panel offers neither the timer nor a way to initiate a trigger. False when a trigger service is missing.
bool returnTriggersToPanel() {
    for (int channel = API_CH1; channel <= lastChannel(); ++channel) {
        const CApiSyncTrack* syncTrack = findSyncTrack(channel);
        if (syncTrack && syncTrack->tracks())
            continue;
        CApiTrigger* trigger = findTrigger(channel);
        if (!trigger)
            return false;
        if (trigger->m_emTrigSource == TRIG_SOURCE_TIMER)
            trigger->ApiTrigger_SetTrigSource(TRIG_SOURCE_IMM);
        trigger->ApiTrigger_SetTrigInitiate();
    }
    return true;
}

} // namespace

TRemoteStatusEnum ApiUtilityGetRemoteStatus() {
    return g_remoteStatus;
}

s32 ApiUtilitySetRemoteStatus(TRemoteStatusEnum euRemoteStatus) {
    if (euRemoteStatus == g_remoteStatus)
        return API_OK;
    if (g_remoteStatus == REMOTE_STATUS_REMOTE && euRemoteStatus == REMOTE_STATUS_LOCAL && !returnTriggersToPanel())
        return API_ERROR;
    g_remoteStatus = euRemoteStatus;
    if (euRemoteStatus == REMOTE_STATUS_REMOTE) {
        showForced(SERV_ID_UTILITY, UI_REMOTE, 1);
    }
    return API_OK;
}
