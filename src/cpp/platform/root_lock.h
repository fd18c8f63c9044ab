// One service per root: a second one would take the first one's USBTMC socket and write its state files.
#pragma once

namespace platform {

/// Holds the process id of the service that runs on this root, locked for as long as that process lives.
inline constexpr const char* PROCESS_ID_FILE = "/tarvo/run/harrowmere_service.pid";

/// Before the start makes anything: locks the root folder, if it exists, or ends the start with one line when another
/// process holds it. The line names the holder only where its pid file proves it. Creates nothing.
void claimRoot();

/// For a start that finds a port taken before its root exists, as a start on the same root and ports that runs at the
/// same time finds it: waits a moment for another process to make and lock the root, and then ends the start with the
/// line of a root that is taken, rather than one that blames the port. Returns where no process does. Locks and
/// creates nothing.
void claimRootOnceMade();

/// Takes the root for this process by locking the root folder, unless claimRoot() has, and the file, or ends the start
/// with one line when another process holds it, or when either cannot be opened or locked, or the file is not a plain
/// file of its own. Creates nothing but the file and its folder. Only a file system that keeps no locks lets the
/// service go on without one, and the log says so.
void lockRoot();

/// Writes the number of this process into the pid file that lockRoot() holds, once nothing more of the start can be
/// refused over the root: a refused start leaves a pid file that was there as it found it.
void writeProcessId();

} // namespace platform
