/*
 * Copies a caller's table into the output's record and hands that copy to the download adapter for
 * its kind. load() does this for the sample and list tables: it finds the record, lets keep() copy
 * the bytes, then downloads. IviFgen_ConfigureKavel() does the same for two tables at once. The
 * adapters return nothing, so DRV_OK means that the table was handed over, not that the hardware
 * took it.
 */
#include "fgen/ivifgen/WaveformData/drvwaveformloadwaveform.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"
#include "platform/log.h"

#include <algorithm>
#include <bit>
#include <new>
#include <vector>

namespace {

using TDrvstruWaveData = std::vector<u16>;
using TDrvstruKavelData = std::vector<u32>;

// The adapters get spans into these vectors. Such a span stays valid until a table of another size
// is loaded into the same vector or the card is removed.
struct LoadRecord : DrvChannel {
    TDrvstruWaveData m_BasicWaveData{};
    TDrvstruWaveData m_ModWaveData{};
    TDrvstruWaveData m_SweepWaveData{};
    TDrvstruWaveData m_CompWaveData{};
    TDrvstruWaveData m_AwgListAttrData{};
    TDrvstruWaveData m_AwgWaveData{};
    TDrvstruKavelData m_KavelAfeSgaTable{};
    TDrvstruKavelData m_KavelAfeRegTable{};
};

Family<LoadRecord> m_WaveLoadStorage;

static_assert(std::endian::native == std::endian::little, "a sweep word is split into samples as it lies in memory");

/// False when there is no memory for the copy.
template <class Word>
bool keep(std::vector<Word>& copy, std::span<const std::byte> table) {
    // The byte count has to be a multiple of the word size, since all bytes are copied below. One
    // s64 gives 8 / 2 = 4 samples.
    const size_t words = table.size() / sizeof(Word);
    if (copy.size() != words) {
        // The old copy goes first: either may take hundreds of megabytes.
        copy = std::vector<Word>();
        try {
            copy.resize(words);
        } catch (const std::bad_alloc&) {
            // The copy is empty by now, so the earlier table is gone from the record as well.
            LOG("no memory for a table of %zu bytes\n", table.size());
            return false;
        }
    }
    // The bytes are copied unconverted, so an s16 of -1 is kept as the u16 65535.
    std::ranges::copy(table, std::as_writable_bytes(std::span(copy)).begin());
    return true;
}

using Download = void (*)(int card, int channel, std::span<const u16> words);

// The member pointer picks the vector, and `download` must be the adapter that belongs to it: the
// tables are all u16 here, so the compiler cannot tell a mismatch.
template <class Element>
int load(int card, int channel, std::span<const Element> table, TDrvstruWaveData LoadRecord::*copy, Download download) {
    LoadRecord* record = m_WaveLoadStorage.find(card, channel);
    if (!record || !keep(record->*copy, std::as_bytes(table)))
        return DRV_FAILED;
    download(card, channel, record->*copy);
    return DRV_OK;
}

} // namespace

void IviFgen_AttrLoadWaveform_InitCallback(int card) {
    m_WaveLoadStorage.add(card);
}

int IviFgen_LoadWaveformDestoryCallback(int card) {
    return m_WaveLoadStorage.remove(card);
}

int IviFgen_WaveformLoadBaiscWaveform(int card, int channel, std::span<const s16> samples) {
    if (samples.size() != DRV_CARRIER_SAMPLES)
        return DRV_FAILED;
    return load(card, channel, samples, &LoadRecord::m_BasicWaveData, IviFgen_AttrBasicWaveData_WriteDevice);
}

int IviFgen_WaveformLoadModWaveform(int card, int channel, std::span<const s16> samples) {
    if (samples.size() != DRV_MOD_SAMPLES)
        return DRV_FAILED;
    return load(card, channel, samples, &LoadRecord::m_ModWaveData, IviFgen_AttrModulationWaveData_WriteDevice);
}

int IviFgen_WaveformLoadSweepWaveform(int card, int channel, std::span<const s64> words) {
    if (words.size() != DRV_SWEEP_POINTS)
        return DRV_FAILED;
    return load(card, channel, words, &LoadRecord::m_SweepWaveData, IviFgen_AttrSweepWaveData_WriteDevice);
}

int IviFgen_WaveformLoadCompensateWaveform(int card, int channel, std::span<const u16> samples) {
    if (samples.size() != DRV_COMPENSATE_SAMPLES)
        return DRV_FAILED;
    return load(card, channel, samples, &LoadRecord::m_CompWaveData, IviFgen_AttrCompensateWaveData_WriteDevice);
}

int IviFgen_WaveformLoadListData(int card, int channel, std::span<const u16> words) {
    return load(card, channel, words, &LoadRecord::m_AwgListAttrData, IviFgen_AttrListData_WriteDevice);
}

int IviFgen_WaveformLoadSquenceWaveform(int card, int channel, std::span<const u16> words) {
    return load(card, channel, words, &LoadRecord::m_AwgWaveData, IviFgen_AttrSquenceWaveData_WriteDevice);
}

int IviFgen_ConfigureKavel(int card, int channel, std::span<const u32> sgaTable, std::span<const u32> regTable,
                           bool apply) {
    LoadRecord* record = m_WaveLoadStorage.find(card, channel);
    // The tests run in order: if there is no memory for the second table, the first copy is
    // already the new one, but nothing is sent.
    if (!record || !keep(record->m_KavelAfeSgaTable, std::as_bytes(sgaTable)) ||
        !keep(record->m_KavelAfeRegTable, std::as_bytes(regTable)))
        return DRV_FAILED;
    IviFgen_AttrKavel_WriteDevice(card, channel, record->m_KavelAfeSgaTable, record->m_KavelAfeRegTable, apply);
    return DRV_OK;
}

// The record serves only to check the card and the output; the caller's span goes straight to the
// adapter.
int IviFgen_ConfigureSmbKavel(int card, int channel, std::span<const u32> regTable) {
    return m_WaveLoadStorage.with(card, channel,
                                  [=](LoadRecord&) { IviFgen_AttrSmbKavel_WriteDevice(card, channel, regTable); });
}
