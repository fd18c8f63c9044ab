// The way of a channel's basic settings to the driver. Every hand-off starts afresh from the stored parameters.
#include "fgen/api/calibration/calibration.h"
#include "fgen/api/memory/memory.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/iq/iq.h"
#include "fgen/api/source/advance/mtone/mtone.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/pulse_verify.h"
#include "fgen/api/source/function/wavegenerate/basic_waves.h"
#include "fgen/api/source/harmonic/harmonic.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/range_check.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/timing.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/ivifgen/ivifgen.h"
#include "utility/utility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Programs a channel's carrier from its stored parameters. ApiFunction2Drv copies frequency,
// amplitude, offset and phase into a Signal, sends the square or pulse shape to the driver, lets
// fitToMode replace the values that the current mode needs differently, and hands the result to
// the calibration. Only the copy is adjusted, so the user's four values survive a change of mode.
// ApiHarmonic2Drv is a separate path that fills the carrier table and stores its peak; it has to
// run first, because a continuous harmonic wave takes its amplitude from that peak.
constexpr s64 FREQUENCY_FOR_ZERO = KILOHERTZ;

constexpr f64 NOMINAL_TRANSITION = CApiFunction::DEFAULT_TRANSITION; // 1e-11 s
constexpr f64 NOMINAL_PULSE_EDGE = 150.0;                            // what the pulse generator needs for that, 1e-11 s
// Equals 10 MHz. The gain in continuousSquareToDriver is this value over the frequency, so
// doubling the frequency halves the gain.
constexpr f64 UNIT_GAIN_FREQUENCY = 1e13; // µHz at which a plain sine has the nominal transition

/// What the calibration corrects and programs.
struct Signal {
    s64 frequency;
    s64 amplitude;
    s64 offset;
    s64 phase;

    void handTo(CApiCalibration& calibration) const {
        calibration.ApiCalibration_ParamAdjust(frequency, amplitude, offset, phase);
    }
};

// The detour through floating point is exact only for values up to 2^53.
s64 scaled(s64 value, f64 factor) {
    return toInteger<s64>(static_cast<f64>(value) * factor);
}

// Two ways to make the square: a fast one above the limit only leaves gain and offset coefficients
// in the voltage object, every other one is programmed as a pulse.
void continuousSquareToDriver(CApiSource& source, s64 frequency) {
    const CApiFunction& function = *source.m_func;
    const auto transition = static_cast<f64>(function.m_s64SquTranTime);
    if (function.m_bSquFastTranStatus && frequency > cal::SQUARE_PULSE_LIMIT) {
        // Places the switching point on the sine. A duty of 50 % gives pi/2, so sin is 1 and cos
        // 0: no extra gain, no offset. A duty of 25 % gives 3/4 pi: the gain grows by 1/0.707
        // because the sine is flatter there, and the offset becomes -0.707 of SIGNED_CODE_MAX. The
        // duty must lie strictly between 0 and FULL_DUTY, as the sine vanishes at both ends.
        const f64 angle = std::numbers::pi * (FULL_DUTY - function.m_s32SquDuty) / FULL_DUTY;
        source.m_vol->m_f64SquareVoltCofe =
            UNIT_GAIN_FREQUENCY / (static_cast<f64>(frequency) * std::sin(angle)) * (NOMINAL_TRANSITION / transition);
        source.m_vol->m_s32OffsetCofe = toInteger<s32>(std::cos(angle) * SIGNED_CODE_MAX);
        return;
    }
    // The f64 forces a floating-point quotient; two integers would be truncated.
    constexpr f64 TRANSITION_PER_TIME = f64{TRANSITION_RATIO} / TIME_RATIO;
    // Edges grow in proportion to the transition: the nominal one asks for 150 units of 1e-11 s,
    // which is 1.5 ns, and twice the nominal one for 3 ns. The division by TRANSITION_PER_TIME
    // converts to the pulse generator's time unit.
    const s64 edge = function.m_bSquFastTranStatus
                         ? toInteger<s64>(transition / TRANSITION_PER_TIME / NOMINAL_TRANSITION * NOMINAL_PULSE_EDGE)
                         : SHORTEST_EDGE;
    // High time of one period: a duty of half FULL_DUTY gives half the period.
    const s64 width = scaled(source.m_freq->m_s64Period, static_cast<f64>(function.m_s32SquDuty) / FULL_DUTY);
    IviFgen_ConfigurePulse(source.m_s32ViCard, source.m_s32IviChan, edge, edge, width, frequency);
}

/// Square and pulse; the table of any other waveform was loaded when it was selected.
void shapeToDriver(CApiSource& source, s64 frequency) {
    // A square in advanced mode matches no branch, since playsSquareFromTable is false there and
    // the mode is not continuous; nothing is sent for it.
    CApiFunction& function = *source.m_func;
    if (function.m_function == BASIC_WAVE_PULSE) {
        IviFgen_ConfigurePulse(source.m_s32ViCard, source.m_s32IviChan, function.m_s64PluLeading,
                               function.m_s64PluTrailing, function.m_s64PulWidth, frequency);
    } else if (function.m_function == BASIC_WAVE_SQU && source.playsSquareFromTable()) {
        function.buildSquareTable();
        function.reloadTable();
    } else if (function.m_function == BASIC_WAVE_SQU && source.m_s32Mode == API_MODE_CONT) {
        continuousSquareToDriver(source, frequency);
    }
}

/// The output must be programmed for the envelope's peak, which ASK, SUM and AM can lift above the carrier.
void fitToModulation(CApiSource& source, Signal& signal) {
    // The first active modulation in this order wins. PWM leaves the signal alone and only has its
    // deviation applied again; with none of the four active the signal stays as it was.
    const CApiMod& mod = *source.m_mod;
    if (mod.m_ask->m_bAskState)
        signal.amplitude = mod.m_ask->peakAmplitude(signal.amplitude);
    else if (mod.m_sum->m_bSumState)
        signal.amplitude = mod.m_sum->peakAmplitude(signal.amplitude);
    else if (mod.m_am->m_bAmState)
        signal.amplitude = mod.m_am->peakAmplitude(signal.amplitude);
    else if (mod.m_pwm->m_bPwmState)
        reapplyPwmDeviation(source);
}

bool playsIq(const CApiSource& source) {
    // The mode has to be tested too, because carriesIq looks at the IQ flag whatever the mode is.
    return source.m_s32Mode == API_MODE_ADVANCE && source.carriesIq();
}

// IQ takes precedence, so the two are never true together.
bool playsMultiTone(const CApiSource& source) {
    return source.playsAdvanced(API_ADVANCETYPE_MTONE) && !playsIq(source);
}

void fitToMode(CApiSource& source, Signal& signal) {
    const CApiVoltage& voltage = *source.m_vol;
    switch (source.m_s32Mode) {
    case API_MODE_CONT:
        // DC needs no swing and gets the smallest amplitude; a harmonic wave gets the peak that
        // buildHarmonicTable stored.
        if (source.m_func->m_function == BASIC_WAVE_DC)
            signal.amplitude = SMALLEST_AMPLITUDE;
        else if (source.m_func->m_function == BASIC_WAVE_HARM)
            signal.amplitude = voltage.m_s64HarmAmplMax;
        break;
    case API_MODE_MOD:
        fitToModulation(source, signal);
        break;
    case API_MODE_SWEEP:
        // A sweep is calibrated for the middle of its range: from 1 kHz to 3 kHz that is 2 kHz.
        if (source.m_sweep->m_bSweepEnState)
            signal.frequency = (source.m_freq->m_s64SweepStartFreq + source.m_freq->m_s64SweepStopFreq) / 2;
        break;
    case API_MODE_BURST:
        if (source.m_burst->m_bBurstState)
            signal.phase = source.m_burst->m_s64BurPhase;
        break;
    case API_MODE_ADVANCE:
        // The IQ centre is stored in a unit coarser by FREQ_RATIO; the multiplication saturates
        // instead of overflowing. Multi-tone scales the amplitude and caps it at the channel's
        // maximum.
        if (playsIq(source))
            signal.frequency = saturatingMultiply(source.m_advance->m_iq->m_s64Center, FREQ_RATIO);
        else if (playsMultiTone(source))
            signal.amplitude =
                std::min(scaled(signal.amplitude, source.m_advance->m_MTone->getVoltRadio()), voltage.m_s64AmplMax);
        break;
    }
}

const CApiMemory* findMemory() {
    return CApiBase::findQuietly<CApiMemory>(SERV_ID_MEMORY);
}

} // namespace

// True in modulation, sweep and burst, false in advanced mode. In continuous mode the memory
// service's flag decides, and without that service the answer is false.
bool CApiSource::playsSquareFromTable() const {
    if (m_s32Mode != API_MODE_CONT)
        return m_s32Mode != API_MODE_ADVANCE;
    const CApiMemory* memory = findMemory();
    return memory != nullptr && !memory->bEn4Usr2SquareLimtAmpl;
}

bool CApiSource::playsAdvanced(TApiAdvanceTypeEnum kind) const {
    return m_s32Mode == API_MODE_ADVANCE && m_advance->m_euAdvanceType == kind;
}

bool CApiSource::carriesIq() const {
    return m_advance->m_iq->m_bIQState;
}

ApiStatus CApiSource::ApiFunction2Drv() {
    CApiCalibration* calibration = findCalibration(em_ApiChanId);
    CApiOutput* output = findOutput(em_ApiChanId);
    // All services are looked up before anything is touched, so a missing one leaves the driver as
    // it was.
    if (calibration == nullptr || output == nullptr || findMemory() == nullptr)
        return API_ERROR;

    // A stored frequency of zero is replaced in the copy only.
    Signal signal{m_freq->m_s64Freq != 0 ? m_freq->m_s64Freq : FREQUENCY_FOR_ZERO, m_vol->m_s64Ampl, m_vol->m_s64Offset,
                  m_phase->m_s64Phase};
    // Judged by the channel's own frequency, before fitToMode may put a sweep or IQ centre in its
    // place.
    if (signal.frequency > cal::NCO_THRESHOLD && output->m_bDebState)
        output->ApiOutput_SetDebState(false);
    shapeToDriver(*this, signal.frequency);

    const bool arbitraryOrDc = m_func->m_function == BASIC_WAVE_ARB || m_func->m_function == BASIC_WAVE_DC;
    syncSignalToDriver((arbitraryOrDc && m_s32Mode == API_MODE_CONT) || playsAdvanced(API_ADVANCETYPE_ARB));

    // Must come before handTo, which would otherwise program the unadjusted values.
    fitToMode(*this, signal);
    signal.handTo(*calibration);
    // With an amplified multi-tone on the card's first output, the partner's calibration gets the
    // same signal.
    if (playsMultiTone(*this) && m_s32IviChan == DRV_CH1 && isAmplified()) {
        if (CApiCalibration* partner = findCalibration(cardPartnerOf(em_ApiChanId)))
            signal.handTo(*partner);
    }

    if (output->m_bOnOff)
        IviFgen_AbortGeneration(m_s32ViCard, m_s32IviChan, true);
    return API_OK;
}

void CApiSource::workModeToDriver() const {
    IviFgen_ConfigureOutputWorkMode(m_s32ViCard, m_s32IviChan,
                                    m_s32Mode == API_MODE_ADVANCE ? DRV_WORK_MODE_AWG : DRV_WORK_MODE_DDS);
}

void CApiSource::syncSignalToDriver(bool arbitrarySync) const {
    const CApiOutput* output = findOutput(em_ApiChanId);
    if (output == nullptr)
        return;
    // The polarity is the only argument that differs between the two calls below.
    const auto configure = [&](bool polarity) {
        IviFgen_ConfigureOutputSyncSignal(m_s32ViCard, m_s32IviChan, output->m_bSync, output->m_bTrig, polarity,
                                          m_sweep->m_bMark, saturate<int>(m_sweep->m_s64MarkCount), arbitrarySync);
    };
    if (output->m_bSync)
        configure(output->m_bSyncPolarity);
    // With sync and trigger both on, this second call makes the trigger's slope the polarity that
    // remains.
    if (output->m_bTrig)
        configure(output->m_btrigSlope);
}

void CApiSource::buildHarmonicTable() {
    const CApiHarmonic& harmonic = *m_harmonic;
    CarrierTable& table = m_func->m_as16carrierWave;
    // Clearing first means that a type matching neither branch leaves a silent table and a peak of
    // 0.
    table.fill(0);
    s64 peak = 0;
    if (harmonic.m_euHarmonicType == HARM_ORDER) {
        peak = harmOrderWaveGenerate(table, harmonic.highestHarmonic(), m_vol->m_s64Ampl,
                                     harmonic.m_s64HarmonicOrderAmpl, harmonic.m_s64HarmonicOrderPhase);
    } else if (harmonic.m_euHarmonicType == HARM_COMBINE) {
        std::array<s64, HIGHEST_HARMONIC> amplitudes{};
        std::array<s64, HIGHEST_HARMONIC> phases{};
        for (size_t i = 0; i < amplitudes.size(); ++i) {
            amplitudes[i] = harmonic.m_HarmonicItems[i].HarmonicAmpl;
            phases[i] = harmonic.m_HarmonicItems[i].HarmonicPhase;
        }
        peak = harmCombineWaveGenerate(table, harmonic.m_u32UserHarmonic, m_vol->m_s64Ampl, amplitudes, phases);
    }
    // ApiFunction2Drv uses this as an amplitude, so it is kept within the channel's limits.
    m_vol->m_s64HarmAmplMax = checkValue(peak, {m_vol->m_s64AmplMin, m_vol->m_s64AmplMax}).value;
}

ApiStatus CApiSource::ApiHarmonic2Drv() {
    if (m_func->m_function == BASIC_WAVE_HARM) {
        buildHarmonicTable();
        m_func->reloadTable();
    }
    return API_OK;
}
