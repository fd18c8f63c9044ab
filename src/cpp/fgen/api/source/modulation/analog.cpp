/*
 * Sets, checks and shows the parameters of AM, FM and PM. The setters share one path: modulator()
 * ties the fields of a type to its panel numbers in a short-lived WaveModulator, which stores and
 * reports the new value. The limits of an AM depth above 100 % and of the FM deviation depend on
 * the carrier's amplitude and frequency, so they are worked out anew when needed, while PM has a
 * fixed range. The state setters store the flag first and then, when switching on, send the type's
 * values to the panel.
 */
#include "fgen/api/source/modulation/analog.h"

#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/modulation/modulator.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"

namespace {

constexpr WavePanel AM_PANEL{UI_AM_SOURCE, UI_AM_FREQUENCY, UI_AM_SHAPE};
constexpr WavePanel FM_PANEL{UI_FM_SOURCE, UI_FM_FREQUENCY, UI_FM_SHAPE};
constexpr WavePanel PM_PANEL{UI_PM_SOURCE, UI_PM_FREQUENCY, UI_PM_SHAPE};

constexpr ModeParam AM_DEPTH{UI_AM_DEPTH, AM_DEPTH_RATIO, {LIMIT_AM_DEPTH_LOW, LIMIT_AM_DEPTH_HIGH}};
constexpr ModeParam FM_DEVIATION{UI_FM_DEVIATION, FREQ_RATIO, {LIMIT_FM_DEVIATION_LOW, LIMIT_FM_DEVIATION_HIGH}};
constexpr ModeParam PM_DEVIATION{UI_PM_DEVIATION, PHASE_RATIO, {LIMIT_PHASE_LOW, LIMIT_PHASE_HIGH}};

// Built anew for each use, so it starts from the on flag as stored at that moment; a state setter
// has to store the flag before calling it.
WaveModulator modulator(CApiAM& am, ApiChan channel) {
    return {{channel, am.m_bAmState}, AM_PANEL, am.m_euAmModSource, am.m_s64AmModFreq, am.m_euAmModWave};
}

WaveModulator modulator(CApiFM& fm, ApiChan channel) {
    return {{channel, fm.m_bFmState}, FM_PANEL, fm.m_euFmModSource, fm.m_s64FmModFreq, fm.m_euFmModWave};
}

WaveModulator modulator(CApiPM& pm, ApiChan channel) {
    return {{channel, pm.m_bPmState}, PM_PANEL, pm.m_euPmModSource, pm.m_s64PmModFreq, pm.m_euPmModWave};
}

} // namespace

// ---- AM ----

ApiStatus CApiAM::SetAmModState(bool on, ApiChan channel) {
    // Stored before the output is looked up, so the flag changes even if the call then returns an
    // error.
    m_bAmState = on;
    CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_ERROR;
    if (on) {
        const WaveModulator am = modulator(*this, channel);
        am.showSourceAndFrequency();
        am.showShape();
        showValue(channel, UI_AM_DSSC, m_bAmDSSC);
        AM_DEPTH.report(channel, m_s64AmDepth);
        am.dropSyncForNoise(*output);
        // The frequency belongs to the internal source, so its entry is enabled for that source
        // alone.
        enableItem(channel, UI_AM_FREQUENCY, m_euAmModSource == MOD_SOURCE_INTERNAL);
        showValue(channel, UI_MOD_TYPE, MOD_AM);
    }
    // Also reached when switching off, where it leaves the depth alone.
    return CalculateAMPL(channel);
}

ApiStatus CApiAM::SetAmModSource(TModSourceTypeEnum source, ApiChan channel) {
    return modulator(*this, channel).setSource(source);
}

ApiStatus CApiAM::SetAmModFreq(s64 frequency, ApiChan channel) {
    return modulator(*this, channel).setFrequency(frequency);
}

ApiStatus CApiAM::SetAmModShape(TModShapeEnum shape, ApiChan channel) {
    return modulator(*this, channel).setShape(shape);
}

ApiStatus CApiAM::SetAmDepth(s64 depth, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    // Up to 100 % the peak does not exceed the carrier's amplitude, so the headroom is consulted
    // only beyond that. A request for 80 % passes as it is; one for 110 % with a depthMaximum of
    // 105,000 is stored as 105 %.
    const s64 ceiling = depth > FULL_DEPTH ? depthMaximum(*source) : DEPTH_MAX;
    return modulator(*this, channel).store(AM_DEPTH, m_s64AmDepth, depth, {0, ceiling});
}

ApiStatus CApiAM::SetAmDssc(bool on, ApiChan channel) {
    m_bAmDSSC = on;
    modulator(*this, channel).show(UI_AM_DSSC, on);
    // The carrier's suppression changes the peak for the same depth, at 120 % from 1.1 to 1.2
    // times the amplitude, so a depth that fitted before may have to come down.
    return CalculateAMPL(channel);
}

ApiStatus CApiAM::CalculateAMPL(ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    // A depth of 100 % or less needs no headroom, and while AM is off a deeper one is kept as
    // stored.
    if (m_bAmState && m_s64AmDepth > FULL_DEPTH)
        m_s64AmDepth = AM_DEPTH.clamp(channel, m_s64AmDepth, {0, depthMaximum(*source)});
    return API_OK;
}

// Solves the formulas of peakAmplitude for the depth, so the two must change together. Without
// DSSC the peak is (depth + 1) / 2 of the amplitude: a headroom of 210,000 gives a depth of
// 110,000, or 110 %, whose peak is 1.05 times the amplitude. With DSSC the peak is proportional to
// the depth, and nothing is subtracted.
s64 CApiAM::depthMaximum(const CApiSource& source) const {
    const s64 full = amplitudeHeadroom(source, m_bAmDSSC ? FULL_DEPTH : 2 * FULL_DEPTH);
    return std::clamp<s64>(m_bAmDSSC ? full : full - FULL_DEPTH, 0, DEPTH_MAX);
}

// For 10,000,000 (1 Vpp) at a depth of 120 % this gives 12,000,000 with DSSC and 11,000,000
// without.
s64 CApiAM::peakAmplitude(s64 amplitude) const {
    if (m_s64AmDepth <= FULL_DEPTH)
        return amplitude;
    const f64 carrier = static_cast<f64>(amplitude);
    const f64 depth = static_cast<f64>(m_s64AmDepth) / FULL_DEPTH;
    return toInteger<s64>(m_bAmDSSC ? carrier * depth : carrier * (depth + 1) / 2);
}

// ---- FM ----

ApiStatus CApiFM::SetFmModState(bool on, ApiChan channel) {
    m_bFmState = on;
    if (findOutput(channel) == nullptr)
        return API_ERROR;
    if (on) {
        const WaveModulator fm = modulator(*this, channel);
        fm.showSourceAndFrequency();
        fm.setShape(m_euFmModWave); // for the menus and the sync output that go with it
        fm.showShape();
        FM_DEVIATION.report(channel, m_s64FmFreqDeviation);
        showValue(channel, UI_MOD_TYPE, MOD_FM);
    }
    return API_OK;
}

ApiStatus CApiFM::SetFmModSource(TModSourceTypeEnum source, ApiChan channel) {
    return modulator(*this, channel).setSource(source);
}

ApiStatus CApiFM::SetFmModFreq(s64 frequency, ApiChan channel) {
    return modulator(*this, channel).setFrequency(frequency);
}

ApiStatus CApiFM::SetFmModShape(TModShapeEnum shape, ApiChan channel) {
    // A shape that verifyModEnWave refuses is dropped without an error: the old one stays and the
    // caller still gets API_OK.
    return verifyModEnWave(shape) ? modulator(*this, channel).setShape(shape) : API_OK;
}

ApiStatus CApiFM::SetFmFreqDeviation(s64 deviation, ApiChan channel) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const TApiVerifyStatusEnum status = verifyModFMFreqDeviation(deviation, channel);
    modulator(*this, channel).storeChecked(FM_DEVIATION, m_s64FmFreqDeviation, deviation, status);
    // Has to follow the store, because the peak frequency depends on the new deviation.
    recheckForPeakFrequency(*source);
    return API_OK;
}

TApiVerifyStatusEnum CApiFM::verifyModFMFreqDeviation(s64& deviation, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    // Without a source there is no limit to apply, so the deviation is left unchanged and passes.
    if (source == nullptr)
        return API_VERIFY_OK;
    const s64 limit = deviationMaximum(*source);
    const TApiVerifyStatusEnum status = verifyRange(deviation, {0, limit});
    FM_DEVIATION.on(channel).reportRange(deviation, {1, limit}); // the panel offers no deviation of 0
    return status;
}

// The smaller distance wins. With a highest frequency of 25 Hz, a carrier of 10 Hz allows
// 9,999,999 µHz, which keeps it 1 µHz above zero, and one of 20 Hz allows 5,000,000 µHz. A carrier
// of 0, or one at or above the highest frequency, allows none.
s64 CApiFM::deviationMaximum(s64 carrier, s64 highest) {
    return carrier > 0 && carrier < highest ? std::min(carrier - 1, highest - carrier) : 0;
}

s64 CApiFM::deviationMaximum(const CApiSource& source) {
    return deviationMaximum(source.m_freq->m_s64Freq, modulatedFrequencyMaximum(source));
}

// ---- PM ----

ApiStatus CApiPM::SetPmModState(bool on, ApiChan channel) {
    m_bPmState = on;
    CApiOutput* output = findOutput(channel);
    if (output == nullptr)
        return API_ERROR;
    if (on) {
        const WaveModulator pm = modulator(*this, channel);
        pm.showSourceAndFrequency();
        pm.showShape();
        PM_DEVIATION.report(channel, m_s64PmPhaseDeviation);
        pm.dropSyncForNoise(*output);
        showValue(channel, UI_MOD_TYPE, MOD_PM);
    }
    return API_OK;
}

ApiStatus CApiPM::SetPmModSource(TModSourceTypeEnum source, ApiChan channel) {
    return modulator(*this, channel).setSource(source);
}

ApiStatus CApiPM::SetPmModFreq(s64 frequency, ApiChan channel) {
    return modulator(*this, channel).setFrequency(frequency);
}

ApiStatus CApiPM::SetPmModShape(TModShapeEnum shape, ApiChan channel) {
    return verifyModEnWave(shape) ? modulator(*this, channel).setShape(shape) : API_OK;
}

ApiStatus CApiPM::SetPmPhaseDeviation(s64 deviation, ApiChan channel) {
    // The range is fixed and the carrier's limits do not depend on the phase, so no further check
    // follows.
    return modulator(*this, channel).store(PM_DEVIATION, m_s64PmPhaseDeviation, deviation, MOD_PHASE_RANGE);
}
