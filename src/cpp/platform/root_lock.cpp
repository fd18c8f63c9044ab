#include "platform/root_lock.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>

namespace platform {
namespace {

/// The process id that the holder has written, which it does right after it has taken the lock.
std::string holderOf(const Descriptor& file) {
    constexpr int ATTEMPTS = 50;
    std::string text(32, '\0');
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const ssize_t count = ::pread(file.get(), text.data(), text.size(), 0);
        const size_t end = count > 0 ? text.find_first_not_of("0123456789") : 0;
        if (end > 0 && end <= static_cast<size_t>(count))
            return text.substr(0, end);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return "unknown";
}

} // namespace

void lockRoot() {
    const std::string path(PROCESS_ID_FILE);
    makeFolders(path.substr(0, path.rfind('/')));
    // The kernel drops the lock when the process ends, however it ends, so a killed service blocks no later start.
    // Opened with O_CLOEXEC, no program that the service starts holds it on.
    Descriptor file(::open(hostPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!file)
        return;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        // Any other failure is a file system without locks, on which one service goes on as before.
        if (errno != EWOULDBLOCK)
            return;
        const std::string& root = settings().root;
        failStart("a service already runs on %s (process %s)", root.empty() ? "/" : root.c_str(),
                  holderOf(file).c_str());
    }
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(file.get(), 0) != 0 || ::pwrite(file.get(), id.data(), id.size(), 0) < 0)
        LOG("Cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    // Held until the process ends.
    file.release();
}

} // namespace platform
