/*
 * Checks the start phase in two ways: clampPhase serves the setter and lets phase coupling narrow
 * the range, while verifyPhase runs after a waveform change and writes the result into the channel
 * itself.
 */
#include "fgen/api/source/phase/phase_verify.h"

#include "fgen/api/multichannel/coupled_limits.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"

namespace {

constexpr LimitNotices PHASE_NOTICES{LIMIT_PHASE_LOW, LIMIT_PHASE_HIGH};

PanelParam phaseParam(const CApiSource& source) {
    return {source.em_ApiChanId, UI_PHASE, PHASE_RATIO};
}

} // namespace

s64 clampPhase(const CApiSource& source, s64 phase) {
    const CheckedValue checked = checkCoupleValue(Coupled::Phase, source.em_ApiChanId, phase, PHASE_LIMITS);
    // A value that the coupling stopped short of both limits gives no notice.
    phaseParam(source).notifyAtLimit(checked, PHASE_NOTICES);
    return checked.value;
}

void verifyPhase(CApiSource& source, s64 phase) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    const bool burst = source.m_s32Mode == API_MODE_BURST;
    const bool adjustable = !burst && wave != BASIC_WAVE_HARM;
    enableItem(source.em_ApiChanId, UI_PHASE, adjustable);
    if (burst && wave != BASIC_WAVE_NOISE)
        enableItem(source.em_ApiChanId, UI_BURST_PHASE, true);

    // Coupling plays no part here: 40000 (400°) becomes 36000 with the high notice, and a phase
    // that is not adjustable becomes 0 without one.
    source.m_phase->m_s64Phase = adjustable ? phaseParam(source).clamp(phase, PHASE_LIMITS, PHASE_NOTICES) : 0;
    phaseParam(source).report(source.m_phase->m_s64Phase);
}
