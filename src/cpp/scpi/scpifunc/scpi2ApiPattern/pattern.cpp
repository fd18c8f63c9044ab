// SOURce:FUNCtion:ADVance:PATTern
#include "fgen/api/source/source.h"
#include "include/type/rstring.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "utility/utility.h"

namespace {

using enum PatternDataTypeEnum;
using enum PatternEncodeTypeEnum;
using enum PatternVoltageTypeEnum;

constexpr Keyword<PatternVoltageTypeEnum> PRESETS[] = {
    {"USER", USER},       {"TTL", TTL},         {"CMOS5.0", CMOS_50}, {"CMOS3.3", CMOS_33},
    {"CMOS2.5", CMOS_25}, {"CMOS1.8", CMOS_18}, {"ECL", ECL},         {"PECL", PECL},
};
constexpr Keyword<PatternDataInputTypeEnum> SOURCES[] = {{"PATTern", INPUT_PATTERN}, {"FILE", INPUT_FILE}};
constexpr Keyword<PatternDataTypeEnum> NOTATIONS[] = {{"BIN", BIN}, {"HEX", HEX}, {"KDCode", SYMBOL}};
constexpr Keyword<FileDataTypeEnum> FILE_KINDS[] = {
    {"BIN", FILE_BIN}, {"HEX", FILE_HEX}, {"KDCode", FILE_SYMBOL}, {"EMPTY", FILE_EMPTY}};
constexpr Keyword<PatternEncodeTypeEnum> LINE_CODES[] = {{"NRZ", NRZ}, {"RZ", RZ}, {"MANChester", MANCHESTER}};
constexpr Keyword<Pattern8B10BDisparityEnum> DISPARITIES[] = {{"POSitive", RD_POSITIVE}, {"NEGative", RD_NEGATIVE}};

/// The result of `body(source)` while the pattern is on.
template <class Body>
s32 withPatternOn(const Command& command, Body&& body) {
    return with<CApiSource>(command, [&](CApiSource& source) -> s32 {
        const bool on = get<&CApiSource::ApiSourceAdvance_GetPatternState>(source);
        return on ? s32{body(source)} : warnAndReturn(WARN_PATTERN_OFF, ADAPTER_REFUSED);
    });
}

/// The same for a command that needs a parameter, whose absence is refused first and without a warning.
template <class Body>
s32 setPattern(const Command& command, Body&& body) {
    return command[0] ? withPatternOn(command, body) : ADAPTER_REFUSED;
}

/// The same for a command that belongs to one of the two data sources.
template <class Body>
s32 setDataOf(PatternDataInputTypeEnum input, const Command& command, Body&& body) {
    return setPattern(command, [&](CApiSource& source) {
        const bool selected = get<&CApiSource::ApiSourceAdvance_GetPatternDataInputType>(source) == input;
        return selected ? s32{body(source)} : warnAndReturn(WARN_PATTERN_WRONG_SOURCE, ADAPTER_REFUSED);
    });
}

template <auto Setter, class T, size_t N>
s32 setPatternKeyword(const Command& command, const Keyword<T> (&table)[N]) {
    return setPattern(command, [&](CApiSource&) { return setKeyword<Setter>(command, table); });
}

/// A coding may be switched while either the typed-in data or the data file can take it.
template <auto Setter>
s32 switchCoding(const Command& command, PatternDataTypeEnum notation, FileDataTypeEnum fileKind) {
    return setPattern(command, [&](CApiSource& source) {
        const bool suits = get<&CApiSource::ApiSourceAdvance_GetPatternDataType>(source) == notation ||
                           get<&CApiSource::ApiSourceAdvance_GetPatternFileDataType>(source) == fileKind;
        return suits ? setKeyword<Setter>(command, ON_OFF)
                     : warnAndReturn(WARN_PATTERN_WRONG_NOTATION, ADAPTER_REFUSED);
    });
}

/// The commas that split the data into parameters belong to a list of symbols, but not to digits.
ApiStatus storeData(CApiSource& source, std::span<const std::string_view> parts) {
    const bool symbols = get<&CApiSource::ApiSourceAdvance_GetPatternDataType>(source) == SYMBOL;
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text.append(symbols && i > 0 ? "," : "").append(parts[i]);
    return source.ApiSourceAdvance_SetPatternData(text);
}

} // namespace

s32 SCPISourFuncAdvPatternVoltageTypeSet(const Command& command) {
    if (isHighBandwidth())
        return ADAPTER_DONE;
    return setPattern(command, [&](CApiSource& source) {
        const auto preset = matchKeyword(command[0], PRESETS);
        return preset == USER ? ADAPTER_REFUSED
                              : store<&CApiSource::ApiSourceAdvance_SetPatternVoltageType>(source, preset);
    });
}

s32 SCPISourFuncAdvPatternVoltageTypeQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetPatternVoltageType>(command, PRESETS, BLANK);
}

s32 SCPISourFuncAdvPatternBaudSet(const Command& command) {
    return setPattern(command, [&](CApiSource& source) {
        return source.ApiSourceAdvance_SetPatternBaud(plainNumber<FREQ_RATIO>(command.params[0]).value_or(0));
    });
}

s32 SCPISourFuncAdvPatternBaudQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourceAdvance_GetPatternBaud>(command, asShortReal<FREQ_RATIO>);
}

s32 SCPISourFuncAdvPatternSourceSet(const Command& command) {
    return setPatternKeyword<&CApiSource::ApiSourceAdvance_SetPatternDataInputType>(command, SOURCES);
}

s32 SCPISourFuncAdvPatternSourceQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetPatternDataInputType>(command, SOURCES, BLANK);
}

s32 SCPISourFuncAdvPatternDataAndTypeSet(const Command& command) {
    const s32 result = SCPISourFuncAdvPatternUiDataTypeSet(command);
    if (result != ADAPTER_DONE)
        return result;
    return with<CApiSource>(command, [&](CApiSource& source) { return storeData(source, command.params.subspan(1)); });
}

s32 SCPISourFuncAdvPatternDataQuery(const Command& command) {
    return queryText<&CApiSource::ApiSourceAdvance_GetPatternData>(command, BLANK);
}

s32 SCPISourFuncAdvPatternDataTypeQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetPatternDataType>(command, NOTATIONS, BLANK);
}

s32 SCPISourFuncAdvPatternUiDataSet(const Command& command) {
    return setDataOf(INPUT_PATTERN, command, [&](CApiSource& source) { return storeData(source, command.params); });
}

s32 SCPISourFuncAdvPatternUiDataTypeSet(const Command& command) {
    return setDataOf(INPUT_PATTERN, command, [&](CApiSource&) {
        return setKeyword<&CApiSource::ApiSourceAdvance_SetPatternDataType>(command, NOTATIONS);
    });
}

s32 SCPISourFuncAdvPatternEncodeTypeSet(const Command& command) {
    return setPatternKeyword<&CApiSource::ApiSourceAdvance_SetPatternEncodeType>(command, LINE_CODES);
}

s32 SCPISourFuncAdvPatternEncodeTypeQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetPatternEncodeType>(command, LINE_CODES, BLANK);
}

s32 SCPISourFuncAdvPatternB4B5EnableSet(const Command& command) {
    return switchCoding<&CApiSource::ApiSourceAdvance_SetPatternB4B5En>(command, HEX, FILE_HEX);
}

s32 SCPISourFuncAdvPatternB4B5EnableQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetPatternB4B5En>(command, ON_OFF);
}

s32 SCPISourFuncAdvPatternB8B10EnableSet(const Command& command) {
    return switchCoding<&CApiSource::ApiSourceAdvance_SetPatternB8B10En>(command, SYMBOL, FILE_SYMBOL);
}

s32 SCPISourFuncAdvPatternB8B10EnableQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetPatternB8B10En>(command, ON_OFF);
}

s32 SCPISourFuncAdvPatternB8B10DisparitySet(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        if (command[0] && !get<&CApiSource::ApiSourceAdvance_GetPatternB8B10En>(source))
            return warnAndReturn(WARN_PATTERN_8B10B_IS_OFF, ADAPTER_REFUSED);
        return setKeyword<&CApiSource::ApiSourceAdvance_SetPatternB8B10Disparity>(command, DISPARITIES);
    });
}

s32 SCPISourFuncAdvPatternB8B10DisparityQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetPatternB8B10Disparity>(command, DISPARITIES, BLANK);
}

s32 SCPISourFuncAdvPatternFilePathSet(const Command& command) {
    return setDataOf(INPUT_FILE, command,
                     [&](CApiSource& source) { return source.ApiSourceAdvance_SetPatternFilePath(command.params[0]); });
}

s32 SCPISourFuncAdvPatternFilePathQuery(const Command& command) {
    return queryText<&CApiSource::ApiSourceAdvance_GetPatternFilePath>(command, BLANK);
}

s32 SCPISourFuncAdvPatternFileTypeQuery(const Command& command) {
    return queryKeyword<&CApiSource::ApiSourceAdvance_GetPatternFileDataType>(command, FILE_KINDS, BLANK);
}

s32 SCPISourFuncAdvPartternApplySet(const Command& command) {
    return withPatternOn(command, [](CApiSource& source) { return source.ApiSourceAdvance_SetPartternApply(); });
}
