#include "fgen/api/source/voltage/voltage.h"

#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/pattern/pattern.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/harmonic/harmonic_verify.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/logic_family.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"

namespace {

using enum ReportOrder;

constexpr CheckOrigin ORIGIN = CheckOrigin::Voltage;

PanelParam voltageParam(ApiChan channel, SourceParamId id) {
    return {channel, id, VOLT_RATIO};
}

/// Runs `change` on the channel, and then checks again whatever depends on its voltages.
template <class Change>
ApiStatus changeVoltage(ApiChan channel, Change&& change) {
    CApiSource* source = findSource(channel);
    if (source == nullptr || findOutput(channel) == nullptr || findCalibration(channel) == nullptr)
        return API_ERROR;
    change(*source);
    harmAmplSyncOutput(*source);
    recheckAmplitudeModulation(*source);
    if (source->playsAdvanced(API_ADVANCETYPE_PATTERN))
        source->m_vol->ApiSourceVoltage_VeriPatternLevType(channel);
    return API_OK;
}

/// Clamps and reports one level, and returns it.
s64 checkLevel(const CApiSource& source, SourceParamId id, s64 level, ValueRange limits, LimitNotices notices) {
    const PanelParam param = voltageParam(source.em_ApiChanId, id);
    const CheckedValue checked = checkValue(level, limits);
    const CheckedValue shown = shownLevel(source, checked);
    param.reportRange(shown);
    param.notifyAtLimit(shown, notices);
    param.reportForced(shown.value);
    return checked.value;
}

void deriveFromLevels(CApiSource& source) {
    CApiVoltage& voltage = *source.m_vol;
    voltage.m_s64Offset = (voltage.m_s64LevelH + voltage.m_s64LevelL) / 2;
    const CheckedValue amplitude = verifyVoltage(source, voltage.m_s64LevelH - voltage.m_s64LevelL, ORIGIN);
    const CheckedValue offset = verifyOffset(source, voltage.m_s64Offset);
    reportWithRange(voltageParam(source.em_ApiChanId, UI_AMPLITUDE),
                    shownAmplitude(source, amplitude, voltage.m_euAmplUnit), RangeFirst);
    reportWithRange(voltageParam(source.em_ApiChanId, UI_OFFSET), shownLevel(source, offset), RangeFirst);

    // The high-bandwidth output and coupling have limits that the level window does not know.
    if (amplitude.clamped() || offset.clamped())
        updateLevels(source);
}

ApiStatus storeUnchecked(s64& member, s64 value, const PanelParam& param) {
    member = value;
    param.report(value);
    return API_OK;
}

} // namespace

ApiStatus CApiVoltage::ApiSourceBaseVoltage_SetVoltage(s64 amplitude, ApiChan channel) {
    return changeVoltage(channel, [&](CApiSource& source) {
        const CheckedValue checked = verifyVoltage(source, amplitude, ORIGIN);
        const TAmplUnitEnum unit = displayUnit(source);
        showValue(channel, UI_AMPLITUDE_UNIT, unit);

        const PanelParam amplitudeParam = voltageParam(channel, UI_AMPLITUDE);
        const CheckedValue shown = shownAmplitude(source, checked, unit);
        amplitudeParam.notify(checked.status, amplitudeNotices(unit), shown.value);
        reportWithRange(amplitudeParam, shown, ValueFirst);

        reportOffset(source, verifyOffset(source, m_s64Offset), ValueFirst);
        updateLevels(source);
    });
}

ApiStatus CApiVoltage::ApiSourceBaseVoltage_SetOffset(s64 offset, ApiChan channel) {
    return changeVoltage(channel, [&](CApiSource& source) {
        reportOffset(source, verifyOffset(source, offset), RangeFirst);

        const CheckedValue checked = verifyVoltage(source, m_s64Ampl, ORIGIN);
        m_euAmplUnit = displayUnit(source);
        showForced(channel, UI_AMPLITUDE_UNIT, m_euAmplUnit);

        const PanelParam amplitudeParam = voltageParam(channel, UI_AMPLITUDE);
        const CheckedValue shown = shownAmplitude(source, checked, m_euAmplUnit);
        if (source.m_func->m_function != BASIC_WAVE_DC)
            amplitudeParam.notify(checked.status, amplitudeNotices(m_euAmplUnit), shown.value);
        reportWithRange(amplitudeParam, shown, RangeFirst);
        updateLevels(source);
    });
}

ApiStatus CApiVoltage::ApiSourceBaseVoltage_SetLevelH(s64 level, ApiChan channel) {
    return changeVoltage(channel, [&](CApiSource& source) {
        const s64 window = verifyLevel(source);
        const ValueRange limits =
            ValueRange{m_s64LevelL + SMALLEST_AMPLITUDE, m_s64LevelL + window}.intersect({-window / 2, window / 2});
        m_s64LevelH = checkLevel(source, UI_HIGH_LEVEL, level, limits, {LIMIT_HIGH_LEVEL_LOW, LIMIT_HIGH_LEVEL_HIGH});
        deriveFromLevels(source);
    });
}

ApiStatus CApiVoltage::ApiSourceBaseVoltage_SetLevelL(s64 level, ApiChan channel) {
    return changeVoltage(channel, [&](CApiSource& source) {
        const s64 window = verifyLevel(source);
        const ValueRange limits =
            ValueRange{m_s64LevelH - window, m_s64LevelH - SMALLEST_AMPLITUDE}.intersect({-window / 2, window / 2});
        m_s64LevelL = checkLevel(source, UI_LOW_LEVEL, level, limits, {LIMIT_LOW_LEVEL_LOW, LIMIT_LOW_LEVEL_HIGH});
        deriveFromLevels(source);
    });
}

ApiStatus CApiVoltage::ApiSourceBaseVoltage_SetAmplUnit(TAmplUnitEnum unit, ApiChan channel) {
    m_euAmplUnit = unit;
    showValue(channel, UI_AMPLITUDE_UNIT, unit);
    return API_OK;
}

ApiStatus CApiVoltage::ApiSourceVoltage_SetAmplMaximumValue(ApiChan channel) {
    return storeUnchecked(m_s64Ampl, m_s64AmplMax, voltageParam(channel, UI_AMPLITUDE));
}

ApiStatus CApiVoltage::ApiSourceVoltage_SetAmplMinimumValue(ApiChan channel) {
    return storeUnchecked(m_s64Ampl, m_s64AmplMin, voltageParam(channel, UI_AMPLITUDE));
}

ApiStatus CApiVoltage::ApiSourceVoltage_SetOffsetMaximumValue(ApiChan channel) {
    return storeUnchecked(m_s64Offset, m_s64OffsetMax, voltageParam(channel, UI_OFFSET));
}

ApiStatus CApiVoltage::ApiSourceVoltage_SetOffsetMinimumValue(ApiChan channel) {
    return storeUnchecked(m_s64Offset, m_s64OffsetMin, voltageParam(channel, UI_OFFSET));
}

ApiStatus CApiVoltage::ApiSourceBaseSquareVoltage_SetVoltageCofe(f64 coefficient, ApiChan /*channel*/) {
    m_f64SquareVoltCofe = coefficient;
    return API_OK;
}

ApiStatus CApiVoltage::ApiSourceBaseSquareVoltage_SetOffsetCofe(s32 coefficient, ApiChan /*channel*/) {
    m_s32OffsetCofe = coefficient;
    return API_OK;
}

ApiStatus CApiVoltage::ApiSourceVoltage_VeriPatternLevType(ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;
    const PatternVoltageTypeEnum type = logicFamilyOf(m_s64LevelH, m_s64LevelL);
    source->m_advance->m_Pattern->m_EmPatternVoltageType = type;
    showValue(channel, UI_PATTERN_LEVEL_TYPE, type);
    return API_OK;
}
