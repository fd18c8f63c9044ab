#pragma once

#include "scpi/scp_types.h"

/// The instrument's keyword tree and handler table, derived from commands.def at the first call.
const SCP_CMD_TREE_STRU& instrumentCommandTree();
