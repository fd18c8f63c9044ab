// One calibration table: ranges of amplitude, offset or frequency, each with its measured gain and offset.
#pragma once

#include "include/type/types.h"

#include <string>
#include <vector>

// Calibration files and factory scripts carry these numbers: never renumber.
enum TCalIncludeSeekType : s32 { L_INC, R_INC, LR_INC };
enum TCalVpeakSeekType : s32 { VPEAK_BELOW_2, VPEAK_ABOVE_2, VPEAK_INCLUDE };
enum TCalAmplSeekType : s32 {
    AMPL_IN_2mV_32mV,
    AMPL_IN_32mV_160mV,
    AMPL_IN_160mV_800mV,
    AMPL_IN_800mV_4V,
    AMPL_IN_4V_20V
};
enum TCalLoadSeekType : s32 { HIGHZ, IMP };

/// The signal path that a range was measured on.
struct CalKeys {
    TCalVpeakSeekType vpeak = VPEAK_BELOW_2;
    TCalAmplSeekType ampl = AMPL_IN_2mV_32mV;
    TCalLoadSeekType load = HIGHZ;
};

/// One range, laid out as in the file.
struct TCalDataNode {
    s32 s32CalRangeID = 0;
    TCalIncludeSeekType emCalSeekType = R_INC;
    f64 f64CalLowVal = 0;  ///< exclusive; 1e-7 V or µHz
    f64 f64CalHighVal = 0; ///< inclusive
    f64 f64CalK = 1;
    f64 f64CalB = 0;
    TCalVpeakSeekType emCalVpeak = VPEAK_BELOW_2;
    TCalAmplSeekType emCalAmpl = AMPL_IN_2mV_32mV;
    TCalLoadSeekType emCalLoad = HIGHZ;
    u32 reserved = 0;
};
static_assert(sizeof(TCalDataNode) == 56);

/// What is looked up, which decides the fields of a node that must match.
enum class CalLookup {
    Offset = 1,
    Ac = 2,
    LowFlat = 3,
    HighFlat = 4,
    InnerLoad = 5,
    SquAmpl = 7,
    SquEdge = 8,
    DacZero = 10, ///< matches no node
    OffsetZero = 11,
    First = 14,
    SinDiff = 15,
    SquDiffAmpl = 16,
    HighFlatDiff = 17,
    LowFlatDiff = 18,
    HbwAmpl = 19,
    HbwFlat = 20,
    DiffOffset = 21,
    HbwOffset = 22,
    SquEdgeDiff = 25,
};

/// Nodes keep the order in which they were added, and the first that matches wins. Lookups never allocate.
///
/// The file is little-endian: the node count (s32), the calibrated flag (bit 0 of one byte), then at once the nodes.
/// Bytes after the counted nodes are not read.
class CCalDataStream {
public:
    /// False, and the table unchanged, when the file cannot be opened. A damaged file (fewer nodes than counted, or a
    /// K or B that is not finite) is logged, leaves the table empty and uncalibrated, and gives false too.
    bool load(const std::string& path);
    /// On failure the previous file is whole.
    [[nodiscard]] bool save(const std::string& path) const;

    void reset() { m_stCalDataArray = {}; }

    /// Defines the range `id`. One that exists keeps its place and loses its measured values.
    void add(s32 id, s64 low, s64 high, TCalIncludeSeekType seek, CalKeys keys);
    /// Does nothing when there is no range `id`.
    void update(s32 id, f64 k, f64 b);

    void calStateSave(bool calibrated) { m_stCalDataArray.bCalState = calibrated; }
    bool getCalState() const { return m_stCalDataArray.bCalState; }

    /// The node whose K and B apply, or null. It is valid until the table changes.
    const TCalDataNode* getCalResult(CalLookup kind, f64 value, CalKeys keys = {}) const;
    /// The node whose bounds apply, or null.
    const TCalDataNode* getCalStartEnd(CalLookup kind, f64 value, CalKeys keys) const;
    /// K of the node at this position (not id); 1 outside the table.
    f64 getIndexResult(s64 position) const;

private:
    struct TCalDataList {
        bool bCalState = false;
        std::vector<TCalDataNode> nodes;
    };

    TCalDataList m_stCalDataArray;
};
