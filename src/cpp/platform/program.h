#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

/// A program's path on the instrument, then its arguments.
using CommandLine = std::vector<std::string>;

/// Runs a maintenance program to its end, without a shell. True when it ended with status 0.
/// With simulated cards nothing is started: the call is logged and succeeds.
bool runProgram(const CommandLine& command);

/// For tests: answers in place of the simulated programs. Null removes it.
void setSimulatedProgram(std::function<bool(const CommandLine&)> program);

} // namespace platform
