#include "fgen/api/fem/message.h"

#include "fgen/api/fem/threads.h"

void CoreContextRmt::exit(ApiStatus status) {
    mErr = status;
    if (mProxy > 0)
        --mProxy;
    else if (m_pSema != nullptr)
        m_pSema->release(1);
}

CoreContext* CoreContextRmt::proxy() {
    ++mProxy;
    return this;
}

void stMessageAction::enter() const {
    if (pservContext != nullptr)
        pservContext->enter();
}

void stMessageAction::exit(ApiStatus status) const {
    if (pservContext != nullptr)
        pservContext->exit(status);
}

void stMessageAction::callback(int msg, ApiStatus status) const {
    if (apiCallback != nullptr)
        apiCallback(msg, status);
}
