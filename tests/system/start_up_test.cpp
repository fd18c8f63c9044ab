#include "system/service_test.h"

#include "platform/sockets.h"
#include "support/setup_record.h"
#include "system/other_user.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

TEST(StartUp, BringsUpTheCardsThatAnswerAndServesTheChannelsOfSilentSlotsToo) {
    RunningService service({.settings = {{"HARROWMERE_CARDS", "1,4"}}});
    EXPECT_THAT(service.log(), testing::ContainsRegex("Harrowmere Business is Starting.*"
                                                      "The SubCard Num is 0\n.*The SubCard Num is 3\n.*"
                                                      "SubCard is 4\n.*SubCard is 3\n"));

    const Outcome silent = service.run("SOUR1:FREQ 2000;FREQ?");
    EXPECT_EQ(silent.replies, Lines{"+2.000000000000000E+03"});
    EXPECT_EQ(startingWith(silent.trace, "W 3"), Lines{});
    EXPECT_NE(startingWith(service.run("SOUR2:FREQ 2000").trace, "W 4"), Lines{});
}

/// The buses that a message wrote registers on.
std::set<std::string> busesWritten(const Outcome& outcome) {
    std::set<std::string> buses;
    for (const std::string& line : startingWith(outcome.trace, "W "))
        buses.insert(line.substr(2, line.find(' ', 2) - 2));
    return buses;
}

TEST(StartUp, PlacesThePairsFromTheLastSlotDown) {
    const struct {
        int pairs;
        Lines slotLines;
        std::vector<std::string> busOfChannel;
    } cases[] = {
        {1, {"SubCard is 4"}, {"4", "4"}},
        {4, {"SubCard is 4", "SubCard is 3", "SubCard is 2", "SubCard is 1"}, {"1", "2", "3", "4", "1", "2", "3", "4"}},
    };
    for (const auto& c : cases) {
        RunningService service({.settings = {{"HARROWMERE_CARDS", "1,2,3,4"}},
                                .prepare = [&](const auto& root) { support::writeSetupRecord(root, c.pairs); }});
        std::string log = service.log();
        Lines placed = startingWith(support::takeLinesOf(log), "SubCard is ");
        std::erase_if(placed, [](const std::string& line) { return line.starts_with("SubCard is Found"); });
        EXPECT_EQ(placed, c.slotLines);
        for (size_t channel = 1; channel <= c.busOfChannel.size(); ++channel) {
            const Outcome outcome = service.run("SOUR" + std::to_string(channel) + ":FREQ 2345");
            EXPECT_EQ(busesWritten(outcome), std::set{c.busOfChannel[channel - 1]}) << c.pairs << " CH" << channel;
        }
    }
}

TEST(StartUp, LeavesTheSyncOutputsAsTheChannelsHaveThem) {
    RunningService service;
    const Lines start = service.takeTrace();
    for (const std::string bus : {"3", "4"}) {
        const Lines routing = startingWith(start, "W " + bus + " 04800b00 ");
        ASSERT_FALSE(routing.empty()) << bus;
        EXPECT_EQ(routing.back(), "W " + bus + " 04800b00 00000300") << "sync outputs off, as OUTP:SYNC? says";
    }
    converse(service, {{"OUTP1:SYNC?", "0 "}, {"OUTP2:SYNC?", "0 "}});
}

TEST(StartUp, RunsTheSameWithoutAFrontPanel) {
    RunningService service({.frontPanel = false});
    converse(service, {{"FREQ 1e11"}, {"FREQ?", "+3.500000000000000E+08"}});
}

/// The text of the README, which says what a user meets.
std::string readme() {
    std::ostringstream text;
    text << std::ifstream(README_FILE).rdbuf();
    return text.str();
}

/// The README's line of the settings table that begins with the variable.
std::string readmeRowOf(const std::string& variable) {
    const std::string text = readme();
    const size_t row = text.find("| `" + variable + "` |");
    return row == std::string::npos ? "" : text.substr(row, text.find('\n', row) - row);
}

TEST(StartUp, AnswersWithoutTheSpiDeviceAndItsLastLineSaysThatItServesNoCommand) {
    RunningService service({.settings = {{"HARROWMERE_CARDS", ""}}});
    // The start's last line, before the commands below log their own.
    std::string log = service.log();
    const Lines lines = support::takeLinesOf(log);
    ASSERT_FALSE(lines.empty());
    const std::string announced = lines.back();
    EXPECT_EQ(service.ask("*IDN?"), "(no reply)");
    EXPECT_EQ(service.ask("FREQ?"), "(no reply)");
    EXPECT_EQ(service.ask("*OPC?"), "1");
    EXPECT_EQ(service.ask("SYST:ERR?"), "0,\"No error\"");
    EXPECT_EQ(service.ask("SYST:VERS?"), "1994.0");
    EXPECT_THAT(service.log(), HasSubstr("Can not find service by ID=1\n"));
    EXPECT_THAT(announced, StartsWith("No card answers, as " + service.root().onHost("/dev/spidev1.0") +
                                      " cannot be set up (No such file or directory), so Harrowmere answers none of "
                                      "the instrument's commands, only the command reader's own *OPC?, SYSTem:ERRor? "
                                      "and SYSTem:VERSion?, on raw SCPI on "));
    EXPECT_THAT(announced, testing::EndsWith(". HARROWMERE_CARDS gives it simulated cards. Ctrl-C stops it."));
    EXPECT_THAT(readmeRowOf("HARROWMERE_CARDS"), HasSubstr("answers none of the instrument's commands"));
}

TEST(StartUp, WhatCannotBeUsedIsNamedInOneLine) {
    const platform::Descriptor taken = platform::listenTcp(platform::LOOPBACK, 0);
    const std::string port = std::to_string(platform::localPort(taken));
    const struct {
        const char* setting;
        std::string value;
        std::string named;
    } cases[] = {
        {"HARROWMERE_CARDS", "7", "HARROWMERE_CARDS"},
        {"HARROWMERE_ROOT", "/dev/null/root", "/dev/null/root"},
        {"HARROWMERE_TRACE", "/dev/null/trace", "HARROWMERE_TRACE"},
        {"HARROWMERE_SCPI_PORT", port, port},
        {"HARROWMERE_LOCAL_PORT", port, port},
        {"HARROWMERE_VXI_PORT", port, port},
    };
    for (const auto& c : cases) {
        RunningService service({.settings = {{c.setting, c.value}}, .startNow = false});
        EXPECT_EQ(service.startAndAwaitExit(), 1) << c.setting;
        std::string log = service.log();
        EXPECT_THAT(startingWith(support::takeLinesOf(log), "harrowmere_service: "),
                    testing::ElementsAre(testing::AllOf(HasSubstr(c.setting), HasSubstr(c.named))));
    }
}

} // namespace

namespace {

/// What the service prints: ./run may report on its build first.
Lines printedLines(const RunningService& service) {
    static const std::regex build("ninja: .*|\\[[0-9]+/[0-9]+\\] .*");
    std::string log = service.log();
    Lines lines = support::takeLinesOf(log);
    std::erase_if(lines, [](const std::string& line) { return std::regex_match(line, build); });
    return lines;
}

TEST(StartUp, RunsTheSameAndNamesABadSettingBeforeAnythingElse) {
    const support::TempRoot elsewhere;
    elsewhere.write("/plain", "a file\n");
    const std::string file = elsewhere.onHost("/plain");
    const struct {
        const char* setting;
        std::string value;
        std::string named;
    } cases[] = {
        {"HARROWMERE_SCPI_PORT", "abc", " cannot be \"abc\": it must be a port from 1 to 65535"},
        {"HARROWMERE_CARDS", "3,3", "each named once"},
        // An address of a private network, and of no interface that a test machine has.
        {"HARROWMERE_BIND", "10.255.255.1", "10.255.255.1"},
        {"HARROWMERE_FACTORY_PASSWORD", "Fourteen-chars", "1 to 13 bytes"},
        {"HARROWMERE_ROOT", file, file + "\": Not a directory"},
        // The kernel finds nothing through a file, so no service may run beside it.
        {"HARROWMERE_ROOT", file + "/../r1", file + "/../r1\": Not a directory"},
    };
    for (const auto& c : cases) {
        RunningService service({.settings = {{c.setting, c.value}}, .startNow = false});
        EXPECT_EQ(service.startAndAwaitExit(), 1) << c.setting;
        EXPECT_THAT(printedLines(service),
                    testing::ElementsAre(testing::AllOf(StartsWith("harrowmere_service: " + std::string(c.setting)),
                                                        HasSubstr(c.named))));
    }
    EXPECT_EQ(elsewhere.read("/plain"), "a file\n");
}

TEST(StartUp, RunsTheSameAndSaysWhereItListensOnceItAnswers) {
    RunningService service;
    const auto at = [](std::uint16_t port) { return "127.0.0.1:" + std::to_string(port); };
    const std::string vxi11 = "VXI-11 on " + at(service.vxiPort()) + " (";
    const std::string rest = "), the front panel's channel on " + at(service.localPort()) + " and USBTMC on " +
                             service.root().onHost("/tarvo/run/usbtmc.sock") +
                             ", and reports to the front panel's listener on " + at(service.uiPort()) +
                             ". Ctrl-C stops it.";
    const Lines said = startingWith(printedLines(service), "Harrowmere answers ");
    ASSERT_EQ(said.size(), 1U);
    // Whether the machine runs a port mapper is none of this test's business.
    EXPECT_THAT(said.front(),
                testing::StartsWith("Harrowmere answers raw SCPI on " + at(service.scpiPort()) + ", " + vxi11));
    EXPECT_THAT(said.front(), testing::EndsWith(rest));
    EXPECT_EQ(printedLines(service).back(), said.front()) << "the last line of the start";
}

TEST(StartUp, RunsTheSameWithPathsFromTheCallersFolder) {
    RunningService service({.relativePaths = true});
    EXPECT_EQ(service.run("FREQ 2345").trace.empty(), false);
    EXPECT_TRUE(service.root().has("/tarvo/run/usbtmc.sock"));
    // The last line names it so that it holds from any folder.
    EXPECT_THAT(printedLines(service).back(),
                HasSubstr(" and USBTMC on " + service.root().onHost("/tarvo/run/usbtmc.sock") + ", "));
}

/// The identity of each file below the root, and when it last changed.
std::map<std::string, std::pair<ino_t, std::int64_t>> filesBelow(const support::TempRoot& root) {
    std::map<std::string, std::pair<ino_t, std::int64_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        files[entry.path()] = {status.st_ino, status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
    }
    return files;
}

/// Where a service names itself the holder of its root.
constexpr std::string_view PID_FILE = "/tarvo/run/harrowmere_service.pid";

/// The line of a start that finds the root taken, naming the holder as the parenthesis has it, if at all. `given` is
/// HARROWMERE_ROOT as it was set, where it names the root otherwise than as the kernel finds it.
std::string alreadyRuns(const std::string& root, const std::string& holder, const std::string& given = "") {
    return "harrowmere_service: HARROWMERE_ROOT cannot be \"" + (given.empty() ? root : given) +
           "\": a service already runs on " + root + (holder.empty() ? "" : " (" + holder + ")") + "\n";
}

std::string alreadyRuns(const std::string& root, pid_t holder, const std::string& given = "") {
    return alreadyRuns(root, "process " + std::to_string(holder), given);
}

TEST(StartUp, ASecondServiceOnTheSameRootEndsAtOnceAndLeavesTheFirstAlone) {
    RunningService first;
    const support::TempRoot elsewhere;
    const std::string link = elsewhere.onHost("/link");
    std::filesystem::create_directory_symlink(first.root().path(), link);
    const auto files = filesBelow(first.root());
    // However the root is written. Reaching it through a folder that does not exist creates that folder nowhere.
    for (const std::string& root : {first.root().path(), link + "/missing/..", link + "/./"}) {
        RunningService second({.settings = {{"HARROWMERE_ROOT", root}}, .startNow = false});
        EXPECT_EQ(second.startAndAwaitExit(), 1) << root;
        EXPECT_EQ(second.log(), alreadyRuns(first.root().path(), first.pid(), root)) << root;
        EXPECT_EQ(filesBelow(first.root()), files) << root << ": nothing replaced, written or added";
    }
    EXPECT_EQ(first.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,");

    // The lock goes with the process, however it ends.
    RunningService second({.settings = {{"HARROWMERE_ROOT", first.root().path()}}, .startNow = false});
    first.kill();
    second.start();
    EXPECT_EQ(second.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,");
}

/// Whether a service that has been launched ends with its one line, rather than starting: the winner says that it
/// starts once it holds the root.
bool hasLost(const RunningService& service) {
    for (;;) {
        const std::string log = service.log();
        if (log.find("Business is Starting") != std::string::npos)
            return false;
        if (log.find("harrowmere_service: ") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

/// However it is asked, and whatever else would end the start: the argument is said first, before a port is bound or
/// anything is made, by ./run as well, which builds nothing then.
TEST(StartUp, RunsTheSameAndEndsAtOnceWhenGivenAnArgument) {
    const platform::Descriptor taken = platform::listenTcp(platform::LOOPBACK, 0);
    const std::string port = std::to_string(platform::localPort(taken));
    const struct {
        std::string arguments; ///< as a shell reads them
        std::string shown;
        std::map<std::string, std::string> settings;
    } cases[] = {
        {"--help", R"("--help")", {}},
        {"-h", R"("-h")", {{"HARROWMERE_SCPI_PORT", port}}},
        {"--version", R"("--version")", {{"HARROWMERE_CARDS", "7"}}},
        {"start now", R"("start" "now")", {}},
        {"'' 'a\"b\\c'", R"("" "a\"b\\c")", {}},
        // Still one line.
        {"\"$(printf 'a\\tb\\nc\\001')\"", R"("a\tb\nc\x01")", {}},
    };
    for (const auto& c : cases) {
        RunningService service(
            {.settings = c.settings, .startNow = false, .launcher = {"sh", "-c", "exec \"$@\" " + c.arguments, "sh"}});
        const auto files = filesBelow(service.root());
        service.launch();
        ASSERT_TRUE(hasLost(service)) << c.arguments << ": it started";
        EXPECT_EQ(service.awaitExit(), 1) << c.arguments;
        EXPECT_EQ(service.log(), "harrowmere_service: takes no arguments, and was given " + c.shown +
                                     ": its settings are the environment variables HARROWMERE_ROOT, HARROWMERE_CARDS "
                                     "and the others that its README lists\n");
        EXPECT_EQ(filesBelow(service.root()), files) << c.arguments;
    }
}

/// As users treat a pid file that they take for a stale one. The root stays taken, and no process is named that does
/// not hold it: the file's text names the test itself, which is alive and no service.
TEST(StartUp, ARootStaysTakenWhenItsPidFileIsDeletedOrReplaced) {
    namespace fs = std::filesystem;
    RunningService first;
    const std::string root = first.root().path();
    const std::string pidFile = first.root().onHost(PID_FILE);
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"deleted", [&] { fs::remove(pidFile); }},
        {"replaced",
         [&] {
             first.root().write("/moved", std::to_string(::getpid()) + "\n");
             fs::rename(first.root().onHost("/moved"), pidFile);
         }},
    };
    for (const auto& c : cases) {
        c.change();
        const auto files = filesBelow(first.root());
        RunningService second({.settings = {{"HARROWMERE_ROOT", root}}, .startNow = false});
        second.launch();
        ASSERT_TRUE(hasLost(second)) << c.what << ": a second service runs";
        EXPECT_EQ(second.awaitExit(), 1) << c.what;
        EXPECT_EQ(second.log(), alreadyRuns(root, "")) << c.what;
        EXPECT_EQ(filesBelow(first.root()), files) << c.what << ": the USBTMC socket and the rest left alone";
    }
    EXPECT_EQ(first.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,");
}

/// A root shared between containers: the kernel numbers the holder 0 for a start that cannot see it.
TEST(StartUp, AHolderInAnotherPidNamespaceIsSaidToBeThereAndNotNumbered) {
    const std::vector<std::string> ownNamespace = {"unshare", "--pid", "--fork", "--kill-child"};
    if (std::system("unshare --pid --fork true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "this machine lets the tests make no pid namespace: that takes the superuser, or a user "
                        "namespace";
    RunningService first;
    const std::string root = first.root().path();
    RunningService second({.settings = {{"HARROWMERE_ROOT", root}}, .startNow = false, .launcher = ownNamespace});
    EXPECT_EQ(second.startAndAwaitExit(), 1);
    EXPECT_EQ(second.log(), alreadyRuns(root, "a process of another pid namespace"));
}

/// The number of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

/// Launches the services at once, all on `root`, and expects one of them to run and each other one to end naming it.
/// Gives the one that runs, or 0 where not exactly one does.
pid_t launchTogether(const std::vector<std::unique_ptr<RunningService>>& services, const std::string& root) {
    for (const auto& service : services)
        service->launch();
    std::vector<RunningService*> losers;
    pid_t winner = 0;
    for (const auto& service : services) {
        if (hasLost(*service))
            losers.push_back(service.get());
        else
            winner = service->pid();
    }
    EXPECT_EQ(losers.size(), services.size() - 1);
    if (losers.size() != services.size() - 1)
        return 0;
    for (RunningService* loser : losers) {
        EXPECT_EQ(loser->awaitExit(), 1);
        EXPECT_EQ(loser->log(), alreadyRuns(root, winner));
    }
    return winner;
}

/// What a start says is the process that holds the root, whatever the file holds: the file may be one that an earlier
/// service left, or a copy from another root.
TEST(StartUp, OfServicesStartedTogetherOneRunsAndTheOthersNameIt) {
    constexpr size_t STARTS = 6;
    constexpr int ROUNDS = 3;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<RunningService>> services;
        // A file left by a service that has ended: the number in it is no one's now.
        services.push_back(std::make_unique<RunningService>(support::ServiceOptions{
            .prepare = [&](const auto& root) { root.write(PID_FILE, std::to_string(endedProcess()) + "\n"); },
            .startNow = false}));
        const std::string root = services.front()->root().path();
        while (services.size() < STARTS)
            services.push_back(std::make_unique<RunningService>(
                support::ServiceOptions{.settings = {{"HARROWMERE_ROOT", root}}, .startNow = false}));
        const pid_t winner = launchTogether(services, root);
        ASSERT_NE(winner, 0);

        // As cp does: the same file, another text.
        services.front()->root().write(PID_FILE, std::to_string(endedProcess()) + "\n");
        RunningService late({.settings = {{"HARROWMERE_ROOT", root}}, .startNow = false});
        EXPECT_EQ(late.startAndAwaitExit(), 1);
        EXPECT_EQ(late.log(), alreadyRuns(root, winner));
    }
}

/// Starts of one root that is not there yet, on one set of ports: the ports are the winner's, and the losers say that
/// the root is taken, not that another program holds a port.
TEST(StartUp, OfServicesStartedTogetherOnARootStillToBeMadeOneRunsAndTheOthersNameIt) {
    constexpr size_t STARTS = 4;
    constexpr int ROUNDS = 3;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const support::TempRoot elsewhere;
        const std::string root = elsewhere.path() + "/new";
        std::vector<std::unique_ptr<RunningService>> services;
        services.push_back(std::make_unique<RunningService>(
            support::ServiceOptions{.settings = {{"HARROWMERE_ROOT", root}}, .startNow = false}));
        const RunningService& first = *services.front();
        while (services.size() < STARTS)
            services.push_back(std::make_unique<RunningService>(
                support::ServiceOptions{.settings = {{"HARROWMERE_ROOT", root},
                                                     {"HARROWMERE_SCPI_PORT", std::to_string(first.scpiPort())},
                                                     {"HARROWMERE_LOCAL_PORT", std::to_string(first.localPort())},
                                                     {"HARROWMERE_VXI_PORT", std::to_string(first.vxiPort())},
                                                     {"HARROWMERE_UI_PORT", std::to_string(first.uiPort())}},
                                        .frontPanel = false,
                                        .startNow = false}));
        EXPECT_NE(launchTogether(services, root), 0);
    }
}

/// A file or folder at the pid file's place, which the start must leave as it is.
TEST(StartUp, APidFileThatIsNoPlainFileOfItsOwnEndsTheStartAndStaysAsItIs) {
    namespace fs = std::filesystem;
    const support::TempRoot elsewhere;
    elsewhere.write("/precious", "the user's\n");
    const std::string precious = elsewhere.onHost("/precious");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> place;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"a folder", [](const std::string& at) { fs::create_directory(at); }, "Is a directory"},
        {"a link", [&](const std::string& at) { fs::create_symlink(precious, at); }, "symbolic link"},
        {"a second name", [&](const std::string& at) { fs::create_hard_link(precious, at); }, "other names"},
        {"a FIFO", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); }, "no regular file"},
    };
    // The superuser writes where the mode forbids it.
    if (::geteuid() != 0)
        cases.push_back({"a folder that cannot be written",
                         [](const std::string& at) {
                             fs::permissions(fs::path(at).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
                         },
                         "Permission denied"});
    for (const Case& c : cases) {
        RunningService service({.prepare =
                                    [&](const support::TempRoot& root) {
                                        fs::create_directories(root.onHost("/tarvo/run"));
                                        c.place(root.onHost(PID_FILE));
                                    },
                                .startNow = false});
        EXPECT_EQ(service.startAndAwaitExit(), 1) << c.what;
        std::string log = service.log();
        EXPECT_THAT(support::takeLinesOf(log), testing::ElementsAre(testing::AllOf(
                                                   StartsWith("harrowmere_service: "),
                                                   HasSubstr(service.root().onHost(PID_FILE)), HasSubstr(c.reason))))
            << c.what;
        EXPECT_EQ(elsewhere.read("/precious"), "the user's\n") << c.what;
        fs::permissions(service.root().onHost("/tarvo/run"), fs::perms::owner_all);
    }
}

/// Starts that cannot work, as an administrator sets them up: each prints its one line and nothing before it, makes
/// nothing under its root or beside its trace, and ends.
TEST(StartUp, AStartThatCannotWorkSaysWhyInOneLineAndLeavesAllAsItWas) {
    const support::TempRoot elsewhere;
    const std::string& beside = elsewhere.path();
    std::filesystem::create_directory(beside + "/folder");
    std::filesystem::create_symlink(beside + "/gone", beside + "/dangle");
    std::filesystem::create_symlink(beside + "/missing/trace", beside + "/lost");
    ::mkfifo((beside + "/fifo").c_str(), 0644);
    const platform::Descriptor taken = platform::listenTcp(platform::LOOPBACK, 0);
    const std::string port = std::to_string(platform::localPort(taken));
    const std::string held = "\": Address already in use";
    const struct {
        const char* setting;
        std::string value;
        std::string line;
    } cases[] = {
        {"HARROWMERE_SCPI_PORT", port, "HARROWMERE_SCPI_PORT cannot be \"" + port + held},
        {"HARROWMERE_LOCAL_PORT", port, "HARROWMERE_LOCAL_PORT cannot be \"" + port + held},
        {"HARROWMERE_VXI_PORT", port, "HARROWMERE_VXI_PORT cannot be \"" + port + held},
        {"HARROWMERE_TRACE", beside + "/folder",
         "HARROWMERE_TRACE cannot be \"" + beside + "/folder\": Is a directory"},
        {"HARROWMERE_TRACE", beside + "/missing/trace",
         "HARROWMERE_TRACE cannot be \"" + beside + "/missing/trace\": No such file or directory"},
        // The file would be made where the link points, in the missing folder.
        {"HARROWMERE_TRACE", beside + "/lost",
         "HARROWMERE_TRACE cannot be \"" + beside + "/lost\": No such file or directory"},
        // The kernel finds no <beside>/r1 through the link, so no service may run there.
        {"HARROWMERE_ROOT", beside + "/dangle/../r1",
         "HARROWMERE_ROOT cannot be \"" + beside + "/dangle/../r1\": " + beside +
             "/dangle is a symbolic link to nothing"},
        // Opened as a plain file would be, it would hold the start until a reader came.
        {"HARROWMERE_TRACE", beside + "/fifo",
         "HARROWMERE_TRACE cannot be \"" + beside + "/fifo\": no program reads it"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> settings = {{"HARROWMERE_TRACE", beside + "/trace"}};
        settings[c.setting] = c.value;
        RunningService service({.settings = settings, .startNow = false});
        const auto root = filesBelow(service.root());
        const auto besides = filesBelow(elsewhere);
        EXPECT_NE(service.startAndAwaitExit(), 0) << c.line;
        EXPECT_EQ(service.log(), "harrowmere_service: " + c.line + "\n");
        EXPECT_EQ(filesBelow(service.root()), root) << c.line;
        EXPECT_EQ(filesBelow(elsewhere), besides) << c.line;
    }

    // The same, with what it needs.
    RunningService service({.settings = {{"HARROWMERE_TRACE", beside + "/trace"}}});
    EXPECT_EQ(service.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,");
    EXPECT_TRUE(elsewhere.has("/trace"));
}

/// As users treat the files of a root that a service holds. Each start that loses makes nothing and names no process
/// that the pid file does not prove to hold the root.
TEST(StartUp, AStartThatLosesMakesNothingAndNamesOnlyAHolderThatItsPidFileProves) {
    namespace fs = std::filesystem;
    RunningService first;
    RunningService other; // on a root of its own
    const std::string pidFile = first.root().onHost(PID_FILE);
    const std::string self = std::to_string(::getpid()) + "\n";
    {
        // On its ports too, which are its own: the root is what the start finds taken.
        RunningService same({.settings = {{"HARROWMERE_ROOT", first.root().path()},
                                          {"HARROWMERE_SCPI_PORT", std::to_string(first.scpiPort())},
                                          {"HARROWMERE_LOCAL_PORT", std::to_string(first.localPort())},
                                          {"HARROWMERE_VXI_PORT", std::to_string(first.vxiPort())}},
                             .startNow = false});
        EXPECT_EQ(same.startAndAwaitExit(), 1);
        EXPECT_EQ(same.log(), alreadyRuns(first.root().path(), first.pid()));
    }
    // This process stands for the other program: its locks go only with its last descriptor of each file.
    std::vector<platform::Descriptor> outsideLocks;
    const auto lockAsAnotherProgram = [&](const std::string& file) {
        const platform::Descriptor& locked = outsideLocks.emplace_back(::open(file.c_str(), O_RDWR | O_CLOEXEC));
        struct flock whole {};
        whole.l_type = F_WRLCK;
        ASSERT_EQ(::fcntl(locked.get(), F_SETLK, &whole), 0) << file;
    };
    // A service that started while another program held its pid file's fcntl lock: its text is the service's own.
    RunningService outlocked({.prepare = [&](const support::TempRoot& root) {
        root.write(PID_FILE, self);
        lockAsAnotherProgram(root.onHost(PID_FILE));
    }});
    const struct {
        const char* what;
        const RunningService& holder;
        std::function<void()> change;
    } cases[] = {
        {"its folder removed", first, [&] { fs::remove_all(first.root().onHost("/tarvo/run")); }},
        {"a second name of another root's", first,
         [&] {
             fs::create_directories(first.root().onHost("/tarvo/run"));
             fs::create_hard_link(other.root().onHost(PID_FILE), pidFile);
         }},
        {"a file that another program locks and names", first,
         [&] {
             fs::remove(pidFile);
             first.root().write(PID_FILE, self);
             lockAsAnotherProgram(pidFile);
         }},
        {"the file of a service that another program locked", outlocked, [] {}},
    };
    for (const auto& c : cases) {
        c.change();
        const std::string root = c.holder.root().path();
        const auto files = filesBelow(c.holder.root());
        RunningService second({.settings = {{"HARROWMERE_ROOT", root}}, .startNow = false});
        EXPECT_EQ(second.startAndAwaitExit(), 1) << c.what;
        EXPECT_EQ(second.log(), alreadyRuns(root, "")) << c.what;
        EXPECT_EQ(filesBelow(c.holder.root()), files) << c.what << ": nothing made";
    }
    for (RunningService* service : {&first, &other, &outlocked})
        EXPECT_EQ(service->ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,");
}

/// The lines of the log that report a trace which cannot be written.
size_t traceFailures(const RunningService& service) {
    std::string log = service.log();
    const Lines lines = support::takeLinesOf(log);
    return static_cast<size_t>(std::ranges::count_if(
        lines, [](const std::string& line) { return line.find("Cannot write the trace") != std::string::npos; }));
}

/// A reader of a FIFO, which takes all that comes for as long as it lives.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : m_fifo(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), m_thread([this] { drain(); }) {}
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    ~FifoReader() {
        m_stopping = true;
        m_thread.join();
    }

private:
    void drain() {
        std::array<char, 4096> buffer{};
        while (!m_stopping) {
            pollfd watch{m_fifo.get(), POLLIN, 0};
            if (::poll(&watch, 1, 10) > 0 && ::read(m_fifo.get(), buffer.data(), buffer.size()) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    platform::Descriptor m_fifo;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

TEST(StartUp, ATraceThatCannotBeWrittenIsSaidOnceUntilItWorksAgain) {
    {
        RunningService full({.settings = {{"HARROWMERE_TRACE", "/dev/full"}}});
        full.run("FREQ 2000;AMPL 1");
        full.run("FREQ 3000;AMPL 2");
        EXPECT_EQ(traceFailures(full), 1U);
    }

    const support::TempRoot elsewhere;
    const std::string fifo = elsewhere.onHost("/fifo");
    ::mkfifo(fifo.c_str(), 0644);
    auto reader = std::make_unique<FifoReader>(fifo);
    RunningService service({.settings = {{"HARROWMERE_TRACE", fifo}}});
    service.run("FREQ 2000");
    EXPECT_EQ(traceFailures(service), 0U);
    reader.reset();
    service.run("FREQ 3000");
    service.run("FREQ 4000");
    EXPECT_EQ(traceFailures(service), 1U) << "the reader has gone";
    reader = std::make_unique<FifoReader>(fifo);
    service.run("FREQ 5000");
    EXPECT_EQ(traceFailures(service), 1U) << "a reader again";
    reader.reset();
    service.run("FREQ 6000");
    EXPECT_EQ(traceFailures(service), 2U) << "gone again";
    EXPECT_EQ(service.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,");
}

/// A trace on a file system that is full, as the service's own mount namespace has it: one of 16 KiB, which the lines
/// of the start fill. The test reaches it through the process's root, which shows it as the process sees it.
TEST(StartUp, ATraceOnAFullDiskIsSaidOnceWithItsReasonUntilItTakesLinesAgain) {
    namespace fs = std::filesystem;
    const support::TempRoot elsewhere;
    const std::string& folder = elsewhere.path();
    const std::vector<std::string> smallDisk = {"unshare",
                                                "--mount",
                                                "--propagation",
                                                "private",
                                                "sh",
                                                "-c",
                                                "mount -t tmpfs -o size=16k tmpfs \"$0\" && exec \"$@\"",
                                                folder};
    if (std::system(
            ("unshare --mount --propagation private mount -t tmpfs tmpfs " + folder + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this machine lets the tests mount nothing: that takes the superuser";
    RunningService service({.settings = {{"HARROWMERE_TRACE", folder + "/trace"}}, .launcher = smallDisk});
    const std::string seen = "/proc/" + std::to_string(service.pid()) + "/root" + folder;
    const auto writeMany = [&] {
        for (int frequency = 2000; frequency < 2200; ++frequency)
            service.run("FREQ " + std::to_string(frequency));
    };
    EXPECT_EQ(traceFailures(service), 1U);
    EXPECT_NE(service.log().find("Cannot write the trace: No space left on device."), std::string::npos)
        << "the true reason, though the disk took part of a line";
    writeMany();
    EXPECT_EQ(traceFailures(service), 1U) << "still full";

    fs::resize_file(seen + "/trace", 0);
    service.run("FREQ 3000");
    EXPECT_GT(fs::file_size(seen + "/trace"), 0U);
    EXPECT_EQ(traceFailures(service), 1U) << "room again";
    {
        std::ofstream filler(seen + "/filler");
        const std::string block(1024, '0');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    writeMany();
    EXPECT_EQ(traceFailures(service), 2U) << "full again";
}

constexpr std::string_view USBTMC_SOCKET = "/tarvo/run/usbtmc.sock";

/// One message of the USBTMC host at `socket` and its answer: a DEV_DEP_MSG_OUT and a REQUEST_DEV_DEP_MSG_IN.
std::string askOverUsbtmc(const std::string& socket, const std::string& message) {
    sockaddr_un address{AF_UNIX, {}};
    socket.copy(address.sun_path, sizeof address.sun_path - 1);
    platform::Descriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return "(no connection)";
    support::ScpiClient host(std::move(connection));
    const auto header = [](char id, char tag, size_t size) {
        return std::string{id, tag, static_cast<char>(~tag), 0, static_cast<char>(size), 0, 0, 0, 1, 0, 0, 0};
    };
    host.sendBytes(header(1, 1, message.size()) + message + std::string(-message.size() % 4, '\0') +
                   header(2, 2, 1000));
    const std::string answer = host.readBytes(12);
    const auto size = static_cast<unsigned char>(answer[4]) + 256 * static_cast<size_t>(answer[5]);
    return host.readBytes(size + (-size % 4)).substr(0, size);
}

/// Only a socket at the USBTMC device's place is an earlier run's: anything else stays, and the service answers all the
/// same, on its other interfaces.
TEST(StartUp, TakesTheUsbtmcPlaceOnlyFromASocketAndGoesOnWithoutItWhereSomethingElseIsThere) {
    namespace fs = std::filesystem;
    const support::TempRoot elsewhere;
    elsewhere.write("/precious", "the user's\n");
    const struct {
        const char* what;
        std::function<void(const std::string&)> place;
        fs::file_type type;
    } cases[] = {
        {"a file", [](const std::string& at) { std::ofstream(at) << "the user's\n"; }, fs::file_type::regular},
        {"a folder", [](const std::string& at) { fs::create_directory(at), std::ofstream(at + "/in") << "x"; },
         fs::file_type::directory},
        {"a link", [&](const std::string& at) { fs::create_symlink(elsewhere.onHost("/precious"), at); },
         fs::file_type::symlink},
        {"a FIFO", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); }, fs::file_type::fifo},
        {"the socket of an earlier run",
         [](const std::string& at) {
             sockaddr_un address{AF_UNIX, {}};
             at.copy(address.sun_path, sizeof address.sun_path - 1);
             const platform::Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
             EXPECT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         },
         fs::file_type::socket},
    };
    for (const auto& c : cases) {
        RunningService service({.prepare = [&](const support::TempRoot& root) {
            fs::create_directories(root.onHost("/tarvo/run"));
            c.place(root.onHost(USBTMC_SOCKET));
        }});
        const std::string place = service.root().onHost(USBTMC_SOCKET);
        for (int start = 0; start < 2; ++start) {
            if (start > 0)
                service.restart();
            EXPECT_EQ(service.ask("SYST:ERR?"), "0,\"No error\"") << c.what;
            EXPECT_EQ(fs::symlink_status(place).type(), c.type) << c.what;
            const Lines said = startingWith(printedLines(service), "Harrowmere answers ");
            const Lines refused = startingWith(printedLines(service), "[");
            const auto notServed = std::ranges::count_if(refused, [&](const std::string& line) {
                return line.ends_with("USBTMC is not available: " + place + " is not a socket, so it is left as it is");
            });
            if (c.type == fs::file_type::socket) {
                EXPECT_EQ(askOverUsbtmc(place, "SYST:ERR?"), "0,\"No error\"\n") << c.what;
                EXPECT_THAT(said.back(), HasSubstr(" and USBTMC on " + place + ", ")) << c.what;
                EXPECT_EQ(notServed, 0) << c.what;
            } else {
                EXPECT_THAT(said.back(), testing::Not(HasSubstr("USBTMC"))) << c.what;
                EXPECT_EQ(notServed, start + 1) << c.what << ": one line at each start";
            }
        }
        if (c.type == fs::file_type::directory) {
            EXPECT_EQ(service.root().read(std::string(USBTMC_SOCKET) + "/in"), "x");
        } else if (c.type == fs::file_type::regular) {
            EXPECT_EQ(service.root().read(USBTMC_SOCKET), "the user's\n");
        }
    }
    EXPECT_EQ(elsewhere.read("/precious"), "the user's\n");
}

} // namespace

namespace {

/// Ignores the signals for as long as it lives, in this process and in the services that it starts.
class Ignoring {
public:
    explicit Ignoring(std::vector<int> signals) : m_signals(std::move(signals)) {
        for (const int signal : m_signals)
            m_before.push_back(std::signal(signal, SIG_IGN));
    }
    Ignoring(const Ignoring&) = delete;
    Ignoring& operator=(const Ignoring&) = delete;
    ~Ignoring() {
        for (size_t index = 0; index < m_signals.size(); ++index)
            std::signal(m_signals[index], m_before[index]);
    }

private:
    std::vector<int> m_signals;
    std::vector<void (*)(int)> m_before;
};

TEST(StartUp, GoesOnIgnoringTheSignalsThatItWasStartedToIgnore) {
    // As under nohup, or in the background of a script: the terminal's hang-up or Ctrl-C must not end it.
    RunningService service({.startNow = false});
    {
        const Ignoring ignoring({SIGHUP, SIGINT});
        service.start();
    }
    ::kill(service.pid(), SIGHUP);
    ::kill(service.pid(), SIGINT);
    EXPECT_EQ(service.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,");
    EXPECT_EQ(service.stop(SIGTERM), SIGTERM) << "ended by the one that it was not told to ignore";
}

} // namespace

namespace {

/// The modes of the instrument's files, 0666 and 0777, less the mask that the service was started with. The pid file
/// and the upload record, which no one else writes, have 0644 less the mask.
TEST(StartUp, MakesItsFilesAndFoldersAsOpenAsTheCreationMaskAllows) {
    namespace fs = std::filesystem;
    EXPECT_NE(readme().find("`umask 000`"), std::string::npos) << "the README says so";
    for (const mode_t mask : {027, 0}) {
        std::ostringstream umask;
        umask << "umask " << std::oct << mask << " && exec \"$@\"";
        RunningService service({.launcher = {"sh", "-c", umask.str(), "sh"}});
        const std::string& root = service.root().path();
        // What the fixture put there before the start.
        const std::set<std::string> theTests = {root + "/tarvo", root + "/tarvo/data",
                                                root + "/tarvo/data/ArbWaveData.dat"};
        std::string samples;
        for (int sample = 0; sample < 32; ++sample)
            samples += sample % 2 == 0 ? ",0" : ",1";
        converse(service, {{"*SAV 1"},
                           {"MMEM:MDIR \"INT:/sub\""},
                           {"MMEM:STOR:STAT \"INT:/sub/a.sta\""},
                           {"MMEM:ARB:DATA \"INT:/sub/w.arb\",HEAD" + samples},
                           {"MMEM:ARB:DATA \"INT:/sub/w.arb\",END" + samples}});
        // The service's own, which no one else writes.
        const std::set<std::string> itsOwn = {service.root().onHost(PID_FILE),
                                              service.root().onHost("/tarvo/data/wave_transfer.rec")};
        size_t checked = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (theTests.contains(entry.path()))
                continue;
            struct stat status {};
            ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0);
            const mode_t full = S_ISREG(status.st_mode) ? (itsOwn.contains(entry.path()) ? 0644 : 0666) : 0777;
            EXPECT_EQ(status.st_mode & 07777, full & ~mask) << entry.path() << " under umask " << std::oct << mask;
            ++checked;
        }
        EXPECT_GT(checked, 20U);
        EXPECT_TRUE(service.root().has("/tarvo/data/STATE_3.sta"));
        EXPECT_TRUE(service.root().has("/data/UserData/sub/a.sta"));
        EXPECT_TRUE(service.root().has("/data/UserData/sub/w.arb"));
        EXPECT_TRUE(service.root().has("/tarvo/data/wave_transfer.rec"));
    }
}

/// A Unix socket's path holds at most 107 bytes; a root deeper than that leaves USBTMC out, and says why.
TEST(StartUp, RunsWithoutUsbtmcWhereTheSocketsPathIsLongerThanASocketTakes) {
    EXPECT_NE(readme().find("107 bytes"), std::string::npos) << "the README says so";
    const support::TempRoot folder;
    const std::string socket = "/tarvo/run/usbtmc.sock";
    for (const size_t length : {107U, 108U}) {
        std::string root = folder.onHost("/");
        root.append(length - root.size() - socket.size(), 'r');
        RunningService service({.settings = {{"HARROWMERE_ROOT", root}}});
        EXPECT_EQ(service.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,") << length;
        const Lines said = startingWith(printedLines(service), "Harrowmere answers ");
        ASSERT_EQ(said.size(), 1U);
        const bool isServed = length == 107;
        EXPECT_EQ(said.front().find(" and USBTMC on " + root + socket + ", ") != std::string::npos, isServed) << length;
        EXPECT_EQ(service.log().find("USBTMC is not available: File name too long\n") != std::string::npos, !isServed)
            << length;
        service.kill();
        std::filesystem::remove_all(root);
    }
}

/// What the README gives as the factor's range is what the start takes.
TEST(StartUp, TakesTheDelayScaleThatTheReadmeGives) {
    EXPECT_THAT(readmeRowOf("HARROWMERE_DELAY_SCALE"), HasSubstr(" 0 to 1000"));
    for (const std::string scale : {"-0.001", "1000.001", "1e4"}) {
        RunningService service({.settings = {{"HARROWMERE_DELAY_SCALE", scale}}, .startNow = false});
        EXPECT_EQ(service.startAndAwaitExit(), 1) << scale;
        EXPECT_EQ(service.log(), "harrowmere_service: HARROWMERE_DELAY_SCALE cannot be \"" + scale +
                                     "\": it must be a number from 0 to 1000\n");
    }
}

/// A drive that cannot take the user's files is said at start, and the start goes on.
TEST(StartUp, SaysAtStartWhereTheInternalDriveTakesNoFile) {
    namespace fs = std::filesystem;
    const auto launcher = asAUserWhomModesBind();
    if (!launcher)
        GTEST_SKIP() << "no user but the superuser to start the service as";
    constexpr auto READ_ONLY = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const struct {
        const char* what;
        std::function<void(const std::string&)> place; ///< given the root's data folder
        std::string line;                              ///< after the log's prefix, with <drive> for its folder
    } cases[] = {
        {"a drive that cannot be written",
         [&](const std::string& data) {
             fs::create_directory(data + "/UserData");
             fs::permissions(data + "/UserData", READ_ONLY);
         },
         "Cannot write to <drive>: Permission denied. The internal drive INT:/ takes no file until it can."},
        {"a drive that cannot be made", [&](const std::string& data) { fs::permissions(data, READ_ONLY); },
         "Cannot create <drive>: Permission denied. The internal drive INT:/ takes no file until it can."},
        {"a file in its place", [&](const std::string& data) { std::ofstream(data + "/UserData") << "x"; },
         "Cannot create <drive>: Not a directory. The internal drive INT:/ takes no file until it can."},
        {"a link to nothing in its place",
         [&](const std::string& data) { fs::create_symlink(data + "/gone", data + "/UserData"); },
         "Cannot create <drive>: No such file or directory. The internal drive INT:/ takes no file until it can."},
        {"a drive in a folder that cannot be searched",
         [&](const std::string& data) {
             fs::create_directory(data + "/UserData");
             fs::permissions(data, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "Cannot reach <drive>: Permission denied. The internal drive INT:/ takes no file until it can."},
    };
    for (const auto& c : cases) {
        RunningService service({.settings = {{"HARROWMERE_TRACE", ""}},
                                .prepare =
                                    [&](const support::TempRoot& root) {
                                        fs::create_directory(root.onHost("/data"));
                                        for (const auto& entry : fs::recursive_directory_iterator(root.path()))
                                            fs::permissions(entry.path(), fs::perms::all);
                                        fs::permissions(root.path(), fs::perms::all);
                                        c.place(root.onHost("/data"));
                                    },
                                .startNow = false,
                                .launcher = *launcher});
        service.start();
        EXPECT_EQ(service.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,") << c.what;
        std::string line = c.line;
        line.replace(line.find("<drive>"), 7, service.root().onHost("/data/UserData"));
        std::string log = service.log();
        const auto said = std::ranges::count_if(
            support::takeLinesOf(log), [&](const std::string& printed) { return printed.ends_with("]:" + line); });
        EXPECT_EQ(said, 1) << c.what << "\n" << service.log();
        EXPECT_NE(service.run("MMEM:STOR:STAT \"INT:/a.sta\"").errors, std::vector<int>{}) << c.what;
        service.kill();
        fs::permissions(service.root().onHost("/data"), fs::perms::owner_all, fs::perm_options::add);
    }
}

} // namespace
