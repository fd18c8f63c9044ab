#pragma once

#include "include/type/rstring.h"
#include "platform/files.h"

/// A file by its instrument path, such as a marker whose existence is all that counts.
class RFile {
public:
    enum OpenMode : int { ReadOnly = 1, WriteOnly = 2, ReadWrite = 3, Append = 4, Truncate = 8 };

    explicit RFile(const RString& path) : s8FileName(path) {}

    void setFileName(const RString& path);
    /// ReadOnly, or a mode with the WriteOnly bit, which creates a missing file for everyone to read and write.
    bool open(int mode);
    bool close();
    static bool remove(const RString& path) { return platform::removeFile(path); }

    RString s8FileName;
    int s32FileLen = 0; ///< as found by an open for reading
    bool bOpen = false;

private:
    platform::Descriptor s32File;
};
