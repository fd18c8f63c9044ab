#pragma once

#include "include/type/types.h"
#include "platform/descriptor.h"

/// The connection to the beeper process, which takes one byte for each beep. Without that process nothing sounds and
/// nothing waits.
class BeeperLink {
public:
    /// Connects, unless the connection stands.
    void open();
    void close() { m_socket.reset(); }
    /// Connects first where needed, so the process may start later than the service, or start again.
    void beep(u8 mode);

private:
    platform::Descriptor m_socket;
};
