// The service itself, its drives and its current folder.
#include "fgen/api/mmemory/mmemory.h"

#include "fgen/api/fem/message_entry.h"
#include "fgen/api/mmemory/file_names.h"
#include "io/client/sync_ui.h"
#include "io/client/ui_ids.h"
#include "platform/files.h"

#include <algorithm>

namespace {

/// The text before the first ':', if there is one.
std::optional<std::string_view> driveWordOf(std::string_view userPath) {
    const size_t colon = userPath.find(':');
    return colon == std::string_view::npos ? std::nullopt : std::optional(userPath.substr(0, colon));
}

} // namespace

CApiMMemory::CApiMMemory(const RString& name, int eId) : CApiCore(name, eId) {
    platform::makeFolders(INTERNAL_ROOT);
    repairFiles();
}

MessageTable CApiMMemory::getCmdEntry() const {
    static constexpr stMessageEntry _cmdEntry[] = {
        onSet<&CApiMMemory::ApiMMemory_SetAllCatalog>(UI_ALL_CATALOG),
        onGet<&CApiMMemory::ApiMMemory_GetAllCatalog>(UI_ALL_CATALOG),
        onSet<&CApiMMemory::ApiMMemory_SetDataCatalog>(UI_DATA_CATALOG),
        onGet<&CApiMMemory::ApiMMemory_GetDCatalog>(UI_DATA_CATALOG),
        onSet<&CApiMMemory::ApiMMemory_SetStateCatalog>(UI_STATE_CATALOG),
        onGet<&CApiMMemory::ApiMMemory_GetSCatalog>(UI_STATE_CATALOG),
        onSet<&CApiMMemory::ApiMMemory_SetDefDir>(UI_CURRENT_FOLDER),
        onGet<&CApiMMemory::ApiMMemory_GetDefDir>(UI_CURRENT_FOLDER),
        onSet<&CApiMMemory::ApiMMemory_MakeDirectory>(UI_MAKE_FOLDER),
        onSet<&CApiMMemory::ApiMMemory_RemoveDirectory>(UI_REMOVE_FOLDER),
        onSet<&CApiMMemory::ApiMMemory_CopyFile>(UI_COPY_FILE),
        onSet<&CApiMMemory::ApiMMemory_CopySeqFile>(UI_COPY_SEQUENCE_FILE),
        onSet<&CApiMMemory::ApiMMemory_DeleteFile>(UI_DELETE_FILE),
        onSet<&CApiMMemory::ApiMMemory_DownloadData>(UI_DOWNLOAD_DATA),
        onSet<&CApiMMemory::ApiMMemory_DownloadFileName>(UI_DOWNLOAD_FILE_NAME),
        onSet<&CApiMMemory::ApiMMemory_LoadAll>(UI_LOAD_ALL),
        onSet<&CApiMMemory::ApiMMemory_LoadData>(UI_LOAD_DATA),
        onSet<&CApiMMemory::ApiMMemory_LoadList>(UI_LOAD_LIST),
        onSet<&CApiMMemory::ApiMMemory_LoadState>(UI_LOAD_STATE),
        onSet<&CApiMMemory::ApiMMemory_MoveFile>(UI_MOVE_FILE),
        onSet<&CApiMMemory::ApiMMemory_StoreAll>(UI_STORE_ALL),
        onSet<&CApiMMemory::ApiMMemory_StoreData>(UI_STORE_DATA),
        onSet<&CApiMMemory::ApiMMemory_StoreList>(UI_STORE_LIST),
        onSet<&CApiMMemory::ApiMMemory_StoreState>(UI_STORE_STATE),
        onSet<&CApiMMemory::ApiMMemory_UploadData>(UI_UPLOAD_DATA),
        onSet<&CApiMMemory::ApiMMemory_SetUSBFilePath>(UI_USB_ROOT),
    };
    return _cmdEntry;
}

RString CApiMMemory::convertFilePath(std::string_view strFilePath) {
    RString path(strFilePath);
    std::ranges::replace(path, '\\', '/');
    path.erase(std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; }), path.end());
    return path;
}

CApiMMemory::Location CApiMMemory::locate(std::string_view userPath) const {
    RString rest = convertFilePath(userPath);
    Location location{m_strFolder, m_strFolderRoot};
    if (const auto drive = driveWordOf(rest)) {
        if (drive == "INT")
            location = {INTERNAL_ROOT, INTERNAL_ROOT};
        else if (drive == "USB")
            location = {m_strUSBFilePath, m_strUSBFilePath};
        rest.erase(0, drive->size() + 2); // whatever follows the ':' counts as the separator
    }
    location.path += rest;
    if (!platform::staysWithin(location.path, location.root))
        location.path.clear();
    return location;
}

RString CApiMMemory::formatFilePath(std::string_view strFilePath) {
    if (const auto drive = driveWordOf(strFilePath))
        m_strPathHead = convertFilePath(*drive);
    return locate(strFilePath).path;
}

RString userFilePath(std::string_view strFilePath) {
    auto* files = CApiBase::findService<CApiMMemory>(SERV_ID_MMEMORY);
    return files ? files->formatFilePath(strFilePath) : "";
}

bool CApiMMemory::isDriveRoot(std::string_view path) const {
    const RString folder = asFolder(platform::normalPath(path));
    return folder == INTERNAL_ROOT || folder == USB_MOUNT_FOLDER || folder == m_strUSBFilePath;
}

ApiStatus CApiMMemory::ApiMMemory_SetDefDir(std::string_view strFolder) {
    if (const auto drive = driveWordOf(strFolder); drive != "INT" && drive != "USB")
        return API_ERR_INVALID_CONFIG;
    const Location folder = locate(strFolder);
    if (!isDir(folder.path))
        return API_ERR_FILE_NOT_FOUND;
    m_strFolder = asFolder(folder.path);
    m_strFolderRoot = folder.root;
    return API_OK;
}

ApiStatus CApiMMemory::ApiMMemory_GetDefDir(RString& strFolder) const {
    const auto nameOn = [&](const char* drive, std::string_view root) {
        const size_t start = m_strFolder.find(root);
        if (start != RString::npos)
            strFolder = drive + m_strFolder.substr(start + root.size());
        return start != RString::npos;
    };
    if (!nameOn("INT:/", INTERNAL_ROOT))
        nameOn("USB:/", m_strUSBFilePath);
    return API_OK;
}

ApiStatus CApiMMemory::ApiMMemory_SetUSBFilePath(std::string_view strUSBPath) {
    const bool allowed = servingFrontPanel() || platform::staysWithin(strUSBPath, USB_MOUNT_FOLDER) ||
                         platform::staysWithin(strUSBPath, INTERNAL_ROOT);
    if (strUSBPath.empty() || !allowed)
        return API_ERR_INVALID_CONFIG;
    m_strUSBFilePath = asFolder(platform::normalPath(strUSBPath));
    return API_OK;
}

bool CApiMMemory::isExist(std::string_view path) {
    return !path.empty() && (path.ends_with('/') ? platform::isFolder(path) : platform::exists(path));
}

bool CApiMMemory::isDir(std::string_view path) {
    return !path.empty() && platform::isFolder(path) && (path.ends_with('/') || !platform::isLink(path));
}

bool CApiMMemory::isFile(std::string_view path) {
    return platform::fileSize(path) && !platform::isLink(path);
}

s64 CApiMMemory::fileSize(std::string_view path) {
    return path.empty() ? s64{API_ERR_FILE_NOT_FOUND} : static_cast<s64>(platform::fileSize(path).value_or(0));
}

RString CApiMMemory::getDiskSize(std::string_view path) {
    if (!isExist(path))
        return "0.0";
    const platform::StorageSpace space = platform::storageSpace(path).value_or(platform::StorageSpace{});
    return std::to_string(space.used) + ',' + std::to_string(space.free) + ',';
}
