#include "fgen/api/source/frequency/frequency.h"

#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/function_verify.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "include/type/units.h"
#include "io/client/sync_ui.h"
#include "io/client/ui_ids.h"

namespace {

constexpr CheckOrigin ORIGIN = CheckOrigin::Frequency;

CApiSource* findCalibratedSource(ApiChan channel) {
    return findCalibration(channel) != nullptr ? findSource(channel) : nullptr;
}

/// The voltage limits follow the frequency band.
ApiStatus recheckVoltage(CApiSource& source) {
    verifyAmplAndOffset(source, source.m_vol->m_s64Ampl, ORIGIN);
    return API_OK;
}

/// The checks and reports of one change to a channel's four sweep frequencies.
class SweepEdit {
public:
    /// What the user sets: start or stop, or else centre or span.
    enum Form { ByEnds, ByCentre };

    SweepEdit(CApiSource& source, Form form) : m_source(source), m_sweep(*source.m_freq), m_form(form) {}

    /// Clamps a frequency that is to become the end `id`, and reports its range.
    CheckedValue checkEnd(SourceParamId id, s64 frequency) const {
        const CheckedValue checked = verifyCarrierFreq(m_source, frequency, ORIGIN);
        param(id).reportRange(checked);
        const TBasicWaveTypeEnum wave = m_source.m_func->m_function;
        param(id).notifyAtLimit(checked, m_form == ByEnds ? frequencyNotices(wave) : derivedFrequencyNotices(wave));
        return checked;
    }

    /// Derives centre and span once the end `id` has been stored.
    ApiStatus finishFromEnd(SourceParamId id) const {
        deriveCentreAndSpan();
        reportValues({id, UI_SWEEP_CENTER, UI_SWEEP_SPAN});
        reportRanges();
        return recheckVoltage(m_source);
    }

    /// Derives the ends once `id`, the centre or the span, has been stored.
    ApiStatus finishFromCentre(SourceParamId id, ValueRange limits) const {
        s64& start = m_sweep.m_s64SweepStartFreq;
        s64& stop = m_sweep.m_s64SweepStopFreq;
        start = m_sweep.m_s64SweepCenterFreq - halfDown(m_sweep.m_s64SweepSpanFreq);
        stop = m_sweep.m_s64SweepCenterFreq + halfUp(m_sweep.m_s64SweepSpanFreq);

        // Fitting one end can push the other out, if the span is wider than the range or is odd.
        const bool fits = limits.contains(start) && limits.contains(stop);
        if (!fits) {
            verifyPara(start, limits);
            verifyPara(stop, limits);
            deriveCentreAndSpan();
        }
        reportRanges();
        reportValues({id, UI_SWEEP_START, UI_SWEEP_STOP});
        if (!fits)
            reportValues({id == UI_SWEEP_SPAN ? UI_SWEEP_CENTER : UI_SWEEP_SPAN});
        return recheckVoltage(m_source);
    }

    /// The two halves of a span: rounded toward -infinity and +infinity, so that they add up to it.
    static s64 halfDown(s64 span) { return span >> 1; }
    static s64 halfUp(s64 span) { return span - halfDown(span); }

private:
    PanelParam param(SourceParamId id) const { return {m_source.em_ApiChanId, id, FREQ_RATIO}; }

    void deriveCentreAndSpan() const {
        m_sweep.m_s64SweepCenterFreq = (m_sweep.m_s64SweepStartFreq + m_sweep.m_s64SweepStopFreq) / 2;
        m_sweep.m_s64SweepSpanFreq = m_sweep.m_s64SweepStopFreq - m_sweep.m_s64SweepStartFreq;
    }

    void reportValues(std::initializer_list<SourceParamId> ids) const {
        for (const SourceParamId id : ids) {
            param(id).reportForced(id == UI_SWEEP_START    ? m_sweep.m_s64SweepStartFreq
                                   : id == UI_SWEEP_STOP   ? m_sweep.m_s64SweepStopFreq
                                   : id == UI_SWEEP_CENTER ? m_sweep.m_s64SweepCenterFreq
                                                           : m_sweep.m_s64SweepSpanFreq);
        }
    }

    void reportRanges() const {
        const s64 centre = m_sweep.m_s64SweepCenterFreq;
        const s64 span = m_sweep.m_s64SweepSpanFreq;
        const std::optional<s64> cap = carrierCap(m_source.m_func->m_function);
        const s64 spanMax = cap ? 2 * (*cap - centre) : 0;
        const s64 centreMax = cap ? *cap - (m_form == ByCentre ? span / 2 : 0) : 0;
        const auto [low, high] = std::minmax(m_sweep.m_s64SweepStartFreq, m_sweep.m_s64SweepStopFreq);

        SyncUI_Parm_ForceUpdate(true);
        param(UI_SWEEP_MARKER_FREQUENCY).reportRange(m_source.m_sweep->m_s64MKrFreq, {low, high});
        param(UI_SWEEP_SPAN).reportRange(span, {-spanMax, spanMax});
        param(UI_SWEEP_CENTER).reportRange(centre, {m_source.m_s64FreqMin, centreMax});
    }

    CApiSource& m_source;
    CApiFrequency& m_sweep;
    Form m_form;
};

ApiStatus setSweepEnd(s64& end, SourceParamId id, s64 frequency, ApiChan channel) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const SweepEdit edit(*source, SweepEdit::ByEnds);
    end = edit.checkEnd(id, frequency).value;
    return edit.finishFromEnd(id);
}

} // namespace

ApiStatus CApiFrequency::ApiSourceBaseFrequency_SetFrequency(s64 frequency, ApiChan channel) {
    CApiSource* source = findCalibratedSource(channel);
    if (source == nullptr)
        return API_ERROR;
    CApiFunction& function = *source->m_func;
    const s32 symmetry = function.m_s32RampSymm;
    checkCarrierFreq(*source, frequency, ORIGIN);
    fitShapeToPeriod(*source, symmetry);
    if (function.m_function == BASIC_WAVE_SQU && function.m_bSquFastTranStatus)
        function.ApiSourceBaseFunction_SetSquareTranTime(function.m_s64SquTranTime, channel);
    return recheckVoltage(*source);
}

ApiStatus CApiFrequency::ApiSourceBaseFrequency_SetPeriod(s64 period, ApiChan channel) {
    CApiSource* source = findCalibratedSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const s32 symmetry = source->m_func->m_s32RampSymm;
    checkCarrierPeriod(*source, period, ORIGIN);
    fitShapeToPeriod(*source, symmetry);
    return recheckVoltage(*source);
}

ApiStatus CApiFrequency::ApiSourceBaseFrequency_SetCalFrequency(s64 /*frequency*/, ApiChan channel) {
    return findCalibratedSource(channel) != nullptr ? API_OK : API_ERROR;
}

ApiStatus CApiFrequency::ApiSourceBaseFrequency_SetStartFrequency(s64 start, ApiChan channel) {
    return setSweepEnd(m_s64SweepStartFreq, UI_SWEEP_START, start, channel);
}

ApiStatus CApiFrequency::ApiSourceBaseFrequency_SetStopFrequency(s64 stop, ApiChan channel) {
    return setSweepEnd(m_s64SweepStopFreq, UI_SWEEP_STOP, stop, channel);
}

ApiStatus CApiFrequency::ApiSourceBaseFrequency_SetCenterFrequency(s64 centre, ApiChan channel) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const SweepEdit edit(*source, SweepEdit::ByCentre);
    const s64 half = SweepEdit::halfDown(m_s64SweepSpanFreq);

    centre = edit.checkEnd(UI_SWEEP_START, saturatingSubtract(centre, half)).value + half;
    const CheckedValue stop = edit.checkEnd(UI_SWEEP_STOP, centre + half);
    m_s64SweepCenterFreq = stop.clamped() ? stop.value - SweepEdit::halfUp(m_s64SweepSpanFreq) : centre;
    return edit.finishFromCentre(UI_SWEEP_CENTER, stop.limits);
}

ApiStatus CApiFrequency::ApiSourceBaseFrequency_SetSpanFrequency(s64 span, ApiChan channel) {
    CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const SweepEdit edit(*source, SweepEdit::ByCentre);
    const s64 centre = m_s64SweepCenterFreq;

    const CheckedValue stop = edit.checkEnd(UI_SWEEP_STOP, centre + SweepEdit::halfDown(span));
    if (stop.clamped())
        span = 2 * (stop.value - centre);
    const CheckedValue start = edit.checkEnd(UI_SWEEP_START, centre - SweepEdit::halfUp(span));
    m_s64SweepSpanFreq = start.clamped() ? 2 * (centre - start.value) : span;
    return edit.finishFromCentre(UI_SWEEP_SPAN, start.limits);
}

ApiStatus CApiFrequency::ApiSourceBaseFrequency_GetBasicChanFreqMaxMin(s64& max, s64& min) const {
    max = m_s64BasicChanFreqMax;
    min = m_s64BasicChanFreqMin;
    return API_OK;
}
