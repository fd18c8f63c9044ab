// Messages through the SCPI engine on the calling thread, for programs that start no parser thread.
#pragma once

#include "scpi/scp_api.h"

#include <string>
#include <vector>

namespace support {

/// Fetches the whole reply that waits on a slot, with its line feed; empty when there is none.
inline std::string fetchReply(s32 slot) {
    std::string reply(SCP_GetTotalTxLen(slot), '\0');
    SCP_TxData2IOBuf(reply, slot);
    return reply;
}

/// Runs one message and fetches its reply.
inline std::string exchange(s32 slot, std::string_view message) {
    SCP_WriteInputQueue(message, EOP, slot);
    while (SCP_ServeNextMessage()) {
    }
    return fetchReply(slot);
}

/// Empties the error queue of a slot, oldest row first.
inline std::vector<std::string> takeErrors(s32 slot) {
    std::vector<std::string> rows;
    while (auto row = SCP_ReadErrQueue(slot))
        rows.push_back(*row);
    return rows;
}

} // namespace support
