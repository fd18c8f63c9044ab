// Round trips to the running service against a bare TCP echo, and the cost of parsing against the size of a message.
#include "platform/sockets.h"
#include "report.h"
#include "support/running_service.h"
#include "support/scpi_exchange.h"
#include "support/small_instrument.h"

#include <array>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

constexpr int ROUND_TRIPS = 4000;
constexpr int REPEATS = 9;

void echo(const platform::Descriptor& listener) {
    platform::waitFor(listener, POLLIN, -1);
    const platform::Descriptor peer = platform::acceptPeer(listener);
    ::fcntl(peer.get(), F_SETFL, 0);
    std::array<char, 256> buffer{};
    for (ssize_t count = 0; (count = ::recv(peer.get(), buffer.data(), buffer.size(), 0)) > 0;)
        ::send(peer.get(), buffer.data(), static_cast<size_t>(count), MSG_NOSIGNAL);
}

using MessageOf = std::string (*)(int step);

double secondsPerQuery(support::ScpiClient& client, MessageOf message) {
    const auto queries = [&] {
        for (int i = 0; i < ROUND_TRIPS; ++i)
            client.ask(message(i));
    };
    return bench::bestSeconds(1, queries) / ROUND_TRIPS;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The two take turns, so that both meet the same load on the machine.
void measureRoundTrips(const std::string& what, MessageOf message, double target) {
    support::RunningService service({.settings = {{"HARROWMERE_TRACE", ""}}});
    const platform::Descriptor listener = platform::listenTcp(platform::LOOPBACK, 0);
    const std::jthread echoServer(echo, std::cref(listener));
    support::ScpiClient echoClient(platform::localPort(listener));

    std::vector<double> seconds;
    std::vector<double> ratios;
    for (int i = 0; i < REPEATS; ++i) {
        seconds.push_back(secondsPerQuery(service.client(), message));
        ratios.push_back(secondsPerQuery(echoClient, message) / seconds.back());
    }
    bench::reportAtLeast((what + " round trips, as a share of a bare echo's rate").c_str(), median(ratios), target);
    bench::reportFigure((what + " round trip, microseconds").c_str(), median(seconds) * 1e6);
}

std::string repeated(std::string_view text, size_t count) {
    std::string result;
    for (size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

/// 1 when a message of ten times the size takes ten times as long.
template <class MakeMessage>
void measureParsing(s32 slot, const std::string& what, size_t size, MakeMessage make) {
    const auto secondsFor = [&](const std::string& message) {
        return bench::bestSeconds(5 * REPEATS, [&] { support::exchange(slot, message); });
    };
    const double large = secondsFor(make(size));
    bench::reportFigure((what + ", microseconds").c_str(), large * 1e6);
    bench::reportAtMost((what + ", time per byte against a tenth of it").c_str(),
                        large / secondsFor(make(size / 10)) / 10, 3);
}

} // namespace

int main() {
    measureRoundTrips(
        "*IDN?", [](int) { return std::string("*IDN?"); }, 0.6);
    measureRoundTrips(
        "FREQ x;*OPC?", [](int step) { return "FREQ " + std::to_string(1000 + step) + ";*OPC?"; }, 0.4);

    support::SmallInstrument instrument;
    instrument.recordsCalls = false;
    SCP_ModuleCfg(instrument.config());
    const s32 slot = SCP_InterfaceAlloc(SCP_LAN_SOCKET, {});
    measureParsing(slot, "list of 20,480 values", 20'480,
                   [](size_t n) { return "DATA 0" + repeated(",-0.12345", n - 1); });
    measureParsing(slot, "block of 500 kB", 500'000,
                   [](size_t n) { return "DATA #7" + std::to_string(10'000'000 + n).substr(1) + std::string(n, ';'); });
    measureParsing(slot, "200,000 unclosed quotes", 200'000, [](size_t n) { return "DATA " + repeated("\"x", n); });
    measureParsing(slot, "20,000 commands", 20'000, [](size_t n) { return repeated("VOLT 1;", n); });
}
