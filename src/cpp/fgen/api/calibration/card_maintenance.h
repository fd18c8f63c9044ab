// Work on a sub-card's FPGA and configuration flash, through the instrument's maintenance programs. Slots are 1..4.
//
// The card runs a maintenance image meanwhile. Whatever fails, its working image is loaded again.
#pragma once

#include "fgen/api/calibration/cal_records.h"
#include "include/type/rstring.h"

#include <optional>
#include <string_view>

namespace maintenance {

/// Has every card that answers read its identity from its flash. False when the bus or a program fails.
bool readAllIdentities();

/// API_ERR_INVALID_CONFIG, and nothing runs, unless `identity` is 1 to 22 letters and digits.
ApiStatus writeIdentity(int slot, std::string_view identity);

/// The identity that was last read from the only card, or else from `ownCard` (0..3). It keeps its value when that
/// card is absent. API_ERROR without the bus or the card's identity file.
ApiStatus storedIdentity(int ownCard, RString& identity);

/// Lets the DDR interface of the driver's `card` train itself. Nothing when a program fails or it does not complete.
std::optional<calDDRStru> measureDdrTaps(int slot, int card, int output);

} // namespace maintenance
