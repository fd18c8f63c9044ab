// Downloads. The driver keeps a copy of the last table of each kind, so the caller's may go at once. Every call
// downloads, and none pauses generation (see GenerationPause). A table of the wrong length, or one for which there is
// no memory, gives DRV_FAILED and downloads nothing.
#pragma once

#include "fgen/dev/dev_enum.h"

#include <span>

inline constexpr size_t DRV_CARRIER_SAMPLES = DEV_BASIC_WAVE_LENGTH;
inline constexpr size_t DRV_MOD_SAMPLES = DEV_TABLE_WAVE_LENGTH;
inline constexpr size_t DRV_SWEEP_POINTS = DEV_TABLE_WAVE_LENGTH * sizeof(u16) / sizeof(s64);
inline constexpr size_t DRV_COMPENSATE_SAMPLES = DEV_TABLE_WAVE_LENGTH;

int IviFgen_WaveformLoadBaiscWaveform(int card, int channel, std::span<const s16> samples);
int IviFgen_WaveformLoadModWaveform(int card, int channel, std::span<const s16> samples);

/// The frequency words share the memory of the modulating table, each as four samples with the lowest first.
int IviFgen_WaveformLoadSweepWaveform(int card, int channel, std::span<const s64> words);

int IviFgen_WaveformLoadCompensateWaveform(int card, int channel, std::span<const u16> samples);

/// Segment descriptors, for the sequencer's list.
int IviFgen_WaveformLoadListData(int card, int channel, std::span<const u16> words);

/// One data block with its header, for the card's sample memory.
int IviFgen_WaveformLoadSquenceWaveform(int card, int channel, std::span<const u16> words);

/// The analog front end's gain table (21 words) and register table (16 words); `apply` programs them at once.
int IviFgen_ConfigureKavel(int card, int channel, std::span<const u32> sgaTable, std::span<const u32> regTable,
                           bool apply);

/// The register table (16 words) of the differential path.
int IviFgen_ConfigureSmbKavel(int card, int channel, std::span<const u32> regTable);
