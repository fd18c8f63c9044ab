// The coupling settings of CApiSyncTrack, and how one coupled channel follows the reference.
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/function_verify.h"
#include "fgen/api/source/phase/phase_verify.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

namespace {

template <class T>
struct Setting {
    T CApiSyncTrack::*member;
    SourceParamId id;
    LimitNotices notices{};
};

struct CouplingRow {
    Setting<bool> state;
    Setting<TCoupleModeEnum> mode;
    Setting<s64> ratio;
    Setting<s64> deviation;
    s64 deviationScale;
    UiText waveformRefusal;
    ApiStatus (CApiSource::*apply)();
};

/// In the order of `Coupled`.
constexpr CouplingRow COUPLINGS[] = {
    {{&CApiSyncTrack::m_bFrequencyCoupleState, UI_FREQUENCY_COUPLING},
     {&CApiSyncTrack::m_emFrequencyCoupleMode, UI_FREQUENCY_COUPLING_MODE},
     {&CApiSyncTrack::m_s64FrequencyCoupleRatio,
      UI_FREQUENCY_COUPLING_RATIO,
      {LIMIT_COUPLED_FREQUENCY_RATIO_LOW, LIMIT_COUPLED_FREQUENCY_RATIO_HIGH}},
     {&CApiSyncTrack::m_s64FrequencyCoupleDev,
      UI_FREQUENCY_COUPLING_DEVIATION,
      {LIMIT_COUPLED_FREQUENCY_DEVIATION_LOW, LIMIT_COUPLED_FREQUENCY_DEVIATION_HIGH}},
     FREQ_RATIO,
     WARN_NO_FREQUENCY_COUPLING,
     &CApiSource::ApiSourceBase_FreqCoupApply},
    {{&CApiSyncTrack::m_bVoltageCoupleState, UI_VOLTAGE_COUPLING},
     {&CApiSyncTrack::m_emVoltageCoupleMode, UI_VOLTAGE_COUPLING_MODE},
     {&CApiSyncTrack::m_s64VoltageCoupleRatio,
      UI_VOLTAGE_COUPLING_RATIO,
      {LIMIT_COUPLED_VOLTAGE_RATIO_LOW, LIMIT_COUPLED_VOLTAGE_RATIO_HIGH}},
     {&CApiSyncTrack::m_s64VoltageCoupleDev,
      UI_VOLTAGE_COUPLING_DEVIATION,
      {LIMIT_COUPLED_VOLTAGE_DEVIATION_LOW, LIMIT_COUPLED_VOLTAGE_DEVIATION_HIGH}},
     VOLT_RATIO,
     WARN_NO_VOLTAGE_COUPLING,
     &CApiSource::ApiSourceBase_VoltCoupApply},
    {{&CApiSyncTrack::m_bPhaseCoupleState, UI_PHASE_COUPLING},
     {&CApiSyncTrack::m_emPhaseCoupleMode, UI_PHASE_COUPLING_MODE},
     {&CApiSyncTrack::m_s64PhaseCoupleRatio,
      UI_PHASE_COUPLING_RATIO,
      {LIMIT_COUPLED_PHASE_RATIO_LOW, LIMIT_COUPLED_PHASE_RATIO_HIGH}},
     {&CApiSyncTrack::m_s64PhaseCoupleDev,
      UI_PHASE_COUPLING_DEVIATION,
      {LIMIT_COUPLED_PHASE_DEVIATION_LOW, LIMIT_COUPLED_PHASE_DEVIATION_HIGH}},
     PHASE_RATIO,
     WARN_NO_PHASE_COUPLING,
     &CApiSource::ApiSourceBase_PhaseCoupApply},
};

const CouplingRow& rowOf(Coupled quantity) {
    return COUPLINGS[static_cast<size_t>(quantity)];
}

/// A channel and the reference that it is to be coupled to.
struct Pairing {
    const CApiSyncTrack& sync;
    CApiSource* source = findSource(sync.m_s32ApiChannel);
    const CApiSyncTrack* referenceSync = findSyncTrack(CApiSyncTrack::m_euReferenceChan);
    const CApiSource* reference = findSource(CApiSyncTrack::m_euReferenceChan);

    bool exists() const { return source && referenceSync && reference; }

    /// Two different members of the group, both in continuous mode.
    bool eligible() const {
        return !sync.isReference() && sync.m_bChannelSync && referenceSync->m_bChannelSync &&
               source->m_s32Mode == API_MODE_CONT && reference->m_s32Mode == API_MODE_CONT;
    }

    bool tracks() const { return sync.tracks() || referenceSync->tracks(); }

    template <class Predicate>
    bool bothWaves(Predicate accepts) const {
        return accepts(source->m_func->m_function) && accepts(reference->m_func->m_function);
    }
};

/// Why a coupling that is on cannot go on.
std::optional<UiText> lapse(const Pairing& pairing, Coupled quantity) {
    if (!pairing.eligible())
        return WARN_COUPLING_RELEASED;
    const auto accepts = [quantity](TBasicWaveTypeEnum wave) {
        return allowsCoupling(wave) && (quantity == Coupled::Voltage || wave != BASIC_WAVE_NOISE);
    };
    return pairing.bothWaves(accepts) ? std::nullopt : std::optional(rowOf(quantity).waveformRefusal);
}

/// Why a user may not switch a coupling on. The rules and their texts are the same for all three quantities.
std::optional<UiText> refusal(const Pairing& pairing) {
    if (!pairing.eligible() || pairing.tracks() || !pairing.bothWaves(allowsCoupling))
        return WARN_NO_FREQUENCY_COUPLING;
    return pairing.bothWaves(allowsTimingCoupling) ? std::nullopt : std::optional(WARN_NO_COUPLING_OF_NOISE_OR_ARB);
}

void followFrequency(CApiSource& source, s64 frequency) {
    checkCarrierFreq(source, frequency, CheckOrigin::SyncTrack);
    fitShapeToPeriod(source, source.m_func->m_s32RampSymm);
    verifyAmplAndOffset(source, source.m_vol->m_s64Ampl, CheckOrigin::SyncTrack);
}

void follow(CApiSource& source, const CApiSource& reference, const Coupling& coupling) {
    const s64 value = coupling.follow(coupledValue(reference, coupling.quantity));
    if (coupling.quantity == Coupled::Frequency)
        followFrequency(source, value);
    else if (coupling.quantity == Coupled::Voltage)
        verifyAmplAndOffset(source, value, CheckOrigin::SyncTrack);
    else
        verifyPhase(source, value);
}

} // namespace

s64 coupledValue(const CApiSource& source, Coupled quantity) {
    if (quantity == Coupled::Frequency)
        return source.m_freq->m_s64Freq;
    return quantity == Coupled::Voltage ? source.m_vol->m_s64Ampl : source.m_phase->m_s64Phase;
}

Coupling CApiSyncTrack::coupling(Coupled quantity) const {
    const CouplingRow& row = rowOf(quantity);
    return {quantity, this->*row.state.member, this->*row.mode.member, this->*row.ratio.member,
            this->*row.deviation.member};
}

bool CApiSyncTrack::anyMemberCouples(Coupled quantity) {
    for (int channel = API_CH1; channel <= coupledChannelCount(); ++channel) {
        const CApiSyncTrack* sync = findSyncTrack(channel);
        if (sync && sync->m_bChannelSync && sync->coupling(quantity).on)
            return true;
    }
    return false;
}

template <class T>
void CApiSyncTrack::storeCoupling(T CApiSyncTrack::*member, T value) {
    this->*member = value;
    if (!isAmplified())
        return;
    if (CApiSyncTrack* partner = findSyncTrack(cardPartnerOf(m_s32ApiChannel)))
        partner->*member = value;
}

void CApiSyncTrack::storeCoupleState(Coupled quantity, bool on) {
    const Setting<bool>& state = rowOf(quantity).state;
    storeCoupling(state.member, on);
    showForced(m_s32ApiChannel, state.id, on);
}

ApiStatus CApiSyncTrack::setCoupleState(Coupled quantity, bool on) {
    const Pairing pairing{*this};
    if (!pairing.exists())
        return API_ERROR;
    if (const auto reason = on ? lapse(pairing, quantity) : std::nullopt) {
        on = false;
        showWarning(*reason);
        showValue(m_euReferenceChan, rowOf(quantity).state.id, false);
    }
    if (on)
        follow(*pairing.source, *pairing.reference, coupling(quantity));
    storeCoupleState(quantity, on);
    return API_OK;
}

void CApiSyncTrack::releaseCouplings() {
    for (const Coupled quantity : ALL_COUPLED)
        storeCoupleState(quantity, false);
}

void CApiSyncTrack::endCouplings() {
    if (anyCoupling())
        releaseCouplings();
}

ApiStatus CApiSyncTrack::reapplyCoupling(Coupled quantity) {
    CApiSource* reference = findSource(m_euReferenceChan);
    if (!reference)
        return API_ERROR;
    reference->CheckCoupPara(m_euReferenceChan);
    (reference->*rowOf(quantity).apply)();
    SendSyncTrack(m_euReferenceChan, SettingGroup::Basic);
    for (int channel = API_CH1; channel <= coupledChannelCount(); ++channel) {
        if (CApiSource* source = findSource(channel))
            source->ApiFunction2Drv();
    }
    return ApiSyncTrack_PhaseSync(m_s32ApiChannel);
}

ApiStatus CApiSyncTrack::ApiSyncTrack_SwitchCoupling(Coupled quantity, bool on) {
    const Pairing pairing{*this};
    if (!pairing.exists())
        return API_ERROR;
    if (const auto reason = on ? refusal(pairing) : std::nullopt) {
        showWarning(*reason);
        storeCoupleState(quantity, false);
        return API_OK;
    }
    storeCoupleState(quantity, on);
    return reapplyCoupling(quantity);
}

ApiStatus CApiSyncTrack::ApiSyncTrack_SetCoupleMode(Coupled quantity, TCoupleModeEnum mode) {
    const Setting<TCoupleModeEnum>& setting = rowOf(quantity).mode;
    storeCoupling(setting.member, mode);
    showValue(m_s32ApiChannel, setting.id, mode);
    return coupling(quantity).on ? reapplyCoupling(quantity) : API_OK;
}

ApiStatus CApiSyncTrack::ApiSyncTrack_SetCoupleDev(Coupled quantity, s64 deviation) {
    const Setting<s64>& setting = rowOf(quantity).deviation;
    const PanelParam param{m_s32ApiChannel, setting.id, rowOf(quantity).deviationScale};
    storeCoupling(setting.member, param.clamp(deviation, deviationLimits(quantity), setting.notices));
    param.reportForced(this->*setting.member);
    return coupling(quantity).on ? reapplyCoupling(quantity) : API_OK;
}

ApiStatus CApiSyncTrack::ApiSyncTrack_SetCoupleRatio(Coupled quantity, s64 ratio) {
    const Setting<s64>& setting = rowOf(quantity).ratio;
    const PanelParam param{m_s32ApiChannel, setting.id, unitRatio(quantity)};
    storeCoupling(setting.member, param.clamp(ratio, ratioLimits(quantity), setting.notices));
    param.reportForced(this->*setting.member);
    return coupling(quantity).on ? reapplyCoupling(quantity) : API_OK;
}

ValueRange CApiSyncTrack::deviationLimits(Coupled quantity) const {
    // A deviation may span the whole range of its quantity, either way.
    ValueRange range = PHASE_LIMITS;
    if (quantity == Coupled::Voltage) {
        range = isHighBandwidth() ? highBandwidthAmplitudes(0) : amplitudeRange(FULL_SWING, 0);
    } else if (quantity == Coupled::Frequency) {
        range = {1, 1};
        if (const CApiSource* source = findSource(m_s32ApiChannel))
            source->ApiSourceModel_Gets64SinFreqMax(range.max);
    }
    return {range.min - range.max, range.max - range.min};
}

ValueRange CApiSyncTrack::ratioLimits(Coupled quantity) {
    const s64 one = unitRatio(quantity);
    if (quantity != Coupled::Voltage || !isHighBandwidth())
        return {1, one * one};
    const ValueRange amplitudes = highBandwidthAmplitudes(0);
    return {one * amplitudes.min / amplitudes.max, one * amplitudes.max / amplitudes.min};
}
