// One service per root: a second one would take the first one's USBTMC socket and write its state files.
#pragma once

namespace platform {

/// Holds the process id of the service that runs on this root, locked for as long as that process lives.
inline constexpr const char* PROCESS_ID_FILE = "/tarvo/run/harrowmere_service.pid";

/// Takes the root for this process, or ends the start with one line when another process holds it. Touches no other
/// file but its folder. A root that cannot be written is left to the check that follows; the instrument then runs
/// unlocked.
void lockRoot();

} // namespace platform
