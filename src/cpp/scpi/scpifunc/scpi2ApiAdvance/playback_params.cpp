#include "scpi/scpifunc/scpi2ApiAdvance/playback_params.h"

#include "fgen/api/source/advance/wave_file.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

namespace {

constexpr Keyword<StorWaveDataSeparatorEu> SEPARATORS[] = {{"ENTer", STOR_WAVE_DATA_SEP_ENTER},
                                                           {"COMMa", STOR_WAVE_DATA_SEP_COMMA},
                                                           {"SEMicolon", STOR_WAVE_DATA_SEP_SEMICOLON}};
constexpr Keyword<StorWaveDataTypeEu> DATA_TYPES[] = {{"VOLtage", STOR_WAVE_DATA_TYPE_VOL},
                                                      {"NORMal", STOR_WAVE_DATA_TYPE_NORM}};

} // namespace

s32 replyFilter(TListFilterEnum filter) {
    const std::string name = keywordOf(filter, PLAYBACK_FILTERS);
    return name.empty() ? ADAPTER_REFUSED : replyText(name);
}

s32 readSampleRate(Param param, s64& rate) { return param ? scpiSRateConvert(*param, rate) : ADAPTER_REFUSED; }

std::optional<WaveFileOptions> readWaveFileOptions(std::string_view name, Param separator, Param dataType) {
    if (waveFileKind(name) != WaveFileKind::Txt)
        return WaveFileOptions{};
    const auto between = matchKeyword(separator, SEPARATORS);
    const auto values = matchKeyword(dataType, DATA_TYPES);
    return between && values ? std::optional(WaveFileOptions{*between, *values}) : std::nullopt;
}
