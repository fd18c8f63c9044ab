#pragma once

namespace platform {

/// The first call of main(), before any thread exists: limits the allocator's arenas, ignores SIGPIPE, reads the
/// settings, takes the root, checks it and opens the trace. Ends the process with one line when a setting cannot be
/// used or another service runs on the root.
void prepareProcess();

/// The last call of main(): leaves the process to its other threads.
[[noreturn]] void sleepForEver();

} // namespace platform
