// How a transport hands the pieces of a SCPI message to the engine.
#pragma once

#include <cstdint>

enum SCP_PKT_FLAG_EN : std::uint8_t {
    NORMAL_PKT,      ///< more of the same message follows
    EOP,             ///< the last piece of a message
    DISCARD_PKT_IND, ///< drop the unfinished message
    OVERRUN_PKT_IND, ///< stands for a whole message that the transport could not hold
};

// What the engine answers to a piece, besides 0.
inline constexpr int SCP_IN_BUF_FULL = 0x20010;     ///< not taken: offer it again after a message has ended
inline constexpr int SCP_IN_BUF_OVERFLOW = 0x20011; ///< taken, but the message is too long and only queues an error
