// Loading and storing a channel's waveform or sequence, and the instrument's state.
#include "fgen/api/memory/memory.h"
#include "fgen/api/mmemory/file_names.h"
#include "fgen/api/mmemory/file_reports.h"
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/mmemory/sequence_file.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/sequence/sequence.h"
#include "fgen/api/source/advance/wave_file.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "platform/files.h"

namespace {

// Written as it stands, with none of its values taken from the channel. The empty line at its end
// parts the header from the first sample.
constexpr std::string_view CSV_HEADER = "TARVO:CSV DATA FILE\n"
                                        "TYPE:Arb\n"
                                        "AMP:1 Vpp\n"
                                        "PERIOD:1E-06 S\n"
                                        "DATA Number:16384\n"
                                        "MODE:Insert\n"
                                        "Sample Rate:1000000\n"
                                        "\n";

// Warns in every case. The status is separate, so that withStateFile can warn and still return
// API_OK.
ApiStatus refuseFileType(ApiStatus status = API_ERR_INVALID_CONFIG) {
    return warnAndReturn(WARN_WAVE_FILE_UNREADABLE, status);
}

ApiStatus writeText(std::string_view path, std::string_view text) {
    return platform::replaceFile(path, text) ? API_OK : API_ERROR;
}

// Writes one decimal code to a line, so the codes 0, -5 and 12 become "0\n-5\n12\n" after the
// header. The text is built whole in memory and handed over in a single write.
ApiStatus storeTable(const CApiSource& source, std::string_view path, std::string_view header) {
    std::string text(header);
    for (const s16 sample : source.m_func->m_as16carrierWave)
        text += std::to_string(sample) + '\n';
    return writeText(path, text);
}

// Unlike storeTable, this refuses to replace an existing file. Both refusals come before the
// progress object exists, so a refused name never starts a progress report. The object lives until
// the return and so spans the write.
ApiStatus storeSequence(const CApiSource& source, std::string_view path) {
    if (fileNameOf(path).starts_with('.'))
        return warnAndReturn(WARN_NAME_BEGINS_WITH_DOT, API_ERROR);
    if (CApiMMemory::isExist(path))
        return warnAndReturn(WARN_FILE_EXISTS, API_ERR_INVALID_CONFIG);
    const FileProgress progress(UI_STORE_SEQUENCE_FILE);
    return writeText(path, sequenceFileText(source.m_advance->m_Seq->items()));
}

/// Hands the absolute `path` to an operation of the memory service, if it names a state file.
template <class Operation>
ApiStatus withStateFile(const RString& path, Operation operation) {
    // Any other name is warned about, but the status differs: a path with no dot at all returns
    // API_OK, and one with a different extension API_ERR_INVALID_CONFIG. In neither case is the
    // memory service called.
    if (!path.ends_with(STATE_EXTENSION))
        return refuseFileType(path.find('.') == RString::npos ? API_OK : API_ERR_INVALID_CONFIG);
    auto* memory = CApiBase::findService<CApiMemory>(SERV_ID_MEMORY);
    // `operation` is a pointer to a member of CApiMemory, either the load or the save, so both
    // share the checks above.
    return memory ? (memory->*operation)(path) : API_ERROR;
}

} // namespace

ApiStatus CApiMMemory::ApiMMemory_LoadData(int channel, std::string_view strFileName, StorWaveDataSeparatorEu separator,
                                           StorWaveDataTypeEu dataType) {
    CApiSource* source = findSource(channel == DEFAULT_CHANNEL ? API_CH1 : channel);
    // The enums may hold any integer that a caller has cast, so both ends of each range are tested
    // before the values go on to the wave loader.
    if (!source || strFileName.empty() || separator < 0 || separator > STOR_WAVE_DATA_SEP_SEMICOLON || dataType < 0 ||
        dataType > STOR_WAVE_DATA_TYPE_NORM)
        return API_ERR_INVALID_CONFIG;
    // A name without an extension ends here with API_OK, and nothing is loaded or warned about.
    const std::string_view extension = extensionOf(strFileName);
    if (extension.empty())
        return API_OK;
    const RString path = formatFilePath(strFileName);
    // Tested before the kind of file, so that a missing file gives the same warning whatever its
    // extension.
    if (!isExist(path))
        return warnAndReturn(WARN_NO_FILE_TO_LOAD, API_ERR_INVALID_CONFIG);
    // The wave loader gets the name as the caller gave it, while loadSequenceFile needs the
    // absolute path.
    if (waveFileKind(strFileName))
        return source->ApiSourceFunction_ArbWaveLoad(source->em_ApiChanId, RString(strFileName), separator, dataType);
    return extension == SEQUENCE_EXTENSION ? loadSequenceFile(*source, path) : refuseFileType();
}

ApiStatus CApiMMemory::ApiMMemory_StoreData(int channel, std::string_view strFileName) {
    const CApiSource* source = findSource(channel);
    if (!source || strFileName.empty())
        return API_ERR_INVALID_CONFIG;
    const RString path = formatFilePath(strFileName);
    if (!hasValidName(path))
        return warnAndReturn(WARN_DATA_NAME_INVALID, API_ERR_INVALID_CONFIG);
    // The suffix is compared without its dot, and it alone chooses the format. The name has
    // already been checked by then, so no format writes to an invalid one.
    const std::string_view suffix = parseFileInfoByFilePath(path).suffix;
    if (suffix == "seq")
        return storeSequence(*source, path);
    // Both formats hold the same list of codes. Only "csv" puts the header before it.
    if (suffix == "csv" || suffix == "arb")
        return storeTable(*source, path, suffix == "csv" ? CSV_HEADER : "");
    return refuseFileType();
}

// Whether the file exists is not tested here. An empty result of formatFilePath is refused first,
// because withStateFile would otherwise answer API_OK for a path without a dot.
ApiStatus CApiMMemory::ApiMMemory_LoadState(std::string_view strFileName) {
    if (strFileName.empty())
        return API_ERR_INVALID_CONFIG;
    const RString path = formatFilePath(strFileName);
    if (path.empty())
        return warnAndReturn(WARN_NO_FILE_TO_LOAD, API_ERR_INVALID_CONFIG);
    return withStateFile(path, &CApiMemory::ApiMemory_LoadStateFile);
}

ApiStatus CApiMMemory::ApiMMemory_StoreState(std::string_view strFileName) {
    if (strFileName.empty())
        return API_ERR_INVALID_CONFIG;
    const RString path = formatFilePath(strFileName);
    if (!hasValidName(path))
        return warnAndReturn(WARN_STATE_NAME_REFUSED, API_ERROR);
    return withStateFile(path, &CApiMemory::ApiMemory_SaveStateFile);
}

// The first of two steps: it chooses the file that ApiMMemory_DownloadData then writes. A missing
// file is created empty, which shows at once whether the place can be written, while an existing
// file keeps its content until data comes. On failure the name chosen earlier stays in force.
ApiStatus CApiMMemory::ApiMMemory_DownloadFileName(std::string_view strFileName) {
    if (strFileName.empty())
        return API_ERR_INVALID_CONFIG;
    const RString path = formatFilePath(strFileName);
    if (path.empty() || isDir(path) || (!isExist(path) && writeText(path, "") != API_OK))
        return API_ERROR;
    m_strDownloadFileName = path;
    return API_OK;
}

// Each call replaces the whole file rather than adding to it. The name is kept afterwards, so a
// second call writes to the same file again.
ApiStatus CApiMMemory::ApiMMemory_DownloadData(std::string_view strData) {
    return m_strDownloadFileName.empty() ? API_ERROR : writeText(m_strDownloadFileName, strData);
}

ApiStatus CApiMMemory::ApiMMemory_UploadData(std::string_view strFileName) {
    if (strFileName.empty())
        return API_ERR_INVALID_CONFIG;
    return platform::InputFile(formatFilePath(strFileName)) ? API_OK : API_ERR_FILE_NOT_FOUND;
}
