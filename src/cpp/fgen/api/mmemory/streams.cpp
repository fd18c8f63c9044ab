// Positioned reads and writes on C streams, and the reader of change notifications.
#include "fgen/api/mmemory/mmemory.h"
#include "platform/files.h"
#include "platform/folder_watch.h"

ApiStatus CApiMMemory::ApiMMemory_openFile(std::string_view path, const RString& mode, std::FILE*& handle) {
    if (path.empty() || mode.empty())
        return API_ERR_FILE_NAME;
    handle = platform::openStream(path, mode.c_str());
    return API_OK;
}

// A null handle gives API_ERROR without a call to fclose, which is undefined for null. The stream
// is gone after the call even when fclose reports a failure, so the handle must not be used again.
ApiStatus CApiMMemory::ApiMMemory_closeFile(std::FILE* handle) {
    return handle && std::fclose(handle) == 0 ? API_OK : API_ERROR;
}

ApiStatus CApiMMemory::ApiMMemory_readFile(std::FILE* handle, s64 offset, std::span<std::byte> data) {
    if (!handle)
        return API_ERR_FILE_NOT_FOUND;
    // Seeking first makes each call independent of the last one, and C requires it between a write
    // and a read on the same stream. A read that fills only part of `data` counts as failed.
    const bool read =
        std::fseek(handle, offset, SEEK_SET) == 0 && std::fread(data.data(), 1, data.size(), handle) == data.size();
    return read ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

ApiStatus CApiMMemory::ApiMMemory_saveFile(std::FILE* handle, s64 offset, std::span<const std::byte> data) {
    if (!handle || !data.data())
        return API_ERR_FILE_NOT_FOUND;
    // The sync runs only once every byte has been taken, so API_OK means that it succeeded as
    // well.
    const bool saved = std::fseek(handle, offset, SEEK_SET) == 0 &&
                       std::fwrite(data.data(), 1, data.size(), handle) == data.size() && platform::syncStream(handle);
    return saved ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

int CApiMMemory::watch_inotify_events(int fd) {
    std::puts("Reading.");
    // Handles one batch per call. An empty batch returns 0, and only a failed read returns -1.
    const auto changes = platform::readFolderChanges(fd);
    if (!changes) {
        std::puts("counld not get event!");
        return -1;
    }
    for (const platform::FolderChange& change : *changes)
        std::printf("watch is %d, %s file: %s\n", change.watch, change.created ? "create" : "delete",
                    change.name.c_str());
    return 0;
}
