#include "platform/process.h"

#include "platform/files.h"
#include "platform/listeners.h"
#include "platform/log.h"
#include "platform/made_at_start.h"
#include "platform/root_lock.h"
#include "platform/settings.h"
#include "platform/sockets.h"
#include "platform/trace.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

/// Why the root cannot take the instrument's own files: the data folder that is there and cannot be written, or that
/// is missing and cannot be made.
std::string dataFolderRefusal(int error) {
    const std::string folder = hostPath(DATA_FOLDER);
    return std::string("cannot ") + refusedFolderStep(DATA_FOLDER) + " " + folder + ": " + std::strerror(error);
}

/// Before anything is made: refuses a root that cannot take the pid file or, unless it is the machine's "/", the
/// instrument's own files, as far as the kernel tells without making anything. What the kernel refuses only once it
/// is tried is taken back by the refusal.
void checkRootCanBeUsed() {
    const std::string pidFile(PROCESS_ID_FILE);
    const std::string pidFolder = pidFile.substr(0, pidFile.rfind('/'));
    const std::string onHost = hostPath(pidFile);
    if (!isFolder(pidFolder)) {
        if (const int error = whyNoFileCanBeMadeIn(pidFolder))
            refuseRoot("cannot create the folder of " + onHost + ": " + std::strerror(error));
    } else if (struct stat status{}; ::lstat(onHost.c_str(), &status) != 0) {
        const int error = errno == ENOENT ? whyNoFileCanBeMadeIn(pidFolder) : errno;
        if (error != 0)
            refuseRoot("cannot open " + onHost + ": " + std::strerror(error));
    } else if (S_ISREG(status.st_mode) && ::faccessat(AT_FDCWD, onHost.c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
        // lockRoot() refuses a pid file of another kind with its reason.
        refuseRoot("cannot open " + onHost + ": " + std::strerror(errno));
    }
    if (settings().root.empty())
        return;
    if (const int error = whyNoFileCanBeMadeIn(DATA_FOLDER))
        refuseRoot(dataFolderRefusal(error));
}

void checkRoot() {
    std::vector<std::string> made;
    const bool isMade = makeFolders(DATA_FOLDER, &made);
    const int error = !isMade                                                                              ? errno
                      : ::faccessat(AT_FDCWD, hostPath(DATA_FOLDER).c_str(), W_OK | X_OK, AT_EACCESS) != 0 ? errno
                                                                                                           : 0;
    for (const std::string& folder : made)
        noteMadeAtStart(folder);
    if (error == 0)
        return;
    if (!settings().root.empty())
        refuseRoot(dataFolderRefusal(error));
    // An instrument whose storage has failed is still of use as a generator.
    LOG("Cannot write to %s: %s. Nothing will be stored.\n", DATA_FOLDER, std::strerror(error));
}

/// Leaves out a signal that the service was started to ignore, as nohup does with SIGHUP: it goes on ignoring it.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaddset(&signals, signal);
    }
    return signals;
}

struct StopActions {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
};

StopActions& stopActions() {
    // Never destroyed: the stop thread may use it while the process ends.
    static StopActions& instance = *new StopActions;
    return instance;
}

/// No signal handler: the actions may take locks and talk over sockets.
[[noreturn]] void awaitStop(sigset_t signals) {
    int signal = 0;
    while (::sigwait(&signals, &signal) != 0) {
    }
    std::vector<std::function<void()>> actions;
    {
        const std::lock_guard lock(stopActions().mutex);
        actions = stopActions().actions;
    }
    for (const auto& action : actions)
        action();
    // Ends the process as the signal would have at once, so that whoever sent it sees it in the exit status.
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);
}

/// Every thread started after this one inherits the blocked signals.
void takeStopSignals() {
    const sigset_t signals = stopSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(awaitStop, signals).detach();
}

} // namespace

void prepareProcess(std::span<char* const> arguments) {
    refuseArguments(arguments);
    // The allocator has read its environment already, so the variable reaches only the programs that we start.
    ::setenv("MALLOC_ARENA_MAX", "2", 1);
    ::mallopt(M_ARENA_MAX, 2);
    std::signal(SIGPIPE, SIG_IGN);
    // Reading the settings refuses a bind address that no interface holds, before the listeners would name their port.
    settings();
    // What can end the start comes before anything is printed or made, so that a start that ends leaves all as it was.
    openTrace();
    // Before the ports, which a service that runs on the root holds already.
    claimRoot();
    openListeners();
    checkRootCanBeUsed();
    // Before any file is touched, so that a second service leaves the first one's alone.
    lockRoot();
    checkRoot();
    createTrace();
    writeProcessId();
    takeStopSignals();
}

void atStop(std::function<void()> action) {
    const std::lock_guard lock(stopActions().mutex);
    stopActions().actions.push_back(std::move(action));
}

void sleepForEver() {
    for (;;)
        ::pause();
}

} // namespace platform
