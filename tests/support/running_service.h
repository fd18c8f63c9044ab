#pragma once

#include "support/front_panel.h"
#include "support/temp_root.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace support {

/// All that one message made the service do, as far as an outsider can see it.
struct Outcome {
    Lines replies;
    std::vector<int> errors; ///< the numbers of the rows that it queued
    Lines panel;             ///< as plainFields() writes them
    Lines trace;             ///< register writes, downloads and pauses
};

struct ServiceOptions {
    /// Replace the fixture's own values of HARROWMERE_* variables; an empty value unsets one (a launcher such as
    /// `env NAME=` gives one an empty value).
    std::map<std::string, std::string> settings = {};
    /// Puts files into the root before the first start.
    std::function<void(const TempRoot&)> prepare = {};
    bool frontPanel = true;
    bool startNow = true;
    /// Starts the service in the folder that holds the root and the trace, and names both relative to it.
    bool relativePaths = false;
    /// A command that starts the service, with the service's own command line after its words.
    std::vector<std::string> launcher = {};
};

/// The real service on a temporary root and free ports, with simulated cards in slots 3 and 4 and no pauses. Channels 1
/// and 3 are then on bus 3, channels 2 and 4 on bus 4. If the service dies by itself, the test aborts with its log.
/// It runs in the process's own network (own_network.h); a start that would reach the machine's port mapper throws.
///
/// HARROWMERE_TEST_SERVICE gives the command line of another build to test, such as the instrument's own under qemu.
class RunningService {
public:
    explicit RunningService(ServiceOptions options = {});
    ~RunningService();

    /// Returns when the ports are open, the front panel is connected and the service has said where it listens.
    void start();
    /// For a start that must fail: gives the exit status.
    int startAndAwaitExit() {
        launch();
        return awaitExit();
    }
    /// Starts the process and returns at once, for starts that race each other.
    void launch() { spawn(); }
    /// Waits for the process to end by itself, and gives its exit status.
    int awaitExit();
    /// As abruptly as a power cut. Then withdraws the VXI-11 registration that it left with the port mapper that a test
    /// runs, so that none is left to a port that nothing serves.
    void kill();
    /// As Ctrl-C does with SIGINT, and waits for the end. Gives the signal that ended the process, or -1 for an exit.
    int stop(int signal);
    void restart();

    /// Runs a message on the fixture's own connection to the SCPI port, or to the front panel's command port.
    Outcome run(std::string_view message) { return observe(*m_remote, message); }
    Outcome runFromPanel(std::string_view message);
    /// The one line that the message is answered with; "(no reply)" if there is none.
    std::string ask(std::string_view message);

    ScpiClient& client() { return *m_remote; }
    std::uint16_t scpiPort() const { return portOf("HARROWMERE_SCPI_PORT"); }
    std::uint16_t localPort() const { return portOf("HARROWMERE_LOCAL_PORT"); }
    std::uint16_t vxiPort() const { return portOf("HARROWMERE_VXI_PORT"); }
    std::uint16_t uiPort() const { return portOf("HARROWMERE_UI_PORT"); }
    pid_t pid() const { return m_pid; }
    size_t openDescriptors() const;
    const TempRoot& root() const { return m_root; }

    /// Since the last call, or the last message that was run.
    Lines takePanelLines();
    Lines takeTrace();
    /// Standard output and error of all starts.
    std::string log() const { return m_files.read("/log"); }

private:
    void spawn();
    void abortIfDead();
    Outcome observe(ScpiClient& client, std::string_view message);
    std::uint16_t portOf(const std::string& setting) const;

    TempRoot m_root;
    TempRoot m_files; ///< the log and the trace, which are none of the instrument's files
    std::map<std::string, std::string> m_settings;
    std::vector<std::string> m_launcher;
    std::string m_folder; ///< where the service starts; empty for the folder of the test
    std::vector<platform::Descriptor> m_reservedPorts;
    std::optional<FrontPanel> m_panel;
    std::optional<ScpiClient> m_remote;
    std::optional<ScpiClient> m_local;
    std::uint64_t m_traceRead = 0;
    pid_t m_pid = 0;
};

} // namespace support
