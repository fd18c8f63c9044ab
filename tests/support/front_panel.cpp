/*
 * Accepts the service's connections on a loopback port and collects what arrives as text, which
 * tests take out line by line. A background thread and takeLines() both call receive(), and
 * m_mutex guards the link and the text between them. The connection count is atomic, so waiting
 * for it needs no lock.
 */
#include "support/front_panel.h"

#include "platform/sockets.h"

#include <stdexcept>
#include <sys/socket.h>

using namespace std::chrono_literals;

namespace support {

FrontPanel::FrontPanel(std::uint16_t port) : m_listener(platform::listenTcp(platform::LOOPBACK, port)) {
    if (!m_listener)
        throw std::runtime_error("the front panel cannot listen");
    // Started last, once the listener is known to work. As the last member it is also destroyed
    // first, so the thread is joined before the sockets and the mutex go.
    m_reader = std::jthread([this](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            // Polling on a period keeps the service's sends from having to wake this thread.
            std::this_thread::sleep_for(2ms);
            const std::lock_guard lock(m_mutex);
            receive();
        }
    });
}

std::uint16_t FrontPanel::port() const {
    return platform::localPort(m_listener);
}

void FrontPanel::awaitConnections(int count) const {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (m_connections < count) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the service did not connect to the front panel");
        std::this_thread::sleep_for(1ms);
    }
}

// The caller holds m_mutex. The old link is drained before a new one replaces it, so its bytes
// come first and none that have arrived are lost. Ending the loop relies on a listener that does
// not block.
void FrontPanel::receive() {
    for (;;) {
        char buffer[16384];
        for (ssize_t count = 0; m_link && (count = ::recv(m_link.get(), buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            m_received.append(buffer, static_cast<size_t>(count));
        platform::Descriptor next(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!next)
            return;
        m_link = std::move(next);
        ++m_connections;
    }
}

Lines FrontPanel::takeLines() {
    const std::lock_guard lock(m_mutex);
    // Reads what has arrived since the thread's last poll.
    receive();
    return takeLinesOf(m_received);
}

Lines takeLinesOf(std::string& text) {
    Lines lines;
    size_t start = 0;
    for (size_t end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // An unfinished line stays for the next call: "a\nb" gives a and leaves b.
    text.erase(0, start);
    return lines;
}

std::string plainFields(std::string line) {
    if (!line.starts_with("[\"") || !line.ends_with("\"]"))
        throw std::runtime_error("not a front-panel line: " + line);
    line = line.substr(2, line.size() - 4);
    for (size_t at = 0; (at = line.find("\",\"", at)) != std::string::npos;)
        line.replace(at, 3, " ");
    return line;
}

} // namespace support
