// One rebuild of the compensation wave: 4,096 amplitude coefficients from tables of a few hundred nodes.
#include "fgen/api/calibration/cal_tables.h"
#include "report.h"

#include <array>
#include <cstdlib>
#include <new>

namespace {

constexpr s64 POINTS = 4096;
constexpr s32 RANGES_PER_BAND = 100;

size_t allocations = 0;

/// Equal ranges over (low, high] for each amplitude band.
void calibrate(CCalDataStream& table, s64 low, s64 high) {
    const s64 width = (high - low) / RANGES_PER_BAND;
    s32 id = 0;
    for (const TCalAmplSeekType band : {AMPL_IN_160mV_800mV, AMPL_IN_4V_20V, AMPL_IN_800mV_4V}) {
        for (s64 range = 0; range < RANGES_PER_BAND; ++range) {
            table.add(++id, low + range * width, low + (range + 1) * width, R_INC, {VPEAK_BELOW_2, band, IMP});
            table.update(id, 1 + 0.001 * static_cast<f64>(range), 0);
        }
    }
    table.calStateSave(true);
}

} // namespace

void* operator new(size_t size) {
    ++allocations;
    if (void* block = std::malloc(size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

int main() {
    CCalTables tables;
    calibrate(tables.m_CalAC, 0, cal::DIRECT_AMPLITUDE_MAX);
    calibrate(tables.m_CalLFFlat, 0, cal::LOW_BAND_END);
    calibrate(tables.m_CalHFFlat, cal::LOW_BAND_END, cal::NCO_THRESHOLD);

    // The band of 1 Vpp lies last in the tables, so every scan is a long one.
    static std::array<volatile s64, POINTS> coefficients;
    const size_t allocationsBefore = allocations;
    const double seconds = bench::bestSeconds(50, [&] {
        const CAmplitudeCurve curve(tables, {.load = SOURCE_IMPEDANCE, .amplitude = VOLT_RATIO});
        s64 frequency = 0;
        for (volatile s64& coefficient : coefficients)
            coefficient = curve.at(frequency += cal::NCO_THRESHOLD / POINTS);
    });
    const size_t rebuildAllocations = allocations - allocationsBefore;

    bench::reportFigure("Compensation wave, 4,096 lookups in tables of 300 nodes (ms)", seconds * 1e3);
    bench::reportAtMost("Compensation wave, allocations", static_cast<double>(rebuildAllocations), 0);
}
