#pragma once

#include <mutex>

/// Holds the one recursive lock that guards the services, the driver and the device layer. The parser thread holds it
/// for each command; every other thread takes it before it touches instrument state.
class InstrumentLock {
public:
    InstrumentLock() : m_guard(mutex()) {}

private:
    static std::recursive_mutex& mutex() {
        static std::recursive_mutex instance;
        return instance;
    }

    std::lock_guard<std::recursive_mutex> m_guard;
};
