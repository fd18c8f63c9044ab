// How a transport hands the pieces of a SCPI message to the engine.
#pragma once

#include <cstdint>

enum SCP_PKT_FLAG_EN : std::uint8_t {
    NORMAL_PKT,      ///< more of the same message follows
    EOP,             ///< the last piece of a message
    DISCARD_PKT_IND, ///< drop the unfinished message
    OVERRUN_PKT_IND, ///< stands for a whole message that the transport could not hold
};
