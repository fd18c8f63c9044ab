#pragma once

#include "platform/settings.h"
#include "platform/transport/line_server.h"

/// The raw SCPI socket. Each client has a slot of its own.
class Sandrel : public LineServer {
public:
    Sandrel(std::unique_ptr<Tellaro> callback, std::uint16_t port)
        : LineServer(std::move(callback), {.address = platform::settings().bindAddress, .port = port}) {}

    // Before run().
    void setPort(std::uint16_t port) { m_options.port = port; }
    void setRxSize(unsigned size) { m_options.rxSize = size; }
    void setTxSize(unsigned size) { m_options.txSize = size; }

    /// Whether messages can end in this way. The line feed, selection 1, is the only one.
    static bool selEof(int selection) { return selection == 1; }
};
