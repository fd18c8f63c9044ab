// The channel source's life cycle, and the steps that the routes of its setters are made of.
#include "fgen/api/source/source.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/harmonic/harmonic.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/voltage.h"
#include "utility/utility.h"

// The settings cannot be handed to the driver yet, since the output service is created after the source. They reach it
// with the power-on recall or the first setter.
CApiSource::CApiSource(const RString& name, int id, int slot)
    : CApiCore(name, id), em_ApiChanId(static_cast<ApiChan>(id)), m_s32IviChan(cardOutputOf(id)), m_s32ViCard(slot - 1),
      m_func(std::make_unique<CApiFunction>(em_ApiChanId, slot)), m_freq(std::make_unique<CApiFrequency>()),
      m_vol(std::make_unique<CApiVoltage>()), m_phase(std::make_unique<CApiPhase>()),
      m_mod(std::make_unique<CApiMod>(em_ApiChanId, slot)), m_burst(std::make_unique<CApiBurst>()),
      m_sweep(std::make_unique<CApiSweep>()), m_harmonic(std::make_unique<CApiHarmonic>()),
      m_advance(std::make_unique<CApiAdvance>(em_ApiChanId, slot)) {}

// Defined here and not in the header, where the parameter classes are only forward-declared:
// unique_ptr needs the complete types to delete them.
CApiSource::~CApiSource() = default;

void CApiSource::init() {
    m_advance->init();
}

void CApiSource::rst() {
    m_advance->rst();
}

bool CApiSource::acceptsChange() const {
    return !refusedAsFollower(em_ApiChanId);
}

// Runs all eight entries in list order. A route that names two steps leaves six value-initialized
// entries, which are None because None is the first enumerator, with value 0; it has to stay
// first.
void CApiSource::runSteps(const SetterSteps& steps) {
    for (const SetterStep step : steps)
        runStep(step);
}

// Whatever status a step returns is dropped, so a failing step neither stops the ones after it nor
// changes the setter's result. The switch has no default, which lets the compiler warn about an
// enumerator without a case.
void CApiSource::runStep(SetterStep step) {
    using enum SetterStep;
    const ApiChan channel = em_ApiChanId;
    // clang-format off
    switch (step) {
    case None:                break;
    case HarmonicToDriver:    ApiHarmonic2Drv(); break;
    case FunctionToDriver:    ApiFunction2Drv(); break;
    case TriggerToDriver:     ApiTrigger2Drv(); break;
    case BurstToDriver:       ApiBurst2Drv(); break;
    case SweepToDriver:       ApiSweep2Drv(); break;
    // With the sweep off the table is left alone, and so is the carrier, which building the table
    // would move to the sweep's centre.
    case SweepTableIfOn:      if (m_sweep->m_bSweepEnState) { ApiSourceSweepWaveGenerate(); } break;
    case SweepMarker:         ApiSourceSweepMarkPara(); break;
    case RebuildCompensation: isRebuildCompWave(); break;
    case CheckCoupling:       CheckCoupPara(channel); break;
    case CoupleFrequency:     ApiSourceBase_FreqCoupApply(); break;
    case CoupleVoltage:       ApiSourceBase_VoltCoupApply(); break;
    case CouplePhase:         ApiSourceBase_PhaseCoupApply(); break;
    case RenewCoupling:       renewCoupling(); break;
    case TrackBasic:          SendSyncTrack_ConfigureBaiscPara(channel); break;
    case TrackModulation:     SendSyncTrack_ConfigureModualtionPara(channel); break;
    case TrackBurst:          SendSyncTrack_ConfigureBurstPara(channel); break;
    case TrackSweep:          SendSyncTrack_ConfigureSweepPara(channel); break;
    case TrackTrigger:        SendSyncTrack_ConfigureTriggerPara(channel); break;
    case TrackOutput:         SendSyncTrack_ConfigureOutputPara(channel); break;
    case DiffBasic:           SendDiff_ConfigureBaiscPara(channel); break;
    case DiffModulation:      SendDiff_ConfigureModualtionPara(channel); break;
    case DiffBurst:           SendDiff_ConfigureBurstPara(channel); break;
    case DiffSweep:           SendDiff_ConfigureSweepPara(channel); break;
    case DiffTrigger:         SendDiff_ConfigureTriggerPara(channel); break;
    }
    // clang-format on
}

// Runs as the RenewCoupling step, in three stages whose order matters: retry this channel's own
// couplings, copy the outcome to the card partner, then apply it. Without a sync-track service
// there is nothing to renew.
void CApiSource::renewCoupling() {
    CApiSyncTrack* own = findSyncTrack(em_ApiChanId);
    if (own == nullptr)
        return;
    // Only couplings that are on are switched on again, which sends them through setCoupleState
    // once more under the new waveform. One that is off stays off.
    for (const Coupled quantity : ALL_COUPLED) {
        if (own->coupling(quantity).on)
            own->setCoupleState(quantity, true);
    }

    CApiSyncTrack* partner = findSyncTrack(cardPartnerOf(em_ApiChanId));
    // An amplified pair shares its coupling flags. They are copied after the retry, so the partner
    // gets the states as the retry left them, and they are written directly, without a
    // setCoupleState call on the partner.
    if (partner != nullptr && isAmplified()) {
        partner->m_bFrequencyCoupleState = own->m_bFrequencyCoupleState;
        partner->m_bVoltageCoupleState = own->m_bVoltageCoupleState;
        partner->m_bPhaseCoupleState = own->m_bPhaseCoupleState;
    }

    // The reference always goes on to the check; another channel does so only while it is
    // synchronized and has at least one coupling on. The nested list does not contain
    // RenewCoupling, so it does not lead straight back here.
    if (own->isReference() || (own->m_bChannelSync && own->anyCoupling()))
        runSteps({SetterStep::CheckCoupling, SetterStep::CoupleFrequency});
}
