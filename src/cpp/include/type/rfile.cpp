/*
 * Opens and closes one descriptor through the platform layer, keeping bOpen in step with whether
 * that descriptor is held.
 */
#include "include/type/rfile.h"

#include "include/type/numeric.h"

void RFile::setFileName(const RString& path) {
    s8FileName = path;
    s32FileLen = 0;
}

bool RFile::open(int mode) {
    close();
    s32FileLen = 0;
    if (s8FileName.empty())
        return false;
    if (mode == ReadOnly) {
        s32File = platform::openForReading(s8FileName);
        // A file whose size cannot be read still opens, with length 0.
        if (s32File)
            s32FileLen = saturate<int>(platform::fileSize(s8FileName).value_or(0));
    } else if ((mode & WriteOnly) != 0) {
        s32File = platform::openShared(s8FileName, (mode & Truncate) != 0);
    }
    bOpen = static_cast<bool>(s32File);
    return bOpen;
}

bool RFile::close() {
    s32File.reset();
    bOpen = false;
    return true;
}
