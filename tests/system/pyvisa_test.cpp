// A client that we did not write.

#include "support/port_mapper.h"
#include "system/service_test.h"

#include <cstdio>

namespace {

/// Runs a script, which checks the replies itself, and gives what it printed.
std::string runScript(const std::string& path, const std::string& arguments) {
    const std::string command = "/usr/bin/python3 '" + path + "' " + arguments;
    std::FILE* script = ::popen(command.c_str(), "r");
    std::string printed(1 << 16, '\0');
    printed.resize(std::fread(printed.data(), 1, printed.size(), script));
    EXPECT_EQ(::pclose(script), 0) << command;
    return printed;
}

constexpr size_t BLOCK_HEADER_BYTES = 12;

/// The size of the last download into the sample memory of channel 1's card.
size_t lastBlockBytes(const Lines& trace) {
    size_t bytes = 0;
    for (const std::string& batch : startingWith(trace, "D 3 8"))
        bytes = (batch.starts_with("D 3 80000000") ? 0 : bytes) + std::stoul(batch.substr(batch.find(' ', 4)));
    return bytes;
}

class PyVisa : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { service.start(); }

    /// Where no port mapper can run, the client is told the VXI-11 port.
    std::string sessionArguments() const {
        if (GetParam() == "socket")
            return "socket " + std::to_string(service.scpiPort());
        if (!portMapper->unavailable().empty())
            return "vxi11 " + std::to_string(service.vxiPort());
        return "vxi11";
    }

    void converse(const std::vector<Step>& steps) { ::converse(service, steps); }

    /// A VXI-11 client asks it for the port. It comes before the service, which must start in its network.
    std::unique_ptr<support::PrivatePortMapper> portMapper =
        GetParam() == "vxi11" ? std::make_unique<support::PrivatePortMapper>() : nullptr;
    RunningService service{{.startNow = false}};
};

TEST_P(PyVisa, SetsSavesRecallsAndPlaysAnUpload) {
    const std::string uploaded = runScript(PYVISA_SCRIPT, sessionArguments());
    EXPECT_EQ(uploaded.size(), 9600U);
    EXPECT_EQ(service.root().read("/data/UserData/upload.arb"), uploaded);

    EXPECT_THAT(service.takePanelLines(), testing::Contains("301 2844")) << "waveform loaded";
    EXPECT_EQ(lastBlockBytes(service.takeTrace()), BLOCK_HEADER_BYTES + uploaded.size());
    converse({{"FUNC:ADV:ARB:STAT?", "1"}, {"OUTP1?", "1 "}});
}

INSTANTIATE_TEST_SUITE_P(Over, PyVisa, testing::Values("socket", "vxi11"), [](const auto& info) { return info.param; });

/// The lab script of the documents, as a user runs it: it stops with an error at the first step that the reference
/// describes otherwise than the service does. What it cannot see for itself, the wave that it loaded, shows on the
/// front panel and in the sample memory.
TEST(LabScript, PlaysAWaveOfItsOwnThenSweepsAndBurstsACarrier) {
    RunningService service;
    EXPECT_EQ(runScript(LAB_SCRIPT, "127.0.0.1 " + std::to_string(service.scpiPort())),
              "played wave.arb, swept and burst carrier.arb\n");

    const Lines panel = service.takePanelLines();
    const auto named = std::ranges::find(panel, "202 1 1829 INT:/wave.arb");
    ASSERT_NE(named, panel.end());
    EXPECT_THAT(std::vector(named, panel.end()), testing::Contains("301 2844")) << "waveform loaded";
    size_t downloaded = 0;
    for (const std::string& batch : startingWith(service.takeTrace(), "D 3 8"))
        downloaded += std::stoul(batch.substr(batch.find(' ', 4)));
    EXPECT_GE(downloaded, 2U * 600'000) << "bytes written to the sample memory of channel 1's card";
    EXPECT_EQ(service.root().read("/data/UserData/wave.arb").size(), 2U * 600'000);
}

} // namespace
