// FUNCtion:ADVance:STATe and :TYPE, and the STATe commands of the seven kinds.
#include "scpi/scpifunc/scpi2ApiAdvance/advance_state.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "utility/utility.h"

namespace {

// Serves both directions: matchKeyword reads the TYPE parameter against it, and keywordOf finds
// the reply text in it.
constexpr Keyword<TApiAdvanceTypeEnum> KINDS[] = {
    {"ARB", API_ADVANCETYPE_ARB},      {"PRBS", API_ADVANCETYPE_PRBS},       {"MPULse", API_ADVANCETYPE_MPULSE},
    {"MTONe", API_ADVANCETYPE_MTONE},  {"PATTern", API_ADVANCETYPE_PATTERN}, {"IQ", API_ADVANCETYPE_IQ},
    {"SEQuence", API_ADVANCETYPE_SEQ},
};

// One channel's three API objects, held by reference, so copies of a Channel act on the same
// objects. findChannel makes one only when all three exist, which is why the members need no null
// tests.
struct Channel {
    CApiSource& source;
    CApiOutput& output;
    CApiSyncTrack& tracking;

    ApiChan id() const { return source.em_ApiChanId; }
    bool isAdvanced() const { return source.m_s32Mode == API_MODE_ADVANCE; }
    // The stored kind, which has a value in other modes too. Ask isAdvanced() as well before
    // concluding that this kind is playing.
    TApiAdvanceTypeEnum kind() const { return source.m_advance->m_euAdvanceType; }
    CApiIQMod& iq() const { return *source.m_advance->m_iq; }
};

/// The addressed channel and the one on the other output of its card.
struct Card {
    Channel own;
    Channel partner;
};

std::optional<Channel> findChannel(ApiChan id) {
    CApiSource* source = findSource(id);
    CApiOutput* output = findOutput(id);
    CApiSyncTrack* tracking = findSyncTrack(id);
    if (source == nullptr || output == nullptr || tracking == nullptr)
        return std::nullopt;
    return Channel{*source, *output, *tracking};
}

// Both outputs must exist, even for kinds that leave the partner alone, so that callers can use
// card.partner without a test. A channel without a partner therefore fails the command.
std::optional<Card> findCard(ApiChan id) {
    const auto own = findChannel(id);
    const auto partner = findChannel(cardPartnerOf(id));
    return own && partner ? std::optional(Card{*own, *partner}) : std::nullopt;
}

/// The checks of a STATe command, then `change(card, on)`.
template <class Change>
s32 setState(const Command& command, Change change) {
    if (!command[0])
        return ADAPTER_REFUSED;
    const auto card = findCard(command.channel);
    if (!card)
        return ADAPTER_FAILED;
    // Tested before the keyword is read: a channel that refuses as an IQ partner ends the command
    // as done, with nothing changed, whatever the text says.
    if (refusesAsIqPartner(card->own.source))
        return ADAPTER_DONE;
    const auto on = matchKeyword(command[0], ON_OFF);
    if (!on)
        return ADAPTER_REFUSED;
    change(*card, *on);
    return ADAPTER_DONE;
}

/// Advanced waveforms cannot be tracked. Only the setting goes: the followers keep their present signals.
void stopAllTracking() {
    // Covers all channel numbers and not just those of the card being switched. Numbers without a
    // tracking object are skipped, and the warning is shown once for each channel released.
    for (int channel = API_CH1; channel <= MAX_CHANNELS; ++channel) {
        CApiSyncTrack* tracking = findSyncTrack(channel);
        if (tracking == nullptr || !tracking->m_bChannelSync || !tracking->tracks())
            continue;
        showWarning(WARN_TRACKING_RELEASED);
        // The field is written directly, not through ApiSyncTrack_SetSyncTrackMode as elsewhere in
        // these functions, and the front panel is told on the next line.
        tracking->m_emSyncTrackType = SYNC_TRACK_OFF;
        showForced(channel, UI_TRACK_MODE, SYNC_TRACK_OFF);
    }
}

void enterAdvanced(const Card& card) {
    const Channel& own = card.own;
    // A second STATe ON must neither interrupt the output nor load the kind again.
    if (own.isAdvanced())
        return;
    stopAllTracking();
    // The output goes off before the mode changes and the kind is loaded. This function does not
    // switch it on again itself.
    own.output.ApiOutput_SetStatus(false);
    own.source.ApiSourceBase_SetSystemMode(API_MODE_ADVANCE);
    own.source.ApiSourceAdvance_SetState(true);
    loadSelectedKind(own.source);
    if (own.kind() == API_ADVANCETYPE_IQ) {
        // IQ needs the other output of the card too, so the partner stops tracking, is remembered
        // and is then taken, in this order. Remembering after taking would come too late to see
        // the partner as it was before the pairing.
        card.partner.tracking.ApiSyncTrack_SetSyncTrackMode(SYNC_TRACK_OFF);
        rememberIqPartner(own.source);
        takeIqPartner(own.source);
    }
    // ARB is the one kind that leaves the sync output as it was.
    if (own.kind() != API_ADVANCETYPE_ARB)
        own.output.ApiOutput_SetSyncStatus(false);
    own.output.ApiOutput_SetTrigStat(false);
    enableSyncPolarityMenus({own.id()}, false);
    settleAdvancedAmplitude(own.source);
    showValue(own.id(), UI_MODE, API_MODE_ADVANCE);
}

// The mode changes first, then the waveform, and the amplitude is applied last so that it meets
// the new waveform.
void playContinuous(const Channel& channel, TBasicWaveTypeEnum wave) {
    channel.source.ApiSourceBase_SetSystemMode(API_MODE_CONT);
    channel.source.ApiSourceFunction_SetType(wave);
    showValue(channel.id(), UI_MODE, API_MODE_CONT);
    reapplyAmplitude(channel.source);
}

/// Both channels of an IQ pair become continuous with the addressed channel's waveform type, as read before anything
/// changes, whatever the partner played before the pair was formed.
void leaveAdvanced(const Channel& own, const Channel& partner) {
    const TBasicWaveTypeEnum wave = get<&CApiSource::ApiSourceFunction_GetType>(own.source);
    // The advanced state is cleared even when the channel is in another mode. The rest is skipped
    // there, so OFF does not interrupt a continuous output.
    own.source.ApiSourceAdvance_SetState(false);
    if (!own.isAdvanced())
        return;
    own.output.ApiOutput_SetStatus(false);
    playContinuous(own, wave);
    // This relies on the stored kind still saying IQ after the channel itself has gone continuous.
    // With any other kind the partner is left alone.
    if (own.kind() == API_ADVANCETYPE_IQ) {
        partner.output.ApiOutput_SetStatusIQOpen(false);
        partner.source.ApiSourceAdvance_SetState(false);
        own.iq().ApiSourceAdvanceIQ_SetState(false, own.id());
        partner.iq().ApiSourceAdvanceIQ_SetState(false, partner.id());
        playContinuous(partner, wave);
    }
    enableSyncPolarityMenus({own.id()});
}

void changeKind(const Card& card, TApiAdvanceTypeEnum kind) {
    const Channel& own = card.own;
    // Taken before anything changes, as it decides what happens to the partner. PRBS to IQ
    // remembers and takes it; IQ to IQ takes it without remembering it again; IQ to ARB hands it
    // back and leaves the sync output alone; PRBS to MTONe does not touch it.
    const bool paired = own.kind() == API_ADVANCETYPE_IQ;
    if (kind == API_ADVANCETYPE_IQ) {
        card.partner.tracking.ApiSyncTrack_SetSyncTrackMode(SYNC_TRACK_OFF);
        own.output.ApiOutput_SetStatus(false);
        if (!paired)
            rememberIqPartner(own.source);
        takeIqPartner(own.source);
        reapplyPairAmplitude(own.source);
    } else if (paired) {
        // The pair is dissolved before ApiSourceAdvance_SetType below stores the new kind.
        handBackIqPartner(own.source, {own.id(), card.partner.id()});
    }
    if (kind != API_ADVANCETYPE_ARB)
        own.output.ApiOutput_SetSyncStatus(false);
    own.source.ApiSourceAdvance_SetType(kind);
    reapplyAmplitude(own.source);
}

/// Entering the mode loads the kind even when it is the stored one: the memory may hold anything by now.
void enterWithKind(const Channel& own, TApiAdvanceTypeEnum kind) {
    // ARB requested over a stored ARB enters the mode first and loads the default waveform
    // afterwards. ARB requested over a stored PRBS takes the other path: switchTo(ARB) before the
    // entry, and no default load after it.
    const bool loadsAfterEntry = kind == API_ADVANCETYPE_ARB && own.kind() == kind;
    if (!loadsAfterEntry)
        own.source.m_advance->switchTo(kind, own.id());
    own.source.ApiSourceAdvance_SetAdvStateOn(own.id());
    if (loadsAfterEntry)
        own.source.ApiSourceAdvance_SetArbDefaultWave();
}

void playKind(const Card& card, TApiAdvanceTypeEnum kind) {
    const Channel& own = card.own;
    // Read first, because the change of kind below may alter the IQ state, while the partner must
    // still be handed back at the end.
    const bool paired = own.iq().m_bIQState;
    if (own.isAdvanced())
        own.source.ApiSourceAdvance_SetType(kind);
    else
        enterWithKind(own, kind);
    if (kind == API_ADVANCETYPE_MTONE)
        reapplyAmplitude(own.source);
    if (paired) {
        enableSyncPolarityMenus({own.id(), card.partner.id()});
        handBackIqPartner(own.source, {own.id(), card.partner.id()});
    }
}

void playIq(const Card& card) {
    // A repeated ON for a pair that already plays IQ must not remember the partner anew, since it
    // is now part of the pair.
    if (!card.own.source.playsAdvanced(API_ADVANCETYPE_IQ))
        rememberIqPartner(card.own.source);
    card.partner.tracking.ApiSyncTrack_SetSyncTrackMode(SYNC_TRACK_OFF);
    for (const Channel& channel : {card.own, card.partner}) {
        // The type is set before the mode is entered, so that the channel comes up with IQ and not
        // with its former kind. A channel already in advanced mode needs the type alone.
        channel.source.ApiSourceAdvance_SetType(API_ADVANCETYPE_IQ);
        if (!channel.isAdvanced())
            channel.source.ApiSourceAdvance_SetAdvStateOn(channel.id());
    }
}

// OFF for a kind that is not the stored one is accepted and changes nothing: PRBS OFF leaves a
// playing MTONe alone. ON replaces whatever kind was there.
s32 setKindState(const Command& command, TApiAdvanceTypeEnum kind) {
    return setState(command, [kind](const Card& card, bool on) {
        if (on)
            playKind(card, kind);
        else if (card.own.kind() == kind)
            leaveAdvanced(card.own, card.partner);
    });
}

s32 queryKindState(const Command& command, TApiAdvanceTypeEnum kind) {
    return with<CApiSource>(command, [kind](auto& source) { return replyInteger(source.playsAdvanced(kind)); });
}

} // namespace

std::string advancedKindName(TApiAdvanceTypeEnum kind) {
    const std::string name = keywordOf(kind, KINDS);
    return name.empty() ? keywordOf(API_ADVANCETYPE_SEQ, KINDS) : name;
}

std::optional<Command> addressedToIChannel(Command query) {
    if (cardOutputOf(query.channel) == DRV_CH1)
        return query;
    if (ApiUtilityGetRemoteStatus() != REMOTE_STATUS_LOCAL)
        return std::nullopt;
    // NO_SUCH_CHANNEL has no partner to look up, so it is kept and the later search for the source
    // deals with it.
    if (query.channel != NO_SUCH_CHANNEL)
        query.channel = cardPartnerOf(query.channel);
    return query;
}

// Unlike the commands of the single kinds, ON plays the kind that is already stored, and OFF ends
// whichever advanced kind is playing.
s32 SCPISourAdvStateSet(const Command& command) {
    return setState(command, [](const Card& card, bool on) {
        if (on)
            enterAdvanced(card);
        else
            leaveAdvanced(card.own, card.partner);
    });
}

s32 SCPISourAdvStateQuery(const Command& command) {
    return with<CApiSource>(command, [](auto& source) { return replyInteger(source.m_s32Mode == API_MODE_ADVANCE); });
}

s32 SCPISourAdvTypeSet(const Command& command) {
    // The card is looked up before the parameter is tested, the reverse of setState, so a channel
    // without a card gives ADAPTER_FAILED even when the parameter is missing.
    const auto card = findCard(command.channel);
    if (!card)
        return ADAPTER_FAILED;
    if (!card->own.isAdvanced() || !command[0])
        return ADAPTER_REFUSED;
    if (refusesAsIqPartner(card->own.source))
        return ADAPTER_DONE;

    // The sign goes up before the keyword is matched, and both outcomes reach the call that takes
    // it down, so an unknown kind cannot leave it showing.
    showSwitching(command.channel, true);
    const auto kind = matchKeyword(command[0], KINDS);
    if (kind)
        changeKind(*card, *kind);
    showSwitching(command.channel, false);
    return kind ? ADAPTER_DONE : ADAPTER_REFUSED;
}

s32 SCPISourAdvTypeQuery(const Command& command) {
    return with<CApiSource>(command, [](const CApiSource& source) {
        return replyText(advancedKindName(source.m_advance->m_euAdvanceType));
    });
}

s32 SCPISourFuncAdvIQStateSet(const Command& command) {
    if (cardOutputOf(command.channel) == DRV_CH2 || !findCard(command.channel))
        return ADAPTER_REFUSED;
    return setState(command, [](const Card& card, bool on) {
        if (on) {
            playIq(card);
        } else if (card.own.kind() == API_ADVANCETYPE_IQ) {
            leaveAdvanced(card.own, card.partner);
            // Matters when the addressed channel was not in advanced mode and the first call
            // returned early: a partner that still is in that mode is stopped here.
            leaveAdvanced(card.partner, card.own);
        }
    });
}

s32 SCPISourFuncAdvIQStateQuery(const Command& command) {
    const auto query = addressedToIChannel(command);
    return query ? queryKindState(*query, API_ADVANCETYPE_IQ) : ADAPTER_REFUSED;
}

// clang-format off
s32 SCPISourFuncAdvARBStateSet(const Command& c)       { return setKindState(c, API_ADVANCETYPE_ARB); }
s32 SCPISourFuncAdvPRBSStateSet(const Command& c)      { return setKindState(c, API_ADVANCETYPE_PRBS); }
s32 SCPISourFuncAdvMPulseStateSet(const Command& c)    { return setKindState(c, API_ADVANCETYPE_MPULSE); }
s32 SCPISourFuncAdvMToneStateSet(const Command& c)     { return setKindState(c, API_ADVANCETYPE_MTONE); }
s32 SCPISourFuncAdvPatternStateSet(const Command& c)   { return setKindState(c, API_ADVANCETYPE_PATTERN); }
s32 SCPISourAdvSeqStateSet(const Command& c)           { return setKindState(c, API_ADVANCETYPE_SEQ); }

s32 SCPISourFuncAdvARBStateQuery(const Command& c)     { return queryKindState(c, API_ADVANCETYPE_ARB); }
s32 SCPISourFuncAdvPRBSStateQuery(const Command& c)    { return queryKindState(c, API_ADVANCETYPE_PRBS); }
s32 SCPISourFuncAdvMPulseStateQuery(const Command& c)  { return queryKindState(c, API_ADVANCETYPE_MPULSE); }
s32 SCPISourFuncAdvMToneStateQuery(const Command& c)   { return queryKindState(c, API_ADVANCETYPE_MTONE); }
s32 SCPISourFuncAdvPatternStateQuery(const Command& c) { return queryKindState(c, API_ADVANCETYPE_PATTERN); }
s32 SCPISourAdvSeqStateQuery(const Command& c)         { return queryKindState(c, API_ADVANCETYPE_SEQ); }
// clang-format on
