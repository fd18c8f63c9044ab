#pragma once

#include <functional>

namespace platform {

/// The first call of main(), before any thread exists: limits the allocator's arenas, ignores SIGPIPE, reads the
/// settings, takes the root, checks it and opens the trace. Ends the process with one line when a setting cannot be
/// used or another service runs on the root. From here on SIGINT, SIGTERM and SIGHUP reach only a thread of this
/// layer, which runs the actions of atStop() and then lets the signal end the process; one that the process was started
/// to ignore stays ignored.
void prepareProcess();

/// Runs `action` once SIGINT, SIGTERM or SIGHUP has come, on a thread of its own, before the process ends. Never after
/// SIGKILL or a crash. Any thread.
void atStop(std::function<void()> action);

/// The last call of main(): leaves the process to its other threads.
[[noreturn]] void sleepForEver();

} // namespace platform
