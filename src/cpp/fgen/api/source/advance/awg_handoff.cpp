#include "fgen/api/source/advance/awg_handoff.h"

#include "fgen/api/source/advance/playback_clock.h"
#include "fgen/api/source/advance/wave_file.h"
#include "fgen/ivifgen/ivifgen.h"
#include "utility/utility.h"

#include <cmath>

namespace {

constexpr s64 PIECE_SAMPLES = 4800 * AWG_UNIT_SAMPLES;
constexpr f64 FILE_SAMPLE_SCALE = 0.99;

} // namespace

s64 driverEdgeTime(s64 edge) {
    constexpr f64 PS_PER_COUNT = 100;
    const f64 ramp = std::trunc(static_cast<f64>(edge) * PS_PER_COUNT / EDGE_SHARE);
    return toInteger<s64>(std::round(ramp / PS_PER_COUNT) * PS_PER_COUNT);
}

void AwgOutput::setClock(const AwgClock& clock) const {
    constexpr int WORK_MODE = 0;
    constexpr int MARKER_RESOLUTION = 0;
    IviFgen_ConfigureAwgSfu(card, channel, WORK_MODE, clock.filter, clock.rate, clock.edge, MARKER_RESOLUTION);
}

void AwgOutput::setArbFlag(bool on) const {
    IviFgen_ConfigureAwgArbFlag(card, channel, on);
}

void AwgOutput::setWaitLevel(AwgAnalogWaitType level) const {
    IviFgen_ConfigureAnalogLevel(card, channel, ANALOG_WAIT_CENTER, level);
}

void AwgOutput::loadList(std::span<const u16> descriptors) const {
    IviFgen_WaveformLoadListData(card, channel, descriptors);
}

void AwgOutput::loadBlock(std::span<const u16> block) const {
    IviFgen_WaveformLoadSquenceWaveform(card, channel, block);
}

void AwgOutput::load(const CApiAwgItem& item) const {
    loadList(item.seqDatas);
    loadBlock(item.seqwaveDate2IVI);
}

AwgHandOff::AwgHandOff(AwgOutput output)
    : m_output(output), m_wasGenerating(IviFgen_GetAbortGeneration(output.card, output.channel) > 0) {
    if (m_wasGenerating)
        IviFgen_AbortGeneration(m_output.card, m_output.channel, false);
}

AwgHandOff::~AwgHandOff() {
    if (m_wasGenerating)
        IviFgen_AbortGeneration(m_output.card, m_output.channel, true);
    if (m_otherHalfStopped)
        IviFgen_AbortGeneration(m_output.card, DRV_CH2, true);
}

void AwgHandOff::write(const std::function<void(const AwgOutput&)>& writes) {
    writes(m_output);
    mirror(writes);
}

void AwgHandOff::mirror(const std::function<void(const AwgOutput&)>& writes) {
    if (!isAmplified())
        return;
    if (m_wasGenerating && !std::exchange(m_otherHalfStopped, true))
        IviFgen_AbortGeneration(m_output.card, DRV_CH2, false);
    writes({m_output.card, DRV_CH2});
}

ApiStatus AwgHandOff::loadPieces(s64 count, const PieceReader& read) {
    ApiStatus status = API_OK;
    std::vector<s16> piece;
    for (s64 handed = 0; handed < count; handed += PIECE_SAMPLES) {
        piece.resize(static_cast<size_t>(std::min(PIECE_SAMPLES, count - handed)));
        if (read(piece) != 0) {
            piece.assign(piece.size(), 0);
            status = API_ERROR;
        }
        const u32 address = awgAddress(static_cast<TDrvChanEnum>(m_output.channel), handed);
        const std::vector<u16> block = buildAwgBlock(address, piece, FILE_SAMPLE_SCALE);
        write([&](const AwgOutput& output) { output.loadBlock(block); });
    }
    return status;
}

ApiStatus AwgHandOff::loadRawFile(const AwgFileWave& wave) {
    u64 offset = 0;
    return loadPieces(wave.getU32WaveSizeFromFile(), [&](std::span<s16> piece) {
        return LoadAWGWaveS16DatasByPiece(wave.getStrWaveFileName(), std::exchange(offset, offset + piece.size()),
                                          piece);
    });
}
