#pragma once

#include "include/type/types.h"

#include <array>
#include <span>

/// The Corrected Block TEA of Wheeler and Needham, with one key for the whole process.
class CXXTEA {
public:
    using Key = std::array<u32, 4>;
    enum Direction { Encipher, Decipher };

    /// Guards nothing: it serves where data only has to be kept from casual editing.
    static constexpr Key DEFAULT_KEY = {0x72726148, 0x656d776f, 0x57206572, 0x30353358};

    static void setKeys(const Key& keys = DEFAULT_KEY) { m_au32Keys = keys; }

    /// In place. Each gives 0, or 1 with nothing changed for fewer than two words.
    static int encode(std::span<u32> words) { return btea(words, Encipher, m_au32Keys); }
    static int decode(std::span<u32> words) { return btea(words, Decipher, m_au32Keys); }
    static int btea(std::span<u32> words, Direction direction, const Key& key);

private:
    static inline Key m_au32Keys{};
};
