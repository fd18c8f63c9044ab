/*
 * Works out which amplitudes a channel's harmonics may take and brings the stored ones into that
 * range. The limit starts from the frequency of the highest harmonic in use and goes through
 * rangeBeside. harmAmplCheckReset compares it with the range stored beside the harmonics, replaces
 * that range, and lets a Rescaling adjust either the one order amplitude or the items of the
 * combination. Last comes the carrier, and only if the channel is playing harmonics. Functions
 * that take a const source may still write to the harmonic settings, because they reach them
 * through its pointers.
 */
#include "fgen/api/source/harmonic/harmonic_verify.h"

#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/harmonic/harmonic.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/amplitude_units.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "io/client/ui_ids.h"
#include "utility/utility.h"

namespace {

PanelParam orderParam(const CApiSource& source) {
    return {source.em_ApiChanId, UI_HARMONIC_ORDER_AMPLITUDE, VOLT_RATIO};
}

PanelParam itemParam(const CApiSource& source, s32 number) {
    return {source.em_ApiChanId, indexed(UI_HARMONIC_AMPLITUDE, number), VOLT_RATIO};
}

// The reference leads into the stored settings, so callers change them through it. Numbers start
// at 1, which is index 0; a number of 0 would wrap to a huge index.
s64& itemAmplitude(const CApiSource& source, s32 number) {
    return source.m_harmonic->m_HarmonicItems.at(itemId2RealSeqId(number)).HarmonicAmpl;
}

// The offset matters only in the last case; the other two ranges depend on the top frequency or
// are fixed.
ValueRange rangeBeside(const CApiSource& source, s64 offset) {
    const s64 top = highestHarmonicFrequency(source);
    if (isHighBandwidth())
        return highBandwidthAmplitudes(top);
    // Harmonics cannot play under so fast a carrier; the change of waveform lowers it and checks them again.
    if (top > BASEBAND_TOP)
        return amplitudeRange(FULL_SWING, 0);
    // A frequency for which bandSwing has no value leaves a swing of 0.
    return amplitudeRange(bandSwing(top).value_or(0), offset);
}

/// Brings a channel's harmonics into a new range by one common factor, so that the spectrum keeps its shape.
struct Rescaling {
    const CApiSource& source;
    ValueRange range;
    bool rangeChanged;
    // 1 while everything fits, otherwise the range's maximum divided by the largest amplitude.
    f64 rate;

    s64 scaled(s64 amplitude) const { return toInteger<s64>(static_cast<f64>(amplitude) * rate); }

    /// These reports are in Vpp and truncated, whatever the channel's unit.
    s64 shown(s64 amplitude) const { return toInteger<s64>(acrossLoad(amplitude, loadOf(source))); }
    ValueRange shownRange() const { return {shown(range.min), shown(range.max)}; }

    /// Each returns whether an amplitude in use counts as changed.
    bool applyToOrder() const;
    bool applyToCombination() const;
};

// The order amplitude is scaled even if it would fit by itself, because the carrier can be what
// exceeds the range. With a maximum of 5 V, a carrier of 10 V and an order amplitude of 4 V, the
// rate is 0.5 and the harmonics drop to 2 V.
bool Rescaling::applyToOrder() const {
    s64& amplitude = source.m_harmonic->m_s64HarmonicOrderAmpl;
    const s64 unclamped = scaled(amplitude);
    amplitude = checkValue(unclamped, range).value;
    // The last test also catches an amplitude that was raised to the minimum, which neither of the
    // others would show.
    const bool changed = rangeChanged || rate < 1 || amplitude != unclamped;

    const PanelParam param = orderParam(source);
    const s64 value = loadOf(source) == LOAD_HIGH_Z ? unclamped : shown(amplitude);
    if (changed)
        param.reportForced(value);
    if (rangeChanged) {
        SyncUI_Parm_ForceUpdate(true);
        param.reportRange(value, shownRange());
        param.report(value);
    }
    return changed;
}

// Goes through the unused harmonics as well, but only one in use can make the result true.
bool Rescaling::applyToCombination() const {
    bool changed = false;
    for (s32 number = LOWEST_HARMONIC; number <= HIGHEST_HARMONIC; ++number) {
        s64& amplitude = itemAmplitude(source, number);
        const PanelParam param = itemParam(source, number);
        if (!range.contains(amplitude)) {
            const bool inUse = source.m_harmonic->isCombined(number);
            // The rate was derived without the unused harmonics, so one of these is just clamped.
            amplitude = checkValue(inUse ? scaled(amplitude) : amplitude, range).value;
            param.reportForced(shown(amplitude));
            changed |= inUse;
        }
        // A moved range is reported for every harmonic, even where the amplitude stayed the same.
        if (rangeChanged) {
            param.reportRange(shown(amplitude), shownRange());
            param.reportForced(shown(amplitude));
        }
    }
    return changed;
}

} // namespace

bool playsHarmonics(const CApiSource& source) {
    return source.m_func->m_function == BASIC_WAVE_HARM && source.m_s32Mode == API_MODE_CONT;
}

s32 verifyHarmonicCount(const CApiSource& source) {
    return source.m_harmonic->highestHarmonic();
}

// A carrier of 1 MHz whose highest harmonic is the 8th gives 8,000,000,000,000 µHz.
s64 highestHarmonicFrequency(const CApiSource& source) {
    return saturatingMultiply<s64>(source.m_freq->m_s64Freq, verifyHarmonicCount(source));
}

s64 getMaxUsedHarmAmpl(const CApiSource& source) {
    const CApiHarmonic& harmonic = *source.m_harmonic;
    // Outside combine mode one amplitude serves for all harmonics, so there is nothing to compare.
    if (harmonic.m_euHarmonicType != HARM_COMBINE)
        return harmonic.m_s64HarmonicOrderAmpl;
    s64 largest = 0;
    for (s32 number = LOWEST_HARMONIC; number <= HIGHEST_HARMONIC; ++number) {
        if (harmonic.isCombined(number))
            largest = std::max(largest, itemAmplitude(source, number));
    }
    return largest;
}

s64 verifyMaxUsedHarmAmpl(const CApiSource& source) {
    const bool combined = source.m_harmonic->m_euHarmonicType == HARM_COMBINE;
    return std::max(getMaxUsedHarmAmpl(source), combined ? source.m_vol->m_s64Ampl : 0);
}

ValueRange harmAmplRangeCheck(const CApiSource& source) {
    return rangeBeside(source, source.m_vol->m_s64Offset);
}

ValueRange harmCombineAmplRangeCheck(const CApiSource& source, s32 number) {
    return rangeBeside(source, source.m_harmonic->isCombined(number) ? source.m_vol->m_s64Offset : 0);
}

TApiVerifyStatusEnum s32HarmAmplVerify(const CApiSource& source, s64& amplitude) {
    return verifyRange(amplitude, harmAmplRangeCheck(source));
}

void harmAmplCheckReset(CApiSource& source, CheckOrigin origin) {
    CApiHarmonic& harmonic = *source.m_harmonic;
    const s64 carrier = source.m_vol->m_s64Ampl;
    const s64 largestHarmonic = verifyMaxUsedHarmAmpl(source);
    // Outside combine mode largestHarmonic leaves the carrier out, so it is added here for both
    // cases.
    const s64 largest = std::max(largestHarmonic, carrier);

    const ValueRange range = harmAmplRangeCheck(source);
    // Must be built before the two assignments below, since rangeChanged compares the new range
    // with the stored limits.
    const Rescaling rescaling{
        .source = source,
        .range = range,
        .rangeChanged = range != ValueRange{harmonic.m_s64HarmonicAmplMin, harmonic.m_s64HarmonicAmplMax},
        .rate = largest > range.max ? static_cast<f64>(range.max) / static_cast<f64>(largest) : 1.0};
    harmonic.m_s64HarmonicAmplMin = range.min;
    harmonic.m_s64HarmonicAmplMax = range.max;
    // Runs whatever the channel is playing, so the stored amplitudes follow the range even while
    // another waveform is selected.
    const bool changed =
        harmonic.m_euHarmonicType == HARM_COMBINE ? rescaling.applyToCombination() : rescaling.applyToOrder();

    if (!playsHarmonics(source))
        return;
    // A check that starts from the harmonics passes the carrier on each time; one that starts
    // elsewhere does so only if an amplitude in use changed. In combine mode largestHarmonic
    // already includes the carrier, so the carrier cannot exceed it and is scaled with the rest.
    if (origin == CheckOrigin::Harmonic)
        verifyAmplAndOffset(source, std::min(rescaling.scaled(carrier), range.max), origin);
    else if (changed)
        verifyAmplAndOffset(
            source, carrier > largestHarmonic ? std::min(carrier, range.max) : rescaling.scaled(carrier), origin);
}

void harmAmplSyncOutput(const CApiSource& source) {
    if (!playsHarmonics(source))
        return;
    const CApiVoltage& vol = *source.m_vol;
    // The amplitude comes in by value, so fitting it to the carrier's limits affects the report
    // and not the stored setting.
    const auto shown = [&vol, load = loadOf(source)](s64 amplitude) {
        verifyPara(amplitude, {vol.m_s64AmplMin, vol.m_s64AmplMax});
        return panel::vpp2ll(amplitude, load, BASIC_WAVE_HARM, vol.m_euAmplUnit);
    };
    orderParam(source).reportForced(shown(source.m_harmonic->m_s64HarmonicOrderAmpl));
    for (s32 number = 1; number <= HIGHEST_HARMONIC; ++number)
        itemParam(source, number).reportForced(shown(itemAmplitude(source, number)));
}
