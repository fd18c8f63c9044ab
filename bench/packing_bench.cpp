// How fast a download is packed, beside a plain copy of the same bytes, and what it allocates.
#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/cmu/packet.h"
#include "report.h"
#include "support/temp_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

size_t allocations = 0;

constexpr int REPEATS = 20;
constexpr size_t BATCH_DATA_BYTES = MAX_BATCH_PACKETS * PACKET_DATA_BYTES;

/// Both go through one staging buffer, batch by batch.
double packingRateOverCopy(std::span<const std::byte> data) {
    std::vector<std::byte> staging(MAX_BATCH_BYTES);
    const double copying = bench::bestSeconds(REPEATS, [&] {
        for (size_t at = 0; at < data.size(); at += BATCH_DATA_BYTES) {
            std::memcpy(staging.data(), &data[at], std::min(BATCH_DATA_BYTES, data.size() - at));
            benchmark::DoNotOptimize(staging.data());
            benchmark::ClobberMemory();
        }
    });
    const double packing = bench::bestSeconds(REPEATS, [&] {
        for (size_t at = 0; at < data.size();)
            at += packBatch({3, 0x3000, 4}, static_cast<u32>(at), data.subspan(at), BatchBuffer(staging)).consumed;
    });
    return copying / packing;
}

size_t allocationsOfASecondDownload(std::span<const u16> samples) {
    const support::TempRoot root;
    root.adopt();
    DevCmu_Open(DEV_CARD3);
    DevCmu_WriteData_SDIO_104package(DEV_CARD3, 0, samples.first(1), DATA_NORMAL);
    const size_t before = allocations;
    DevCmu_WriteData_SDIO_104package(DEV_CARD3, 0, samples, DATA_NORMAL);
    return allocations - before;
}

} // namespace

[[gnu::noinline]] void* operator new(size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

int main() {
    const std::vector<u16> samples(size_t{32} << 20, 0x1234);
    bench::reportAtLeast("Packing 32 Mi samples, rate over memcpy's",
                         packingRateOverCopy(std::as_bytes(std::span(samples))), 1.0 / 3);
    const size_t count = allocationsOfASecondDownload(std::span(samples).first(200'001));
    bench::reportAtMost("Allocations of a download after the first", static_cast<double>(count), 0);
}
