#include "fgen/dev/Mapped/Afg/dev_afg_range.h"

#include "fgen/dev/Mapped/Peripheral/dev_peripheral_dac8560.h"
#include "fgen/dev/per_channel.h"
#include "include/type/numeric.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

struct Gain {
    int coarse;
    int fine;
};

/// A coarse step with the amplitude that it gives at fine code 0.
struct CoarseStep {
    TDevHAmplEnum code;
    s64 reference;
};
constexpr CoarseStep STEP_20V{DEV_AMPL_H_GAIN_14, 200'000'000};
constexpr CoarseStep STEP_4V{DEV_AMPL_H_GAIN_0, 40'000'000};
constexpr CoarseStep STEP_800MV{DEV_AMPL_H_GAIN_N14, 8'000'000};
constexpr CoarseStep STEP_160MV{DEV_AMPL_H_GAIN_N28, 1'600'000};
constexpr CoarseStep STEP_32MV{DEV_AMPL_H_GAIN_N42, 320'000};

constexpr int FINE_CODES_PER_STEP = 14;

/// The differential output has no attenuators. It takes its last fine code a little before the amplitude is -21 dB.
constexpr int LAST_DIFFERENTIAL_FINE = 21;
constexpr s64 LAST_DIFFERENTIAL_AMPLITUDE = 3'573'468;

/// A signal that reaches beyond this needs the high-voltage range.
constexpr double LOW_RANGE_PEAK = 20'000'000;

enum RangeKind : s64 { NORMAL_RANGE = 0, ABOVE_4V = 2 }; // 1 is the high-voltage range

struct BoundRow {
    s64 above;
    s64 upTo;
    s64 kind;
    Gain gain;
};
using BoundMap = std::vector<BoundRow>;
constexpr size_t MAX_BOUND_ROWS = 170;

struct Offset {
    s64 adjusted;
    bool highRange;
};

struct OutputPath {
    std::optional<Offset> offset; ///< the last that was set
    bool g_bEnSmb = false;
    std::optional<BoundMap> m_s64AmplGainBoundMap[2]; ///< by GainTableMode; none until calibrated
};
PerCardChannel<OutputPath> paths;
PerCard<bool> g_bEnNco;

bool exceedsLowRange(s64 amplitude, s64 offset) {
    return static_cast<double>(amplitude) / 2 + std::fabs(static_cast<double>(offset)) > LOW_RANGE_PEAK;
}

/// The whole dB by which `amplitude` lies below the step's reference, kept within first..last.
Gain attenuate(const CoarseStep& step, s64 amplitude, int first, int last) {
    // Rounded to two decimals, a threshold that is a whole number is exact whatever the last bit of pow().
    const auto threshold = [&step](int decibels) {
        return std::round(static_cast<double>(step.reference) * std::pow(10.0, -decibels / 20.0) * 100) / 100;
    };
    int fine = first;
    while (fine < last && static_cast<double>(amplitude) <= threshold(fine + 1))
        ++fine;
    return {step.code, fine};
}

Gain fixedGain(s64 amplitude, bool differential, bool limitLink, bool highRange) {
    if (differential && amplitude <= LAST_DIFFERENTIAL_AMPLITUDE)
        return {STEP_4V.code, LAST_DIFFERENTIAL_FINE};
    if (differential && amplitude <= STEP_4V.reference)
        return attenuate(STEP_4V, amplitude, 0, LAST_DIFFERENTIAL_FINE);

    if (amplitude > STEP_32MV.reference) {
        const CoarseStep* step = &STEP_20V;
        for (const CoarseStep* lower : {&STEP_4V, &STEP_800MV, &STEP_160MV})
            if (amplitude <= lower->reference)
                step = lower;
        return attenuate(*step, amplitude, 0, FINE_CODES_PER_STEP - 1);
    }
    if (!limitLink)
        return {STEP_160MV.code, FINE_CODES_PER_STEP};
    // The high-voltage range has no lowest coarse step.
    return highRange ? attenuate(STEP_160MV, amplitude, FINE_CODES_PER_STEP, DEV_AMPL_S_GAIN_N30)
                     : attenuate(STEP_32MV, amplitude, 0, DEV_AMPL_S_GAIN_N30);
}

template <class Accepts>
Gain lookUp(const BoundMap& map, s64 amplitude, Accepts acceptsKind, Gain otherwise) {
    const auto row = std::ranges::find_if(map, [&](const BoundRow& candidate) {
        return candidate.above < amplitude && amplitude <= candidate.upTo && acceptsKind(candidate.kind);
    });
    return row != map.end() ? row->gain : otherwise;
}

Gain Fun_GetAmplLimitGainChange(const BoundMap& map, s64 amplitude, bool highRange) {
    const auto accepts = [=](s64 kind) {
        return amplitude > STEP_4V.reference ? kind == ABOVE_4V : (kind != NORMAL_RANGE) == highRange;
    };
    return lookUp(map, amplitude, accepts, {DEV_AMPL_H_GAIN_0, DEV_AMPL_S_GAIN_N3});
}

Gain Fun_GetAmplLimitGainChangeDiff(const BoundMap& map, s64 amplitude) {
    const auto accepts = [](s64 kind) { return kind == NORMAL_RANGE; };
    return lookUp(map, amplitude, accepts, {DEV_AMPL_H_GAIN_N48, DEV_AMPL_S_GAIN_N3});
}

Gain chooseGain(int card, const OutputPath& path, s64 amplitude, bool limitLink, bool highRange) {
    const bool differential = path.g_bEnSmb;
    const auto& map = path.m_s64AmplGainBoundMap[differential ? DIFF_MODE : SING_MODE];
    if (limitLink && map)
        return differential ? Fun_GetAmplLimitGainChangeDiff(*map, amplitude)
                            : Fun_GetAmplLimitGainChange(*map, amplitude, highRange);
    if (g_bEnNco[card])
        return {DEV_AMPL_H_GAIN_0, DEV_AMPL_S_GAIN_0};
    return fixedGain(amplitude, differential, limitLink, highRange);
}

} // namespace

void DevAfg_GetAmpGainChange(int card, int chan, s64 amplitude, s64 offset, bool limitLink, int& coarse, int& fine,
                             bool& highRange) {
    const OutputPath& path = paths[card][chan];
    const bool needsHighRange = exceedsLowRange(amplitude, offset);
    // On the plain path small amplitudes stay in the 0.8 V step and are reduced digitally.
    if (!path.g_bEnSmb && !needsHighRange && !limitLink)
        amplitude = std::max(amplitude, STEP_160MV.reference + 1);
    if (amplitude < 0)
        return;

    const Gain gain = chooseGain(card, path, amplitude, limitLink, needsHighRange);
    coarse = gain.coarse;
    fine = gain.fine;
    highRange = needsHighRange;
}

void DevAfg_SetAmplGainBoundMap(int card, int chan, std::span<const s64> table, int rows, GainTableMode mode) {
    const size_t count = std::min({saturate<size_t>(rows), table.size() / DEV_GAIN_BOUND_COLUMNS, MAX_BOUND_ROWS});
    BoundMap& map = paths[card][chan].m_s64AmplGainBoundMap[mode].emplace();
    for (size_t row = 0; row < count; ++row) {
        const auto values = table.subspan(row * DEV_GAIN_BOUND_COLUMNS);
        map.push_back({values[0], values[1], values[2], {static_cast<int>(values[3]), static_cast<int>(values[4])}});
    }
}

void DevAfg_SetSmbEn(int card, int chan, bool differential) {
    paths[card][chan].g_bEnSmb = differential;
}

void DevAfg_SetNcoEn(int card, bool on) {
    g_bEnNco[card] = on;
}

TDevStatusEm DevAfg_SetOffset(int card, int chan, s64 amplitude, s64 offset, s64 adjustedOffset) {
    const bool highRange = exceedsLowRange(amplitude, offset) || amplitude > STEP_4V.reference;
    paths[card][chan].offset = Offset{adjustedOffset, highRange};
    return DevPeri_SetOuptOffset(card, chan, adjustedOffset, highRange);
}

void DevAfg_InitOffset() {
    for (int card = DEV_CARD1; card <= DEV_CARD4; ++card)
        for (const int chan : {DEV_CH1, DEV_CH2})
            paths[card][chan].offset.reset();
}
