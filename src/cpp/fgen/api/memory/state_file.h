// The text of a state file: a header with version, hash and model, the utility section, and a section per channel.
// The caller holds the instrument lock.
#pragma once

#include "include/type/system_types.h"

#include <optional>
#include <string>
#include <string_view>

/// Well above eight channels with full lists and the longest texts.
inline constexpr size_t MAX_STATE_FILE_SIZE = 64 << 20;

/// The default file carries fixed levels in place of the running ones.
enum class StateValues { Running, ForDefaultFile };

/// The sections, from the services as they are now; nothing when a service is missing.
std::optional<std::string> captureState(StateValues values);

/// The whole file: `sections` behind a header with the running version and model.
std::string sealState(std::string_view sections);

enum class StateVerdict {
    Sound,
    Foreign, ///< no state file, or one of another software version
    OtherModel,
    Damaged, ///< the hash does not match, or a key is missing or has a value that no setting can have
};

struct CheckedState {
    StateVerdict verdict = StateVerdict::Foreign;
    std::string_view sections = {}; ///< within the text that was checked
    TOutputTypeEnum outputType = OUTPUT_TYPE_SINGLE;
};

/// Reads the whole text and changes nothing.
CheckedState checkState(std::string_view text);

/// Stores a sound state in the services, reports it to the front panel and hands it to the hardware.
void applyState(const CheckedState& state);
