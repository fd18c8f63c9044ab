#include "platform/folder_watch.h"

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

std::optional<std::vector<FolderChange>> readFolderChanges(int fd) {
    constexpr ssize_t HEADER_BYTES = sizeof(inotify_event);
    char batch[512];
    const ssize_t size = ::read(fd, batch, sizeof batch);
    if (size < HEADER_BYTES)
        return std::nullopt;

    std::vector<FolderChange> changes;
    for (ssize_t at = 0; at + HEADER_BYTES <= size;) {
        inotify_event event{};
        std::memcpy(&event, batch + at, sizeof event);
        at += HEADER_BYTES;
        if (event.len > 0 && (event.mask & (IN_CREATE | IN_DELETE)) != 0) {
            const std::string name(batch + at, ::strnlen(batch + at, static_cast<size_t>(size - at)));
            changes.push_back({event.wd, (event.mask & IN_CREATE) != 0, name});
        }
        at += event.len;
    }
    return changes;
}

} // namespace platform
