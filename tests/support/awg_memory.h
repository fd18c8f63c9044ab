// What a simulated card's AWG has been sent, decoded as its logic would and without the code under test.
#pragma once

#include "platform/zhal/simulation.h"

#include <gtest/gtest.h>

namespace support {

/// The address of a register or memory of a card's output, from that of its first output.
constexpr std::uint32_t onOutput(int output, std::uint32_t address) {
    return address + (output == 0 ? 0 : 0x04000000);
}

struct AwgMemory {
    std::vector<std::uint16_t> descriptors; ///< the last list
    std::vector<std::int16_t> samples;      ///< the blocks since that list, each at its address
    int blocks = 0;
    bool secondOutputBit = false; ///< of the last block's address
};

/// Fails the test for a block whose header is malformed. See simulation::captureDownloads().
inline AwgMemory awgMemoryOf(const std::vector<simulation::Download>& downloads, int bus, int output) {
    constexpr size_t HEADER = 6;
    constexpr size_t UNIT = 24;
    AwgMemory memory;
    for (const auto& [toBus, address, words] : downloads) {
        if (toBus == bus && address == onOutput(output, 0x21008000))
            memory = {words, {}};
        if (toBus != bus || address != onOutput(output, 0x80000000))
            continue;
        if (words.size() < HEADER || words[0] != 0 || words[1] != 0xBC47 ||
            words[4] + size_t{0x10000} * words[5] != words.size() || (words.size() - HEADER) % UNIT != 0) {
            ADD_FAILURE() << "malformed block of " << words.size() << " words";
            continue;
        }
        const size_t start = (words[2] + size_t{0x10000} * (words[3] & 0xFF)) * UNIT;
        memory.samples.resize(std::max(memory.samples.size(), start + words.size() - HEADER));
        std::copy(words.begin() + HEADER, words.end(), memory.samples.data() + start);
        memory.secondOutputBit = (words[3] & 0x100) != 0;
        ++memory.blocks;
    }
    return memory;
}

} // namespace support
