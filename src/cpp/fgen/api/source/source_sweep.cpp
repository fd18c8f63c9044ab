// The channel source's sweep settings and their hand-off.
#include "fgen/api/source/source.h"

#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/ivifgen/ivifgen.h"

namespace {

using enum SetterStep;

// The table step stands before SweepToDriver, so the points are ready by the time the sweep is
// switched on.
constexpr SetterRoute ON_ROUTE{.accepted = {SweepTableIfOn, TriggerToDriver, SweepToDriver, TrackSweep, TrackTrigger},
                               .always = {RebuildCompensation, DiffSweep, DiffTrigger}};
// Needs no table or trigger step, but adds the basic settings to those tracked and compared, since
// the channel goes back to its plain waveform.
constexpr SetterRoute OFF_ROUTE{.accepted = {SweepToDriver, TrackSweep, TrackTrigger, TrackBasic},
                                .always = {RebuildCompensation, DiffSweep, DiffTrigger, DiffBasic}};
// The table and the trigger are missing here because ApiSourceSweep_SetType runs them itself, and
// only with the sweep on.
constexpr SetterRoute TYPE_ROUTE{
    .accepted = {SweepToDriver, SweepMarker, RebuildCompensation, TrackSweep, TrackTrigger},
    .always = {DiffSweep, DiffTrigger}};
// Used by the sweep, return and both hold times. It has no table step, unlike the route for the
// step count.
constexpr SetterRoute TIME_ROUTE{.accepted = {SweepToDriver, TriggerToDriver, TrackSweep, TrackTrigger},
                                 .always = {DiffSweep, DiffTrigger}};
constexpr SetterRoute STEP_ROUTE{
    .accepted = {SweepTableIfOn, SweepToDriver, SweepMarker, TriggerToDriver, TrackSweep, TrackTrigger},
    .always = {RebuildCompensation, DiffSweep, DiffTrigger}};
// Has no SweepToDriver entry: moving the marker does not send the sweep's times and enable state
// again.
constexpr SetterRoute MARKER_ROUTE{.accepted = {SweepMarker, TrackSweep, TrackOutput},
                                   .always = {DiffSweep, DiffTrigger}};
// Holds only tracking and comparison, because setSweepFrequency does the driver work itself under
// its pause.
constexpr SetterRoute FREQUENCY_ROUTE{.accepted = {TrackSweep}, .always = {DiffSweep}};

// Sends the present marker frequency through its own setter again, so that any limit the setter
// applies is judged by the new sweep ends. A marker at 8 kHz needs this after the stop has dropped
// to 5 kHz.
void refitMarker(CApiSource& source) {
    source.m_sweep->ApiSourceBaseSweep_SetMKrFrequency(source.m_sweep->m_s64MKrFreq, source.em_ApiChanId);
}

// Common body for start, stop, centre and span, which differ only in the CApiFrequency method that
// stores the value. The order matters: the table, the marker and the compensation wave all depend
// on the stored ends.
ApiStatus setSweepFrequency(CApiSource& source, ApiStatus (CApiFrequency::*store)(s64, ApiChan), s64 value) {
    return source.applySetting(FREQUENCY_ROUTE, [&] {
        // Lives until the lambda returns, so everything from storing the value to rebuilding the
        // wave is done under one pause.
        const GenerationPause pause(source.m_s32ViCard, source.m_s32IviChan);
        (*source.m_freq.*store)(value, source.em_ApiChanId);
        source.runSteps({SweepTableIfOn});
        refitMarker(source);
        // The marker must be on here and the sweep on inside ApiSourceSweepMarkPara, so the sync
        // signal is sent only when both are.
        if (source.m_sweep->m_bMark)
            source.ApiSourceSweepMarkPara();
        source.isRebuildCompWave();
    });
}

} // namespace

// Sends the four times only while the sweep is on, but the enable state in both cases. Switching
// off therefore comes down to one driver call with false.
ApiStatus CApiSource::ApiSweep2Drv() {
    const CApiSweep& sweep = *m_sweep;
    if (sweep.m_bSweepEnState)
        IviFgen_ConfigureSweepTime(m_s32ViCard, m_s32IviChan, sweep.m_s64StartHold, sweep.m_s64SweepTime,
                                   sweep.m_s64StopHold, sweep.m_s64ReturnTime);
    // Created after the times are written, so the pause covers only the change of enable state.
    const GenerationPause pause(m_s32ViCard, m_s32IviChan);
    IviFgen_ConfigureSweepEnable(m_s32ViCard, m_s32IviChan, sweep.m_bSweepEnState);
    return API_OK;
}

// Does nothing while the sweep is off, so callers need not test for that.
void CApiSource::ApiSourceSweepMarkPara() {
    if (m_sweep->m_bSweepEnState)
        syncSignalToDriver(false);
}

ApiStatus CApiSource::ApiSourceSweep_SetSweepState(bool on) {
    // The route follows the requested state, not the one held before the call.
    return applySetting(on ? ON_ROUTE : OFF_ROUTE, [&] {
        m_sweep->ApiSourceBaseSweep_SetSweepState(on, em_ApiChanId);
        if (on) { // the waveform's limits may have changed since the ends were set
            // The state is stored first, then each end is put through its setter again. The stop
            // value is read after the start call has returned, so if that call moved the stop, the
            // moved value is used.
            m_freq->ApiSourceBaseFrequency_SetStartFrequency(m_freq->m_s64SweepStartFreq, em_ApiChanId);
            m_freq->ApiSourceBaseFrequency_SetStopFrequency(m_freq->m_s64SweepStopFreq, em_ApiChanId);
        }
    });
}

ApiStatus CApiSource::ApiSourceSweep_GetSweepState(bool& on) const {
    return m_sweep->ApiSourceBaseSweep_GetSweepState(on);
}

ApiStatus CApiSource::ApiSourceSweep_SetType(TSweepTypeEnum type) {
    return applySetting(TYPE_ROUTE, [&] {
        m_sweep->ApiSourceBaseSweep_SetType(type, em_ApiChanId);
        // With the sweep off, only the type is stored here; the table step comes with ON_ROUTE
        // when the sweep is switched on.
        if (m_sweep->m_bSweepEnState)
            runSteps({SweepTableIfOn, TriggerToDriver});
    });
}

ApiStatus CApiSource::ApiSourceSweep_GetType(TSweepTypeEnum& type) const {
    return m_sweep->ApiSourceBaseSweep_GetType(type);
}

ApiStatus CApiSource::ApiSourceSweep_SetSweepTime(s64 time) {
    return applySetting(TIME_ROUTE, [&] { m_sweep->ApiSourceBaseSweep_SetSweepTime(time, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceSweep_GetSweepTime(s64& time) const {
    return m_sweep->ApiSourceBaseSweep_GetSweepTime(time);
}

ApiStatus CApiSource::ApiSourceSweep_SetReturnTime(s64 time) {
    return applySetting(TIME_ROUTE, [&] { m_sweep->ApiSourceBaseSweep_SetReturnTime(time, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceSweep_GetReturnTime(s64& time) const {
    return m_sweep->ApiSourceBaseSweep_GetReturnTime(time);
}

ApiStatus CApiSource::ApiSourceSweep_SetStartHold(s64 time) {
    return applySetting(TIME_ROUTE, [&] { m_sweep->ApiSourceBaseSweep_SetStartHold(time, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceSweep_GetStartHold(s64& time) const {
    return m_sweep->ApiSourceBaseSweep_GetStartHold(time);
}

ApiStatus CApiSource::ApiSourceSweep_SetStopHold(s64 time) {
    return applySetting(TIME_ROUTE, [&] { m_sweep->ApiSourceBaseSweep_SetStopHold(time, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceSweep_GetStopHold(s64& time) const {
    return m_sweep->ApiSourceBaseSweep_GetStopHold(time);
}

// A new step count changes the points of the sweep, so this route includes the table as well as
// the marker and the trigger.
ApiStatus CApiSource::ApiSourceSweep_SetStep(s32 steps) {
    return applySetting(STEP_ROUTE, [&] { m_sweep->ApiSourceBaseSweep_SetStep(steps, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceSweep_GetStep(s32& steps) const {
    return m_sweep->ApiSourceBaseSweep_GetStep(steps);
}

ApiStatus CApiSource::ApiSourceSweep_SetMKrFrequency(s64 frequency) {
    return applySetting(MARKER_ROUTE, [&] { m_sweep->ApiSourceBaseSweep_SetMKrFrequency(frequency, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceSweep_GetMKrFrequency(s64& frequency) const {
    return m_sweep->ApiSourceBaseSweep_GetMKrFrequency(frequency);
}

// The marker frequency is fitted again after the state is stored, for off as well as on.
ApiStatus CApiSource::ApiSourceSweep_SetMarkState(bool on) {
    return applySetting(MARKER_ROUTE, [&] {
        m_sweep->ApiSourceBaseSweep_SetMarkState(on, em_ApiChanId);
        refitMarker(*this);
    });
}

ApiStatus CApiSource::ApiSourceSweep_GetMarkState(bool& on) const {
    return m_sweep->ApiSourceBaseSweep_GetMarkState(on);
}

// Passes the storing method as a member pointer; setSweepFrequency calls it on m_freq with this
// channel's id.
ApiStatus CApiSource::ApiSourceFrequency_SetStartFrequency(s64 start) {
    return setSweepFrequency(*this, &CApiFrequency::ApiSourceBaseFrequency_SetStartFrequency, start);
}

ApiStatus CApiSource::ApiSourceFrequency_GetStartFrequency(s64& start) const {
    return m_freq->ApiSourceBaseFrequency_GetStartFrequency(start);
}

ApiStatus CApiSource::ApiSourceFrequency_SetStopFrequency(s64 stop) {
    return setSweepFrequency(*this, &CApiFrequency::ApiSourceBaseFrequency_SetStopFrequency, stop);
}

ApiStatus CApiSource::ApiSourceFrequency_GetStopFrequency(s64& stop) const {
    return m_freq->ApiSourceBaseFrequency_GetStopFrequency(stop);
}

// Centre and span describe the same two ends as start and stop: 1 kHz to 5 kHz is a centre of 3
// kHz with a span of 4 kHz. They therefore need the same follow-up work.
ApiStatus CApiSource::ApiSourceFrequency_SetCenterFrequency(s64 center) {
    return setSweepFrequency(*this, &CApiFrequency::ApiSourceBaseFrequency_SetCenterFrequency, center);
}

ApiStatus CApiSource::ApiSourceFrequency_GetCenterFrequency(s64& center) const {
    return m_freq->ApiSourceBaseFrequency_GetCenterFrequency(center);
}

ApiStatus CApiSource::ApiSourceFrequency_SetSpanFrequency(s64 span) {
    return setSweepFrequency(*this, &CApiFrequency::ApiSourceBaseFrequency_SetSpanFrequency, span);
}

ApiStatus CApiSource::ApiSourceFrequency_GetSpanFrequency(s64& span) const {
    return m_freq->ApiSourceBaseFrequency_GetSpanFrequency(span);
}
