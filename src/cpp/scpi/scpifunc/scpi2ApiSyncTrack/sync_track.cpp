// The commands of the synchronised group: its members and reference, tracking, copying and phase alignment.

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"

namespace {

constexpr Keyword<TApiSyncTrackModeEnum> TRACK_MODES[] = {{"ON", SYNC_TRACK_ON},
                                                          {"OFF", SYNC_TRACK_OFF},
                                                          {"INVerted", SYNC_TRACK_INVERT},
                                                          {"1", SYNC_TRACK_ON},
                                                          {"0", SYNC_TRACK_OFF}};

/// The result of `body` for the service of the channel that the first parameter names.
template <class Body>
s32 withNamedChannel(const Command& command, Body body) {
    const auto channel = matchKeyword(command[0], CHANNEL_NAMES);
    if (!channel || *channel > CApiSyncTrack::channelCount())
        return ADAPTER_REFUSED;
    return with<CApiSyncTrack>({command.params, *channel}, body);
}

UiText alignmentObstacle(TApiSysModeEnum mode) {
    if (mode == API_MODE_MOD)
        return LIMIT_NO_ALIGNMENT_IN_MODULATION;
    return mode == API_MODE_ADVANCE ? LIMIT_NO_ALIGNMENT_IN_ADVANCED : LIMIT_NO_ALIGNMENT_IN_SWEEP_OR_BURST;
}

} // namespace

s32 SCPISourSyncTrackSet(const Command& command) {
    const auto track = [&](CApiSyncTrack& syncTrack) {
        if (const auto* source = serviceOf<CApiSource>(command.channel);
            source != nullptr && refusesAsIqPartner(*source))
            return ADAPTER_FAILED;
        return store<&CApiSyncTrack::ApiSyncTrack_SetSyncTrackMode>(syncTrack, matchKeyword(command[0], TRACK_MODES));
    };
    return with<CApiSyncTrack>(command, track, ADAPTER_DONE);
}

s32 SCPISourSyncTrackQuery(const Command& command) {
    if (CApiSyncTrack::channelCount() == 1 && command.channel == API_CH2)
        return ADAPTER_REFUSED;
    return with<CApiSyncTrack>(command, [](const CApiSyncTrack& syncTrack) {
        return replyText(keywordOf(syncTrack.m_emSyncTrackType, TRACK_MODES), BLANK);
    });
}

s32 SCPISourParameterCopy(const Command& command) {
    return withNamedChannel(command, [&](const CApiSyncTrack& target) {
        return with<CApiSyncTrack>(command, [&](CApiSyncTrack& origin) {
            return origin.ApiSyncTrack_CopyTo(target.m_s32ApiChannel) == API_OK ? ADAPTER_DONE : ADAPTER_FAILED;
        });
    });
}

s32 SCPISynchroBaseChannelSet(const Command& command) {
    return withNamedChannel(command, [](CApiSyncTrack& syncTrack) {
        if (!syncTrack.isReference())
            syncTrack.ApiSyncTrack_SetSyncReferenceChan();
        return ADAPTER_DONE;
    });
}

s32 SCPISynchroBaseChannelQuery(const Command& /*command*/) {
    return replyText(keywordOf(CApiSyncTrack::m_euReferenceChan, CHANNEL_NAMES), BLANK);
}

s32 SCPISynchroBundleChannelSet(const Command& command) {
    // Two channels are always one group.
    if (CApiSyncTrack::channelCount() == 2)
        return ADAPTER_DONE;
    return withNamedChannel(command, [&](CApiSyncTrack& syncTrack) {
        if (!command[1])
            syncTrack.ApiSyncTrack_SetChannelSync(true);
        return store<&CApiSyncTrack::ApiSyncTrack_SetChannelSync>(syncTrack,
                                                                  matchKeyword(inCapitals(command[1]), ON_OFF));
    });
}

s32 SCPISynchroBundleChannelQuery(const Command& command) {
    return withNamedChannel(command, [](const CApiSyncTrack& syncTrack) {
        return replyText(keywordOf(syncTrack.m_bChannelSync, ON_OFF), BLANK);
    });
}

s32 SCPISourSyncPhaseSync(const Command& command) {
    for (int number = API_CH1; number <= CApiSyncTrack::channelCount(); ++number) {
        const auto channel = static_cast<ApiChan>(number);
        const auto* syncTrack = serviceOf<CApiSyncTrack>(channel);
        const auto* source = serviceOf<CApiSource>(channel);
        const auto* output = serviceOf<CApiOutput>(channel);
        if (syncTrack == nullptr || source == nullptr || output == nullptr)
            return ADAPTER_FAILED;
        if (syncTrack->m_bChannelSync && output->m_bOnOff && source->m_s32Mode != API_MODE_CONT) {
            SyncUI_ParmLimit(SIGN_UI_PARMLIMIT, channel, UI_PHASE, alignmentObstacle(source->m_s32Mode), channel);
            return ADAPTER_DONE;
        }
    }
    serviceOf<CApiSyncTrack>(API_CH1)->ApiSyncTrack_PhaseSync(command.channel);
    showWarning(WARN_PHASES_ALIGNED);
    return ADAPTER_DONE;
}
