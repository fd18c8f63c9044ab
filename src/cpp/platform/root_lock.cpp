#include "platform/root_lock.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/made_at_start.h"
#include "platform/settings.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <vector>

namespace platform {
namespace {

/// A lock of the whole file, for fcntl.
struct flock wholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return range;
}

/// Whether /proc/locks shows an exclusive flock of the file `file`, taken by `holder`, or by any process for 0. The
/// file is found by its device and inode both: inode numbers repeat from one file system to the next.
bool isFlockedBy(pid_t holder, const struct stat& file) {
    std::ifstream locks("/proc/locks");
    // Such as "1: FLOCK  ADVISORY  WRITE 4711 08:01:123456 0 EOF", the device's numbers in hex; a waiter's line has a
    // "->" before its kind.
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string id, kind, advisory, mode;
        pid_t process = 0;
        unsigned int deviceMajor = 0;
        unsigned int deviceMinor = 0;
        ino_t inode = 0;
        char colon = 0;
        char second = 0;
        fields >> id >> kind >> advisory >> mode >> process >> std::hex >> deviceMajor >> colon >> deviceMinor >>
            second >> std::dec >> inode;
        if (fields && colon == ':' && second == ':' && kind == "FLOCK" && mode == "WRITE" &&
            (holder == 0 || process == holder) && deviceMajor == major(file.st_dev) &&
            deviceMinor == minor(file.st_dev) && inode == file.st_ino)
            return true;
    }
    return false;
}

/// The process that holds the root, where the pid file that a start asks proves it: the file is one that a holder
/// keeps, a plain file of one name, and the process that holds its fcntl lock, which a holder takes right after its
/// flock so that it can be named, holds its flock too. A file that a user has linked from another root, or put in its
/// place and locked himself, or a lock that another program took, proves no one; the file's text does not count, as it
/// may be an earlier holder's or a copy. The kernel gives 0 for a holder that this process cannot see, as one in
/// another pid namespace.
std::optional<std::string> provenHolder(const Descriptor& file) {
    struct stat status {};
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1)
        return std::nullopt;
    struct flock holder = wholeFile(F_WRLCK);
    if (::fcntl(file.get(), F_GETLK, &holder) != 0 || holder.l_type == F_UNLCK || holder.l_pid < 0 ||
        !isFlockedBy(holder.l_pid, status))
        return std::nullopt;
    if (holder.l_pid == 0)
        return "a process of another pid namespace";
    return "process " + std::to_string(holder.l_pid);
}

[[noreturn]] void failTaken(const std::optional<std::string>& holder) {
    leaveWhatTheStartMade();
    const std::string& root = settings().root;
    refuseRoot("a service already runs on " + (root.empty() ? "/" : root) + (holder ? " (" + *holder + ")" : ""));
}

std::string withReason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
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
        if (const auto holder = provenHolder(file))
            failTaken(holder);
        if (::flock(root.get(), LOCK_EX | LOCK_NB) == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    failTaken(std::nullopt);
}

bool isClaimed = false;
/// The root folder, while this process holds its lock, which it keeps until it ends; -1 otherwise.
int heldRootFolder = -1;
/// The pid file, which this process holds locked from lockRoot() on; -1 before.
int heldPidFile = -1;
/// Why the root folder could not be locked, on a file system that keeps no locks on folders; 0 otherwise.
int folderLockError = 0;

/// Locks the root folder itself: unlike its pid file, no one can delete it or move another over it while it holds the
/// service's files.
void lockRootFolder(Descriptor root, const std::string& folder, const std::string& pidFile) {
    isClaimed = true;
    if (::flock(root.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            awaitRootOrFail(root, pidFile);
        } else if (hasNoLocks(errno, true)) {
            folderLockError = errno;
            return;
        } else {
            refuseRoot(withReason("cannot lock " + folder, errno));
        }
    }
    heldRootFolder = root.release();
}

Descriptor openRootFolder(const std::string& folder) {
    return Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

} // namespace

void claimRoot() {
    const std::string folder = hostPath("/");
    Descriptor root = openRootFolder(folder);
    // No service runs on a root that is not there yet; lockRoot() makes it.
    if (!root && errno == ENOENT)
        return;
    if (!root)
        refuseRoot(withReason("cannot open " + folder, errno));
    lockRootFolder(std::move(root), folder, hostPath(PROCESS_ID_FILE));
}

void claimRootOnceMade() {
    // A start that made nothing yet gives the root up: the process that bound the port may have made the root just
    // before this start locked it, and be waiting for it now.
    if (heldRootFolder >= 0 && ::flock(heldRootFolder, LOCK_UN) == 0) {
        heldRootFolder = -1;
        isClaimed = false;
    }
    if (isClaimed)
        return;
    const std::string folder = hostPath("/");
    const std::string pidFile = hostPath(PROCESS_ID_FILE);
    // Only asked, never locked: a lock that this start took for a moment could keep the one that made the root off it.
    bool isHeld = false;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const Descriptor root = openRootFolder(folder);
        if (!root && errno != ENOENT)
            return;
        struct stat status {};
        isHeld = isHeld || (root && ::fstat(root.get(), &status) == 0 && isFlockedBy(0, status));
        if (isHeld) {
            const Descriptor file(::open(pidFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
            if (const auto holder = provenHolder(file))
                failTaken(holder);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (isHeld)
        failTaken(std::nullopt);
}

void lockRoot() {
    const std::string path(PROCESS_ID_FILE);
    const std::string onHost = hostPath(path);
    std::vector<std::string> made;
    const bool isMade = makeFolders(path.substr(0, path.rfind('/')), &made);
    for (const std::string& folder : made)
        noteMadeAtStart(folder);
    if (!isMade)
        refuseRoot(withReason("cannot create the folder of " + onHost, errno));
    if (!isClaimed) {
        const std::string folder = hostPath("/");
        Descriptor root = openRootFolder(folder);
        if (!root)
            refuseRoot(withReason("cannot open " + folder, errno));
        lockRootFolder(std::move(root), folder, onHost);
    }
    if (folderLockError != 0)
        LOG("%s cannot be locked on its file system (%s), so only its pid file keeps a second service off it.\n",
            hostPath("/").c_str(), std::strerror(folderLockError));
    // O_NOFOLLOW and the checks below keep the truncation to a file of our own: a link at this path, or a file that
    // has other names, may stand for anything on the machine. O_NONBLOCK keeps a FIFO from holding the start up, and
    // O_CLOEXEC any program that the service starts from holding the lock on. A file that this start makes is its own,
    // to be taken away again if the start is refused.
    constexpr int FLAGS = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    Descriptor file(::open(onHost.c_str(), FLAGS | O_CREAT | O_EXCL, 0644));
    if (file)
        noteMadeAtStart(onHost);
    else if (errno == EEXIST)
        file = Descriptor(::open(onHost.c_str(), FLAGS));
    if (!file && errno == ELOOP)
        refuseRoot("cannot use " + onHost + ": it is a symbolic link");
    if (!file)
        refuseRoot(withReason("cannot open " + onHost, errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        refuseRoot(withReason("cannot read " + onHost, errno));
    if (!S_ISREG(status.st_mode))
        refuseRoot("cannot use " + onHost + ": it is no regular file");
    if (status.st_nlink != 1)
        refuseRoot("cannot use " + onHost + ": the file has other names as well");

    // The kernel drops the lock when the process ends, however it ends, so a killed service blocks no later start. The
    // flock decides who holds the root; unlike the fcntl lock, no other descriptor of the file that the holder closes
    // drops it. A holder that ends meanwhile leaves the root to this start.
    for (int attempt = 0; ::flock(file.get(), LOCK_EX | LOCK_NB) != 0; ++attempt) {
        if (errno != EWOULDBLOCK) {
            if (!hasNoLocks(errno, false))
                refuseRoot(withReason("cannot lock " + onHost, errno));
            if (heldRootFolder < 0)
                LOG("%s cannot be locked on its file system (%s), so nothing keeps a second service off this root.\n",
                    onHost.c_str(), std::strerror(errno));
            break;
        }
        if (const auto holder = provenHolder(file))
            failTaken(holder);
        if (attempt == ATTEMPTS)
            failTaken(std::nullopt);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    struct flock mine = wholeFile(F_WRLCK);
    ::fcntl(file.get(), F_SETLK, &mine);
    // Held until the process ends, as the root folder is.
    heldPidFile = file.release();
}

void writeProcessId() {
    const std::string id = std::to_string(::getpid()) + "\n";
    if (heldPidFile >= 0 && (::ftruncate(heldPidFile, 0) != 0 || ::pwrite(heldPidFile, id.data(), id.size(), 0) < 0))
        LOG("Cannot write %s: %s\n", PROCESS_ID_FILE, std::strerror(errno));
}

} // namespace platform
