// The warnings and limit notices whose texts the front panel holds, by number.
#pragma once

enum UiText : int {
    WARN_SYNC_OUTPUT_DROPPED = 2337,
    WARN_CHANNEL_IS_TRACKING = 2763,
};
