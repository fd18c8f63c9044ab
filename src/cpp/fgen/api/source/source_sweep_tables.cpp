// The sweep table for the FPGA, and the lists of frequencies from which the flatness compensation is built.
#include "fgen/api/source/source.h"

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/ivifgen/ivifgen.h"

#include <algorithm>
#include <cmath>

namespace {

static_assert(CApiSource::SWEEP_POINTS == CApiSweep::TABLE_POINTS);
static_assert(CApiSource::COMPENSATION_POINTS == CApiMod::WAVE_POINTS);

s32 usableSteps(s32 steps) {
    return std::clamp(steps, CApiSweep::STEP_MIN, CApiSweep::STEP_MAX);
}

} // namespace

void CApiSource::ApiSourceSweepWaveGenerate() {
    CApiCalibration* calibration = findCalibration(em_ApiChanId);
    if (calibration == nullptr)
        return;
    const SweepSpan span{.startFreq = m_freq->m_s64SweepStartFreq, .stopFreq = m_freq->m_s64SweepStopFreq};
    if (m_sweep->m_emSweepType == SWEEP_LINEAR)
        sweepLinearWaveGenerate(m_as64sweepWave, span);
    else if (m_sweep->m_emSweepType == SWEEP_LOG)
        sweepLogWaveGenerate(m_as64sweepWave, span);
    else if (m_sweep->m_emSweepType == SWEEP_STEP)
        sweepStepWaveGenerate(m_as64sweepWave, span, usableSteps(m_sweep->m_s32Step));
    {
        const GenerationPause pause(m_s32ViCard, m_s32IviChan);
        IviFgen_WaveformLoadSweepWaveform(m_s32ViCard, m_s32IviChan, m_as64sweepWave);
    }
    calibration->ApiCalibration_ParamAdjust(saturatingAdd(span.startFreq, span.stopFreq) / 2, m_vol->m_s64Ampl,
                                            m_vol->m_s64Offset, m_phase->m_s64Phase);
}

void CApiSource::sweepLinearFreqGenerate(s64 start, s64 stop) {
    sweepStepFreqGenerate(start, stop, CApiSweep::TABLE_POINTS);
}

void CApiSource::sweepLogFreqGenerate(s64 start, s64 stop) {
    const u64 highest = saturate<u64>(std::max(start, stop));
    const f64 firstExponent = std::log10(static_cast<f64>(start));
    const f64 exponentStep = std::log10(static_cast<f64>(stop) / static_cast<f64>(start)) / (SWEEP_POINTS - 1);
    for (size_t i = 0; i < SWEEP_POINTS; ++i) {
        // Single precision is enough to look up a coefficient, but it can round past the end of the sweep.
        const auto exponent = static_cast<f32>(std::fma(static_cast<f64>(i), exponentStep, firstExponent));
        m_au64SweepWaveData[i] = std::min(toInteger<u64>(std::pow(10.0F, exponent)), highest);
    }
}

void CApiSource::sweepStepFreqGenerate(s64 start, s64 stop, s32 steps) {
    const auto count = static_cast<size_t>(usableSteps(steps));
    const s64 width = toInteger<s64>(static_cast<f64>(saturatingSubtract(stop, start)) / static_cast<f64>(count - 1));
    auto point = m_au64SweepWaveData.begin();
    s64 frequency = start;
    for (size_t step = 0; step < count; ++step) {
        const size_t points = SWEEP_POINTS / count + (step < SWEEP_POINTS % count ? 1 : 0);
        point = std::fill_n(point, points, saturate<u64>(frequency));
        frequency = saturatingAdd(frequency, width);
    }
}

void CApiSource::modFmFreqGenerate(s64 center, s64 deviation) {
    std::ranges::transform(m_mod->m_as16ModeWave, m_au64FmWaveData.begin(), [&](s16 sample) {
        const f64 swing = std::clamp(static_cast<f64>(sample) / SIGNED_CODE_MAX, -1.0, 1.0);
        return toInteger<u64>(std::fma(swing, static_cast<f64>(deviation), static_cast<f64>(center)));
    });
}

void CApiSource::modFskFreqGenerate(s64 firstHalf, s64 secondHalf) {
    const auto middle = std::fill_n(m_au64FmWaveData.begin(), COMPENSATION_POINTS / 2, saturate<u64>(firstHalf));
    std::fill(middle, m_au64FmWaveData.end(), saturate<u64>(secondHalf));
}
