// The MMEMory commands. A path may stand in one pair of quotes.
//
// An operation that fails queues the row that says why: -256 when a file or folder that it names is missing, -257 when
// a name is refused, -250 for anything else. The front panel has been warned by the service already.
#include "fgen/api/mmemory/mmemory.h"

#include "fgen/api/mmemory/file_names.h"
#include "fgen/api/source/advance/wave_file.h"
#include "fgen/api/source/channel_services.h"
#include "io/client/ui_report.h"
#include "platform/files.h"
#include "scpi/scp_api.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "scpi/scpifunc/sample_chunk.h"
#include "scpi/scpifunc/scpi2ApiAdvance/playback_params.h"

namespace {

constexpr std::string_view CURRENT_FOLDER = "DEF:/";

/// Nothing for a parameter that is absent or empty.
Param readPath(Param param) { return unlessEmpty(unquoted(param.value_or(""))); }

std::optional<int> readChannel(Param param) {
    const auto number = wholeInteger(param.value_or(""));
    return number ? std::optional(saturate<int>(*number)) : std::nullopt;
}

// ---- Why an operation failed, told from its result and from what its paths lead to now

/// -257 for a path that leads out of its drive, else -256.
SCP_ERR_DEF_EN notFound(const CApiMMemory& files, std::string_view userPath) {
    return files.pathOf(userPath).empty() ? E257_FILE_NAME_ERROR : E256_FILE_NAME_NOT_FOUND;
}

/// Whether the folder that a new file of the user path would go into is missing. A look that fails tells nothing of
/// the kind: the storage failed, and the folder may well be there.
bool lacksFolder(const CApiMMemory& files, std::string_view userPath) {
    const RString path = files.pathOf(userPath);
    const RString folder(folderOf(path));
    if (CApiMMemory::isDir(path) || CApiMMemory::isDir(folder))
        return false;
    const platform::Presence found = platform::presence(folder);
    return found == platform::Presence::Absent || (found == platform::Presence::Present && !CApiMMemory::isDir(folder));
}

/// An empty folder text is refused as a name; the build then leaves its text as it was.
SCP_ERR_DEF_EN catalogFailure(const CApiMMemory& files, ApiStatus status, std::string_view folder) {
    if (status == API_ERR_INVALID_CONFIG)
        return E257_FILE_NAME_ERROR;
    return status == API_ERR_FILE_NAME ? notFound(files, folder) : E250_MASS_STORAGE_ERROR;
}

SCP_ERR_DEF_EN folderChoiceFailure(const CApiMMemory& files, ApiStatus status, std::string_view folder) {
    return status == API_ERR_INVALID_CONFIG ? E257_FILE_NAME_ERROR : notFound(files, folder);
}

SCP_ERR_DEF_EN folderRemovalFailure(const CApiMMemory& files, ApiStatus status, std::string_view folder) {
    if (status == API_ERR_FILE_NAME && !CApiMMemory::isDir(files.pathOf(folder)))
        return notFound(files, folder);
    return status == API_ERR_INVALID_CONFIG ? E257_FILE_NAME_ERROR : E250_MASS_STORAGE_ERROR; // a drive's root
}

SCP_ERR_DEF_EN folderMakingFailure(const CApiMMemory& files, ApiStatus status, std::string_view folder) {
    const RString path = files.pathOf(folder);
    const std::string_view name = fileNameOf(path);
    if (status == API_ERR_INVALID_CONFIG || path.empty() || name.starts_with('.') || !isValidName(name) ||
        CApiMMemory::isExist(path))
        return E257_FILE_NAME_ERROR;
    return lacksFolder(files, folder) ? E256_FILE_NAME_NOT_FOUND : E250_MASS_STORAGE_ERROR;
}

SCP_ERR_DEF_EN deletionFailure(const CApiMMemory&, ApiStatus status, std::string_view) {
    return status == API_ERR_INVALID_CONFIG ? E257_FILE_NAME_ERROR : E250_MASS_STORAGE_ERROR; // a drive's root
}

SCP_ERR_DEF_EN copyFailure(const CApiMMemory& files, ApiStatus status, std::string_view source,
                           std::string_view destination) {
    if (status == API_ERR_FILE_NOT_FOUND)
        return files.pathOf(destination).empty() ? E257_FILE_NAME_ERROR : notFound(files, source);
    if (status == API_ERR_LIMIT) // the target exists, or its name is too long
        return E257_FILE_NAME_ERROR;
    return lacksFolder(files, destination) ? E256_FILE_NAME_NOT_FOUND : E250_MASS_STORAGE_ERROR;
}

SCP_ERR_DEF_EN sequenceCopyFailure(const CApiMMemory& files, ApiStatus status, std::string_view source,
                                   std::string_view destination) {
    if (extensionOf(source) != SEQUENCE_EXTENSION)
        return E257_FILE_NAME_ERROR;
    return copyFailure(files, status, source, destination);
}

/// Whether the copy of a move into a folder would refuse the name it gets there: one that is taken, or too long.
/// Asked before the move, whose copy may take it.
bool moveTargetRefused(const CApiMMemory& files, std::string_view source, std::string_view destination) {
    const RString target = asFolder(files.pathOf(destination)).append(fileNameOf(files.pathOf(source)));
    return CApiMMemory::isExist(target) || target.size() > CApiMMemory::MAX_PATH_LENGTH;
}

SCP_ERR_DEF_EN moveFailure(const CApiMMemory& files, ApiStatus status, std::string_view source, bool targetRefused) {
    if (status == API_ERR_FILE_NOT_FOUND)
        return notFound(files, source);
    if (status != API_ERROR) // onto itself, into its own folder, or to a new name that is refused
        return E257_FILE_NAME_ERROR;
    return targetRefused ? E257_FILE_NAME_ERROR : E250_MASS_STORAGE_ERROR; // else a failed copy, or a source that stays
}

SCP_ERR_DEF_EN dataLoadFailure(const CApiMMemory& files, ApiStatus, int channel, std::string_view file,
                               StorWaveDataSeparatorEu, StorWaveDataTypeEu) {
    if (!findSource(channel == CApiMMemory::DEFAULT_CHANNEL ? API_CH1 : channel))
        return E250_MASS_STORAGE_ERROR;
    if (!CApiMMemory::isExist(files.pathOf(file)))
        return notFound(files, file);
    if (!waveFileKind(file) && extensionOf(file) != SEQUENCE_EXTENSION)
        return E257_FILE_NAME_ERROR;
    return E250_MASS_STORAGE_ERROR; // what the file holds cannot be played
}

SCP_ERR_DEF_EN dataStoreFailure(const CApiMMemory& files, ApiStatus status, int channel, std::string_view file) {
    if (status == API_ERR_INVALID_CONFIG) // a name or a type that is refused, a sequence file that exists
        return findSource(channel) ? E257_FILE_NAME_ERROR : E250_MASS_STORAGE_ERROR;
    if (fileNameOf(files.pathOf(file)).starts_with('.'))
        return E257_FILE_NAME_ERROR;
    return lacksFolder(files, file) ? E256_FILE_NAME_NOT_FOUND : E250_MASS_STORAGE_ERROR;
}

SCP_ERR_DEF_EN stateLoadFailure(const CApiMMemory& files, ApiStatus status, std::string_view file) {
    if (status != API_ERR_FILE_SAVE_FAIL) // a path out of its drive, or no state file
        return E257_FILE_NAME_ERROR;
    return CApiMMemory::isExist(files.pathOf(file)) ? E250_MASS_STORAGE_ERROR : E256_FILE_NAME_NOT_FOUND;
}

SCP_ERR_DEF_EN stateStoreFailure(const CApiMMemory& files, ApiStatus status, std::string_view file) {
    if (status != API_ERR_FILE_SAVE_FAIL) // a name that is refused, or no state file
        return E257_FILE_NAME_ERROR;
    return lacksFolder(files, file) ? E256_FILE_NAME_NOT_FOUND : E250_MASS_STORAGE_ERROR;
}

template <class Sample>
SCP_ERR_DEF_EN chunkFailure(const CApiMMemory& files, ApiStatus status, std::string_view file, DAC16HeaderTypeEnum,
                            const std::vector<Sample>&) {
    const RString path = files.pathOf(file);
    if (status == API_ERR_INVALID_CONFIG) // a refused name, or a total beyond the lengths of a wave
        return hasValidName(path) ? E250_MASS_STORAGE_ERROR : E257_FILE_NAME_ERROR;
    if (status == API_ERR_LIMIT) // another has started the file anew, or the upload that it continues was dropped
        return E221_SETTING_CONFLICT;
    if (status != API_ERROR)
        return E250_MASS_STORAGE_ERROR;
    if (CApiMMemory::isDir(path))
        return E257_FILE_NAME_ERROR;
    return lacksFolder(files, file) ? E256_FILE_NAME_NOT_FOUND : E250_MASS_STORAGE_ERROR;
}

// ----

/// The service's `operation` on the values that were read, which refuses when one is missing. A failure queues the
/// row that `failure(files, status, values...)` names once the operation has returned.
template <class Operation, class Failure, class... T>
s32 call(const Command& command, Operation operation, Failure failure, const std::optional<T>&... values) {
    return with<CApiMMemory>(command, [&](CApiMMemory& files) -> s32 {
        if (!(values && ...))
            return ADAPTER_REFUSED;
        const ApiStatus status = (files.*operation)(*values...);
        return status == API_OK ? ADAPTER_DONE : failWith(failure(files, status, *values...));
    });
}

/// Queues `error` for an operation that the service counts as done although it did nothing with what it was given.
s32 unlessIdle(s32 result, bool idle, SCP_ERR_DEF_EN error) {
    return result == ADAPTER_DONE && idle ? failWith(error) : result;
}

/// A path that names no file type: the loads and the sequence copy do nothing with it.
bool namesNoType(const Param& file) { return file && extensionOf(*file).empty(); }

/// The same for a state file. A name without a type is refused with a warning alone, which the service counts as done.
template <class Operation, class Failure>
s32 callOnStateFile(const Command& command, Operation operation, Failure failure) {
    const Param file = readPath(command[0]);
    return unlessIdle(call(command, operation, failure, file), file && !file->ends_with(STATE_EXTENSION),
                      E257_FILE_NAME_ERROR);
}

RString currentFolder(const CApiMMemory& files) {
    return CApiMMemory::convertFilePath(get<&CApiMMemory::ApiMMemory_GetDefDir>(files));
}

/// Answers with what the build left, even when it failed: nothing for what is no folder, the header alone for one that
/// cannot be read. A client that asks is never left waiting. A build that refuses the folder text keeps the text of an
/// earlier folder, which is no answer to this one: that is answered with nothing as well.
template <auto Build, auto Get>
s32 replyCatalog(const Command& command, Param folder, DATA_BLOCK_FMT_TYPE_EN format) {
    if (!folder)
        return ADAPTER_REFUSED;
    return with<CApiMMemory>(command, [&](CApiMMemory& files) -> s32 {
        const ApiStatus status = (files.*Build)(*folder);
        if (status != API_OK)
            SCP_RaiseError(catalogFailure(files, status, *folder), SCP_EVT_EXECUTION_ERROR);
        const RString text = status == API_ERR_INVALID_CONFIG ? RString() : get<Get>(files);
        if (text.empty())
            return replyText("");
        return SCP_RspFmtDataBlock(text, format, false) == SCP_OK ? ADAPTER_DONE : ADAPTER_FAILED;
    });
}

/// What follows the file name and the part: one block of `Word`s, or a list of numbers.
template <class Word, class Sample>
std::optional<std::vector<Sample>> readSamples(const Command& command) {
    const auto texts = command.params.subspan(2);
    if (texts.size() == 1 && isBlock(texts[0]))
        return readBlock<Word, Sample>(texts[0]);
    std::vector<Sample> samples;
    for (const std::string_view text : texts) {
        const auto value = leadingReal(text);
        if (!value)
            return std::nullopt;
        if constexpr (std::integral<Sample>)
            samples.push_back(toInteger<Sample>(*value));
        else
            samples.push_back(*value);
    }
    return samples;
}

/// Only a missing folder stands for the current one; an empty text goes to the build, which refuses it.
Param folderOrCurrent(Param param) { return unquoted(param.value_or(CURRENT_FOLDER)); }

} // namespace

s32 SCPIMmemCatQuery(const Command& command) {
    return replyCatalog<&CApiMMemory::ApiMMemory_SetAllCatalog, &CApiMMemory::ApiMMemory_GetAllCatalog>(
        command, readPath(command[0]).value_or(CURRENT_FOLDER), DT_USER_DEF_01);
}

s32 SCPIMmemCatArbQuery(const Command& command) {
    return replyCatalog<&CApiMMemory::ApiMMemory_SetDataCatalog, &CApiMMemory::ApiMMemory_GetDCatalog>(
        command, folderOrCurrent(command[0]), DT_STRING);
}

s32 SCPIMmemCatStateQuery(const Command& command) {
    return replyCatalog<&CApiMMemory::ApiMMemory_SetStateCatalog, &CApiMMemory::ApiMMemory_GetSCatalog>(
        command, folderOrCurrent(command[0]), DT_STRING);
}

s32 SCPIMmemCdirSet(const Command& command) {
    const s32 result = call(command, &CApiMMemory::ApiMMemory_SetDefDir, folderChoiceFailure, readPath(command[0]));
    if (result == ADAPTER_DONE)
        showValue(SERV_ID_MMEMORY, UI_CURRENT_FOLDER, currentFolder(*serviceOf<CApiMMemory>()));
    return result;
}

s32 SCPIMmemCdirQuery(const Command& command) {
    return with<CApiMMemory>(command, [](const CApiMMemory& files) { return replyText(currentFolder(files)); });
}

/// Counts as done also when the service refuses the root, which queues -257.
s32 SCPIMmemUsbFileSet(const Command& command) {
    const auto root = readPath(command[0]);
    if (!root)
        return ADAPTER_REFUSED;
    CApiMMemory* files = serviceOf<CApiMMemory>();
    if (files && files->ApiMMemory_SetUSBFilePath(*root) != API_OK)
        SCP_RaiseError(E257_FILE_NAME_ERROR, SCP_EVT_EXECUTION_ERROR);
    return ADAPTER_DONE;
}

/// A folder text that ends with '/', or has none behind its drive, makes nothing.
s32 SCPIMmemMdir(const Command& command) {
    const Param folder = readPath(command[0]);
    const CApiMMemory* files = serviceOf<CApiMMemory>();
    const bool idle = files && folder && [&] {
        const RString path = files->pathOf(*folder);
        return path.ends_with('/') || path.find('/', 1) == RString::npos;
    }();
    return unlessIdle(call(command, &CApiMMemory::ApiMMemory_MakeDirectory, folderMakingFailure, folder), idle,
                      E257_FILE_NAME_ERROR);
}

s32 SCPIMmemRdir(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_RemoveDirectory, folderRemovalFailure, readPath(command[0]));
}

/// The service counts a file that is not there as deleted; the client is told that it was not found.
s32 SCPIMmemDel(const Command& command) {
    const Param file = readPath(command[0]);
    const CApiMMemory* files = serviceOf<CApiMMemory>();
    const bool missing = files && file && !CApiMMemory::isExist(files->pathOf(*file));
    return unlessIdle(call(command, &CApiMMemory::ApiMMemory_DeleteFile, deletionFailure, file), missing,
                      missing ? notFound(*files, *file) : E256_FILE_NAME_NOT_FOUND);
}

s32 SCPIMmemCopy(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_CopyFile, copyFailure, readPath(command[0]), readPath(command[1]));
}

s32 SCPIMmemCopySeq(const Command& command) {
    const Param source = readPath(command[0]);
    return unlessIdle(
        call(command, &CApiMMemory::ApiMMemory_CopySeqFile, sequenceCopyFailure, source, readPath(command[1])),
        namesNoType(source), E257_FILE_NAME_ERROR);
}

s32 SCPIMmemMove(const Command& command) {
    const Param source = readPath(command[0]);
    const Param destination = readPath(command[1]);
    const CApiMMemory* files = serviceOf<CApiMMemory>();
    const bool refused = files && source && destination && moveTargetRefused(*files, *source, *destination);
    const auto failure = [refused](const CApiMMemory& files, ApiStatus status, std::string_view source,
                                   std::string_view) { return moveFailure(files, status, source, refused); };
    return call(command, &CApiMMemory::ApiMMemory_MoveFile, failure, source, destination);
}

s32 SCPIMmemLoadData(const Command& command) {
    const Param file = readPath(command[1]);
    return unlessIdle(call(command, &CApiMMemory::ApiMMemory_LoadData, dataLoadFailure, readChannel(command[0]), file,
                           matchKeyword(command[2].value_or("ENTER"), WAVE_FILE_SEPARATORS),
                           matchKeyword(command[3].value_or("VOLTAGE"), WAVE_FILE_DATA_TYPES)),
                      namesNoType(file), E257_FILE_NAME_ERROR);
}

s32 SCPIMmemStorData(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_StoreData, dataStoreFailure, readChannel(command[0]),
                readPath(command[1]));
}

s32 SCPIMmemLoadState(const Command& command) {
    return callOnStateFile(command, &CApiMMemory::ApiMMemory_LoadState, stateLoadFailure);
}

s32 SCPIMmemStorState(const Command& command) {
    return callOnStateFile(command, &CApiMMemory::ApiMMemory_StoreState, stateStoreFailure);
}

s32 SCPIMmemTracArbData(const Command& command) {
    return call(command, &CApiMMemory::SetArbData, chunkFailure<f64>, readPath(command[0]),
                matchKeyword(command[1], CHUNK_PARTS), readSamples<f32, f64>(command));
}

s32 SCPIMmemTracArbDataDAC(const Command& command) {
    return call(command, &CApiMMemory::SetArbDACData, chunkFailure<s16>, readPath(command[0]),
                matchKeyword(command[1], CHUNK_PARTS), readSamples<s16, s16>(command));
}
