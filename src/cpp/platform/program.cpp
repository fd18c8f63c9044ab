#include "platform/program.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

namespace platform {
namespace {

std::function<bool(const CommandLine&)> simulatedProgram;

bool simulate(const CommandLine& command) {
    if (simulatedProgram)
        return simulatedProgram(command);
    std::string line;
    for (const std::string& word : command)
        line.append(" ").append(word);
    LOG("Simulated:%s\n", line.c_str());
    return true;
}

bool spawnAndWait(CommandLine command) {
    command.front() = hostPath(command.front());
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The service's threads block the signals that stop it; a program that it starts must not inherit that.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int error = ::posix_spawn(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        LOG("Cannot start %s: %s\n", argv[0], std::strerror(error));
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool runProgram(const CommandLine& command) {
    if (command.empty())
        return false;
    return settings().simulatedSlots ? simulate(command) : spawnAndWait(command);
}

void setSimulatedProgram(std::function<bool(const CommandLine&)> program) {
    simulatedProgram = std::move(program);
}

} // namespace platform
