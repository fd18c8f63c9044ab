// The multichannel service. Channels of the synchronised group can track the reference channel (take over all its
// settings) or be coupled to it (follow its frequency, amplitude or phase by an offset or a ratio).
#pragma once

#include "fgen/api/fem/api_core.h"
#include "fgen/api/multichannel/coupling.h"
#include "fgen/api/multichannel/setting_groups.h"
#include "include/type/api_types.h"
#include "include/type/signal_types.h"

class CApiSource;

/// One for each channel k, under the id SERV_ID_SYNCTRACK + k.
class CApiSyncTrack : public CApiCore, public CSerial {
public:
    /// Under this id the front panel files what all channels share.
    static constexpr int SHARED_SID = SERV_ID_SYNCTRACK + int{API_CH1};

    /// `card` is the sub-card slot, 1 to 4.
    CApiSyncTrack(const RString& name, int eId, int card);

    /// The channels that a user can name: both outputs of each card with single-ended outputs, else one.
    static int channelCount();
    /// The channels that coupling looks at: an amplified output's partner counts, a high-bandwidth one has none.
    static int coupledChannelCount();

    // The group

    /// Makes this channel the reference. With more than two channels that dissolves the group.
    ApiStatus ApiSyncTrack_SetSyncReferenceChan();
    ApiStatus ApiSyncTrack_GetSyncReferenceChan(ApiChan& channel) const;
    /// Joins or leaves the group. Leaving ends the channel's couplings.
    ApiStatus ApiSyncTrack_SetChannelSync(bool member);
    /// Changes nothing outside the group. A channel that starts to track takes over the reference's settings.
    ApiStatus ApiSyncTrack_SetSyncTrackMode(TApiSyncTrackModeEnum mode);
    /// Copies all settings of this channel. API_ERROR for the channel itself and for the partner of an IQ channel.
    ApiStatus ApiSyncTrack_CopyTo(ApiChan target);
    bool isReference() const { return m_s32ApiChannel == m_euReferenceChan; }
    bool tracks() const { return m_emSyncTrackType != SYNC_TRACK_OFF; }
    bool isFollower() const { return m_bChannelSync && tracks() && !isReference(); }

    // Alignment

    /// Re-aligns the outputs through this service's own card; the argument is not used.
    ApiStatus ApiSyncTrack_PhaseSync(ApiChan channel);
    /// Hands the calibrated phase differences of the cards to the driver.
    ApiStatus ApiSyncTrack_PhaseSyncCalDataConfig();

    // Coupling, as the services use it

    Coupling coupling(Coupled quantity) const;
    bool anyCoupling() const { return m_bFrequencyCoupleState || m_bVoltageCoupleState || m_bPhaseCoupleState; }
    /// Whether any member of the group has this coupling on.
    static bool anyMemberCouples(Coupled quantity);
    /// Stores and reports the state. With true it first re-evaluates the coupling: it refuses with a warning one that
    /// cannot exist, and otherwise derives the channel's value from the reference's. Nothing reaches the driver.
    ApiStatus setCoupleState(Coupled quantity, bool on);
    /// All three off: frequency, amplitude, phase.
    void releaseCouplings();
    ApiStatus ApiSyncTrack_SetFrequencyCoupleState(bool on) { return setCoupleState(Coupled::Frequency, on); }
    ApiStatus ApiSyncTrack_SetVoltageCoupleState(bool on) { return setCoupleState(Coupled::Voltage, on); }
    ApiStatus ApiSyncTrack_SetPhaseCoupleState(bool on) { return setCoupleState(Coupled::Phase, on); }

    ApiStatus ApiSyncTrack_GetFrequencyCoupleState(bool& out) const { return copyOut(out, m_bFrequencyCoupleState); }
    ApiStatus ApiSyncTrack_GetFrequencyCoupleMode(TCoupleModeEnum& out) const {
        return copyOut(out, m_emFrequencyCoupleMode);
    }
    ApiStatus ApiSyncTrack_GetFrequencyCoupleRatio(s64& out) const { return copyOut(out, m_s64FrequencyCoupleRatio); }
    ApiStatus ApiSyncTrack_GetFrequencyCoupleDev(s64& out) const { return copyOut(out, m_s64FrequencyCoupleDev); }
    ApiStatus ApiSyncTrack_GetVoltageCoupleState(bool& out) const { return copyOut(out, m_bVoltageCoupleState); }
    ApiStatus ApiSyncTrack_GetVoltageCoupleMode(TCoupleModeEnum& out) const {
        return copyOut(out, m_emVoltageCoupleMode);
    }
    ApiStatus ApiSyncTrack_GetVoltageCoupleRatio(s64& out) const { return copyOut(out, m_s64VoltageCoupleRatio); }
    ApiStatus ApiSyncTrack_GetVoltageCoupleDev(s64& out) const { return copyOut(out, m_s64VoltageCoupleDev); }
    ApiStatus ApiSyncTrack_GetPhaseCoupleState(bool& out) const { return copyOut(out, m_bPhaseCoupleState); }
    ApiStatus ApiSyncTrack_GetPhaseCoupleMode(TCoupleModeEnum& out) const { return copyOut(out, m_emPhaseCoupleMode); }
    ApiStatus ApiSyncTrack_GetPhaseCoupleRatio(s64& out) const { return copyOut(out, m_s64PhaseCoupleRatio); }
    ApiStatus ApiSyncTrack_GetPhaseCoupleDev(s64& out) const { return copyOut(out, m_s64PhaseCoupleDev); }

    // Coupling, as a user sets it. Each clamps or refuses, stores and reports; then, where a coupling is affected,
    // all channels are brought into agreement, handed to the driver and re-aligned.

    ApiStatus ApiSyncTrack_SwitchCoupling(Coupled quantity, bool on);
    ApiStatus ApiSyncTrack_SetCoupleMode(Coupled quantity, TCoupleModeEnum mode);
    ApiStatus ApiSyncTrack_SetCoupleDev(Coupled quantity, s64 deviation);
    /// In units of 1 / `unitRatio(quantity)`.
    ApiStatus ApiSyncTrack_SetCoupleRatio(Coupled quantity, s64 ratio);
    ValueRange deviationLimits(Coupled quantity) const;
    static ValueRange ratioLimits(Coupled quantity);

    static inline ApiChan m_euReferenceChan = API_CH1;
    static inline ApiChan m_euCopyChan = API_CH2; ///< the target of the last copy

    const ApiChan m_s32ApiChannel;
    const s32 m_s32IviChannel; ///< the card's output, 0 or 1
    const s32 m_s32ViCard;     ///< the card as the driver numbers it

    bool m_bChannelSync = true; ///< member of the synchronised group
    TApiSyncTrackModeEnum m_emSyncTrackType = SYNC_TRACK_OFF;

    bool m_bFrequencyCoupleState = false;
    TCoupleModeEnum m_emFrequencyCoupleMode = OFFSET;
    s64 m_s64FrequencyCoupleRatio = unitRatio(Coupled::Frequency);
    s64 m_s64FrequencyCoupleDev = 0; ///< µHz

    bool m_bVoltageCoupleState = false;
    TCoupleModeEnum m_emVoltageCoupleMode = OFFSET;
    s64 m_s64VoltageCoupleRatio = unitRatio(Coupled::Voltage);
    s64 m_s64VoltageCoupleDev = 0; ///< 1e-7 V

    bool m_bPhaseCoupleState = false;
    TCoupleModeEnum m_emPhaseCoupleMode = OFFSET;
    s64 m_s64PhaseCoupleRatio = unitRatio(Coupled::Phase);
    s64 m_s64PhaseCoupleDev = 0; ///< 0.01°

private:
    /// Writes a coupling setting here and, with amplified outputs, in the partner, so that both halves follow alike.
    template <class T>
    void storeCoupling(T CApiSyncTrack::*member, T value);
    void storeCoupleState(Coupled quantity, bool on);
    /// `releaseCouplings`, unless none is on.
    void endCouplings();
    ApiStatus reapplyCoupling(Coupled quantity);
    ApiStatus followReference();
};

/// Whether channel 1 or 2 has tracking on. A change of mode or of all outputs then aligns the outputs anew.
bool firstPairTracks();

/// A channel's frequency, amplitude or phase.
s64 coupledValue(const CApiSource& source, Coupled quantity);

enum TChanSyncStateEnum : int {
    CHAN_SYNC_TRACK_ON = -2,  ///< follows the reference, and refuses settings of its own
    CHAN_SYNC_TRACK_OFF = -1, ///< in the group, not tracking
    CHAN_SYNC_OUTSIDE = 0,
    CHAN_SYNC_REFERENCE = 1,
};

/// The guard of every setter. With CHAN_SYNC_TRACK_ON it has already warned the user.
TChanSyncStateEnum GetSyncTrackState(ApiChan channel);

/// The guard as a condition: true, after the warning, if the channel may not be changed.
inline bool refusedAsFollower(ApiChan channel) {
    return GetSyncTrackState(channel) == CHAN_SYNC_TRACK_ON;
}

/// If `channel` is the reference: copies the group to its followers, programs them and re-aligns the outputs.
ApiStatus SendSyncTrack(ApiChan channel, SettingGroup group);
/// With amplified outputs: copies the group of channel n to its differential partner n + N and programs that one;
/// API_ERROR for n > N. Does nothing with the other output types, so callers need not test.
ApiStatus SendDiff(ApiChan channel, SettingGroup group);

// clang-format off
inline ApiStatus SendSyncTrack_ConfigureBaiscPara(ApiChan ch)      { return SendSyncTrack(ch, SettingGroup::Basic); }
inline ApiStatus SendSyncTrack_ConfigureModualtionPara(ApiChan ch) { return SendSyncTrack(ch, SettingGroup::Modulation); }
inline ApiStatus SendSyncTrack_ConfigureBurstPara(ApiChan ch)      { return SendSyncTrack(ch, SettingGroup::Burst); }
inline ApiStatus SendSyncTrack_ConfigureSweepPara(ApiChan ch)      { return SendSyncTrack(ch, SettingGroup::Sweep); }
inline ApiStatus SendSyncTrack_ConfigureTriggerPara(ApiChan ch)    { return SendSyncTrack(ch, SettingGroup::Trigger); }
inline ApiStatus SendSyncTrack_ConfigureOutputPara(ApiChan ch)     { return SendSyncTrack(ch, SettingGroup::Output); }

inline ApiStatus SendDiff_ConfigureBaiscPara(ApiChan ch)           { return SendDiff(ch, SettingGroup::Basic); }
inline ApiStatus SendDiff_ConfigureModualtionPara(ApiChan ch)      { return SendDiff(ch, SettingGroup::Modulation); }
inline ApiStatus SendDiff_ConfigureBurstPara(ApiChan ch)           { return SendDiff(ch, SettingGroup::Burst); }
inline ApiStatus SendDiff_ConfigureSweepPara(ApiChan ch)           { return SendDiff(ch, SettingGroup::Sweep); }
inline ApiStatus SendDiff_ConfigureTriggerPara(ApiChan ch)         { return SendDiff(ch, SettingGroup::Trigger); }
inline ApiStatus SendDiff_ConfigureOutputPara(ApiChan ch)          { return SendDiff(ch, SettingGroup::Output); }
// clang-format on
