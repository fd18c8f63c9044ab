// The ".seq" file: a line of "Key:value" fields for each item of a sequence.
#pragma once

#include "fgen/api/source/advance/sequence/sequence_item.h"
#include "include/type/api_types.h"

#include <span>

class CApiSource;

std::string sequenceFileText(std::span<const CApiSequenceItem> items);

/// Replaces the source's sequence by that of the file at the absolute `path`, and applies it.
/// API_ERROR for a file that cannot be read and API_ERR_INVALID_CONFIG for a malformed one leave the list alone.
/// An item that cannot be played gives API_ERR_INVALID_CONFIG too, and puts the list back as it was.
ApiStatus loadSequenceFile(CApiSource& source, std::string_view path);
