#include "platform/process.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/root_lock.h"
#include "platform/settings.h"
#include "platform/trace.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace platform {
namespace {

void checkRoot() {
    if (makeFolders(DATA_FOLDER) && ::access(hostPath(DATA_FOLDER).c_str(), W_OK) == 0)
        return;
    const char* reason = std::strerror(errno);
    if (!settings().root.empty())
        failStart("HARROWMERE_ROOT: cannot write below %s: %s", settings().root.c_str(), reason);
    // An instrument whose storage has failed is still of use as a generator.
    LOG("Cannot write to %s: %s. Nothing will be stored.\n", DATA_FOLDER, reason);
}

} // namespace

void prepareProcess() {
    // The allocator has read its environment already, so the variable reaches only the programs that we start.
    ::setenv("MALLOC_ARENA_MAX", "2", 1);
    ::mallopt(M_ARENA_MAX, 2);
    std::signal(SIGPIPE, SIG_IGN);
    settings();
    // Before any file is touched, so that a second service leaves the first one's alone.
    lockRoot();
    checkRoot();
    openTrace();
}

void sleepForEver() {
    for (;;)
        ::pause();
}

} // namespace platform
