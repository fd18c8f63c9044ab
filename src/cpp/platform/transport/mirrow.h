#pragma once

#include "platform/sockets.h"
#include "platform/transport/line_server.h"

/// The front panel's command channel. Its commands have the panel's rights, so only this host can reach it.
/// Its clients share one slot, and with it one error queue; each gets its own replies.
class Mirrow : public LineServer {
public:
    Mirrow(std::unique_ptr<Tellaro> callback, unsigned bufferSize, std::uint16_t port)
        : LineServer(std::move(callback), {.address = platform::LOOPBACK,
                                           .port = port,
                                           .sharesOneSlot = true,
                                           .rxSize = bufferSize,
                                           .peers = platform::PeersOn::ThisHost}) {}
};
