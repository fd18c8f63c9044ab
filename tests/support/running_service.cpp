/*
 * Runs the real service as a child process and turns what it does into values that a test can
 * compare. The constructor settles ports, paths and environment; spawn() forks and executes the
 * command, and start() then waits for the port, the panel and the last log line of the start.
 * m_pid is the state they share: 0 means that no child is left to wait for, and each wait that
 * reaps a child on request sets it back to 0. Messages pass through observe(), which first drops
 * what the panel and the trace hold from before.
 */
#include "support/running_service.h"

#include "platform/sockets.h"
#include "support/build_paths.h"
#include "support/own_network.h"
#include "support/port_mapper.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace support {
namespace {

/// A socket that is bound and does not listen keeps its port from other tests, and still lets the service bind it.
platform::Descriptor reservePort() {
    // Linux lets two sockets bind one port if both set SO_REUSEADDR and neither listens, so the
    // option must be set before bind().
    platform::Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port stays 0, so the kernel picks a free one; localPort() reads it back later.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("no free port");
    return socket;
}

std::vector<std::string> serviceCommand() {
    const char* other = std::getenv("HARROWMERE_TEST_SERVICE");
    if (other == nullptr)
        return {builtFile("harrowmere_service")};
    // Splits at white space alone, without quoting, so no word of the command can hold a space.
    std::istringstream words(other);
    return {std::istream_iterator<std::string>(words), {}};
}

// The pointers lead into `texts`, which must outlive them and stay unchanged. The null at the end
// is what exec needs.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

RunningService::RunningService(ServiceOptions options)
    : m_settings(std::move(options.settings)), m_launcher(std::move(options.launcher)) {
    // emplace() and insert() keep a value that is already there, so the caller's settings win over
    // all the defaults below, even when they are empty.
    if (options.frontPanel)
        m_settings.emplace("HARROWMERE_UI_PORT", std::to_string(m_panel.emplace().port()));
    // The descriptors stay open as long as the fixture, so a restart finds the same ports. With a
    // panel, UI already has its value and the port reserved here for it goes unused.
    for (const std::string name : {"SCPI", "LOCAL", "VXI", "UI", "BEEPER"}) {
        const auto port = platform::localPort(m_reservedPorts.emplace_back(reservePort()));
        m_settings.emplace("HARROWMERE_" + name + "_PORT", std::to_string(port));
    }
    std::string root = m_root.path();
    std::string trace = m_files.onHost("/trace");
    if (options.relativePaths) {
        // spawn() makes this the child's working folder, so /tmp/harrowmere-a1B2c3 can be passed
        // as harrowmere-a1B2c3.
        m_folder = fs::temp_directory_path();
        root = fs::relative(root, m_folder);
        trace = fs::relative(trace, m_folder);
    }
    m_settings.insert({{"HARROWMERE_ROOT", root},
                       {"HARROWMERE_CARDS", "3,4"},
                       {"HARROWMERE_DELAY_SCALE", "0"},
                       {"HARROWMERE_BIND", platform::LOOPBACK},
                       {"HARROWMERE_TRACE", trace}});

    // Comes before prepare(), so that a test can replace or remove the library.
    m_root.installWaveLibrary();
    if (options.prepare)
        options.prepare(m_root);
    if (options.startNow)
        start();
}

RunningService::~RunningService() {
    // A service that a sanitizer is ending needs a moment to write its report.
    if (std::uncaught_exceptions() > 0)
        std::this_thread::sleep_for(1s);
    kill();
}

void RunningService::spawn() {
    if (const std::string reason = reasonNotToStartAService(); !reason.empty())
        throw std::runtime_error("no service is started: " + reason);
    // Everything that allocates is done before the fork: the child of a process with several
    // threads may only make async-signal-safe calls until it executes.
    std::vector<std::string> environment;
    for (const auto& [name, value] : m_settings) {
        if (!value.empty())
            environment.push_back(std::string(name).append("=").append(value));
    }
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // The test's own HARROWMERE_* variables are held back, so that m_settings alone configures
        // the service.
        if (!std::string_view(*variable).starts_with("HARROWMERE_"))
            environment.emplace_back(*variable);
    }
    std::vector<std::string> command = m_launcher;
    std::ranges::copy(serviceCommand(), std::back_inserter(command));
    const std::vector<char*> argv = pointersTo(command);
    const std::vector<char*> envp = pointersTo(environment);
    // O_APPEND keeps the output of earlier starts. O_CLOEXEC closes this descriptor in the
    // service, while the copies made by dup2() stay open.
    const platform::Descriptor log(
        ::open(m_files.onHost("/log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));

    m_pid = ::fork();
    if (m_pid < 0) {
        // A -1 left here would mean any child to waitpid() and every process within reach to
        // ::kill().
        m_pid = 0;
        throw std::runtime_error("cannot start the service");
    }
    if (m_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(log.get(), STDOUT_FILENO);
        ::dup2(log.get(), STDERR_FILENO);
        // 126 tells of a missing folder and 127 of a command that could not be executed. _exit()
        // skips the exit handlers and buffered output that the child copied from the test.
        if (!m_folder.empty() && ::chdir(m_folder.c_str()) != 0)
            ::_exit(126);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

void RunningService::start() {
    // Both counts are taken before the spawn, so that a panel connection or a log line of an
    // earlier start is not mistaken for this one's.
    const int connections = m_panel ? m_panel->connections() : 0;
    const size_t logged = log().size();
    spawn();
    // The VXI-11 port is the last to open.
    while (!platform::connectLoopback(vxiPort(), 1000)) {
        // Without this check the loop would never end once the service has died.
        abortIfDead();
        std::this_thread::sleep_for(2ms);
    }
    m_remote.emplace(scpiPort());
    if (m_panel)
        m_panel->awaitConnections(connections + 1);
    // The line that says where it listens, and whether it answers, comes last.
    while (log().find(" Ctrl-C stops it.\n", logged) == std::string::npos) {
        abortIfDead();
        std::this_thread::sleep_for(2ms);
    }
}

int RunningService::awaitExit() {
    int status = 0;
    ::waitpid(std::exchange(m_pid, 0), &status, 0);
    // -1 stands for an end by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RunningService::abortIfDead() {
    int status = 0;
    // With WNOHANG, 0 means that the child still runs.
    if (::waitpid(m_pid, &status, WNOHANG) == 0)
        return;
    // Shows at most the last 12,000 bytes; min() keeps the start from wrapping below 0 for a
    // shorter log.
    const std::string text = log();
    std::cerr << "The service died with status " << status << ". The end of its log:\n"
              << text.substr(text.size() - std::min<size_t>(text.size(), 12'000));
    std::abort();
}

void RunningService::kill() {
    if (m_pid == 0)
        return;
    // A service that ended by itself is reported here instead of passing for one that was killed.
    abortIfDead();
    ::kill(m_pid, SIGKILL);
    ::waitpid(std::exchange(m_pid, 0), nullptr, 0);
    // start() opens m_remote again, and runFromPanel() opens m_local at its next use.
    m_remote.reset();
    m_local.reset();
    // Keeps the port mapper of a test free of services that no longer run.
    withdrawLeftRegistration(VXI11_CORE, 1, vxiPort());
}

// Needs a running child. Unlike kill(), it leaves the port mapper alone.
int RunningService::stop(int signal) {
    abortIfDead();
    ::kill(m_pid, signal);
    int status = 0;
    ::waitpid(std::exchange(m_pid, 0), &status, 0);
    m_remote.reset();
    m_local.reset();
    // After SIGINT, a service that handles it and exits gives -1; one that the signal itself ends
    // gives 2.
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

void RunningService::restart() {
    kill();
    start();
}

Outcome RunningService::observe(ScpiClient& client, std::string_view message) {
    takePanelLines();
    std::error_code noTrace;
    m_traceRead = fs::file_size(m_files.onHost("/trace"), noTrace);
    Lines replies = client.run(message);
    // Braces evaluate from left to right: the error queue is read first, then the panel, then the
    // trace.
    return {std::move(replies), client.takeErrors(), takePanelLines(), takeTrace()};
}

Outcome RunningService::runFromPanel(std::string_view message) {
    if (!m_local)
        m_local.emplace(localPort());
    return observe(*m_local, message);
}

std::string RunningService::ask(std::string_view message) {
    const Lines replies = m_remote->run(message);
    return replies.empty() ? "(no reply)" : replies.front();
}

Lines RunningService::takePanelLines() {
    Lines lines = m_panel ? m_panel->takeLines() : Lines{};
    for (std::string& line : lines)
        line = plainFields(line);
    return lines;
}

Lines RunningService::takeTrace() {
    std::ostringstream rest;
    rest << std::ifstream(m_files.onHost("/trace")).seekg(static_cast<std::streamoff>(m_traceRead)).rdbuf();
    std::string text = rest.str();
    // Moves past the last line feed only: after "ab\ncd" it advances by 3, and "cd" is read again
    // next time. Without a line feed npos + 1 is 0 and nothing moves.
    m_traceRead += text.rfind('\n') + 1;
    return takeLinesOf(text);
}

size_t RunningService::openDescriptors() const {
    // Needs a running child, since the folder in /proc goes with the process.
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd"), {}));
}

// Throws std::invalid_argument for a port that a test has unset with an empty value.
std::uint16_t RunningService::portOf(const std::string& setting) const {
    return static_cast<std::uint16_t>(std::stoi(m_settings.at(setting)));
}

} // namespace support
