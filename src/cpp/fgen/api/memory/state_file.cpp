#include "fgen/api/memory/state_file.h"

std::optional<std::string> captureState(StateValues /*values*/) {
    return std::nullopt;
}

std::string sealState(std::string_view sections) {
    return std::string(sections);
}

CheckedState checkState(std::string_view /*text*/) {
    return {};
}

void applyState(const CheckedState& /*state*/) {}
