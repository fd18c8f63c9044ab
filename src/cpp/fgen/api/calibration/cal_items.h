// What the item numbers of the factory procedure mean for the stored data. Every step has a numbering of its own,
// and factory scripts rely on each. An item that a step does not know does nothing and succeeds.
#pragma once

#include "fgen/api/calibration/cal_store.h"
#include "include/type/wave_types.h"

#include <optional>

namespace calitem {

/// The bounds are in volts or hertz. A gear row outside its table is ignored.
void defineRange(CCalStore& store, s32 item, s32 rangeId, f64 start, f64 end, TCalIncludeSeekType seek, CalKeys keys);

// Reference amplitudes (1e-7 Vpp), named by their power in 50 ohms.
inline constexpr s64 AMPLITUDE_0_DBM = 6'324'556;
inline constexpr s64 AMPLITUDE_6_DBM = 12'649'111;

/// The signal that an item is measured with. The members are applied in this order; an empty one stays as it is.
struct Stimulus {
    TBasicWaveTypeEnum wave;
    std::optional<s64> frequency;
    std::optional<s64> amplitude;
    std::optional<s64> offset;
};

/// Null where there is none, and for the items that are measured through the NCO.
const Stimulus* stimulusOf(s32 item, CalKeys keys);

/// The meter's readings for one range.
struct Measurement {
    s32 rangeId = 0;
    f64 a = 0;
    f64 b = 0;
    CalKeys keys{};
    s64 setAmplitude = 0; ///< what the channel was asked for, 1e-7 Vpp
};

/// False, and nothing changes, when the readings give no finite K and B.
bool storeMeasurement(CCalStore& store, s32 item, const Measurement& measurement);

/// The file that a save item writes, or null.
const CalFile* savedBy(s32 item);

// The clear items that also act on the hardware or the front panel.
inline constexpr s32 CLEAR_FRONT_END_CHIP = 9;
inline constexpr s32 CLEAR_CHANNEL = 15;
inline constexpr s32 CLEAR_EVERYTHING = 25;

/// Does all that it can; false when a file could not be written or removed.
bool clear(CCalStore& store, s32 item);

} // namespace calitem
