#include "fgen/api/multichannel/sync_track.h"

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/memory/memory.h"
#include "fgen/api/multichannel/channel_copy.h"
#include "fgen/api/multichannel/channel_report.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

namespace {

ApiStatus mirrorToPartner(ApiChan channel, SettingGroups groups) {
    if (!isAmplified())
        return API_OK;
    if (channel > CApiMemory::getMaxChanNum())
        return API_ERROR;
    return copySettings(channel, cardPartnerOf(channel), groups, CopyKind::Partner);
}

ApiStatus updateFollower(const CApiSyncTrack& follower, SettingGroups groups) {
    // No group can be taken alone from a channel in another mode.
    const CApiSource* reference = findSource(CApiSyncTrack::m_euReferenceChan);
    const CApiSource* own = findSource(follower.m_s32ApiChannel);
    if (reference && own && reference->m_s32Mode != own->m_s32Mode)
        groups = SettingGroups::all();
    const CopyKind kind = follower.m_emSyncTrackType == SYNC_TRACK_INVERT ? CopyKind::Inverted : CopyKind::Same;
    const ApiStatus status = copySettings(CApiSyncTrack::m_euReferenceChan, follower.m_s32ApiChannel, groups, kind);
    mirrorToPartner(follower.m_s32ApiChannel, groups);
    return status;
}

ApiStatus updateFollowers(ApiChan channel, SettingGroups groups) {
    if (channel != CApiSyncTrack::m_euReferenceChan)
        return API_OK;
    CApiSyncTrack* last = nullptr;
    for (int number = API_CH1; number <= CApiSyncTrack::channelCount(); ++number) {
        CApiSyncTrack* sync = findSyncTrack(number);
        if (!sync || (sync->isFollower() && updateFollower(*sync, groups) != API_OK))
            return API_ERROR;
        if (sync->isFollower())
            last = sync;
    }
    return last ? last->ApiSyncTrack_PhaseSync(channel) : API_OK;
}

bool carriesIq(int channel) {
    const CApiSource* source = findSource(channel);
    return source && source->carriesIq();
}

/// Ends the IQ pair that the channel is part of, if any. The pair's mode belongs to its I channel.
void endIqPair(ApiChan channel) {
    CApiSource* leader = findSource(cardOutputOf(channel) == DRV_CH1 ? channel : cardPartnerOf(channel));
    if (leader && carriesIq(channel))
        leader->ApiSourceBase_SetSystemMode(API_MODE_CONT);
}

} // namespace

CApiSyncTrack::CApiSyncTrack(const RString& name, int eId, int card)
    : CApiCore(name, eId), m_s32ApiChannel(static_cast<ApiChan>(eId - SERV_ID_SYNCTRACK)),
      m_s32IviChannel(cardOutputOf(m_s32ApiChannel)), m_s32ViCard(card - 1) {
    IviFgen_ConfigureOutputSyncGroupStatus(m_s32ViCard, m_s32IviChannel, m_bChannelSync);
}

int CApiSyncTrack::channelCount() {
    return CApiMemory::getMaxChanNum() * (isSingleEnded() ? 2 : 1);
}

int CApiSyncTrack::coupledChannelCount() {
    return CApiMemory::getMaxChanNum() * (isHighBandwidth() ? 1 : 2);
}

ApiStatus CApiSyncTrack::ApiSyncTrack_SetSyncReferenceChan() {
    if (isReference())
        return API_OK;
    m_euReferenceChan = m_s32ApiChannel;
    showValue(SHARED_SID, UI_REFERENCE_CHANNEL, m_euReferenceChan - API_CH1);
    endCouplings();
    if (channelCount() <= 2)
        return updateFollowers(m_euReferenceChan, SettingGroups::all());
    for (int channel = API_CH1; channel <= channelCount(); ++channel) {
        if (CApiSyncTrack* sync = findSyncTrack(channel))
            sync->ApiSyncTrack_SetChannelSync(false);
    }
    return API_OK;
}

ApiStatus CApiSyncTrack::ApiSyncTrack_GetSyncReferenceChan(ApiChan& channel) const {
    channel = m_euReferenceChan;
    return API_OK;
}

ApiStatus CApiSyncTrack::ApiSyncTrack_SetChannelSync(bool member) {
    if (member && !m_bChannelSync && tracks())
        endIqPair(m_s32ApiChannel);
    const auto store = [member](CApiSyncTrack& sync) {
        sync.m_bChannelSync = member;
        IviFgen_ConfigureOutputSyncGroupStatus(sync.m_s32ViCard, sync.m_s32IviChannel, member);
    };
    store(*this);
    CApiSyncTrack* partner = findSyncTrack(cardPartnerOf(m_s32ApiChannel));
    if (partner && isAmplified())
        store(*partner);
    showValue(m_s32ApiChannel, UI_SYNC_GROUP, member);

    if (!member)
        endCouplings();
    return isFollower() ? followReference() : API_OK;
}

ApiStatus CApiSyncTrack::ApiSyncTrack_SetSyncTrackMode(TApiSyncTrackModeEnum mode) {
    CApiSource* source = findSource(m_s32ApiChannel);
    if (!source)
        return API_ERROR;
    if (!m_bChannelSync)
        return API_OK;
    const bool tracking = mode != SYNC_TRACK_OFF;
    if (tracking)
        endIqPair(m_s32ApiChannel);

    const bool wasFollower = isFollower();
    m_emSyncTrackType = mode;
    showForced(m_s32ApiChannel, UI_TRACK_MODE, mode);
    if (tracking)
        source->CheckCoupPara(m_s32ApiChannel); // releases the couplings that tracking rules out
    else if (wasFollower)
        reportMenus(*source);
    return isFollower() ? followReference() : API_OK;
}

ApiStatus CApiSyncTrack::followReference() {
    const ApiStatus status = updateFollower(*this, SettingGroups::all());
    return status == API_OK ? ApiSyncTrack_PhaseSync(m_s32ApiChannel) : status;
}

ApiStatus CApiSyncTrack::ApiSyncTrack_CopyTo(ApiChan target) {
    CApiSource* copy = findSource(target);
    if (!copy || target == m_s32ApiChannel)
        return API_ERROR;
    if (cardOutputOf(target) == DRV_CH2 && carriesIq(cardPartnerOf(target)))
        return warnAndReturn(WARN_CHANNEL_IS_IQ_PARTNER, API_ERROR);
    m_euCopyChan = target;
    showValue(SHARED_SID, UI_COPY_CHANNEL, target - API_CH1);
    if (copySettings(m_s32ApiChannel, target, SettingGroups::all(), CopyKind::Same) != API_OK)
        return API_ERROR;
    reportMenus(*copy);

    // The copy passes on like any other change, except that a coupled target goes back to following the reference.
    mirrorToPartner(target, SettingGroups::all());
    for (const Coupled quantity : ALL_COUPLED) {
        if (anyMemberCouples(quantity))
            reapplyCoupling(quantity);
    }
    return updateFollowers(target, SettingGroups::all());
}

ApiStatus CApiSyncTrack::ApiSyncTrack_PhaseSync(ApiChan /*channel*/) {
    IviFgen_ConfigureOutputAlignStatus(m_s32ViCard, m_s32IviChannel, true);
    return API_OK;
}

ApiStatus CApiSyncTrack::ApiSyncTrack_PhaseSyncCalDataConfig() {
    CApiCalibration* calibration = findCalibration(API_CH1);
    if (!calibration)
        return API_ERROR;
    std::array<s32, MAX_CARDS> delays{}; // against the first card
    calibration->phaseGetCalVal(delays[1], delays[2], delays[3]);
    ApiSyncTrack_PhaseSync(m_s32ApiChannel);
    IviFgen_ConfigurePhaseDelay(static_cast<u32>(CApiMemory::getMaxChanNum()), delays);
    return ApiSyncTrack_PhaseSync(m_s32ApiChannel);
}

bool firstPairTracks() {
    const CApiSyncTrack* first = findSyncTrack(API_CH1);
    const CApiSyncTrack* second = findSyncTrack(API_CH2);
    return (first && first->tracks()) || (second && second->tracks());
}

TChanSyncStateEnum GetSyncTrackState(ApiChan channel) {
    if (channel == CApiSyncTrack::m_euReferenceChan)
        return CHAN_SYNC_REFERENCE;
    const CApiSyncTrack* sync = findSyncTrack(channel);
    if (!sync || !sync->m_bChannelSync)
        return CHAN_SYNC_OUTSIDE;
    if (!sync->isFollower() || copyInProgress())
        return CHAN_SYNC_TRACK_OFF;
    showWarning(WARN_CHANNEL_IS_TRACKING);
    return CHAN_SYNC_TRACK_ON;
}

ApiStatus SendSyncTrack(ApiChan channel, SettingGroup group) {
    return copyInProgress() ? API_OK : updateFollowers(channel, SettingGroups::changedWith(group));
}

ApiStatus SendDiff(ApiChan channel, SettingGroup group) {
    return copyInProgress() ? API_OK : mirrorToPartner(channel, SettingGroups::changedWith(group));
}
