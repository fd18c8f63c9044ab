#include "fgen/api/source/advance/awg_format.h"

#include <algorithm>

namespace {

constexpr u16 BLOCK_MARKER = 0xBC47;
constexpr unsigned WORD_BITS = 16;

u16 lowWord(u32 value) {
    return static_cast<u16>(value);
}

u16 highWord(u32 value) {
    return static_cast<u16>(value >> WORD_BITS);
}

} // namespace

std::array<u16, CApiAwgBlockHeader::WORDS> CApiAwgBlockHeader::words() const {
    return {0, BLOCK_MARKER, lowWord(address), highWord(address), lowWord(length), highWord(length)};
}

std::vector<u16> CApiAwgSegmentDesc::words() const {
    struct Field {
        unsigned firstBit;
        unsigned width;
        u32 value;
    };
    // clang-format off
    const Field fields[] = {
        { 0, 26, startAddress},
        {26, 29, length},
        {55, 10, goToItem},
        {65,  1, goToValid},
        {66, 10, jumpItem},
        {76,  2, static_cast<u32>(event)},
        {78, 20, loopCount},
        {98,  2, static_cast<u32>(wait)},
    };
    // clang-format on
    std::vector<u16> result(WORDS);
    for (const Field& field : fields) {
        u64 bits = (field.value & ((u64{1} << field.width) - 1)) << field.firstBit % WORD_BITS;
        for (size_t word = field.firstBit / WORD_BITS; bits != 0; ++word, bits >>= WORD_BITS)
            result[word] |= static_cast<u16>(bits);
    }
    return result;
}

std::vector<u16> buildAwgBlock(u32 address, std::span<const s16> samples, f64 scale) {
    std::vector<u16> block(CApiAwgBlockHeader::WORDS + static_cast<size_t>(awgPaddedLength(std::ssize(samples))));
    const auto header = CApiAwgBlockHeader{address, static_cast<u32>(block.size())}.words();
    std::transform(samples.begin(), samples.end(), std::copy(header.begin(), header.end(), block.begin()),
                   [scale](s16 sample) { return static_cast<u16>(static_cast<s32>(sample * scale)); });
    return block;
}

CApiAwgItem buildAwgItem(const CApiAwgSegmentDesc& segment, std::span<const s16> samples, f64 scale) {
    return {buildAwgBlock(segment.startAddress, samples, scale), segment.words()};
}

CApiAwgItem buildAwgLoop(TDrvChanEnum output, std::span<const s16> samples, f64 scale) {
    return buildAwgItem({.startAddress = awgAddress(output), .length = static_cast<u32>(samples.size())}, samples,
                        scale);
}

void AwgFileWave::setLoop(std::string path, s64 samples, TDrvChanEnum output) {
    strFormatFileToDrv = std::move(path);
    u32WaveSizeFromFile = static_cast<u32>(samples);
    awgSeqConfig = CApiAwgSegmentDesc{.startAddress = awgAddress(output), .length = u32WaveSizeFromFile}.words();
}
