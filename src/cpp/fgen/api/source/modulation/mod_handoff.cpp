// From the settings of a modulation type to the driver.
#include "fgen/api/source/modulation/modulation.h"

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/ivifgen/ivifgen.h"
#include "include/type/numeric.h"

namespace {

struct TypeTraits {
    int (*enable)(int card, int channel, bool on);
    int (*selectSource)(int card, int channel, int source);
    bool keyed;
    bool raisesPeak; ///< the output stage is set for the signal's peak, not for the carrier's amplitude
};

// clang-format off
constexpr std::array<TypeTraits, MOD_NONE> TRAITS{{
    // In the order of TModTypeEnum.                        keyed  raisesPeak
    {IviFgen_ConfigureAMEnable,  IviFgen_ConfigureAMSource,  false, true},
    {IviFgen_ConfigureFMEnable,  IviFgen_ConfigureFMSource,  false, false},
    {IviFgen_ConfigurePMEnable,  IviFgen_ConfigurePMSource,  false, false},
    {IviFgen_ConfigureSUMEnable, IviFgen_ConfigureSUMSource, false, true},
    {IviFgen_ConfigureASKEnable, IviFgen_ConfigureASKSource, true,  true},
    {IviFgen_ConfigureFSKEnable, IviFgen_ConfigureFSKSource, true,  false},
    {IviFgen_ConfigurePSKEnable, IviFgen_ConfigurePSKSource, true,  false},
    {IviFgen_ConfigurePWMEnable, IviFgen_ConfigurePWMSource, false, false},
}};
// clang-format on

/// One of ASK's two levels as the driver takes it: a share of the larger one.
s64 shareOfPeak(s64 level, s64 peak) {
    constexpr f64 WHOLE = 100'000;
    return toInteger<s64>(static_cast<f64>(level) / static_cast<f64>(peak) * WHOLE);
}

/// The deviation follows whichever of width and duty the pulse holds.
s64 widthDeviation(const CApiPWM& pwm, const CApiSource& source) {
    return source.m_func->m_bHold ? pwm.m_s64PwmDevWidth
                                  : CApiPWM::veriPulseDuty2Width(pwm.m_s64PwmDutyDev, source.m_freq->m_s64Period);
}

} // namespace

void CApiMod::handOff(TModTypeEnum type) {
    if (type < MOD_AM || type >= MOD_NONE)
        return;
    const CApiSource* source = modulatingSource();
    if (source == nullptr || !isOn(type)) {
        stop(type);
        return;
    }
    // The types share one modulator: stopping the other one later would stop this one too.
    if (m_euPlayingType != MOD_NONE && m_euPlayingType != type)
        stop(m_euPlayingType);
    play(type, *source);
}

const CApiSource* CApiMod::modulatingSource() const {
    const CApiSource* source = findSource(channel());
    // A sweep holds the modulator until it is switched off, which a change of mode does only after storing the mode.
    const bool modulating = source != nullptr && source->m_s32Mode == API_MODE_MOD && !source->m_sweep->m_bSweepEnState;
    return modulating ? source : nullptr;
}

void CApiMod::play(TModTypeEnum type, const CApiSource& source) {
    const TypeTraits& traits = TRAITS[type];
    m_euPlayingType = type;
    m_bNoisePlaying = shapeOf(type) == MOD_WAVE_NOISE;

    if (type == MOD_ASK)
        correctAmplitude(type, source);
    traits.enable(m_vi, m_euIviChan, true);
    traits.selectSource(m_vi, m_euIviChan, sourceOf(type));
    if (traits.keyed) {
        configureKey(type, source);
    } else if (traits.raisesPeak) {
        {
            const GenerationPause pause(m_vi, m_euIviChan);
            configureWave(type, shapeOf(type), source);
        }
        correctAmplitude(type, source);
    } else {
        configureWave(type, shapeOf(type), source);
    }
}

void CApiMod::stop(TModTypeEnum type) {
    const TypeTraits& traits = TRAITS[type];
    traits.enable(m_vi, m_euIviChan, false);
    if (type != m_euPlayingType)
        return;
    m_euPlayingType = MOD_NONE;

    // The disable leaves the noise source, the input selection and the output stage as the type had them.
    CApiSource* source = findSource(channel());
    if (source == nullptr)
        return;
    if (m_bNoisePlaying)
        configureWave(type, MOD_WAVE_SINE, *source);
    if (traits.keyed)
        IviFgen_ConfigureAdvExtModulationMode(m_vi, m_euIviChan, KEY_PORT_FRONT);
    if (traits.raisesPeak)
        source->ApiFunction2Drv();
}

void CApiMod::configureWave(TModTypeEnum type, TModShapeEnum shape, const CApiSource& source) const {
    const int card = m_vi;
    const int output = m_euIviChan;
    if (type == MOD_AM)
        IviFgen_ConfigureAMInternal(card, output, m_am->m_s64AmModFreq, m_am->m_bAmDSSC, m_am->m_s64AmDepth, shape);
    else if (type == MOD_FM)
        IviFgen_ConfigureFMInternal(card, output, m_fm->m_s64FmModFreq, m_fm->m_s64FmFreqDeviation, shape);
    else if (type == MOD_PM)
        IviFgen_ConfigurePMInternal(card, output, m_pm->m_s64PmModFreq, m_pm->m_s64PmPhaseDeviation, shape);
    else if (type == MOD_PWM)
        IviFgen_ConfigurePWMInternal(card, output, m_pwm->m_s64PwmModFreq, widthDeviation(*m_pwm, source), shape);
    else
        IviFgen_ConfigureSUMInternal(card, output, m_sum->m_s64SumFrequency, m_sum->m_s64SumScale, shape);
}

void CApiMod::configureKey(TModTypeEnum type, const CApiSource& source) const {
    const auto configure = [&](auto internal, TPolarityEnum polarity, auto... values) {
        const bool inverted = polarity == NEGATIVE;
        IviFgen_ConfigureAdvExtModulationMode(m_vi, m_euIviChan, settingsOf(type).port);
        internal(m_vi, m_euIviChan, values..., inverted);
        // A key at the rear comes in through the trigger logic, which has to pass it on undelayed.
        if (keysFromRear(type))
            IviFgen_ConfigureTriggerPara(m_vi, m_euIviChan, true, 1, 0, 0, inverted);
    };
    if (type == MOD_ASK) {
        const s64 amplitude = source.m_vol->m_s64Ampl;
        const s64 peak = m_ask->peakAmplitude(amplitude);
        configure(IviFgen_ConfigureASKInternal, m_ask->m_euAskPolarity, m_ask->m_s64AskModRate,
                  shareOfPeak(m_ask->m_s64AskModVoltage, peak), shareOfPeak(amplitude, peak));
    } else if (type == MOD_FSK) {
        configure(IviFgen_ConfigureFSKInternal, m_fsk->m_euFskPolarity, m_fsk->m_s64FskModRate, m_fsk->m_s64FskHopFreq);
    } else {
        configure(IviFgen_ConfigurePSKInternal, m_psk->m_euPskPolarity, m_psk->m_s64PskModRate, m_psk->m_s64PskPhase);
    }
}

void CApiMod::correctAmplitude(TModTypeEnum type, const CApiSource& source) const {
    CApiCalibration* calibration = findCalibration(channel());
    if (calibration == nullptr)
        return;
    const s64 amplitude = source.m_vol->m_s64Ampl;
    const s64 peak = type == MOD_AM    ? m_am->peakAmplitude(amplitude)
                     : type == MOD_ASK ? m_ask->peakAmplitude(amplitude)
                                       : m_sum->peakAmplitude(amplitude);
    calibration->ApiCalibration_ParamAdjust(source.m_freq->m_s64Freq, peak, source.m_vol->m_s64Offset,
                                            source.m_phase->m_s64Phase);
}
