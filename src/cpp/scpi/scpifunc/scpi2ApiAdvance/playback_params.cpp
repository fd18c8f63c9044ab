/*
 * Turns the sample rate and the text-file options of a command into values; a missing rate is
 * refused, and a missing or unknown option for a text file gives an empty result, not a default.
 */
#include "scpi/scpifunc/scpi2ApiAdvance/playback_params.h"

#include "fgen/api/source/advance/wave_file.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

s32 readSampleRate(Param param, s64& rate) { return param ? scpiSRateConvert(*param, rate) : ADAPTER_REFUSED; }

std::optional<WaveFileOptions> readWaveFileOptions(std::string_view name, Param separator, Param dataType) {
    if (waveFileKind(name) != WaveFileKind::Txt)
        return WaveFileOptions{};
    const auto between = matchKeyword(separator, WAVE_FILE_SEPARATORS);
    const auto values = matchKeyword(dataType, WAVE_FILE_DATA_TYPES);
    return between && values ? std::optional(WaveFileOptions{*between, *values}) : std::nullopt;
}
