// Loading user files and sequences, from the channel source down to the simulated card.
#include "fgen/api/source/advance/sequence/sequence.h"
#include "fgen/api/source/advance/wave_file.h"
#include "fgen/api/source/source.h"
#include "fgen/api_factory.h"
#include "platform/files.h"
#include "platform/instrument_lock.h"
#include "report.h"
#include "support/temp_root.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>

namespace {

constexpr size_t MEBIBYTE = 1 << 20;
constexpr int REPEATS = 3;

using bench::require;

double loadSeconds(CApiSource& source, const char* name, StorWaveDataSeparatorEu separator) {
    return bench::bestSeconds(REPEATS, [&] {
        require(source.ApiSourceAdvance_LoadArbData(name, separator, STOR_WAVE_DATA_TYPE_VOL) == API_OK, name);
    });
}

void copyFile(std::string_view from, std::string_view to) {
    const platform::InputFile original(from);
    platform::FileReplacement copy(to);
    std::vector<std::byte> buffer(MEBIBYTE);
    for (u64 offset = 0; offset < original.size(); offset += buffer.size())
        require(original.readExactly(offset, buffer) && copy.write(buffer), "copying");
    require(copy.commit(), "copying");
}

/// Runs first, while the peak of the process's memory is still the service's own.
void largestRawFile(CApiSource& source) {
    constexpr const char* PATH = "/data/UserData/largest.arb";
    platform::FileReplacement file(PATH);
    const std::string chunk(MEBIBYTE, 'U');
    for (int i = 0; i < 256; ++i)
        file.write(chunk);
    require(file.commit(), PATH);

    const double copy = bench::bestSeconds(REPEATS, [] { copyFile(PATH, "/data/UserData/copy.arb"); });
    const double load = loadSeconds(source, "INT:/largest.arb", STOR_WAVE_DATA_SEP_ENTER);
    bench::reportAtMost("256 MiB .arb: load / copy with fsync", load / copy, 3);
    bench::reportAtMost("256 MiB .arb: peak memory in MiB", bench::peakMebibytes(), 64);
}

std::string sineText(s64 values, char separator) {
    std::string text;
    for (s64 i = 0; i < values; ++i)
        text += std::to_string(std::sin(static_cast<double>(i))) + separator;
    text.pop_back();
    return text;
}

void parseBare(std::string_view text) {
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at < end; ++at) {
        float value = 0;
        at = std::from_chars(at, end, value).ptr;
        benchmark::DoNotOptimize(value);
    }
}

void largestTextFile(CApiSource& source, const std::string& kind, StorWaveDataSeparatorEu separator, char character) {
    const auto loadText = [&](const std::string& text) {
        require(platform::replaceFile("/data/UserData/wave.txt", text), "writing the text");
        return loadSeconds(source, "INT:/wave.txt", separator);
    };
    const std::string text = sineText(MAX_TXT_POINTS, character);
    const double load = loadText(text);
    const double bare = bench::bestSeconds(REPEATS, [&] { parseBare(text); });
    const double eighth = loadText(sineText(MAX_TXT_POINTS / 8, character));
    bench::reportAtMost((kind + ": load / bare from_chars").c_str(), load / bare, 10);
    bench::reportAtMost((kind + ": time per value, longest file / an eighth of it").c_str(), load / eighth / 8, 1.5);
}

double applySecondsPerItem(CApiSource& source, s32 items) {
    source.ApiSourceAdvance_SetSequenceItemCount(items);
    const auto apply = [&] { require(source.ApiSourceAdvanceSequence_ApplyItems() == API_OK, "the apply"); };
    return bench::bestSeconds(REPEATS, apply) / items;
}

} // namespace

int main() {
    const support::TempRoot root;
    root.adopt();
    require(platform::makeFolders("/data/UserData") && CApiFactory::Api_Create() == API_OK, "the start");
    const InstrumentLock lock;
    CApiSource& source = *findSource(API_CH1);

    largestRawFile(source);
    largestTextFile(source, "lines", STOR_WAVE_DATA_SEP_ENTER, '\n');
    largestTextFile(source, "comma fields", STOR_WAVE_DATA_SEP_COMMA, ',');
    bench::reportAtMost("sequence: time per item, 512 items / 64 items",
                        applySecondsPerItem(source, CApiSequence::MAX_ITEMS) / applySecondsPerItem(source, 64), 1.5);
}
