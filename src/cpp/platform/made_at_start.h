// What a start has made, under its root and for its trace, so that a start that is refused leaves every file as it
// found it.
#pragma once

#include <string>

namespace platform {

/// Notes a folder or file, by its host path, that the start has just made itself.
void noteMadeAtStart(const std::string& path);

/// Removes what was noted, the newest first: a file only while it is still the one that was made, a folder only while
/// it is that folder and empty, so that nothing that another process put there since goes with it. failStart() calls
/// it; a start that goes on never does.
void takeBackWhatTheStartMade();

/// Keeps what was noted from being taken back: for a start that finds its root taken, whose holder may be using the
/// folders that this start made on the way.
void leaveWhatTheStartMade();

} // namespace platform
