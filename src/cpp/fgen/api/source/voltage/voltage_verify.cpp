#include "fgen/api/source/voltage/voltage_verify.h"

#include "fgen/api/multichannel/coupled_limits.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/iq/iq.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/harmonic/harmonic_verify.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/amplitude_units.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "fgen/api/source/voltage/voltage.h"
#include "io/client/ui_report.h"
#include "utility/utility.h"

namespace {

bool playsBasic(const CApiSource& source, TBasicWaveTypeEnum wave) {
    return source.m_s32Mode != API_MODE_ADVANCE && source.m_func->m_function == wave;
}

/// Noise has limits only in the modes that can play it.
bool noiseIsPlayable(const CApiSource& source) {
    return source.m_s32Mode == API_MODE_CONT ||
           (source.m_s32Mode == API_MODE_BURST && source.m_burst->m_emBurstType == BURST_GATE);
}

/// The swing that the signal leaves to amplitude and offset; none where the output is not specified.
std::optional<s64> swingAt(const CApiSource& source, s64 carrier) {
    if (!playsBasic(source, BASIC_WAVE_NOISE))
        return bandSwing(carrier);
    return noiseIsPlayable(source) ? std::optional(NOISE_SWING) : std::nullopt;
}

ValueRange amplitudeLimits(const CApiSource& source) {
    const CApiVoltage& vol = *source.m_vol;
    const s64 carrier = source.playsAdvanced(API_ADVANCETYPE_IQ)
                            ? saturatingMultiply(source.m_advance->m_iq->m_s64Center, FREQ_RATIO)
                            : effectiveCarrier(source);
    if (isHighBandwidth()) {
        const bool banded = source.m_s32Mode != API_MODE_ADVANCE && !playsBasic(source, BASIC_WAVE_NOISE);
        return highBandwidthAmplitudes(banded ? carrier : 0);
    }
    const auto swing = swingAt(source, carrier);
    if (!swing)
        return {vol.m_s64AmplMin, vol.m_s64AmplMax};
    // Coming from DC it is the offset that gives way.
    return amplitudeRange(*swing, source.m_func->m_euLastWaveType == BASIC_WAVE_DC ? 0 : vol.m_s64Offset);
}

ValueRange offsetLimits(const CApiSource& source) {
    const CApiVoltage& vol = *source.m_vol;
    if (isHighBandwidth())
        return HIGH_BANDWIDTH_OFFSETS;
    if (playsBasic(source, BASIC_WAVE_DC))
        return offsetRange(FULL_SWING, 0);
    if (playsBasic(source, BASIC_WAVE_NOISE) && noiseIsPlayable(source))
        return offsetRange(NOISE_SWING, vol.m_s64Ampl);

    const s64 carrier = effectiveCarrier(source);
    if (carrier > BASEBAND_TOP)
        return {vol.m_s64OffsetMin, vol.m_s64OffsetMax};
    const s64 harmonics = playsHarmonics(source) ? verifyMaxUsedHarmAmpl(source) : 0;
    return offsetRange(bandSwing(carrier).value_or(0), std::max(vol.m_s64Ampl, harmonics));
}

template <class Convert>
CheckedValue converted(const CheckedValue& checked, Convert convert) {
    return {convert(checked.value), {convert(checked.limits.min), convert(checked.limits.max)}, checked.status};
}

ReportOrder reportOrderOf(CheckOrigin origin) {
    return origin == CheckOrigin::Output ? ReportOrder::ValueFirst : ReportOrder::RangeFirst;
}

void reportAmplitude(CApiSource& source, const CheckedValue& amplitude, CheckOrigin origin) {
    const TAmplUnitEnum unit = displayUnit(source);
    if (origin == CheckOrigin::Function)
        source.m_vol->m_euAmplUnit = unit;
    LimitNotices notices = amplitudeNotices(source.m_vol->m_euAmplUnit);
    if (origin == CheckOrigin::Output)
        notices.low = amplitudeNotices(unit).low;

    const PanelParam param{source.em_ApiChanId, UI_AMPLITUDE, VOLT_RATIO};
    const CheckedValue shown = shownAmplitude(source, amplitude, unit);
    param.notify(shown.status, notices, shown.value);
    reportWithRange(param, shown, reportOrderOf(origin));

    if (origin == CheckOrigin::Function || origin == CheckOrigin::Harmonic)
        SyncUI_Parm_ForceUpdate(true);
    showValue(source.em_ApiChanId, UI_AMPLITUDE_UNIT, unit);
}

} // namespace

s64 effectiveCarrier(const CApiSource& source) {
    const CApiFrequency& freq = *source.m_freq;
    const CApiMod& mod = *source.m_mod;
    if (source.m_s32Mode == API_MODE_ADVANCE) {
        s64 highestTone = 0;
        if (source.playsAdvanced(API_ADVANCETYPE_MTONE))
            source.ApiSourceAdvance_GetMToneMaxFreq(highestTone);
        return highestTone;
    }
    if (playsHarmonics(source))
        return highestHarmonicFrequency(source);
    if (source.m_s32Mode == API_MODE_SWEEP)
        return std::max(freq.m_s64SweepStartFreq, freq.m_s64SweepStopFreq);
    if (source.m_s32Mode == API_MODE_MOD && mod.m_fm->m_bFmState)
        return saturatingAdd(freq.m_s64Freq, mod.m_fm->m_s64FmFreqDeviation);
    if (source.m_s32Mode == API_MODE_MOD && mod.m_fsk->m_bFskState)
        return std::max(freq.m_s64Freq, mod.m_fsk->m_s64FskHopFreq);
    return freq.m_s64Freq;
}

CheckedValue verifyVoltage(CApiSource& source, s64 amplitude, CheckOrigin origin) {
    CApiVoltage& vol = *source.m_vol;
    const ValueRange limits = amplitudeLimits(source);
    vol.m_s64AmplMin = limits.min;
    vol.m_s64AmplMax = limits.max;
    const CheckedValue checked = origin == CheckOrigin::Voltage
                                     ? checkCoupleValue(Coupled::Voltage, source.em_ApiChanId, amplitude, limits)
                                     : checkValue(amplitude, limits);
    vol.m_s64Ampl = checked.value;
    return checked;
}

CheckedValue verifyOffset(CApiSource& source, s64 offset) {
    CApiVoltage& vol = *source.m_vol;
    const CheckedValue checked = checkValue(offset, offsetLimits(source));
    vol.m_s64OffsetMin = checked.limits.min;
    vol.m_s64OffsetMax = checked.limits.max;
    vol.m_s64Offset = checked.value;
    return checked;
}

s64 verifyLevel(const CApiSource& source) {
    return swingAt(source, effectiveCarrier(source)).value_or(FULL_SWING) * outputGain();
}

void verifyAmplAndOffset(CApiSource& source, s64 amplitude, CheckOrigin origin) {
    reportAmplitude(source, verifyVoltage(source, amplitude, origin), origin);
    reportOffset(source, verifyOffset(source, source.m_vol->m_s64Offset), reportOrderOf(origin));
    updateLevels(source);
    harmAmplSyncOutput(source);
    if (origin == CheckOrigin::Frequency)
        recheckAmplitudeModulation(source);
}

s64 loadOf(const CApiSource& source) {
    const CApiOutput* output = findOutput(source.em_ApiChanId);
    return output ? output->m_s64HighLoad : LOAD_HIGH_Z;
}

TAmplUnitEnum displayUnit(const CApiSource& source) {
    const TAmplUnitEnum unit = source.m_vol->m_euAmplUnit;
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    if (wave != BASIC_WAVE_ARB && wave != BASIC_WAVE_HARM && source.m_s32Mode != API_MODE_ADVANCE)
        return unit;
    if (unit == AMPL_UNIT_mVRMS)
        return AMPL_UNIT_mVPP;
    return unit == AMPL_UNIT_VRMS || unit == AMPL_UNIT_DBM ? AMPL_UNIT_VPP : unit;
}

LimitNotices amplitudeNotices(TAmplUnitEnum unit) {
    switch (unit) {
    case AMPL_UNIT_VPP:
    case AMPL_UNIT_mVPP:
        return {LIMIT_VPP_LOW, LIMIT_VPP_HIGH};
    case AMPL_UNIT_VRMS:
    case AMPL_UNIT_mVRMS:
        return {LIMIT_VRMS_LOW, LIMIT_VRMS_HIGH};
    case AMPL_UNIT_DBM:
        return {LIMIT_DBM_LOW, LIMIT_DBM_HIGH};
    default:
        return {};
    }
}

CheckedValue shownAmplitude(const CApiSource& source, const CheckedValue& amplitude, TAmplUnitEnum unit) {
    const s64 load = loadOf(source);
    return converted(amplitude, [&](s64 vpp) {
        return unit == AMPL_UNIT_NULL ? 0 : panel::vpp2ll(vpp, load, source.m_func->m_function, unit);
    });
}

CheckedValue shownLevel(const CApiSource& source, const CheckedValue& level) {
    return converted(level, [load = loadOf(source)](s64 value) { return panel::vdc2ll(value, load); });
}

void reportWithRange(const PanelParam& param, const CheckedValue& shown, ReportOrder order) {
    if (order == ReportOrder::RangeFirst)
        param.reportRange(shown);
    param.reportForced(shown.value);
    if (order == ReportOrder::ValueFirst)
        param.reportRange(shown);
}

void reportOffset(const CApiSource& source, const CheckedValue& offset, ReportOrder order) {
    const PanelParam param{source.em_ApiChanId, UI_OFFSET, VOLT_RATIO};
    const CheckedValue shown = shownLevel(source, offset);
    param.notifyAtLimit(shown, {LIMIT_OFFSET_LOW, LIMIT_OFFSET_HIGH});
    reportWithRange(param, shown, order);
}

void updateLevels(CApiSource& source) {
    CApiVoltage& vol = *source.m_vol;
    vol.m_s64LevelH = vol.m_s64Offset + vol.m_s64Ampl / 2;
    vol.m_s64LevelL = (2 * vol.m_s64Offset - vol.m_s64Ampl) / 2;

    const s64 load = loadOf(source);
    PanelParam{source.em_ApiChanId, UI_HIGH_LEVEL, VOLT_RATIO}.reportForced(panel::vdc2ll(vol.m_s64LevelH, load));
    PanelParam{source.em_ApiChanId, UI_LOW_LEVEL, VOLT_RATIO}.reportForced(panel::vdc2ll(vol.m_s64LevelL, load));
}

void recheckAmplitudeModulation(CApiSource& source) {
    if (source.m_s32Mode != API_MODE_MOD)
        return;
    const CApiMod& mod = *source.m_mod;
    if (mod.m_sum->m_bSumState)
        source.ApiSourceMod_SetSumScale(mod.m_sum->m_s64SumScale);
    if (mod.m_am->m_bAmState)
        source.ApiSourceMod_SetAmDepth(mod.m_am->m_s64AmDepth);
    if (mod.m_ask->m_bAskState)
        source.ApiSourceMod_SetAskModVoltage(mod.m_ask->m_s64AskModVoltage);
}
