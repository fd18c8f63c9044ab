// The source's side of coupling: after a change on one channel, switch off the couplings that can no longer hold, find
// the reference values that all the others can follow, and bring the channels into agreement.
#include <optional>
#include <vector>

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/phase/phase_verify.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

namespace {

using enum Coupled;

// Pairs a channel's source with its coupling state. It holds references and owns neither, so a
// copy is cheap and shows the same live objects.
struct Channel {
    CApiSource& source;
    CApiSyncTrack& sync;

    // Read afresh on each call, so a check sees the waveform as it is now.
    TBasicWaveTypeEnum wave() const { return source.m_func->m_function; }
    bool couplesTiming() const { return sync.m_bFrequencyCoupleState || sync.m_bPhaseCoupleState; }
    // Coupling needs a channel in continuous mode that is not tracking another one.
    bool isFree() const { return !sync.tracks() && source.m_s32Mode == API_MODE_CONT; }
};

void flagConflict() {
    SyncUI_Parm_Update(SIGN_UI_MENU_UPDATE, CApiSyncTrack::SHARED_SID, UI_COUPLING_CONFLICT, 1);
}

// Drops frequency and phase coupling together and leaves voltage coupling on, since noise and
// arbitrary waveforms can still follow an amplitude.
void releaseTiming(const Channel& channel) {
    showWarning(WARN_NO_COUPLING_OF_NOISE_OR_ARB);
    channel.sync.setCoupleState(Frequency, false);
    channel.sync.setCoupleState(Phase, false);
}

// Any mode other than OFFSET counts as a ratio, and any quantity other than frequency or voltage
// as phase. A new quantity would get the phase texts unless it is added here.
UiText infeasibleWarning(const Coupling& coupling) {
    const bool offset = coupling.mode == OFFSET;
    if (coupling.quantity == Frequency)
        return offset ? WARN_FREQUENCY_DEVIATION_UNREACHABLE : WARN_FREQUENCY_RATIO_UNREACHABLE;
    if (coupling.quantity == Voltage)
        return offset ? WARN_VOLTAGE_DEVIATION_UNREACHABLE : WARN_VOLTAGE_RATIO_UNREACHABLE;
    return offset ? WARN_PHASE_DEVIATION_UNREACHABLE : WARN_PHASE_RATIO_UNREACHABLE;
}

ValueRange frequencyLimits(const Channel& channel) {
    const bool couples = allowsCoupling(channel.wave()) && allowsTimingCoupling(channel.wave());
    // A waveform that cannot be coupled in timing gets the range 1 to 0. Its minimum lies above
    // its maximum, so no frequency fits it.
    return {1, couples ? waveFrequencyLimits(channel.source).max : 0};
}

/// The channel's amplitude limits once it plays at `frequency`.
ValueRange amplitudeLimits(const Channel& channel, s64 frequency) {
    const bool noise = channel.wave() == BASIC_WAVE_NOISE;
    // Noise has no frequency of its own, so 0 is passed in place of the one given.
    if (isHighBandwidth())
        return highBandwidthAmplitudes(noise ? 0 : frequency);
    const auto swing = noise ? NOISE_SWING : bandSwing(frequency);
    // `swing` must be tested before it is dereferenced below. A frequency without a swing, and DC,
    // get a maximum of 0.
    if (!swing || channel.wave() == BASIC_WAVE_DC)
        return {smallestAmplitude(), 0};
    return amplitudeRange(*swing, channel.source.m_vol->m_s64Offset);
}

/// One operation over all channels. The check only publishes what the reference may do; an apply also moves the
/// channels, looks at the group's members alone, tells the user more, and gives up at the first impossible waveform.
class CouplingPass {
public:
    // Check serves CheckCoupPara, Apply the three methods that move the channels. The form decides
    // which channels narrow() looks at, which warnings appear and when precheck() gives up.
    enum class Form { Check, Apply };

    /// Runs `work` unless the pre-check ends the operation. API_ERROR if a channel lacks a service.
    template <class Work>
    static ApiStatus run(Form form, ApiChan caller, Work work);

    // The narrow methods are not plain queries: a coupling that cannot be met is switched off on
    // the way.
    ValueRange narrowFrequency() const;
    /// For the frequencies that the channels will have at `referenceFrequency`, or without it for their present ones.
    ValueRange narrowAmplitude(std::optional<s64> referenceFrequency) const;
    ValueRange narrowPhase() const;

    /// The reference's value, or the one that the caller's new value implies if the caller is coupled to it.
    s64 wantedReference(Coupled quantity) const;
    /// Clamps and stores the reference's value, provided that somebody is coupled to it.
    void setReference(Coupled quantity, s64 value, ValueRange range) const;
    /// Has each member of the group derive its value from the reference's.
    void follow(Coupled quantity) const;
    // Comes last, once all quantities have been set and followed, so the driver is loaded with the
    // final values.
    void handOff() const;

private:
    // Private, because a pass is usable only after run() has filled m_channels.
    CouplingPass(Form form, ApiChan caller, Channel reference)
        : m_form(form), m_caller(caller), m_reference(reference) {}

    bool precheck() const;
    bool checkReference() const;
    bool checkMember(const Channel& channel) const;
    void releaseAll() const;
    void release(const Channel& channel, Coupled quantity, UiText reason) const;
    template <class OwnLimits>
    ValueRange narrow(Coupled quantity, ValueRange range, OwnLimits ownLimits) const;

    Form m_form;
    // Matters only in an Apply: its value can set the reference's, and handOff() leaves its
    // tracking to the setter's own route.
    ApiChan m_caller;
    Channel m_reference;
    // In ascending channel order, which narrow() relies on to favour the lower channel. The
    // reference may be among them, so loops that concern followers skip it.
    std::vector<Channel> m_channels;
};

std::optional<Channel> findChannel(int number) {
    CApiSource* source = findSource(number);
    CApiSyncTrack* sync = findSyncTrack(number);
    return source && sync ? std::optional(Channel{*source, *sync}) : std::nullopt;
}

template <class Work>
ApiStatus CouplingPass::run(Form form, ApiChan caller, Work work) {
    // The reference and all channels are looked up before any coupling is touched, so API_ERROR
    // means that nothing was changed.
    const auto reference = findChannel(CApiSyncTrack::m_euReferenceChan);
    if (!reference)
        return API_ERROR;
    CouplingPass pass(form, caller, *reference);
    for (int number = API_CH1; number <= CApiSyncTrack::coupledChannelCount(); ++number) {
        const auto channel = findChannel(number);
        if (!channel)
            return API_ERROR;
        pass.m_channels.push_back(*channel);
    }
    // A pass that ends in the pre-check skips `work` and still returns API_OK; the user has been
    // warned where a coupling was released.
    if (pass.precheck())
        work(pass);
    return API_OK;
}

/// Switches off what modes and waveforms rule out. False if the operation is over.
bool CouplingPass::precheck() const {
    const auto coupled = [](const Channel& channel) {
        return !channel.sync.isReference() && channel.sync.anyCoupling();
    };
    // Without a coupled follower the pass ends here, silently. This also covers an empty channel
    // list, so handOff() can count on a first channel.
    if (std::ranges::none_of(m_channels, coupled) || !checkReference())
        return false;
    // Stops at the first member that returns false; channels after it are not examined. `coupled`
    // is asked again here because checkReference() may have released couplings.
    return std::ranges::all_of(m_channels, [&](const Channel& channel) {
        return !channel.sync.m_bChannelSync || !coupled(channel) || checkMember(channel);
    });
}

bool CouplingPass::checkReference() const {
    // Two conditions: the reference must be free, and its waveform must allow coupling. An Apply
    // ends at the first one that fails. A Check releases the couplings and goes on, so it can
    // still publish ranges.
    for (const bool acceptable : {m_reference.isFree(), allowsCoupling(m_reference.wave())}) {
        if (acceptable)
            continue;
        releaseAll();
        if (m_form == Form::Apply)
            return false;
    }
    for (const Channel& channel : m_channels) {
        // Affects the channels that couple timing, whether or not they are in the group.
        if (!allowsTimingCoupling(m_reference.wave()) && channel.couplesTiming())
            releaseTiming(channel);
    }
    return true;
}

// Returns whether the pass may go on, not whether the member kept its couplings.
bool CouplingPass::checkMember(const Channel& channel) const {
    const bool free = channel.isFree();
    if (!free || !allowsCoupling(channel.wave())) {
        if (free)
            flagConflict();
        showWarning(WARN_COUPLING_RELEASED);
        channel.sync.releaseCouplings();
        // A member in the wrong mode is merely dropped, and the pass goes on. A free member with
        // an impossible waveform ends an Apply: with `free` true and Form::Apply the expression is
        // false.
        return !free || m_form == Form::Check;
    }
    if (!allowsTimingCoupling(channel.wave()) && channel.couplesTiming()) {
        flagConflict();
        releaseTiming(channel);
    }
    return true;
}

void CouplingPass::releaseAll() const {
    showWarning(WARN_COUPLING_RELEASED);
    for (const Channel& channel : m_channels)
        channel.sync.releaseCouplings();
}

// Switches off one quantity and keeps the channel's other couplings. The specific reason is shown
// in an Apply; a Check gives the general out-of-range warning instead.
void CouplingPass::release(const Channel& channel, Coupled quantity, UiText reason) const {
    if (m_form == Form::Apply)
        flagConflict();
    showWarning(m_form == Form::Apply ? reason : WARN_COUPLING_OUT_OF_RANGE);
    channel.sync.setCoupleState(quantity, false);
}

/// Cuts the reference's range to what each coupled channel can follow. Of two couplings that exclude each other, that
/// of the lower channel stays.
template <class OwnLimits>
ValueRange CouplingPass::narrow(Coupled quantity, ValueRange range, OwnLimits ownLimits) const {
    for (const Channel& channel : m_channels) {
        const Coupling coupling = channel.sync.coupling(quantity);
        // A Check also considers channels outside the group, so the published range suits them
        // too. An Apply leaves them out.
        if (!coupling.on || channel.sync.isReference() || (m_form == Form::Apply && !channel.sync.m_bChannelSync))
            continue;
        const ValueRange own = ownLimits(channel);
        const ValueRange allowed = coupling.implied(own);
        // Tested against the range as already cut by lower channels. Say it starts at 1 to 100 and
        // channel 2 allows 10 to 50: it becomes 10 to 50. If channel 3 then allows 60 to 90, 60
        // exceeds 50, so channel 3 is released and the range stays 10 to 50.
        if (!coupling.feasible(own, range.max))
            release(channel, quantity, infeasibleWarning(coupling));
        else if (allowed.min > range.max || allowed.max < range.min)
            release(channel, quantity, WARN_COUPLING_OUT_OF_RANGE);
        else
            range = range.intersect(allowed);
    }
    return range;
}

ValueRange CouplingPass::narrowFrequency() const {
    return narrow(Frequency, waveFrequencyLimits(m_reference.source), frequencyLimits);
}

ValueRange CouplingPass::narrowAmplitude(std::optional<s64> referenceFrequency) const {
    const CApiVoltage& reference = *m_reference.source.m_vol;
    return narrow(Voltage, {reference.m_s64AmplMin, reference.m_s64AmplMax}, [&](const Channel& channel) {
        const Coupling coupling = channel.sync.coupling(Frequency);
        // Tests whether a reference frequency was given, not its value. A frequency coupling that
        // narrowFrequency() has just released counts as off, so that method must run first.
        const bool moves = coupling.on && referenceFrequency;
        return amplitudeLimits(channel,
                               moves ? coupling.follow(*referenceFrequency) : channel.source.m_freq->m_s64Freq);
    });
}

ValueRange CouplingPass::narrowPhase() const {
    return narrow(Phase, PHASE_LIMITS, [](const Channel&) { return PHASE_LIMITS; });
}

s64 CouplingPass::wantedReference(Coupled quantity) const {
    for (const Channel& channel : m_channels) {
        const Coupling coupling = channel.sync.coupling(quantity);
        const bool coupled = coupling.on && channel.sync.m_bChannelSync && !channel.sync.isReference();
        // The caller's new value drives the reference only in an Apply and only while the caller
        // is a coupled member. Otherwise the reference keeps its own value, and the other channels
        // return to it.
        if (coupled && m_form == Form::Apply && channel.source.em_ApiChanId == m_caller)
            return coupling.implied(coupledValue(channel.source, quantity));
    }
    return coupledValue(m_reference.source, quantity);
}

void CouplingPass::setReference(Coupled quantity, s64 value, ValueRange range) const {
    if (!CApiSyncTrack::anyMemberCouples(quantity))
        return;
    CApiSource& source = m_reference.source;
    const ApiChan channel = source.em_ApiChanId;
    const CheckedValue checked = checkValue(value, range);
    if (quantity == Frequency) {
        // The base setters are used instead of the ApiSource ones, whose routes would start
        // coupling again from within this pass.
        source.m_freq->ApiSourceBaseFrequency_SetFrequency(checked.value, channel);
    } else if (quantity == Voltage) {
        const TAmplUnitEnum unit = source.m_vol->m_euAmplUnit;
        // Reports a clamped amplitude in the unit the user has chosen, while the value stored
        // below stays in the internal unit.
        PanelParam{channel, UI_AMPLITUDE, VOLT_RATIO}.notify(checked.status, amplitudeNotices(unit),
                                                             shownAmplitude(source, checked, unit).value);
        source.m_vol->ApiSourceBaseVoltage_SetVoltage(checked.value, channel);
    } else {
        PanelParam{channel, UI_PHASE, PHASE_RATIO}.notifyAtLimit(checked, {LIMIT_PHASE_LOW, LIMIT_PHASE_HIGH});
        source.m_phase->ApiSourceBasePhase_SetPhase(checked.value, channel);
    }
}

void CouplingPass::follow(Coupled quantity) const {
    for (const Channel& channel : m_channels) {
        // Setting the state to what it already is has a purpose: it makes a coupled member take
        // its value from the reference.
        if (channel.sync.m_bChannelSync)
            channel.sync.setCoupleState(quantity, channel.sync.coupling(quantity).on);
    }
}

void CouplingPass::handOff() const {
    // The reference may have moved, and the setter that runs this passes on only the caller's settings.
    const ApiChan reference = m_reference.source.em_ApiChanId;
    // Sent even if the reference is the caller; only the tracking step below is left to the
    // caller's route.
    SendDiff(reference, SettingGroup::Basic);
    if (reference != m_caller)
        SendSyncTrack(reference, SettingGroup::Basic);
    for (const Channel& channel : m_channels) {
        if (channel.sync.m_bChannelSync)
            channel.source.ApiFunction2Drv();
    }
    // Runs once, after all members have been loaded, since reloading them one by one would upset
    // their common phase.
    m_channels.front().sync.ApiSyncTrack_PhaseSync(API_CH1);
}

} // namespace

// Publishes the ranges in which the reference can move without breaking a coupling. They are
// static and so shared by all channels. If the pre-check ends the pass, the earlier ranges stay.
s32 CApiSource::CheckCoupPara(ApiChan channel) {
    return CouplingPass::run(CouplingPass::Form::Check, channel, [](const CouplingPass& pass) {
        const ValueRange frequencies = pass.narrowFrequency();
        CApiFrequency::m_s64BasicChanFreqMin = frequencies.min;
        CApiFrequency::m_s64BasicChanFreqMax = frequencies.max;

        // The amplitude limits depend on frequency, so they are worked out for the clamped value:
        // with a range of 10 to 50, a reference at 100 is treated as 50.
        const s64 frequency = checkValue(pass.wantedReference(Frequency), frequencies).value;
        const ValueRange amplitudes = pass.narrowAmplitude(frequency);
        CApiVoltage::m_s64BasicChanVoltMin = amplitudes.min;
        CApiVoltage::m_s64BasicChanVoltMax = amplitudes.max;
    });
}

// Handles voltage as well as frequency, because a new frequency can change the amplitudes that the
// channels can reach.
ApiStatus CApiSource::ApiSourceBase_FreqCoupApply() {
    return CouplingPass::run(CouplingPass::Form::Apply, em_ApiChanId, [](const CouplingPass& pass) {
        const ValueRange frequencies = pass.narrowFrequency();
        const s64 frequency = checkValue(pass.wantedReference(Frequency), frequencies).value;
        // Read before narrowAmplitude(), which may switch off the caller's voltage coupling; after
        // that its value would no longer be taken into account.
        const s64 amplitude = pass.wantedReference(Voltage);
        const ValueRange amplitudes = pass.narrowAmplitude(frequency);
        pass.setReference(Frequency, frequency, frequencies);
        pass.setReference(Voltage, amplitude, amplitudes);
        // The followers move only after both reference values are stored, since they derive theirs
        // from them.
        pass.follow(Frequency);
        pass.follow(Voltage);
        pass.handOff();
    });
}

ApiStatus CApiSource::ApiSourceBase_VoltCoupApply() {
    return CouplingPass::run(CouplingPass::Form::Apply, em_ApiChanId, [](const CouplingPass& pass) {
        const s64 amplitude = pass.wantedReference(Voltage);
        // No frequency moves here, so the limits come from the channels' present frequencies.
        pass.setReference(Voltage, amplitude, pass.narrowAmplitude(std::nullopt));
        pass.follow(Voltage);
        pass.handOff();
    });
}

ApiStatus CApiSource::ApiSourceBase_PhaseCoupApply() {
    return CouplingPass::run(CouplingPass::Form::Apply, em_ApiChanId, [](const CouplingPass& pass) {
        const s64 phase = pass.wantedReference(Phase);
        // The range is narrowed before setReference() runs, so a phase coupling released on the
        // way no longer counts when it asks whether any member couples.
        pass.setReference(Phase, phase, pass.narrowPhase());
        pass.follow(Phase);
        pass.handOff();
    });
}
