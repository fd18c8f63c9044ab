// The service's TCP listeners, opened while a start that cannot have a port can still end with one line: before it
// prints or makes anything.
#pragma once

#include "platform/descriptor.h"

#include <cstdint>
#include <string>

namespace platform {

/// Opens every TCP listener that the settings give: raw SCPI and VXI-11 on the bind address, and the front panel's
/// channel on the loopback. A port that cannot be had ends the start with one line that names its variable. Once, on
/// the main thread, before any server runs.
void openListeners();

/// The listener that openListeners() opened at `address` and `port`, once; any other is opened now, as listenTcp()
/// opens it. Tests false on failure, with errno set.
Descriptor takeListener(const std::string& address, std::uint16_t port);

} // namespace platform
