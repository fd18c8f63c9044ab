// The output's gain depends on the frequency. While a sweep, FM or FSK moves the frequency, the FPGA evens the gain out
// with a table of amplitude factors that it steps through along with it.
#include "fgen/api/calibration/calibration.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/wavegenerate/sample_table.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/ivifgen/ivifgen.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

/// The positions in the key of a compensation table. The amplitude is not part of it.
enum KeyPosition : int {
    KEY_SWEEP_ON,
    KEY_SWEEP_TYPE,
    KEY_SWEEP_START,
    KEY_SWEEP_STOP,
    KEY_SWEEP_STEPS,
    KEY_FM_ON,
    KEY_FM_CARRIER,
    KEY_FM_DEVIATION,
    KEY_FM_SHAPE,
    KEY_FSK_ON,
    KEY_FSK_CARRIER,
    KEY_FSK_HOP,
    KEY_FSK_POLARITY,
    KEY_SIZE,
};

void listSweepFrequencies(CApiSource& source, const CArgument& key) {
    const s64 start = key[KEY_SWEEP_START].llVal;
    const s64 stop = key[KEY_SWEEP_STOP].llVal;
    const s32 type = key[KEY_SWEEP_TYPE].iVal;
    if (type == SWEEP_LINEAR)
        source.sweepLinearFreqGenerate(start, stop);
    else if (type == SWEEP_LOG)
        source.sweepLogFreqGenerate(start, stop);
    else if (type == SWEEP_STEP)
        source.sweepStepFreqGenerate(start, stop, key[KEY_SWEEP_STEPS].iVal);
}

/// The frequencies that the channel passes through; none if its frequency stands still.
std::span<const u64> listFrequencies(CApiSource& source, const CArgument& key) {
    if (key[KEY_SWEEP_ON].bVal) {
        listSweepFrequencies(source, key);
        return source.m_au64SweepWaveData;
    }
    if (key[KEY_FM_ON].bVal)
        source.modFmFreqGenerate(key[KEY_FM_CARRIER].llVal, key[KEY_FM_DEVIATION].llVal);
    else if (!key[KEY_FSK_ON].bVal)
        return {};
    else if (key[KEY_FSK_POLARITY].iVal == NEGATIVE)
        source.modFskFreqGenerate(key[KEY_FSK_CARRIER].llVal, key[KEY_FSK_HOP].llVal);
    else
        source.modFskFreqGenerate(key[KEY_FSK_HOP].llVal, key[KEY_FSK_CARRIER].llVal);
    return source.m_au64FmWaveData;
}

/// Each frequency's coefficient as a share of the largest, stretched over the whole table.
void fillFactors(std::span<u16> table, std::span<const u64> frequencies, const CAmplitudeCurve& curve) {
    std::vector<s64> coefficients;
    coefficients.reserve(frequencies.size());
    for (const u64 frequency : frequencies)
        coefficients.push_back(curve.at(static_cast<s64>(frequency)));

    const s64 largest = *std::max_element(coefficients.begin(), coefficients.end());
    const size_t repeats = table.size() / coefficients.size();
    for (size_t i = 0; i < table.size(); ++i) {
        const f64 share = largest > 0 ? static_cast<f64>(coefficients[i / repeats]) / static_cast<f64>(largest) : 0;
        table[i] = toInteger<u16>(share * SIGNED_CODE_MAX);
    }
}

} // namespace

void CApiSource::isRebuildCompWave() {
    const CApiFM& fm = *m_mod->m_fm;
    const CApiFSK& fsk = *m_mod->m_fsk;
    // The flags of FM and FSK count in every mode: selecting either type outside modulation switches its flag on, and
    // the table is ready when the channel modulates. Nothing but a sweep, FM and FSK reads the table.
    const bool sweeping = m_sweep->m_bSweepEnState;
    const bool fmOn = fm.m_bFmState;
    const bool fskOn = fsk.m_bFskState;
    if (!sweeping && !fmOn && !fskOn)
        return;

    // clang-format off
    const CArgument cNowCompWavePara{
        sweeping, m_sweep->m_emSweepType, m_freq->m_s64SweepStartFreq, m_freq->m_s64SweepStopFreq, m_sweep->m_s32Step,
        fmOn, m_freq->m_s64Freq, fm.m_s64FmFreqDeviation, fm.m_euFmModWave,
        fskOn, m_freq->m_s64Freq, fsk.m_s64FskHopFreq, fsk.m_euFskPolarity,
    };
    // clang-format on
    if (cNowCompWavePara == cCompWavePara)
        return;
    cCompWavePara = cNowCompWavePara;
    ApiCalibration_SetCompWaveData(cNowCompWavePara);
}

ApiStatus CApiSource::ApiCalibration_SetCompWaveData(const CArgument& key) {
    if (key.size() != KEY_SIZE)
        return API_ERR_INVALID_CONFIG;
    const CApiCalibration* calibration = findCalibration(em_ApiChanId);
    if (calibration == nullptr)
        return API_ERROR;
    const std::span<const u64> frequencies = listFrequencies(*this, key);
    if (frequencies.empty())
        return API_OK;

    fillFactors(m_au16CompWaveData, frequencies, calibration->amplitudeCurve(m_vol->m_s64Ampl));
    const GenerationPause pause(m_s32ViCard, m_s32IviChan);
    IviFgen_WaveformLoadCompensateWaveform(m_s32ViCard, m_s32IviChan, m_au16CompWaveData);
    return API_OK;
}
