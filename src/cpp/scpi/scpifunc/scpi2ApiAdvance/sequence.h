// The sequence's adapters that no command leads to.
#pragma once

#include "scpi/scpifunc/command.h"

/// Parameters: item, length in samples or MINimum or MAXimum.
s32 SCPISourFuncAdvSeqWaveLenSet(const Command& command);

/// Parameters: CODE, VOLTage or BINary, the chunk's place in the transfer, and its numbers or its block.
s32 SCPITracDataDAC16Val(const Command& command);
