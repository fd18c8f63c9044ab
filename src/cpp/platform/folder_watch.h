#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// A file that was created or deleted in a watched folder.
struct FolderChange {
    int watch;
    bool created;
    std::string name;
};

/// Reads one batch from an inotify descriptor; nothing when it holds no event.
std::optional<std::vector<FolderChange>> readFolderChanges(int fd);

} // namespace platform
