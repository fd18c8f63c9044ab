#pragma once

#include "support/scpi_client.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace support {

/// Stands where the front-panel program does: accepts the service's link and records its lines.
class FrontPanel {
public:
    /// Port 0 takes a free one.
    explicit FrontPanel(std::uint16_t port = 0);

    std::uint16_t port() const;
    int connections() const { return m_connections; }
    /// Waits until the service has connected `count` times in all; throws when it does not.
    void awaitConnections(int count = 1) const;

    /// The lines received since the last call. On the loopback interface a line has arrived when its send returns, so
    /// the lines of a command that has run are all there.
    Lines takeLines();

private:
    void receive();

    platform::Descriptor m_listener;
    std::mutex m_mutex;
    platform::Descriptor m_link;
    std::string m_received;
    std::atomic<int> m_connections = 0;
    std::jthread m_reader;
};

/// Cuts the complete lines off the front of `text`.
Lines takeLinesOf(std::string& text);

/// Turns the line ["202","1","1286","+1.5E+03"] into 202 1 1286 +1.5E+03.
std::string plainFields(std::string line);

} // namespace support
