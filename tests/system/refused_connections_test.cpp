// Connections that the service cannot take, and what its log says of them.
#include "support/scpi_client.h"
#include "system/service_test.h"

#include <csignal>

namespace {

using support::ScpiClient;

/// How many times the log holds the line, whole.
size_t linesOf(const std::string& log, const std::string& line) {
    size_t count = 0;
    // The newline in the search rejects a longer line that begins with the text, such as the one
    // with the count; the check of the byte before rejects a line that merely ends with it.
    for (size_t at = log.find(line + "\n"); at != std::string::npos; at = log.find(line + "\n", at + 1))
        count += at == 0 || log[at - 1] == '\n' ? 1 : 0;
    return count;
}

TEST(RefusedConnections, AreSaidOnceAndCountedAtTheStopHoweverOftenAClientTriesAgain) {
    struct Port {
        const char* name;
        std::uint16_t (RunningService::*port)() const;
        int served; ///< at once, the fixture's own connection to the raw socket among them
    };
    const Port ports[] = {{"raw socket", &RunningService::scpiPort, 17},
                          {"front panel's channel", &RunningService::localPort, 8}};
    constexpr int REFUSED = 200;
    const std::string refusal = "SCPI connection refused: too many clients";
    for (const auto& [name, port, served] : ports) {
        RunningService service;
        const bool ownIsThere = port == &RunningService::scpiPort;
        std::vector<ScpiClient> held;
        // Waiting for the reply makes sure that the service has taken this client before the next
        // one connects. The vector keeps the connections open, so the places stay occupied during
        // the attempts.
        for (int client = ownIsThere ? 1 : 0; client < served; ++client)
            held.emplace_back((service.*port)()).ask("*OPC?");
        for (int attempt = 0; attempt < REFUSED; ++attempt) {
            ScpiClient refused((service.*port)());
            EXPECT_THROW(refused.readLine(), std::runtime_error) << name << ": closed at once";
        }
        // The first refusal is logged at once and the other 199 are only counted, so the line with
        // the count is looked for after the stop.
        EXPECT_EQ(linesOf(service.log(), refusal), 1U) << name << "\n" << service.log();
        ASSERT_EQ(service.stop(SIGTERM), SIGTERM) << name;
        EXPECT_EQ(linesOf(service.log(), refusal), 1U) << name;
        EXPECT_EQ(
            linesOf(service.log(), refusal + " (" + std::to_string(REFUSED - 1) + " times since the last such line)"),
            1U)
            << name << "\n"
            << service.log();
    }
}

} // namespace
