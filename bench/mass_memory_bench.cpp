// Copying the largest file, growing one by chunks, and listing a large folder.
#include "fgen/api/mmemory/mmemory.h"
#include "platform/files.h"
#include "platform/log.h"
#include "report.h"
#include "support/temp_root.h"

#include <sys/resource.h>

namespace {

constexpr int REPEATS = 5;

void require(bool condition, const char* what) {
    if (!condition)
        platform::failStart("%s failed", what);
}

void writeLargestFile(const char* path) {
    platform::FileReplacement file(path);
    const std::string mebibyte(1 << 20, 'U');
    for (int i = 0; i < 128; ++i)
        file.write(mebibyte);
    require(file.commit(), path);
}

double peakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void largestCopy(CApiMMemory& files) {
    writeLargestFile("/data/UserData/largest.arb");
    const double peakBefore = peakMebibytes();
    const double write = bench::bestSeconds(REPEATS, [&] {
        writeLargestFile("/data/UserData/copy.arb");
        files.ApiMMemory_DeleteFile("INT:/copy.arb");
    });
    const double copy = bench::bestSeconds(REPEATS, [&] {
        require(files.ApiMMemory_CopyFile("INT:/largest.arb", "INT:/copy.arb") == API_OK, "copying");
        files.ApiMMemory_DeleteFile("INT:/copy.arb");
    });
    bench::reportAtMost("128 MiB copy / writing as much with fsync", copy / write, 2);
    bench::reportAtMost("128 MiB copy: growth of the peak memory in MiB", peakMebibytes() - peakBefore, 4);
}

/// The least time that one of `count` appends of `chunk` takes.
double fastestAppend(platform::AppendJournal& journal, const char* path, std::span<const std::byte> chunk, int count) {
    return bench::bestSeconds(count,
                              [&] { require(journal.append(path, chunk) == platform::WriteResult::Done, path); });
}

/// A waveform of 128 MiB in chunks of 400 KiB, each on the storage with its record before the next.
void largestTransfer() {
    constexpr const char* PATH = "/data/UserData/transfer.arb";
    constexpr int CHUNKS = 320;
    constexpr int MEASURED = 32;
    const std::vector<std::byte> chunk(400 << 10, std::byte{0x55});
    platform::AppendJournal journal(platform::dataFile("bench_transfer.rec"));
    journal.repair();
    require(journal.start(PATH, chunk) == platform::WriteResult::Done, PATH);
    const double early = fastestAppend(journal, PATH, chunk, MEASURED);
    fastestAppend(journal, PATH, chunk, CHUNKS - 2 * MEASURED - 1);
    const double late = fastestAppend(journal, PATH, chunk, MEASURED);
    const double replaced = bench::bestSeconds(
        MEASURED, [&] { require(platform::replaceFile("/data/UserData/chunk.arb", chunk), "replacing"); });
    bench::reportAtMost("128 MiB in 400 KiB chunks: a chunk at the end / one at the start", late / early, 1.5);
    bench::reportAtMost("a chunk appended with its record / written whole with fsync", early / replaced, 2);
}

double catalogSecondsPerFile(CApiMMemory& files, const support::TempRoot& root, int count) {
    const std::string folder = std::to_string(count) + "/";
    for (int i = 0; i < count; ++i)
        root.write(CApiMMemory::INTERNAL_ROOT + folder + "wave" + std::to_string(i) + ".arb", "");
    const auto list = [&] { require(files.ApiMMemory_SetAllCatalog(folder) == API_OK, "listing"); };
    return bench::bestSeconds(REPEATS, list) / count;
}

} // namespace

int main() {
    const support::TempRoot root;
    root.adopt();
    CApiMMemory files("MMemory", SERV_ID_MMEMORY);
    largestCopy(files);
    largestTransfer();
    const double small = catalogSecondsPerFile(files, root, 1'000);
    const double large = catalogSecondsPerFile(files, root, 10'000);
    bench::reportAtMost("catalogue: time per file, 10,000 / 1,000 files", large / small, 1.5);
}
