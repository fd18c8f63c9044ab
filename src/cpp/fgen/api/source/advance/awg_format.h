// What a card's AWG engine plays from: data blocks for its sample memory, and a list of segment descriptors.
// The card's logic parses both, so every word and bit here is fixed.
#pragma once

#include "include/type/advance_types.h"
#include "include/type/api_types.h"

#include <array>
#include <span>
#include <string>
#include <vector>

/// The sample memory is addressed in units of this many samples.
inline constexpr s64 AWG_UNIT_SAMPLES = 24;

/// The room that a segment takes: zeros fill its last unit.
constexpr s64 awgPaddedLength(s64 samples) {
    return (samples + AWG_UNIT_SAMPLES - 1) / AWG_UNIT_SAMPLES * AWG_UNIT_SAMPLES;
}

/// The address of the unit that starts with sample number `sample` in the memory of a card's output.
constexpr u32 awgAddress(TDrvChanEnum output, s64 sample = 0) {
    constexpr u32 SECOND_OUTPUT = 1u << 24;
    return static_cast<u32>(sample / AWG_UNIT_SAMPLES) | (output == DRV_CH2 ? SECOND_OUTPUT : 0);
}

struct CApiAwgBlockHeader {
    static constexpr size_t WORDS = 6;

    u32 address = 0;
    u32 length = 0; ///< of the whole block in words, the header included

    std::array<u16, WORDS> words() const;
};

/// The defaults make a segment that plays for ever when it is the only one.
struct CApiAwgSegmentDesc {
    static constexpr size_t WORDS = 8;

    u32 startAddress = 0;
    u32 length = 0;   ///< in samples, without the padding
    u32 goToItem = 0; ///< index of the segment that plays after this one
    bool goToValid = true;
    u32 jumpItem = 0; ///< index of the segment that the event jumps to
    EventTypeEnum event = EVENT_OFF;
    u32 loopCount = 0;
    WaitTypeEnum wait = WAIT_OFF;

    /// Each value is cut to the width of its field.
    std::vector<u16> words() const;
};

/// The header, the samples times `scale` (toward zero; at most 1), and zeros up to a whole unit.
std::vector<u16> buildAwgBlock(u32 address, std::span<const s16> samples, f64 scale);

/// A waveform of one segment that is built in memory. It lives only for its hand-off.
struct CApiAwgItem {
    std::vector<u16> seqwaveDate2IVI; ///< the data block
    std::vector<u16> seqDatas;        ///< the descriptor
};

/// The block at the segment's start address, with the segment's descriptor.
CApiAwgItem buildAwgItem(const CApiAwgSegmentDesc& segment, std::span<const s16> samples, f64 scale);

/// The same for one segment that plays for ever from the start of an output's memory.
CApiAwgItem buildAwgLoop(TDrvChanEnum output, std::span<const s16> samples, f64 scale);

/// A waveform whose samples lie in a file, which the channel source reads in pieces.
struct AwgFileWave {
    std::string strFormatFileToDrv; ///< absolute path
    u32 u32WaveSizeFromFile = 0;    ///< samples to load from it
    std::vector<u16> awgSeqConfig;  ///< the descriptors of all segments

    const std::string& getStrWaveFileName() const { return strFormatFileToDrv; }
    u32 getU32WaveSizeFromFile() const { return u32WaveSizeFromFile; }
    std::span<const u16> getAwgSeqConfig() const { return awgSeqConfig; }

    /// Makes it the first `samples` of a file, as one segment that plays for ever.
    void setLoop(std::string path, s64 samples, TDrvChanEnum output);
};
