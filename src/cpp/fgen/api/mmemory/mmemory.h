#pragma once

#include "fgen/api/fem/api_core.h"

#include <span>

/// The mass-memory service: the user's files on the internal storage ("INT:/") and on a USB stick ("USB:/").
class CApiMMemory : public CApiCore, public CSerial {
public:
    CApiMMemory(const RString& name, int eId);

    /// The instrument's absolute path for a user path; one without a drive is relative to the current folder.
    /// Empty for a path that leaves its drive: treat that as a missing file.
    RString formatFilePath(std::string_view strFilePath);
    /// Turns backslashes into slashes, and runs of slashes into one.
    static RString convertFilePath(std::string_view strFilePath);

    /// These take absolute paths; an empty one does not exist.
    static bool isExist(std::string_view path);
    static bool isDir(std::string_view path);
    /// Succeeds for a missing file too.
    static ApiStatus delateFile(std::string_view path);

    ApiStatus ApiMMemory_SetDefDir(std::string_view strFolder);

    /// Moves as much as fits from the front of the pending catalogue, and returns the number of bytes.
    size_t ApiMMemory_FillCatalog2Buff(std::span<char> buffer) {
        const size_t count = m_strAllCatalog.copy(buffer.data(), buffer.size());
        m_strAllCatalog.erase(0, count);
        return count;
    }

    static constexpr const char* INTERNAL_ROOT = "/data/UserData/";

    RString m_strFolder = INTERNAL_ROOT;
    RString m_strFolderRoot = INTERNAL_ROOT;
    RString m_strUSBFilePath = INTERNAL_ROOT;
    RString m_strPathHead;
    RString m_strAllCatalog;
};

/// CApiMMemory::formatFilePath() of the one service; empty while there is none.
RString userFilePath(std::string_view strFilePath);
