// What the sequence's adapters share, and those of them that no command leads to.
#pragma once

#include "scpi/scpifunc/command.h"

/// Whether the channel plays its sequence.
bool bSequenceParaCanSet(ApiChan channel);

/// Parameters: item, length in samples or MINimum or MAXimum.
s32 SCPISourFuncAdvSeqWaveLenSet(const Command& command);

/// Parameters: CODE, VOLTage or BINary, the chunk's place in the transfer, and its numbers or its block.
s32 SCPITracDataDAC16Val(const Command& command);
