#pragma once

#include <functional>
#include <span>

namespace platform {

/// The first call of main(), before any thread exists: refuses `arguments` (those after the program's name), limits
/// the allocator's arenas, ignores SIGPIPE, reads the settings, opens the trace and the listeners, takes the root and
/// checks it. Ends the process with one line when it is given an argument, a setting cannot be used, a port cannot be
/// had, the root cannot take the service's files or another service runs on it, before anything is printed, or with
/// what it made taken away again. From here on SIGINT, SIGTERM and SIGHUP reach only a thread of this
/// layer, which runs the actions of atStop() and then lets the signal end the process; one that the process was started
/// to ignore stays ignored.
void prepareProcess(std::span<char* const> arguments);

/// Runs `action` once SIGINT, SIGTERM or SIGHUP has come, on a thread of its own, before the process ends. Never after
/// SIGKILL or a crash. Any thread.
void atStop(std::function<void()> action);

/// The last call of main(): leaves the process to its other threads.
[[noreturn]] void sleepForEver();

} // namespace platform
