// The hand-offs of the sequence and of arbitrary playback to the driver.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/awg_handoff.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"
#include "platform/pause.h"

namespace {

AwgClock clockOf(const CApiSequence& sequence) {
    return {sequence.GetSequenceFilter(), sequence.GetSequenceSampleRate(), driverEdgeTime(sequence.GetSequenceEdge())};
}

AwgClock clockOf(const CApiArb& arb) {
    return {arb.GetArbFilter(), arb.GetArbSRate(), driverEdgeTime(arb.GetArbEdge())};
}

void writeClock(const AwgOutput& output, const CApiArb& arb) {
    output.setClock(clockOf(arb));
    output.setArbFlag(false);
}

void writeClock(const AwgOutput& output, const AwgClock& sequenceClock) {
    output.setArbFlag(false);
    output.setClock(sequenceClock);
}

} // namespace

ApiStatus CApiSource::ApiSequence2Drv() {
    const CApiSequence& sequence = *m_advance->m_Seq;
    AwgHandOff handOff({m_s32ViCard, m_s32IviChan});
    handOff.write([&](const AwgOutput& output) {
        writeClock(output, clockOf(sequence));
        output.setWaitLevel();
        output.loadList(sequence.getAwgSeqConfig());
    });
    const ApiStatus status = handOff.loadRawFile(sequence);
    ApiSequenceTrigPara2Drv();
    return status;
}

ApiStatus CApiSource::ApiSequenceBase2Drv() {
    const bool playsIq = m_advance->ApiAdvance_GetType() == API_ADVANCETYPE_IQ;
    AwgClock clock = clockOf(*m_advance->m_Seq);
    if (playsIq)
        clock.filter = FILTER_INTER;
    AwgHandOff({m_s32ViCard, m_s32IviChan}).write([&](const AwgOutput& output) { writeClock(output, clock); });
    if (playsIq)
        IviFgen_ConfigureOutputAlignStatus(m_s32ViCard, DRV_CH1, true);
    return API_OK;
}

ApiStatus CApiSource::ApiSequenceTrigPara2Drv() {
    const CApiSequence& sequence = *m_advance->m_Seq;
    const auto writeWithSource = [&](int source) {
        IviFgen_ConfigureTrigSource(m_s32ViCard, m_s32IviChan, source, 0);
        IviFgen_ConfigureTriggerPara(m_s32ViCard, m_s32IviChan, true, 1, sequence.GetSequenceTimer(), 0,
                                     sequence.GetSequenceTType() == TRIGGER_TRAILING);
    };
    // The driver writes the edge only for the external source and the period only for the internal one.
    writeWithSource(DEV_TRIG_EXT);
    platform::pauseMicroseconds(platform::SECOND);
    writeWithSource(DEV_TRIG_INT);
    return API_OK;
}

ApiStatus CApiSource::ARB2Drv() {
    const CApiArb& arb = *m_advance->m_arb;
    AwgHandOff handOff({m_s32ViCard, m_s32IviChan});
    handOff.write([&](const AwgOutput& output) {
        writeClock(output, arb);
        output.loadList(arb.getAwgSeqConfig());
    });
    const WaveFile file{arb.getStrWaveFileName(), arb.GetArbSeparator(), arb.GetArbDataType(), arb.GetArbDataMax()};
    u64 position = 0;
    return handOff.loadPieces(arb.getU32WaveSizeFromFile(),
                              [&](std::span<s16> piece) { return getS16WaveByPieceFromFile(file, position, piece); });
}

ApiStatus CApiSource::ARBBase2Drv() {
    AwgHandOff({m_s32ViCard, m_s32IviChan}).write([&](const AwgOutput& output) {
        writeClock(output, *m_advance->m_arb);
        output.setWaitLevel();
    });
    return API_OK;
}

ApiStatus CApiSource::ARBDef2Drv() {
    const CApiArb& arb = *m_advance->m_arb;
    const std::vector<s16> zeros(arb.getU32WaveSizeFromFile());
    const std::vector<u16> block = buildAwgBlock(awgAddress(cardOutputOf(em_ApiChanId)), zeros, 1);
    AwgHandOff({m_s32ViCard, m_s32IviChan}).write([&](const AwgOutput& output) {
        writeClock(output, arb);
        output.setWaitLevel();
        output.loadList(arb.getAwgSeqConfig());
        output.loadBlock(block);
    });
    return API_OK;
}
