#include "platform/made_at_start.h"

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

struct Made {
    std::string path;
    dev_t device;
    ino_t inode;
    bool isFolder;
};

struct Record {
    std::mutex mutex;
    std::vector<Made> made;
};

Record& record() {
    // Never destroyed: a refusal may come while the process ends.
    static Record& instance = *new Record;
    return instance;
}

} // namespace

void noteMadeAtStart(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return;
    const std::lock_guard lock(record().mutex);
    record().made.push_back({path, status.st_dev, status.st_ino, S_ISDIR(status.st_mode)});
}

void takeBackWhatTheStartMade() {
    const std::lock_guard lock(record().mutex);
    auto& made = record().made;
    for (auto entry = made.rbegin(); entry != made.rend(); ++entry) {
        struct stat status {};
        if (::lstat(entry->path.c_str(), &status) != 0 || status.st_dev != entry->device ||
            status.st_ino != entry->inode || S_ISDIR(status.st_mode) != entry->isFolder)
            continue;
        if (entry->isFolder)
            ::rmdir(entry->path.c_str());
        else
            ::unlink(entry->path.c_str());
    }
    made.clear();
}

void leaveWhatTheStartMade() {
    const std::lock_guard lock(record().mutex);
    record().made.clear();
}

} // namespace platform
