// The setters and getters of a channel's harmonics.
#include "fgen/api/source/harmonic/harmonic.h"
#include "fgen/api/source/harmonic/harmonic_verify.h"
#include "fgen/api/source/source.h"

namespace {

using enum SetterStep;

// Gives access to a channel's harmonic settings and keeps the generated wave in step with them.
// The setters wrap a call on m_harmonic in a lambda and run it under the shared HARMONIC route;
// the getters read without a route. In the route HarmonicToDriver stands before FunctionToDriver,
// because building the table finds the peak that the signal's hand-off then takes as amplitude.
// Swapping them would program the amplitude of the previous table.
constexpr SetterRoute HARMONIC{.accepted = {HarmonicToDriver, FunctionToDriver, TrackBasic}, .always = {DiffBasic}};

/// A channel that tracks the reference refuses the request before it looks at the list.
ApiStatus refuseList(CApiSource& source) {
    // The lambda changes nothing and only feeds the error into the route, so that a malformed list
    // passes the same gate as a proper setting.
    return source.trySetting(HARMONIC, [] { return API_ERR_INVALID_CONFIG; });
}

/// Appends what `read(number, value)` gives for the harmonic that the list names.
template <class Value, class Read>
ApiStatus answerList(CArgument& arguments, Read&& read) {
    s32 number = 0;
    Value value = 0;
    // The list is extended only on API_OK: one naming harmonic 3 then also holds its value, while
    // a failed read or an unreadable number leaves it unchanged.
    const ApiStatus status = arguments.unpack(number) ? read(number, value) : API_ERR_INVALID_CONFIG;
    if (status == API_OK)
        arguments.append(value);
    return status;
}

} // namespace

// The status from m_harmonic is the lambda's result, which tells the route whether the value was
// taken.
ApiStatus CApiSource::ApiSourceHarmonic_SetHarmonicType(THarmonicTypeEnum type) {
    return applySettingWithResult(HARMONIC, [&] { return m_harmonic->SetEuHarmonicType(type, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceHarmonic_GetHarmonicType(THarmonicTypeEnum& type) const {
    return m_harmonic->GetEuHarmonicType(type);
}

ApiStatus CApiSource::ApiSourceHarmonic_SetUserHarmonic(u32 mask) {
    return applySettingWithResult(HARMONIC, [&] { return m_harmonic->SetUserHarmonic(mask, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceHarmonic_GetUserHarmonic(u32& mask) const {
    return m_harmonic->GetUserHarmonic(mask);
}

ApiStatus CApiSource::ApiSourceHarmonic_SetHarmonicCount(s32 count) {
    return applySettingWithResult(HARMONIC, [&] { return m_harmonic->Sets32HarmonicCount(count, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceHarmonic_GetHarmonicCount(s32& count) const {
    return m_harmonic->Gets32HarmonicCount(count);
}

ApiStatus CApiSource::ApiSourceHarmonic_SetOrderHarmonicAmpl(s64 amplitude) {
    return applySettingWithResult(HARMONIC,
                                  [&] { return m_harmonic->Sets64HarmonicOrderAmpl(amplitude, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceHarmonic_GetOrderHarmonicAmpl(s64& amplitude) const {
    return m_harmonic->Gets64HarmonicOrderAmpl(amplitude, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceHarmonic_SetOrderHarmonicPhase(s32 phase) {
    return applySettingWithResult(HARMONIC, [&] { return m_harmonic->Sets32HarmonicOrderPhase(phase, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceHarmonic_GetOrderHarmonicPhase(s32& phase) const {
    return m_harmonic->Gets32HarmonicOrderPhase(phase);
}

ApiStatus CApiSource::ApiSourceHarmonic_SetCombineHarmonicAmpl(const CArgument& arguments) {
    s32 number = 0;
    s64 amplitude = 0;
    // Both values must unpack before the route is entered with them, so a list that is too short
    // never reaches m_harmonic.
    if (!arguments.unpack(number, amplitude))
        return refuseList(*this);
    return applySettingWithResult(
        HARMONIC, [&] { return m_harmonic->Sets64HarmonicCombineAmpl(number, amplitude, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceHarmonic_GetCombineHarmonicAmpl(CArgument& arguments) const {
    return answerList<s64>(arguments, [this](s32 number, s64& amplitude) {
        return m_harmonic->Gets64HarmonicCombineAmpl(number, amplitude, em_ApiChanId);
    });
}

ApiStatus CApiSource::ApiSourceHarmonic_SetCombineHarmonicPhase(const CArgument& arguments) {
    s32 number = 0;
    s32 phase = 0;
    // Same rule as for the amplitude: no partial list is applied.
    if (!arguments.unpack(number, phase))
        return refuseList(*this);
    return applySettingWithResult(HARMONIC,
                                  [&] { return m_harmonic->Sets32HarmonicCombinePhase(number, phase, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceHarmonic_GetCombineHarmonicPhase(CArgument& arguments) const {
    return answerList<s32>(
        arguments, [this](s32 number, s32& phase) { return m_harmonic->Gets32HarmonicCombinePhase(number, phase); });
}

// Runs the steps of the route by hand, since no single setter is involved: first those of an
// accepted setting, then those that always follow. They run whatever harmAmplCheckReset found.
ApiStatus CApiSource::ApiSourceHarmonic_HarmAmplCheckReset() {
    harmAmplCheckReset(*this, CheckOrigin::Harmonic);
    runSteps(HARMONIC.accepted);
    runSteps(HARMONIC.always);
    return API_OK;
}

// The outcome of the synchronisation is not reported; the caller gets API_OK in any case.
ApiStatus CApiSource::ApiSourceHarmonic_HarmAmplSyncOutput() {
    harmAmplSyncOutput(*this);
    return API_OK;
}

// The value is worked out from the channel at each call rather than read from a member here.
ApiStatus CApiSource::ApiSourceHarmonic_GetMaxUsedHarmAmpl(s64& amplitude) const {
    return copyOut(amplitude, getMaxUsedHarmAmpl(*this));
}
