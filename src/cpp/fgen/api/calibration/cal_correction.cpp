// The run-time correction: from the user's frequency, amplitude, offset and phase to the driver's values.
#include "fgen/api/calibration/calibration.h"

#include "fgen/api/memory/memory.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/ivifgen/ivifgen.h"
#include "include/type/numeric.h"
#include "utility/utility.h"

#include <algorithm>
#include <cmath>

using namespace cal;

namespace {

constexpr f64 DEFAULT_OFFSET_CODE = 20'000;

/// A fast square's amplitude is set by the front end's trim, so its digital gain is fixed.
constexpr s64 SQUARE_COEFFICIENT = 90'000;
constexpr s32 SQUARE_OFFSET_LIMIT = 32'766;

/// The edge register has eight integer bits; its fraction survives the clamp.
f64 limitedEdge(f64 edge) {
    constexpr f64 MAX_WHOLE = 255;
    if (edge >= MAX_WHOLE + 1) {
        f64 whole = 0;
        return MAX_WHOLE + std::modf(edge, &whole);
    }
    return edge > 0 ? edge : 0;
}

s64 rounded(f64 trim) {
    return toInteger<s32>(trim + 0.5);
}

/// The values that every waveform hands to the driver.
struct Signal {
    s64 frequency = 0;
    s64 phase = 0;
    s64 offset = 0;
    s64 offsetCorrection = 0;
};

/// What a fast square adds to them.
struct Square {
    s64 amplitude = 0;
    s32 amplitudeTrim = 0;
    s32 offsetTrim = 0;
};

void programSquare(const CApiCalibration& service, const Signal& signal, const Square& square) {
    IviFgen_ConfigureSquare(service.m_s32ViCard, service.m_s32IVIChannelId, square.amplitude, SQUARE_COEFFICIENT,
                            signal.offsetCorrection, signal.offset, signal.frequency, signal.phase,
                            service.m_f64SquEdge, true, signal.frequency <= SQUARE_PULSE_LIMIT, square.offsetTrim,
                            square.amplitudeTrim);
}

void programStandard(const CApiCalibration& service, const Signal& signal, s64 amplitude, f64 coefficient,
                     TBasicWaveTypeEnum wave) {
    IviFgen_ConfigureStandardWaveform(service.m_s32ViCard, service.m_s32IVIChannelId, amplitude,
                                      toInteger<s64>(coefficient), signal.offsetCorrection, signal.offset,
                                      signal.frequency, signal.phase, wave);
}

/// One hand-off of a channel's basic settings.
class HandOff {
public:
    /// With the output types HBW and AMP two paths share the amplitude, and with AMP the offset too.
    HandOff(CApiCalibration& service, const CApiSource& source, CApiOutput& output, const Signal& wanted, s64 amplitude)
        : m_cal(service), m_source(source), m_output(output), m_signal(wanted),
          m_amplitude(isSingleEnded() ? amplitude : amplitude / 2), m_wave(source.m_func->m_function) {
        if (isAmplified())
            m_signal.offset /= 2;
        m_vpeak = peakVoltage(m_amplitude, m_signal.offset);
    }

    void run() {
        correctOffset();
        // The advanced waveforms have no one frequency.
        const s64 frequency = mode() == API_MODE_ADVANCE ? LOW_BAND_END : m_signal.frequency;
        m_coefficient = m_cal.calibration_AmplAdjust(frequency, m_amplitude, m_signal.offset);
        m_driveAmplitude = isHighBandwidth() ? m_amplitude * 2 : m_amplitude;

        if (playsFastSquare(m_source)) {
            m_square = fastSquare();
            programSquare(m_cal, m_signal, *m_square);
        } else {
            const bool isMovingSquare =
                m_wave == BASIC_WAVE_SQU && mode() != API_MODE_CONT && mode() != API_MODE_ADVANCE;
            if (!isMovingSquare)
                adaptStandardWaveform();
            program(m_driveAmplitude);
        }
        followNco();
    }

private:
    TApiSysModeEnum mode() const { return m_source.m_s32Mode; }
    bool inNcoBand() const { return m_signal.frequency > NCO_THRESHOLD; }
    bool isSmall() const { return !isHighBandwidth() && m_vpeak <= DIRECT_PEAK_MAX && m_amplitude <= SMALL_AMPLITUDE; }
    bool isOnGainStep() const { return isHighBandwidth() && m_amplitude == HBW_STEP_AMPLITUDE; }

    /// The amplitude whose analog gain is in use.
    s64 lookupAmplitude() const {
        if (isSmall() && m_source.m_func->m_function != BASIC_WAVE_SQU)
            return SMALL_AMPLITUDE;
        return isOnGainStep() ? m_amplitude + 1 : m_amplitude;
    }

    s64 forLoad(s64 voltage) const {
        return toInteger<s64>(m_cal.innerCalVal(m_vpeak, m_output.m_s64HighLoad, static_cast<f64>(voltage)));
    }

    void program(s64 amplitude) const { programStandard(m_cal, m_signal, amplitude, m_coefficient, m_wave); }

    /// The high-bandwidth path makes its offset in the front end.
    void correctOffset() {
        m_signal.offset = forLoad(m_signal.offset);
        if (!isHighBandwidth()) {
            m_signal.offsetCorrection = toInteger<s64>(m_cal.calibration_OffsetAdjust(m_amplitude, m_signal.offset));
            return;
        }
        const s64 half = m_signal.offset / 2;
        const f64 code = inNcoBand() ? m_cal.calibration_HbwOffsetAdjust(lookupAmplitude(), half)
                                     : m_cal.calibration_DiffOffsetAdjust(lookupAmplitude(), half);
        IviFgen_AttrKavelOffset_WriteDevice(m_cal.m_s32ViCard, m_cal.m_s32IVIChannelId,
                                            static_cast<int>(toInteger<u32>(code)));
    }

    void adaptStandardWaveform() {
        if (mode() == API_MODE_SWEEP)
            m_signal.phase = 0;
        if (isSmall())
            m_coefficient *= static_cast<f64>(m_amplitude) / SMALL_AMPLITUDE;
        else if (isOnGainStep())
            m_driveAmplitude = (m_amplitude + 1) * 2;
        if (m_wave == BASIC_WAVE_SQU && mode() == API_MODE_CONT)
            m_wave = BASIC_WAVE_PULSE;
    }

    Square fastSquare() {
        const s64 frequency = m_signal.frequency;
        const CApiVoltage& voltage = *m_source.m_vol;
        const f64 edge = isHighBandwidth() ? m_cal.squDiffEdgeCalVal(frequency) : m_cal.squEdgeCalVal(frequency);
        const s32 trim = isHighBandwidth() ? m_cal.squDiffOffsetCalVal(frequency) : m_cal.squOffsetCalVal(frequency);
        m_cal.m_f64SquEdge = limitedEdge(edge * voltage.m_f64SquareVoltCofe);
        m_cal.m_s32SquOffset =
            std::clamp(saturatingAdd(trim, voltage.m_s32OffsetCofe), -SQUARE_OFFSET_LIMIT, SQUARE_OFFSET_LIMIT);

        Square square = isHighBandwidth() ? highBandwidthSquare() : singleEndedSquare();
        square.amplitudeTrim = std::max(square.amplitudeTrim, 0);
        square.offsetTrim = m_cal.m_s32SquOffset;
        return square;
    }

    Square highBandwidthSquare() const {
        const s64 amplitude = isOnGainStep() ? m_amplitude + 2 : m_amplitude;
        return {amplitude, saturate<s32>(rounded(m_cal.calibration_SquDiffAmplAdjust(amplitude, m_signal.offset)))};
    }

    Square singleEndedSquare() const {
        const auto trimAt = [this](s64 amplitude) {
            return rounded(m_cal.calibration_SquAmplAdjust(amplitude, m_signal.offset));
        };
        const s64 loaded = forLoad(m_amplitude);
        if (m_amplitude != DIRECT_AMPLITUDE_MAX && m_amplitude < MAX_AMPLITUDE) {
            const f64 loadRatio = static_cast<f64>(loaded) / static_cast<f64>(m_amplitude);
            return {m_amplitude, toInteger<s32>(loadRatio * static_cast<f64>(trimAt(m_amplitude)))};
        }
        if (m_output.m_s64HighLoad != SOURCE_IMPEDANCE || m_amplitude > MAX_AMPLITUDE)
            return {loaded, saturate<s32>(trimAt(loaded))};

        // At the top of a path the load correction leads beyond the table: its last step is continued.
        constexpr s64 STEP = 100 * MILLIVOLT;
        const s64 below = m_amplitude - STEP;
        const s64 steps = saturatingSubtract(loaded, below) / STEP;
        const s64 trim = saturatingAdd(trimAt(below), saturatingMultiply(steps, trimAt(m_amplitude) - trimAt(below)));
        return {m_amplitude == MAX_AMPLITUDE ? loaded : m_amplitude, saturate<s32>(trim)};
    }

    void followNco() {
        if (!inNcoBand() && !m_cal.m_bNcoCalState) {
            if (m_cal.m_bNco)
                leaveNco();
        } else if (mode() != API_MODE_ADVANCE) {
            if (m_cal.m_bNco)
                retuneNco();
            else
                enterNco();
        }
    }

    bool isNoise() const { return m_wave == BASIC_WAVE_NOISE; }

    void switchNco(bool on) const { IviFgen_ConfigureNcoState(m_cal.m_s32ViCard, on); }

    void programThroughNco() const {
        IviFgen_ConfigureNcoFreq(m_cal.m_s32ViCard, m_signal.frequency);
        program(m_driveAmplitude);
        const f64 code = m_cal.calibration_HBWAmplAdjust(m_signal.frequency, lookupAmplitude());
        IviFgen_ConfigureNcoCode(m_cal.m_s32ViCard, toInteger<int>(code));
    }

    void enterNco() {
        m_cal.m_bNco = true;
        if (m_output.m_bOnOff) {
            m_output.ApiOutput_SetStatusNotSyncUI(false);
            if (!isNoise())
                m_coefficient = FULL_SCALE_COEFFICIENT;
            programThroughNco();
            m_output.ApiOutput_SetStatusNotSyncUI(true);
        } else {
            switchNco(true);
            programThroughNco();
        }
        leadNoisePastNco();
    }

    void retuneNco() {
        if (inNcoBand() && !isNoise())
            m_coefficient = FULL_SCALE_COEFFICIENT;
        switchNco(true);
        programThroughNco();
        leadNoisePastNco();
    }

    /// Noise has no carrier: with the NCO left on, the output would be a sine at the stored frequency.
    void leadNoisePastNco() const {
        if (!isNoise())
            return;
        switchNco(false);
        program(m_driveAmplitude);
    }

    void leaveNco() const {
        m_cal.m_bNco = false;
        const bool live = m_output.m_bOnOff;
        if (live)
            m_output.ApiOutput_SetStatusNotSyncUI(false);
        switchNco(false);
        // The driver writes only what changed: the detour makes it set the gains anew.
        if (live)
            program(m_driveAmplitude / 2);
        program(m_driveAmplitude);
        if (m_square)
            programSquare(m_cal, m_signal, *m_square);
        if (live)
            m_output.ApiOutput_SetStatusNotSyncUI(true);
    }

    CApiCalibration& m_cal;
    const CApiSource& m_source;
    CApiOutput& m_output;

    Signal m_signal;
    const s64 m_amplitude; ///< of one path
    s64 m_vpeak = 0;       ///< of one path, before any correction
    TBasicWaveTypeEnum m_wave;
    s64 m_driveAmplitude = 0;
    f64 m_coefficient = 0;
    std::optional<Square> m_square;
};

} // namespace

ApiStatus CApiCalibration::ApiCalibration_ParamAdjust(s64 frequency, s64 amplitude, s64 offset, s64 phase) {
    IviFgen_ConfigureAmplCal_WriteCallback(m_s32ViCard, m_s32IVIChannelId, amplitude);

    const CApiSource* source = findSource(m_s32ChannelId);
    CApiOutput* output = findOutput(m_s32ChannelId);
    if (!source || !output || !findService(SERV_ID_MEMORY))
        return API_ERROR;
    HandOff(*this, *source, *output, {frequency, phase, offset}, amplitude).run();
    return API_OK;
}

CAmplitudeCurve CApiCalibration::amplitudeCurve(s64 amplitude, s64 offset) const {
    const CApiSource* source = findSource(m_s32ChannelId);
    const CApiOutput* output = findOutput(m_s32ChannelId);
    return {*this,
            {.outputType = CApiUtility::getOutputType(),
             .load = output ? output->m_s64HighLoad : LOAD_HIGH_Z,
             .amplitude = amplitude,
             .offset = offset,
             .isNoise = source && source->m_func->m_function == BASIC_WAVE_NOISE}};
}

s64 CApiCalibration::amplitudeForOffset(s64 amplitude) const {
    const CApiSource* source = findSource(m_s32ChannelId);
    const bool isDc = source && source->m_func->m_function == BASIC_WAVE_DC && source->m_s32Mode != API_MODE_ADVANCE;
    return isDc ? MIN_AMPLITUDE : amplitude;
}

f64 CApiCalibration::calibration_OffsetAdjust(s64 amplitude, s64 offset) const {
    amplitude = amplitudeForOffset(amplitude);
    const CalLine line = offsetCalVal(peakVoltage(amplitude, offset), static_cast<f64>(amplitude));
    return static_cast<f64>(offset) * line.k + line.b;
}

f64 CApiCalibration::calibration_DiffOffsetAdjust(s64 amplitude, s64 offset) const {
    if (!m_CalSinDiffOffset.getCalState())
        return DEFAULT_OFFSET_CODE;
    return diffOffsetCalVal(static_cast<f64>(amplitudeForOffset(amplitude)), static_cast<f64>(offset));
}

f64 CApiCalibration::calibration_HbwOffsetAdjust(s64 amplitude, s64 offset) const {
    if (!m_CalSinHbwOffset.getCalState())
        return DEFAULT_OFFSET_CODE;
    return hbwOffsetCalVal(static_cast<f64>(amplitudeForOffset(amplitude)), static_cast<f64>(offset));
}

ApiStatus CApiCalibration::trySquare(std::optional<f64> edge, f64 offsetTrim) {
    const CApiSource* source = findSource(m_s32ChannelId);
    const CApiOutput* output = findOutput(m_s32ChannelId);
    const CApiMemory* memory = findService<CApiMemory>(SERV_ID_MEMORY);
    if (!source || !output || !memory)
        return API_ERROR;
    if (source->m_func->m_function != BASIC_WAVE_SQU || source->m_s32Mode != API_MODE_CONT)
        return API_OK;

    const CApiVoltage& voltage = *source->m_vol;
    const s64 offset = voltage.m_s64Offset;
    const Signal signal{source->m_freq->m_s64Freq, source->m_phase->m_s64Phase, offset,
                        toInteger<s64>(calibration_OffsetAdjust(voltage.m_s64Ampl, offset))};
    const s64 amplitude = toInteger<s64>(innerSquCalVal(peakVoltage(voltage.m_s64Ampl, offset), output->m_s64HighLoad,
                                                        static_cast<f64>(voltage.m_s64Ampl)));
    const f64 coefficient = calibration_SquAmplAdjust(amplitude, offset);
    if (edge)
        m_f64SquEdge = limitedEdge(*edge * voltage.m_f64SquareVoltCofe);

    if (memory->bEn4Usr2SquareLimtAmpl)
        programSquare(*this, signal,
                      {amplitude, toInteger<s32>(coefficient * FULL_SCALE_TRIM),
                       toInteger<s32>(offsetTrim + voltage.m_s32OffsetCofe)});
    else
        programStandard(*this, signal, amplitude, coefficient, BASIC_WAVE_SQU);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetSquEdgeValue(f64 edge) {
    return trySquare(edge, 0);
}

ApiStatus CApiCalibration::ApiCalibration_SetSquOffsetValue(f64 offset) {
    return trySquare(std::nullopt, offset);
}
