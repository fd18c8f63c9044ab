// Making and removing folders; copying, moving and deleting files.
#include "fgen/api/mmemory/file_names.h"
#include "fgen/api/mmemory/file_reports.h"
#include "fgen/api/mmemory/mmemory.h"
#include "io/client/ui_report.h"
#include "platform/files.h"

#include <algorithm>

namespace {

constexpr int MAX_FOLDER_SLASHES = 10; ///< in the absolute path
constexpr u64 MAX_COPY_BYTES = 128 << 20;
constexpr u64 COPY_PIECE_BYTES = 1 << 20;

bool copyContent(const platform::InputFile& source, std::string_view target) {
    platform::FileReplacement copy(target);
    std::vector<std::byte> buffer(std::min(source.size(), COPY_PIECE_BYTES));
    for (u64 offset = 0; offset < source.size(); offset += buffer.size()) {
        const auto piece = std::span(buffer).first(std::min<u64>(buffer.size(), source.size() - offset));
        if (!source.readExactly(offset, piece) || !copy.write(piece))
            return false;
    }
    return copy.commit();
}

ApiStatus copyToNewFile(const RString& from, const RString& target) {
    if (CApiMMemory::isExist(target))
        return warnAndReturn(WARN_COPY_TARGET_EXISTS, API_ERR_LIMIT);
    if (target.size() > CApiMMemory::MAX_PATH_LENGTH)
        return warnAndReturn(WARN_PATH_TOO_LONG, API_ERR_LIMIT);
    const platform::InputFile source(from);
    if (!source)
        return API_ERROR;
    if (source.size() > MAX_COPY_BYTES)
        return warnAndReturn(WARN_FILE_TOO_LARGE, API_ERROR);
    if (!platform::isFolder(folderOf(target)))
        return API_ERROR;
    if (const auto space = platform::storageSpace(folderOf(target)); space && space->free < source.size())
        return warnAndReturn(WARN_STORAGE_FULL, API_ERROR);
    return statusOf(copyContent(source, target));
}

ApiStatus renameInFolder(const RString& from, const RString& to, FileProgress& progress) {
    if (folderOf(from) != folderOf(to))
        return API_ERR_INVALID_CONFIG;
    if (CApiMMemory::isExist(to))
        return progress.refuse(WARN_FILE_EXISTS);
    if (fileNameOf(to).starts_with('.'))
        return progress.refuse(WARN_NAME_BEGINS_WITH_DOT);
    if (!isValidName(fileNameOf(to)))
        return progress.refuse(WARN_FILE_NAME_INVALID);
    return statusOf(platform::renamePath(from, to));
}

} // namespace

ApiStatus CApiMMemory::ApiMMemory_MakeDirectory(std::string_view strFolder) {
    if (strFolder.empty())
        return API_ERR_INVALID_CONFIG;
    if (strFolder.size() > CApiMMemory::MAX_PATH_LENGTH)
        return warnAndReturn(WARN_PATH_TOO_LONG, API_ERR_INVALID_CONFIG);
    const RString path = formatFilePath(strFolder);
    if (path.ends_with('/'))
        return API_OK;
    if (fileNameOf(path).starts_with('.'))
        return warnAndReturn(WARN_NAME_BEGINS_WITH_DOT, API_ERROR);
    if (path.empty() || !isValidName(fileNameOf(path)))
        return warnAndReturn(WARN_FOLDER_NAME_INVALID, API_ERROR);
    if (std::ranges::count(path, '/') > MAX_FOLDER_SLASHES)
        return warnAndReturn(WARN_FOLDER_TOO_DEEP, API_ERROR);
    if (isExist(path))
        return warnAndReturn(WARN_FOLDER_EXISTS, API_ERROR);
    return statusOf(isDir(folderOf(path)) && platform::makeFolders(path));
}

ApiStatus CApiMMemory::ApiMMemory_RemoveDirectory(std::string_view strFolder) {
    const FileProgress progress(UI_DELETE_FILE);
    if (strFolder.empty())
        return API_ERR_INVALID_CONFIG;
    const RString path = formatFilePath(strFolder);
    if (!isDir(path))
        return API_ERR_FILE_NAME;
    const auto names = platform::readFolder(path);
    if (!names)
        return API_ERR_FILE_NOT_FOUND;
    if (!names->empty())
        return warnAndReturn(WARN_FOLDER_NOT_EMPTY, API_ERR_FILE_NAME);
    return isDriveRoot(path) ? API_ERR_INVALID_CONFIG : statusOf(platform::removeEmptyFolder(path));
}

ApiStatus CApiMMemory::ApiMMemory_CopyFile(std::string_view source, std::string_view destination) {
    const FileProgress progress(UI_COPY_FILE);
    if (source.empty() || destination.empty())
        return API_ERR_FILE_NOT_FOUND;
    const RString from = formatFilePath(source);
    const RString to = formatFilePath(destination);
    if (!isExist(from) || to.empty())
        return API_ERR_FILE_NOT_FOUND;
    if (isDir(from))
        return API_ERROR;
    const RString target = isDir(to) ? RString(asFolder(to).append(fileNameOf(from))) : to;
    return copyToNewFile(from, target);
}

ApiStatus CApiMMemory::ApiMMemory_CopySeqFile(std::string_view source, std::string_view destination) {
    const std::string_view extension = extensionOf(source);
    if (extension.empty())
        return API_OK;
    return extension == SEQUENCE_EXTENSION ? ApiMMemory_CopyFile(source, destination) : API_ERR_FILE_NOT_FOUND;
}

ApiStatus CApiMMemory::ApiMMemory_MoveFile(std::string_view source, std::string_view destination) {
    FileProgress progress(UI_MOVE_FILE);
    if (source.empty() || destination.empty())
        return API_ERR_FILE_NAME;
    const RString from = formatFilePath(source);
    const RString to = formatFilePath(destination);
    if (from == to)
        return API_ERR_FILE_NAME;
    if (!isExist(from))
        return API_ERR_FILE_NOT_FOUND;
    if (isDriveRoot(from) || to == folderOf(from))
        return API_ERR_INVALID_CONFIG;
    if (!isDir(to))
        return renameInFolder(from, to, progress);
    return ApiMMemory_CopyFile(source, destination) == API_OK ? delateFile(from) : API_ERROR;
}

ApiStatus CApiMMemory::ApiMMemory_DeleteFile(std::string_view strFile) {
    const FileProgress progress(UI_DELETE_FILE);
    if (strFile.empty())
        return API_ERR_INVALID_CONFIG;
    const RString path = formatFilePath(strFile);
    return isDriveRoot(path) ? API_ERR_INVALID_CONFIG : delateFile(path);
}

ApiStatus CApiMMemory::delateFile(std::string_view path) {
    if (path.empty())
        return API_ERR_INVALID_CONFIG;
    if (!isExist(path))
        return API_OK;
    return statusOf(isDir(path) ? platform::removeEmptyFolder(path) : platform::removeFile(path));
}
