// The unit's setup record, written and read without the code under test.
#pragma once

#include "support/temp_root.h"

namespace support {

/// The default record with `cardPositions` as N, so with channels 1 to 2N. They fill the slots from 4 downwards, so
/// HARROWMERE_CARDS should be "4" for N = 1 and "1,2,3,4" for N = 4.
void writeSetupRecord(const TempRoot& root, int cardPositions);

/// The record as plain text, with its line feed.
void writeSetupText(const TempRoot& root, std::string_view text);
std::string readSetupText(const TempRoot& root);

} // namespace support
