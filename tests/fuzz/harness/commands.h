#pragma once

#include "fuzz/harness/fuzzer.h"

namespace fuzz {

/// Lines with commands of the table that belong together, and parameters that they may well take or stumble over.
/// Given a command, it keeps the header and makes new parameters.
std::string inventCommands(Dice& dice, const std::string& present);

} // namespace fuzz
