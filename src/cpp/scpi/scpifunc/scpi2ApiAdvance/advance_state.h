#pragma once

#include "include/type/advance_types.h"

#include <string>

/// The name in replies; a value that is no kind counts as a sequence.
std::string advancedKindName(TApiAdvanceTypeEnum kind);
