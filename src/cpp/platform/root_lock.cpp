#include "platform/root_lock.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace platform {
namespace {

/// A lock of the whole file, for fcntl.
struct flock wholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

/// Who holds the fcntl lock of the file, which a holder takes right after its flock so that it can be named: the
/// file's text may still be an earlier holder's, or a copy from another root, and so names no one. None while no
/// process holds it. The kernel gives 0 for a holder that this process cannot see, as one in another pid namespace.
std::optional<std::string> fcntlHolder(const Descriptor& file) {
    struct flock holder = wholeFile(F_WRLCK);
    if (!file || ::fcntl(file.get(), F_GETLK, &holder) != 0 || holder.l_type == F_UNLCK || holder.l_pid < 0)
        return std::nullopt;
    if (holder.l_pid == 0)
        return "a process of another pid namespace";
    return "process " + std::to_string(holder.l_pid);
}

[[noreturn]] void failTaken(const std::optional<std::string>& holder) {
    const std::string& root = settings().root;
    const char* shown = root.empty() ? "/" : root.c_str();
    if (holder)
        failStart("a service already runs on %s (%s)", shown, holder->c_str());
    failStart("a service already runs on %s", shown);
}

/// Whether a lock failed because the file system keeps none, rather than because another process holds one. Some
/// keep only fcntl locks beneath flock, and refuse an exclusive one on a descriptor that is open for reading.
bool hasNoLocks(int error, bool forReading) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || (forReading && error == EBADF);
}

/// How often, 2 ms apart, a start looks for the holder's name while the holder has only just won, or has lost its
/// fcntl lock, or has lost its file to a user who deleted it or moved another file over it.
constexpr int ATTEMPTS = 50;

/// Ends the start naming the service that holds the root folder, unless that one ends meanwhile and leaves the root to
/// this start. The pid file may be gone, or another file, so this start opens it only to ask who holds it.
void awaitRootOrFail(const Descriptor& root, const std::string& pidFile) {
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const Descriptor file(::open(pidFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (const auto holder = fcntlHolder(file))
            failTaken(holder);
        if (::flock(root.get(), LOCK_EX | LOCK_NB) == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    failTaken(std::nullopt);
}

/// Locks the root folder itself: unlike its pid file, no one can delete it or move another over it while it holds the
/// service's files. Gives the descriptor that holds the lock, or none where the file system keeps no locks on folders.
Descriptor lockRootFolder(const std::string& pidFile) {
    const std::string folder = hostPath("/");
    Descriptor root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root)
        failStart("cannot open %s: %s", folder.c_str(), std::strerror(errno));
    if (::flock(root.get(), LOCK_EX | LOCK_NB) == 0)
        return root;
    if (errno == EWOULDBLOCK) {
        awaitRootOrFail(root, pidFile);
        return root;
    }
    if (!hasNoLocks(errno, true))
        failStart("cannot lock %s: %s", folder.c_str(), std::strerror(errno));
    LOG("%s cannot be locked on its file system (%s), so only its pid file keeps a second service off it.\n",
        folder.c_str(), std::strerror(errno));
    return {};
}

} // namespace

void lockRoot() {
    const std::string path(PROCESS_ID_FILE);
    const std::string onHost = hostPath(path);
    if (!makeFolders(path.substr(0, path.rfind('/'))))
        failStart("%s", refusedRoot("cannot create the folder of " + onHost + ": " + std::strerror(errno)).c_str());
    Descriptor root = lockRootFolder(onHost);
    // O_NOFOLLOW and the checks below keep the truncation to a file of our own: a link at this path, or a file that
    // has other names, may stand for anything on the machine. O_NONBLOCK keeps a FIFO from holding the start up, and
    // O_CLOEXEC any program that the service starts from holding the lock on.
    Descriptor file(::open(onHost.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644));
    if (!file && errno == ELOOP)
        failStart("cannot use %s: it is a symbolic link", onHost.c_str());
    if (!file)
        failStart("cannot open %s: %s", onHost.c_str(), std::strerror(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        failStart("cannot read %s: %s", onHost.c_str(), std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        failStart("cannot use %s: it is no regular file", onHost.c_str());
    if (status.st_nlink != 1)
        failStart("cannot use %s: the file has other names as well", onHost.c_str());

    // The kernel drops the lock when the process ends, however it ends, so a killed service blocks no later start. The
    // flock decides who holds the root; unlike the fcntl lock, no other descriptor of the file that the holder closes
    // drops it. A holder that ends meanwhile leaves the root to this start.
    for (int attempt = 0; ::flock(file.get(), LOCK_EX | LOCK_NB) != 0; ++attempt) {
        if (errno != EWOULDBLOCK) {
            if (!hasNoLocks(errno, false))
                failStart("cannot lock %s: %s", onHost.c_str(), std::strerror(errno));
            if (!root)
                LOG("%s cannot be locked on its file system (%s), so nothing keeps a second service off this root.\n",
                    onHost.c_str(), std::strerror(errno));
            break;
        }
        if (const auto holder = fcntlHolder(file))
            failTaken(holder);
        if (attempt == ATTEMPTS)
            failTaken(std::nullopt);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    struct flock mine = wholeFile(F_WRLCK);
    ::fcntl(file.get(), F_SETLK, &mine);
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(file.get(), 0) != 0 || ::pwrite(file.get(), id.data(), id.size(), 0) < 0)
        LOG("Cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    // Both held until the process ends.
    file.release();
    root.release();
}

} // namespace platform
