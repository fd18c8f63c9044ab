#include "platform/host.h"

#include "platform/host_detached.h"

namespace platform {
namespace {

std::unique_ptr<Host>& theHost() {
    static auto& instance = *new std::unique_ptr<Host>(new DetachedHost); // used until the process ends
    return instance;
}

} // namespace

Host& host() {
    return *theHost();
}

void replaceHost(std::unique_ptr<Host> replacement) {
    theHost() = std::move(replacement);
}

} // namespace platform
