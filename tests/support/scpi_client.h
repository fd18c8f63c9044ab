#pragma once

#include "platform/descriptor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace support {

using Lines = std::vector<std::string>;

/// A raw SCPI connection. Every operation throws std::runtime_error when the peer closes or stays silent too long.
class ScpiClient {
public:
    explicit ScpiClient(std::uint16_t port);
    explicit ScpiClient(platform::Descriptor socket) : m_socket(std::move(socket)) {}

    void sendBytes(std::string_view bytes);
    void send(std::string_view message) { sendBytes(std::string(message) + "\n"); }
    /// Without its line feed.
    std::string readLine();
    std::string readBytes(size_t count);

    /// For a message that is sure to be answered.
    std::string ask(std::string_view message);

    /// Sends the message and waits until it has run. Gives the lines that it was answered with: usually one, or none.
    Lines run(std::string_view message);

    /// Empties the connection's error queue and gives the error numbers, oldest first.
    std::vector<int> takeErrors();

    const platform::Descriptor& socket() const { return m_socket; }

private:
    void receiveMore();

    platform::Descriptor m_socket;
    std::string m_received;
};

} // namespace support
