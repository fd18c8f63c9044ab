// VOLTage: amplitude, offset, levels and unit, and the coefficients of the fast square.
#include "scpi/scpifunc/scpi2ApiVoltage/voltage.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "io/client/ui_ids.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

namespace {

using S = CApiSource;

constexpr s64 NOISE_LEVEL_WINDOW = 4 * VOLT_RATIO;

constexpr Keyword<TAmplUnitEnum> UNITS[] = {
    {"VPP", AMPL_UNIT_VPP},  {"VRMS", AMPL_UNIT_VRMS},  {"DBM", AMPL_UNIT_DBM},
    {"VPP", AMPL_UNIT_mVPP}, {"VRMS", AMPL_UNIT_mVRMS},
};

using LevelConverter = s32(std::string_view text, s64 max, s64 min, s64 load, s64& value);

std::optional<s64> readLevel(const S& source, Param param, LevelConverter& convert, ValueRange limits) {
    s64 value = 0;
    const bool read = param && convert(*param, limits.max, limits.min, loadOf(source), value) == SCP_OK;
    return read ? std::optional(value) : std::nullopt;
}

ValueRange offsets(const S& source) { return {source.m_vol->m_s64OffsetMin, source.m_vol->m_s64OffsetMax}; }

/// The levels that lie within the swing at the channel's highest frequency.
ValueRange levelWindow(const S& source) {
    const bool advanced = source.m_s32Mode == API_MODE_ADVANCE;
    const bool noise = source.m_func->m_function == BASIC_WAVE_NOISE && !advanced;
    const s64 carrier = advanced ? source.m_freq->m_s64Freq : effectiveCarrier(source);
    const s64 window = noise ? NOISE_LEVEL_WINDOW : bandSwing(carrier).value_or(TOP_BAND_SWING);
    return {-window / 2, window / 2};
}

ValueRange highLevels(const S& source) {
    const CApiVoltage& voltage = *source.m_vol;
    const s64 low = voltage.m_s64LevelL;
    return levelWindow(source).intersect({low + voltage.m_s64AmplMin, low + voltage.m_s64AmplMax});
}

ValueRange lowLevels(const S& source) {
    const CApiVoltage& voltage = *source.m_vol;
    const s64 high = voltage.m_s64LevelH;
    return levelWindow(source).intersect({high - voltage.m_s64AmplMax, high - voltage.m_s64AmplMin});
}

s32 alignOutputs(ApiChan channel) {
    if (CApiSyncTrack* syncTrack = serviceOf<CApiSyncTrack>(channel))
        syncTrack->ApiSyncTrack_PhaseSync(channel);
    return ADAPTER_DONE;
}

/// The first channel of an IQ pair sets the level of both.
template <auto Setter>
s32 setLevel(const Command& command, LevelConverter& convert, ValueRange (*limits)(const S&)) {
    return with<S>(command, [&](S& source) {
        const auto level = readLevel(source, command[0], convert, limits(source));
        if (!level || !source.carriesIq())
            return store<Setter>(source, level);
        if (refusesAsIqPartner(source))
            return ADAPTER_DONE;
        store<Setter>(source, level);
        if (S* partner = findSource(cardPartnerOf(command.channel)))
            store<Setter>(*partner, level);
        return alignOutputs(command.channel);
    });
}

template <auto Getter>
s32 queryLevel(const Command& command, ValueRange (*limits)(const S&)) {
    return with<S>(command, [&](S& source) {
        const ValueRange range = limits(source);
        const auto level = presentOrLimit(command[0], get<Getter>(source), limitsFrom(range));
        return level ? replyFixed(vdc2ll(*level, loadOf(source)), VOLT_RATIO) : ADAPTER_REFUSED;
    });
}

/// At the load and in the channel's unit, in which an arbitrary shape has no value but the peak-to-peak one.
s64 amplitudeInUnit(const S& source, s64 amplitude) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    const TAmplUnitEnum unit = wave == BASIC_WAVE_ARB ? AMPL_UNIT_VPP : source.m_vol->m_euAmplUnit;
    const s64 vpp = amplitudeAtLoad(source, amplitude);
    if (isRms(unit))
        return veriVpp2Vrms(wave, vpp);
    return unit == AMPL_UNIT_DBM ? veriVpp2Vdbm(wave, vpp, loadOf(source)) : vpp;
}

bool allowsUnit(const S& source, TAmplUnitEnum unit) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    const bool hasRms = wave != BASIC_WAVE_ARB && wave != BASIC_WAVE_HARM && source.m_s32Mode != API_MODE_ADVANCE;
    return unit == AMPL_UNIT_VPP || (hasRms && (unit != AMPL_UNIT_DBM || loadOf(source) != LOAD_HIGH_Z));
}

void changeUnit(S& source, TAmplUnitEnum unit) {
    const CApiVoltage& voltage = *source.m_vol;
    const auto shown = [&](s64 vpp) { return vpp2ll(vpp, loadOf(source), source.m_func->m_function, unit); };
    const s64 amplitude = shown(voltage.m_s64Ampl);
    const ValueRange limits{shown(voltage.m_s64AmplMin), shown(voltage.m_s64AmplMax)};
    source.ApiSourceVoltage_SetAmplUnit(unit);

    const PanelParam param{source.em_ApiChanId, UI_AMPLITUDE, VOLT_RATIO};
    SyncUI_Parm_ForceUpdate(true);
    param.reportRange(amplitude, limits);
    param.reportForced(amplitude);
}

} // namespace

std::optional<s64> readAmplitude(const S& source, Param param, TBasicWaveTypeEnum wave, TAmplUnitEnum& unit) {
    const CApiVoltage& voltage = *source.m_vol;
    s64 value = 0;
    const bool read = param && str2Vpp(*param, voltage.m_s64AmplMax, voltage.m_s64AmplMin, wave, loadOf(source), unit,
                                       value) == SCP_OK;
    return read ? std::optional(value) : std::nullopt;
}

std::optional<s64> readOffset(const S& source, Param param) {
    return readLevel(source, param, str2Vdc, offsets(source));
}

s64 amplitudeAtLoad(const S& source, s64 amplitude) {
    return toInteger<s64>(static_cast<f64>(amplitude) * acrossLoad(1, loadOf(source)));
}

// While IQ plays, its power sets amplitude and offset, and their own commands only align the outputs.

s32 SCPISourVoltLevAmplSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        TAmplUnitEnum unit = source.m_vol->m_euAmplUnit;
        const TBasicWaveTypeEnum wave =
            source.m_s32Mode == API_MODE_ADVANCE ? BASIC_WAVE_ARB : source.m_func->m_function;
        const auto amplitude = readAmplitude(source, command[0], wave, unit);
        if (!amplitude)
            return ADAPTER_REFUSED;
        if (source.carriesIq())
            return alignOutputs(command.channel);
        source.ApiSourceVoltage_SetAmplUnit(unit);
        return store<&S::ApiSourceVoltage_SetVoltage>(source, amplitude);
    });
}

s32 SCPISourVoltLevAmplQuery(const Command& command) {
    return with<S>(command, [&](S& source) {
        const CApiVoltage& voltage = *source.m_vol;
        const auto amplitude =
            presentOrLimit(command[0], voltage.m_s64Ampl, {voltage.m_s64AmplMin, voltage.m_s64AmplMax});
        return amplitude ? replyFixed(amplitudeInUnit(source, *amplitude), VOLT_RATIO) : ADAPTER_REFUSED;
    });
}

s32 SCPISourVoltLevOffsSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        const auto offset = readOffset(source, command[0]);
        if (offset && source.carriesIq())
            return alignOutputs(command.channel);
        return store<&S::ApiSourceVoltage_SetOffset>(source, offset);
    });
}

s32 SCPISourVoltLevOffsQuery(const Command& command) {
    return queryLevel<&S::ApiSourceVoltage_GetOffset>(command, offsets);
}

s32 SCPISourVoltLevHighSet(const Command& command) {
    return setLevel<&S::ApiSourceVoltage_SetLevelH>(command, str2HLevel, highLevels);
}

s32 SCPISourVoltLevHighQuery(const Command& command) {
    return queryLevel<&S::ApiSourceVoltage_GetLevelH>(command, highLevels);
}

s32 SCPISourVoltLevLowSet(const Command& command) {
    return setLevel<&S::ApiSourceVoltage_SetLevelL>(command, str2LLevel, lowLevels);
}

s32 SCPISourVoltLevLowQuery(const Command& command) {
    return queryLevel<&S::ApiSourceVoltage_GetLevelL>(command, lowLevels);
}

s32 SCPISourVoltUnitSet(const Command& command) {
    return with<S>(command, [&](S& source) {
        if (!command[0])
            return refuseWith(E109_MISSING_PARAMETER);
        const auto unit = matchKeyword(command[0], UNITS);
        if (!unit || !allowsUnit(source, *unit))
            return ADAPTER_REFUSED;
        if (*unit != source.m_vol->m_euAmplUnit)
            changeUnit(source, *unit);
        return ADAPTER_DONE;
    });
}

s32 SCPISourVoltUnitQuery(const Command& command) {
    return queryKeyword<&S::ApiSourceVoltage_GetAmplUnit>(command, UNITS);
}

s32 SCPISourVoltEnlargeCofeSet(const Command& command) {
    return setParsed<&S::ApiSourceSquareVoltage_SetVoltageCofe>(command, leadingReal(command[0].value_or("")));
}

s32 SCPISourVoltEnlargeCofeQuery(const Command& command) {
    return with<S>(command, [](S& source) {
        return replyText(formatText("%lf", get<&S::ApiSourceSquareVoltage_GetVoltageCofe>(source)));
    });
}

s32 SCPISourVoltOffsetCofeSet(const Command& command) {
    return setNumber<&S::ApiSourceSquareVoltage_SetOffsetCofe>(command, leadingDigits);
}

s32 SCPISourVoltOffsetCofeQuery(const Command& command) {
    return queryNumber<&S::ApiSourceSquareVoltage_GetOffsetCofe>(command, asInteger);
}
