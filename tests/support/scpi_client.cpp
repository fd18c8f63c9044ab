/*
 * Talks to the service over a plain socket and cuts the byte stream into lines. Received bytes
 * collect in m_received, from which readBytes() and readLine() take what they need and leave the
 * rest for the next call. run() cannot know how many lines will come, so it sends a marker query
 * behind the message and reads until the marker's reply appears.
 */
#include "support/scpi_client.h"

#include "platform/sockets.h"

#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>

namespace support {
namespace {

constexpr int PATIENCE_MS = 120'000;

/// A message that changes nothing, and whose reply no test asks for.
constexpr std::string_view MARKER = "*OPC?;*OPC?;*OPC?;*OPC?;*OPC?;*OPC?;*OPC?;*OPC?;*OPC?;:SYST:VERS?";
// One "1;" for each of the nine *OPC?; the version behind them is not compared.
constexpr std::string_view MARKER_REPLY_START = "1;1;1;1;1;1;1;1;1;";

} // namespace

ScpiClient::ScpiClient(std::uint16_t port) : m_socket(platform::connectLoopback(port, PATIENCE_MS)) {
    if (!m_socket)
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
}

void ScpiClient::sendBytes(std::string_view bytes) {
    if (!platform::sendAll(m_socket, bytes, PATIENCE_MS))
        throw std::runtime_error("cannot send " + std::string(bytes.substr(0, 80)));
}

void ScpiClient::receiveMore() {
    char buffer[16384];
    if (!platform::waitFor(m_socket, POLLIN, PATIENCE_MS))
        throw std::runtime_error("no reply");
    const ssize_t count = ::recv(m_socket.get(), buffer, sizeof buffer, 0);
    // 0 means that the peer has closed, a negative count that the call failed.
    if (count <= 0)
        throw std::runtime_error("the connection was closed");
    m_received.append(buffer, static_cast<size_t>(count));
}

std::string ScpiClient::readBytes(size_t count) {
    while (m_received.size() < count)
        receiveMore();
    std::string bytes = m_received.substr(0, count);
    m_received.erase(0, count);
    return bytes;
}

std::string ScpiClient::readLine() {
    // Skips what was already searched, so a long line arriving in pieces is not scanned from its
    // start each time.
    size_t searched = 0;
    while (m_received.find('\n', searched) == std::string::npos) {
        searched = m_received.size();
        receiveMore();
    }
    std::string line = readBytes(m_received.find('\n', searched) + 1);
    line.pop_back();
    return line;
}

std::string ScpiClient::ask(std::string_view message) {
    send(message);
    return readLine();
}

Lines ScpiClient::run(std::string_view message) {
    send(std::string(message).append("\n").append(MARKER));
    Lines replies;
    for (std::string line = readLine(); !line.starts_with(MARKER_REPLY_START); line = readLine())
        replies.push_back(line);
    return replies;
}

std::vector<int> ScpiClient::takeErrors() {
    std::vector<int> numbers;
    // stoi() stops behind the number, so any text after it is ignored; the number 0 means an empty
    // queue and ends the loop.
    while (const int number = std::stoi(ask("SYST:ERR?")))
        numbers.push_back(number);
    return numbers;
}

} // namespace support
