#pragma once

#include "platform/descriptor.h"

#include <sys/eventfd.h>

namespace platform {

/// A semaphore that poll() can wait for: readable from post() until clear(). It starts clear.
class Wakeup {
public:
    void post() const { ::eventfd_write(m_event.get(), 1); }
    void clear() const {
        eventfd_t count = 0;
        ::eventfd_read(m_event.get(), &count);
    }
    const Descriptor& descriptor() const { return m_event; }

private:
    Descriptor m_event{::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)};
};

} // namespace platform
