// The parameters of the commands that carry a waveform's samples in chunks.
#pragma once

#include "include/type/advance_types.h"
#include "scpi/scpifunc/keywords.h"

#include <cstring>
#include <vector>

inline constexpr Keyword<DAC16HeaderTypeEnum> CHUNK_PARTS[] = {
    {"HEADer", DAC_HEADER}, {"CONTinue", DAC_CONT}, {"END", DAC_END}};

/// Whether the parameter is a definite-length block. The parser has checked the rest of its form.
inline bool isBlock(std::string_view text) {
    return text.size() > 2 && text[0] == '#' && text[1] >= '1' && text[1] <= '9';
}

/// The little-endian words of such a block; nothing when it is empty or ends within a word.
template <class Word, class Sample>
std::optional<std::vector<Sample>> readBlock(std::string_view block) {
    const std::string_view bytes = block.substr(std::min(block.size(), 2 + static_cast<size_t>(block[1] - '0')));
    if (bytes.empty() || bytes.size() % sizeof(Word) != 0)
        return std::nullopt;
    std::vector<Word> words(bytes.size() / sizeof(Word));
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return std::vector<Sample>(words.begin(), words.end());
}
