// The network of a process that starts services: one of its own, so that they reach nothing of the machine's.
#pragma once

#include <string>

namespace support {

/// As the process starts, before it has a thread or a socket, it moves into a network namespace of its own with only
/// a loopback interface, or, where it may not, into a user namespace with one. The services that it starts share it:
/// they listen where nothing of the machine connects, and register with no port mapper but one that a test runs
/// there. Gives why the process shares the machine's network; empty when it has its own.
const std::string& sharedNetwork();

/// Why no service may be started: the process shares the machine's network, and a port mapper answers on the
/// machine's port 111, whose registration of VXI-11 each start would take over. Empty when a service may start.
std::string reasonNotToStartAService();

/// Whether the process had to make a user namespace for its network.
bool runsInOwnUserNamespace();

/// Brings up the loopback interface of a network namespace that has just been made. Throws when it cannot.
void bringUpLoopback();

} // namespace support
