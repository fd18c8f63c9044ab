// Positioned reads and writes on C streams, and the reader of change notifications.
#include "fgen/api/mmemory/mmemory.h"
#include "platform/files.h"

#include <sys/inotify.h>

#include <cstring>

ApiStatus CApiMMemory::ApiMMemory_openFile(std::string_view path, const RString& mode, std::FILE*& handle) {
    if (path.empty() || mode.empty())
        return API_ERR_FILE_NAME;
    handle = platform::openStream(path, mode.c_str());
    return API_OK;
}

ApiStatus CApiMMemory::ApiMMemory_closeFile(std::FILE* handle) {
    return handle && std::fclose(handle) == 0 ? API_OK : API_ERROR;
}

ApiStatus CApiMMemory::ApiMMemory_readFile(std::FILE* handle, s64 offset, std::span<std::byte> data) {
    if (!handle)
        return API_ERR_FILE_NOT_FOUND;
    const bool read =
        std::fseek(handle, offset, SEEK_SET) == 0 && std::fread(data.data(), 1, data.size(), handle) == data.size();
    return read ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

ApiStatus CApiMMemory::ApiMMemory_saveFile(std::FILE* handle, s64 offset, std::span<const std::byte> data) {
    if (!handle || !data.data())
        return API_ERR_FILE_NOT_FOUND;
    const bool saved = std::fseek(handle, offset, SEEK_SET) == 0 &&
                       std::fwrite(data.data(), 1, data.size(), handle) == data.size() && std::fflush(handle) == 0 &&
                       ::fsync(::fileno(handle)) == 0;
    return saved ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

int CApiMMemory::watch_inotify_events(int fd) {
    constexpr ssize_t HEADER_BYTES = sizeof(inotify_event);
    char batch[512];
    std::puts("Reading.");
    const ssize_t size = ::read(fd, batch, sizeof batch);
    if (size < HEADER_BYTES) {
        std::puts("counld not get event!");
        return -1;
    }
    for (ssize_t at = 0; at + HEADER_BYTES <= size;) {
        inotify_event event{};
        std::memcpy(&event, batch + at, sizeof event);
        at += HEADER_BYTES;
        if (event.len > 0 && (event.mask & (IN_CREATE | IN_DELETE)))
            std::printf("watch is %d, %s file: %.*s\n", event.wd, event.mask & IN_CREATE ? "create" : "delete",
                        static_cast<int>(size - at), batch + at);
        at += event.len;
    }
    return 0;
}
