#include "fgen/api/source/advance/list_wave.h"

#include "fgen/api/source/function/wave_library.h"
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"

#include <algorithm>
#include <array>

namespace {

/// Applied to the offset-binary codes, so mid-scale ends slightly below zero.
constexpr f64 LIST_WAVE_SCALE = 0.999;

void interpolate(std::span<u16> target, std::span<const u16> source, unsigned threads) {
    const f64 step = static_cast<f64>(source.size()) / static_cast<f64>(target.size());
    forEachRange(target.size(), threads, [&](SampleRange range) {
        for (size_t i = range.first; i < range.end; ++i) {
            const f64 x = static_cast<f64>(i) * step;
            const auto before = static_cast<size_t>(x);
            const size_t after = std::min(before + 1, source.size() - 1);
            target[i] =
                static_cast<u16>(source[before] + (source[after] - source[before]) * (x - static_cast<f64>(before)));
        }
    });
}

/// False for a type that is not computed.
bool seqCtrlBasicWaveGenerateWithSize(TBasicWaveTypeEnum type, std::span<u16> wave, unsigned threads) {
    struct Generator {
        TBasicWaveTypeEnum type;
        void (*generate)(SampleTable, unsigned threads);
    };
    // The square and the triangle take a fraction of the others' time. The triangle's level is a running sum, which a
    // later range could only take up by repeating every step before it.
    // clang-format off
    static constexpr Generator GENERATORS[] = {
        {BASIC_WAVE_SIN,     modSineWaveGenerate},
        {BASIC_WAVE_SQU,     [](SampleTable table, unsigned) { modSquareWaveGenerate(table); }},
        {BASIC_WAVE_RAMP,    [](SampleTable table, unsigned) { modTriangleWaveGenerate(table); }},
        {BASIC_WAVE_NOISE,   noiseWaveGenerate},
        {BASIC_ARB_DUALTONE, dualWaveGenerate},
    };
    // clang-format on
    for (const Generator& generator : GENERATORS) {
        if (generator.type == type) {
            generator.generate(wave, threads);
            return true;
        }
    }
    return false;
}

bool builtInArbWaveGenerateWithSize(TBasicWaveTypeEnum type, std::span<u16> wave, unsigned threads) {
    std::array<u16, LIBRARY_WAVE_POINTS> record{};
    if (readLibraryWave(type, record) != 0)
        return false;
    if (wave.size() < record.size())
        lineSampleWaveData(wave, record, threads);
    else
        lineInsertWaveData(wave, record, threads);
    return true;
}

} // namespace

bool seqWaveGenerateWithLen(TBasicWaveTypeEnum type, std::span<s16> wave, unsigned threads) {
    threads = buildThreads(wave.size(), threads);
    const std::span<u16> offsetBinary = SampleTable(wave).words();
    if (!seqCtrlBasicWaveGenerateWithSize(type, offsetBinary, threads) &&
        !builtInArbWaveGenerateWithSize(type, offsetBinary, threads))
        return false;
    compensateWaveData(offsetBinary, LIST_WAVE_SCALE, threads);
    shiftWaveDatau32(offsetBinary, threads);
    return true;
}

void lineInsertWaveData(std::span<u16> target, std::span<const u16> source, unsigned threads) {
    threads = buildThreads(target.size(), threads);
    interpolate(target, source, threads);
}

void lineSampleWaveData(std::span<u16> target, std::span<const u16> source, unsigned threads) {
    threads = buildThreads(target.size(), threads);
    interpolate(target, source, threads);
    if (target.size() > 1)
        target.back() = source.back();
}
