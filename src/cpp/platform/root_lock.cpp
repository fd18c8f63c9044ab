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

/// The process that holds the fcntl lock, which a holder takes right after its flock so that it can be named: the
/// file's text may still be an earlier holder's. None while no process holds it.
std::optional<pid_t> fcntlHolder(const Descriptor& file) {
    struct flock holder = wholeFile(F_WRLCK);
    if (::fcntl(file.get(), F_GETLK, &holder) != 0 || holder.l_type == F_UNLCK)
        return std::nullopt;
    return holder.l_pid;
}

/// The number in the file, which its holder has long written by the time that this is asked.
std::string writtenHolder(const Descriptor& file) {
    std::string text(32, '\0');
    const ssize_t count = ::pread(file.get(), text.data(), text.size(), 0);
    const size_t end = count > 0 ? text.find_first_not_of("0123456789") : 0;
    return end > 0 && end <= static_cast<size_t>(count) ? text.substr(0, end) : "unknown";
}

[[noreturn]] void failTaken(const std::string& holder) {
    const std::string& root = settings().root;
    failStart("a service already runs on %s (process %s)", root.empty() ? "/" : root.c_str(), holder.c_str());
}

/// Whether flock failed because the file system keeps no locks, rather than because another process holds one.
bool hasNoLocks(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

} // namespace

void lockRoot() {
    const std::string path(PROCESS_ID_FILE);
    const std::string onHost = hostPath(path);
    if (!makeFolders(path.substr(0, path.rfind('/'))))
        failStart("cannot create the folder of %s: %s", onHost.c_str(), std::strerror(errno));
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
    constexpr int ATTEMPTS = 50;
    for (int attempt = 0; ::flock(file.get(), LOCK_EX | LOCK_NB) != 0; ++attempt) {
        if (errno != EWOULDBLOCK) {
            if (!hasNoLocks(errno))
                failStart("cannot lock %s: %s", onHost.c_str(), std::strerror(errno));
            LOG("%s cannot be locked on its file system (%s), so nothing keeps a second service off this root.\n",
                onHost.c_str(), std::strerror(errno));
            break;
        }
        if (const auto holder = fcntlHolder(file))
            failTaken(std::to_string(*holder));
        // The holder has only just won, or has lost its fcntl lock.
        if (attempt == ATTEMPTS)
            failTaken(writtenHolder(file));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    struct flock mine = wholeFile(F_WRLCK);
    ::fcntl(file.get(), F_SETLK, &mine);
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(file.get(), 0) != 0 || ::pwrite(file.get(), id.data(), id.size(), 0) < 0)
        LOG("Cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    // Held until the process ends.
    file.release();
}

} // namespace platform
