// Writes the built-in waveform file, and on request a contact sheet of it.
//
//     make_wave_library ArbWaveData.dat [sheet.svg]

#include "fgen/api/source/function/wave_library.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

constexpr int NO_SLOT = -1;
// Together with LIBRARY_WAVE_POINTS this fixes the size of the file. A slot that no entry claims
// still takes its full space, at the zero level.
constexpr size_t SLOT_COUNT = 244;
constexpr u16 ZERO_LEVEL = 32768;
// One less than ZERO_LEVEL, so that samples run from 1 to 65535. A factor of 32768 would take the
// highest value to 65536, which wraps to 0 in a u16.
constexpr double FULL_SCALE = 32767;

constexpr struct Entry {
    TBasicWaveTypeEnum id;
    int slot;
    const char* name;
} ENTRIES[] = {
#define WAVE(enumerator, id, slot, name) {enumerator, slot, name},
#include "include/type/builtin_waves.def"
#undef WAVE
};

using Wave = std::vector<u16>;

Wave render(const Entry& entry) {
    const auto shape = std::ranges::find(builtInShapes(), entry.id, &Shape::id);
    // Comparing with the end of a second call works only while both calls return a view of the
    // same array.
    if (shape == builtInShapes().end())
        throw std::runtime_error(std::string(entry.name) + " has no shape");

    std::vector<double> values;
    for (size_t i = 0; i < LIBRARY_WAVE_POINTS; ++i) {
        // Dividing by the number of points, not by one less, leaves out `to` itself, so a repeated
        // wave does not play its first point twice.
        const double x = std::lerp(shape->from, shape->to, static_cast<double>(i) / LIBRARY_WAVE_POINTS);
        // A pole that gives infinity is cut to `clip`. NaN passes through the clamp, and so does
        // infinity under the default clip; the test below stops both.
        values.push_back(std::clamp(shape->curve(x), -shape->clip, shape->clip));
        if (!std::isfinite(values.back()))
            throw std::runtime_error(std::string(entry.name) + " has no value at " + std::to_string(x));
    }

    const auto [low, high] = std::ranges::minmax(values);
    // A curve from -0.25 to 1 takes the whole range 1 to 65535 with FullSwing. With KeepZero its
    // zero stays at 32768 and its lowest value becomes 24576.
    const double middle = shape->scaling == Scaling::KeepZero ? 0 : (low + high) / 2;
    const double peak = std::max(high - middle, middle - low);
    Wave wave;
    for (const double value : values)
        wave.push_back(static_cast<u16>(ZERO_LEVEL + std::lround((value - middle) / peak * FULL_SCALE)));
    return wave;
}

void save(const char* path, const std::string& content) {
    // Binary mode keeps sample bytes that look like line breaks from being translated on some
    // platforms.
    if (!(std::ofstream(path, std::ios::binary) << content << std::flush))
        throw std::runtime_error(std::string("cannot write ") + path);
}

// Slots follow each other without a header, low byte first whatever the host's byte order, so a
// wave is found by its slot number alone.
std::string libraryFile(const std::vector<Wave>& slots) {
    std::string bytes;
    for (const Wave& wave : slots) {
        for (const u16 sample : wave)
            bytes.append({static_cast<char>(sample & 0xFF), static_cast<char>(sample >> 8)});
    }
    return bytes;
}

std::string contactSheet(const std::vector<Wave>& slots) {
    constexpr size_t COLUMNS = 12, ROWS = 21, WIDTH = 128, HEIGHT = 64, CELL_WIDTH = 144, CELL_HEIGHT = 92;
    const auto pair = [](size_t x, size_t y) { return std::to_string(x) + " " + std::to_string(y) + " "; };

    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' font-family='sans-serif' font-size='11' viewBox='0 0 " +
                      pair(COLUMNS * CELL_WIDTH, ROWS * CELL_HEIGHT) +
                      "'><rect width='100%' height='100%' fill='white'/>\n";
    size_t cell = 0;
    for (const Entry& entry : ENTRIES) {
        if (entry.slot == NO_SLOT)
            continue;
        // Cells fill row by row in the order of the list, not of the slots: cell 13 lands in
        // column 1 of row 1, at 152, 114.
        svg += "<g transform='translate(" + pair(cell % COLUMNS * CELL_WIDTH + 8, cell / COLUMNS * CELL_HEIGHT + 22) +
               ")'><text y='-6'>" + entry.name + "</text><polyline fill='none' stroke='#1f5fa8' points='";
        // Each column of pixels shows the extremes of its samples, so that no spike is missed.
        for (size_t x = 0; x < WIDTH; ++x) {
            const auto column =
                std::span(slots[entry.slot]).subspan(x * LIBRARY_WAVE_POINTS / WIDTH, LIBRARY_WAVE_POINTS / WIDTH);
            const auto [lowest, highest] = std::ranges::minmax_element(column);
            // These compare iterators, not values: the extreme that comes first in time is drawn
            // first, which keeps the line's direction within the column.
            for (const auto sample : {std::min(lowest, highest), std::max(lowest, highest)})
                svg += std::to_string(x) + " " + std::to_string(HEIGHT * (1 - *sample / 65536.0)) + " ";
        }
        svg += "'/></g>\n";
        ++cell;
    }
    return svg + "</svg>\n";
}

} // namespace

int main(int argc, char** argv) try {
    if (argc < 2 || argc > 3)
        throw std::runtime_error("usage: make_wave_library FILE [SHEET.svg]");

    std::vector<Wave> slots(SLOT_COUNT, Wave(LIBRARY_WAVE_POINTS, ZERO_LEVEL));
    for (const Entry& entry : ENTRIES) {
        // `at` throws for a slot outside the table. contactSheet indexes without a check and
        // relies on this one.
        if (entry.slot != NO_SLOT)
            slots.at(entry.slot) = render(entry);
    }
    // Every wave is rendered before the first write, so a shape that fails leaves an existing file
    // untouched.
    save(argv[1], libraryFile(slots));
    if (argc == 3)
        save(argv[2], contactSheet(slots));
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
