// The waveform file that the build writes.

#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// Points per waveform. A point takes two bytes, so a slot is 32,768 bytes long.
constexpr size_t POINTS = 16384;
constexpr int NO_SLOT = -1;

// Keyed by the name in the definition list. A name whose slot is NO_SLOT has no data in the file
// and must not be passed to sample(), which would turn -1 into a huge offset.
const std::map<std::string, int> SLOTS = {
#define WAVE(enumerator, id, slot, name) {name, slot},
#include "include/type/builtin_waves.def"
#undef WAVE
};

class WaveLibraryFile : public testing::Test {
protected:
    // The root is local to the constructor, so the whole file is read into memory here and the
    // tests work on that copy.
    WaveLibraryFile() {
        const support::TempRoot root;
        root.installWaveLibrary();
        file = root.read("/tarvo/data/ArbWaveData.dat");
    }

    /// From -1 to 1.
    double sample(const std::string& name, size_t index) const {
        // Points are little-endian unsigned codes centred on 32768. Bytes 0x00 0x80 give 0 and
        // 0xFF 0xFF give 1. The casts keep bytes above 127 from counting as negative where char is
        // signed.
        const size_t at = 2 * (SLOTS.at(name) * POINTS + index);
        return (static_cast<unsigned char>(file[at]) + 256 * static_cast<unsigned char>(file[at + 1]) - 32768) /
               32767.0;
    }

    std::string file;
};

TEST_F(WaveLibraryFile, EverySlotHoldsAShapeOfItsOwn) {
    // 244 slots of 32,768 bytes. The test stops here on a mismatch, before substr could start past
    // the end.
    ASSERT_EQ(file.size(), 7'995'392U);
    std::set<std::string> waves;
    for (const auto& [name, slot] : SLOTS)
        EXPECT_TRUE(slot == NO_SLOT || waves.insert(file.substr(2 * POINTS * slot, 2 * POINTS)).second) << name;
}

// The file is scaled and shifted, so three tabulated values of each function are compared by their proportion.
TEST_F(WaveLibraryFile, FunctionsTakeTheirTabulatedValues) {
    const struct {
        const char* name;
        double from, to;
        double x[3], y[3];
    } cases[] = {
        {"AIRYAI", -10, 5, {-10, 0, 1}, {0.040241, 0.355028, 0.135292}},
        {"AIRYBI", -10, 1.5, {-10, 0, 1}, {-0.314680, 0.614927, 1.207424}},
        {"SININT", -6 * M_PI, 6 * M_PI, {0, M_PI, 10}, {0, 1.851937, 1.658348}},
        {"COSINT", 0.2, 6 * M_PI, {1, 5, 10}, {0.337404, -0.190030, -0.045456}},
        {"CLAUSEN", 0, 2 * M_PI, {M_PI, M_PI / 3, M_PI / 2}, {0, 1.014942, 0.915966}},
        {"ERFINV", -0.999, 0.999, {0, 0.9, 0.5}, {0, 1.163087, 0.476936}},
        {"MATHIEU1", 0, 2 * M_PI, {M_PI / 2, 0, M_PI}, {0, 0.256543, -0.256543}},
        {"2NDOSR02", 0, 30, {0, 30, 3.206375}, {0, 1.001581, 1.526621}},
        {"BLACKMAN", 0, 1, {0, 0.5, 0.25}, {0, 1, 0.34}},
    };
    for (const auto& c : cases) {
        // Maps x to the nearest point. An x equal to `to` would land on 16384, one past the slot,
        // hence the clamp.
        const auto at = [&](int i) {
            return sample(c.name,
                          std::min<size_t>(POINTS - 1, std::lround((c.x[i] - c.from) / (c.to - c.from) * POINTS)));
        };
        // The ratio cancels any scale and shift. For BLACKMAN it is (0.34 - 0) / (1 - 0) = 0.34.
        EXPECT_NEAR((at(2) - at(0)) / (at(1) - at(0)), (c.y[2] - c.y[0]) / (c.y[1] - c.y[0]), 2e-3) << c.name;
    }
}

TEST_F(WaveLibraryFile, Prbs9HoldsEveryStateOnce) {
    std::set<unsigned> states;
    unsigned state = 0;
    // Reads the middle of each bit, which is about 32 points wide; bit 0 is read at point 16. The
    // eight extra bits wrap to the start, so that 511 full windows of nine bits are collected.
    for (size_t bit = 0; bit < 511 + 8; ++bit) {
        state = (state << 1 & 0x1FF) | (sample("PRBS9", (bit % 511 * POINTS + POINTS / 2) / 511) > 0 ? 1 : 0);
        if (bit >= 8)
            states.insert(state);
    }
    EXPECT_EQ(states.size(), 511U);
}

} // namespace
