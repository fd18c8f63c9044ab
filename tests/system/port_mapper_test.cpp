// How VXI-11 clients find the service: through the machine's port mapper, here one of the test's own.

#include "support/port_mapper.h"
#include "system/service_test.h"

#include <csignal>
#include <cstdio>

using support::PrivatePortMapper;
using testing::HasSubstr;

namespace {

constexpr std::uint16_t ANOTHER_PORT = 4242;

/// What a command prints on its standard output, and whether it succeeded.
std::pair<std::string, bool> output(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string printed(1 << 12, '\0');
    printed.resize(std::fread(printed.data(), 1, printed.size(), pipe));
    return {printed, ::pclose(pipe) == 0};
}

class Vxi11PortMapper : public testing::Test {
protected:
    explicit Vxi11PortMapper(PrivatePortMapper::Kind kind = PrivatePortMapper::Kind::Rpcbind) : portMapper(kind) {}

    void SetUp() override {
        if (!portMapper.unavailable().empty())
            GTEST_SKIP() << portMapper.unavailable();
    }

    PrivatePortMapper portMapper; // before the service, which must start in its network
    RunningService service{{.startNow = false}};
};

TEST_F(Vxi11PortMapper, TakesTheRegistrationThatAKilledServiceLeftAndIsFoundByAddress) {
    portMapper.registerOther(support::VXI11_CORE, 1, ANOTHER_PORT);
    service.start();
    EXPECT_EQ(portMapper.portOf(support::VXI11_CORE, 1), service.vxiPort());
    EXPECT_THAT(service.log(), HasSubstr(" (found through the port mapper), "));

    const auto [reply, succeeded] = output("/usr/bin/lxi scpi -a 127.0.0.1 '*IDN?' 2>&1");
    EXPECT_TRUE(succeeded) << reply;
    EXPECT_THAT(reply, testing::StartsWith("TARVO TECHNOLOGIES,WX3512,"));
}

TEST_F(Vxi11PortMapper, WithdrawsOnlyItsOwnRegistrationWhenStopped) {
    const struct {
        int signal;
        bool takenOver; ///< by another server while the service runs
        std::uint32_t left;
    } cases[] = {
        {SIGINT, false, 0},
        {SIGTERM, false, 0},
        {SIGTERM, true, ANOTHER_PORT},
    };
    for (const auto& c : cases) {
        service.start();
        ASSERT_EQ(portMapper.portOf(support::VXI11_CORE, 1), service.vxiPort());
        if (c.takenOver)
            portMapper.registerOther(support::VXI11_CORE, 1, ANOTHER_PORT);
        EXPECT_EQ(service.stop(c.signal), c.signal) << "ended by the signal, as it was before";
        EXPECT_EQ(portMapper.portOf(support::VXI11_CORE, 1), c.left) << c.signal << " " << c.takenOver;
    }
}

class Vxi11SilentPortMapper : public Vxi11PortMapper {
protected:
    Vxi11SilentPortMapper() : Vxi11PortMapper(PrivatePortMapper::Kind::Silent) {}
};

TEST_F(Vxi11SilentPortMapper, StartsAllTheSame) {
    // A port mapper that held the start for good would keep the ports closed until the test timed out.
    service.start();
    EXPECT_EQ(service.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,");
    EXPECT_THAT(service.log(), HasSubstr(" (not registered with a port mapper, so clients must be given the port), "));
    EXPECT_EQ(service.stop(SIGTERM), SIGTERM);
}

} // namespace
