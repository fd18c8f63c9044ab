#include "fgen/api/mmemory/mmemory.h"

#include "platform/files.h"

#include <algorithm>

CApiMMemory::CApiMMemory(const RString& name, int eId) : CApiCore(name, eId) {
    platform::makeFolders(INTERNAL_ROOT);
}

RString CApiMMemory::convertFilePath(std::string_view strFilePath) {
    RString path(strFilePath);
    std::ranges::replace(path, '\\', '/');
    path.erase(std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; }), path.end());
    return path;
}

RString CApiMMemory::formatFilePath(std::string_view strFilePath) {
    RString rest = convertFilePath(strFilePath);
    RString start = m_strFolder;
    RString root = m_strFolderRoot;
    if (const size_t colon = rest.find(':'); colon != RString::npos) {
        m_strPathHead = rest.substr(0, colon);
        rest.erase(0, colon + 2);
        if (m_strPathHead == "INT" || m_strPathHead == "USB")
            start = root = m_strPathHead == "INT" ? INTERNAL_ROOT : m_strUSBFilePath;
    }
    return platform::staysWithin(start + rest, root) ? start + rest : "";
}

RString userFilePath(std::string_view strFilePath) {
    auto* files = CApiBase::findService<CApiMMemory>(SERV_ID_MMEMORY);
    return files ? files->formatFilePath(strFilePath) : "";
}

ApiStatus CApiMMemory::ApiMMemory_SetDefDir(std::string_view strFolder) {
    if (!strFolder.starts_with("INT:"))
        return API_ERR_INVALID_CONFIG;
    const RString folder = formatFilePath(strFolder);
    if (!isDir(folder))
        return API_ERR_FILE_NOT_FOUND;
    m_strFolder = folder.ends_with('/') ? folder : RString(folder + '/');
    return API_OK;
}

bool CApiMMemory::isExist(std::string_view path) {
    return !path.empty() && platform::exists(path);
}

bool CApiMMemory::isDir(std::string_view path) {
    return !path.empty() && platform::isFolder(path) && !platform::isLink(path);
}

ApiStatus CApiMMemory::delateFile(std::string_view path) {
    if (path.empty())
        return API_ERR_INVALID_CONFIG;
    return !isExist(path) || platform::removeFile(path) ? API_OK : API_ERROR;
}
