#include "misc/xxtea.h"

int CXXTEA::btea(std::span<u32> words, Direction direction, const Key& key) {
    constexpr u32 DELTA = 0x9E3779B9;
    const size_t count = words.size();
    if (count < 2)
        return 1;

    // What a cycle adds to a word depends only on the word's two neighbours, so walking back undoes it.
    const auto mix = [&](u32 cycle, size_t i) {
        const u32 sum = cycle * DELTA;
        const u32 before = words[(i + count - 1) % count];
        const u32 after = words[(i + 1) % count];
        return ((before >> 5 ^ after << 2) + (after >> 3 ^ before << 4)) ^
               ((sum ^ after) + (key[(i ^ sum >> 2) & 3] ^ before));
    };
    const auto cycles = static_cast<u32>(6 + 52 / count);
    for (u32 cycle = 1; cycle <= cycles; ++cycle) {
        for (size_t i = 0; i < count; ++i) {
            if (direction == Encipher)
                words[i] += mix(cycle, i);
            else
                words[count - 1 - i] -= mix(cycles + 1 - cycle, count - 1 - i);
        }
    }
    return 0;
}
