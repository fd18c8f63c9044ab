#include "platform/program.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <cerrno>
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

    pid_t child = 0;
    if (const int error = ::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ)) {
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
