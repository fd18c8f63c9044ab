// Starts that cannot work, tried from outside as an administrator would: each ends at once with its one line.
#include "system/service_test.h"

#include "system/other_user.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The identity of each file below the folder, and when it last changed.
std::map<std::string, std::pair<ino_t, std::int64_t>> filesBelow(const std::string& folder) {
    std::map<std::string, std::pair<ino_t, std::int64_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        files[entry.path()] = {status.st_ino, status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
    }
    return files;
}

/// Launches the service and gives all that it printed, with its exit status, once it has ended by itself. A start
/// that goes on says so before it makes anything: then it is stopped, and the status is none.
std::pair<std::string, std::optional<int>> outcomeOfStart(RunningService& service) {
    service.launch();
    for (;;) {
        const std::string log = service.log();
        if (log.find("Business is Starting") != std::string::npos) {
            ::kill(service.pid(), SIGKILL);
            service.awaitExit();
            return {"(it started) " + log.substr(0, 500), std::nullopt};
        }
        if (log.find("harrowmere_service: ") != std::string::npos) {
            const int status = service.awaitExit();
            return {service.log(), status};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct Row {
    std::map<std::string, std::string> settings; ///< an empty value unsets the variable
    std::vector<std::string> empty;              ///< given an empty value, over the fixture's own
    std::string line;                            ///< after "harrowmere_service: "
};

/// Where the trace would be: a start that cannot work makes nothing here or below its root.
void expectEachEndsWithItsLineAlone(const std::vector<Row>& rows, const std::vector<std::string>& launcher = {}) {
    for (const Row& row : rows) {
        const support::TempRoot outside;
        // The trace's folder is checked first, so the user that starts the service must be able to write there.
        if (!launcher.empty())
            fs::permissions(outside.path(), fs::perms::all);
        support::ServiceOptions options{.settings = row.settings, .startNow = false};
        options.settings.emplace("HARROWMERE_TRACE", outside.onHost("/trace"));
        options.launcher = launcher;
        if (!row.empty.empty())
            options.launcher.emplace_back("env");
        for (const std::string& name : row.empty)
            options.launcher.push_back(name + "=");
        RunningService service(options);
        const auto root = filesBelow(service.root().path());
        const auto [printed, status] = outcomeOfStart(service);
        EXPECT_EQ(printed, "harrowmere_service: " + row.line + "\n");
        EXPECT_NE(status.value_or(0), 0) << row.line;
        EXPECT_EQ(filesBelow(service.root().path()), root) << row.line;
        EXPECT_EQ(filesBelow(outside.path()), decltype(root){}) << row.line;
    }
}

TEST(RefusedSetting, AnEmptyValueIsRefusedForEveryVariable) {
    const std::pair<const char*, const char*> unset[] = {
        {"HARROWMERE_ROOT", "\"/\""},       {"HARROWMERE_CARDS", "the real SPI device"},
        {"HARROWMERE_DELAY_SCALE", "1"},    {"HARROWMERE_BIND", "all addresses"},
        {"HARROWMERE_SCPI_PORT", "5025"},   {"HARROWMERE_LOCAL_PORT", "55155"},
        {"HARROWMERE_VXI_PORT", "20712"},   {"HARROWMERE_UI_PORT", "8888"},
        {"HARROWMERE_BEEPER_PORT", "7777"}, {"HARROWMERE_FACTORY_PASSWORD", "none, which refuses every attempt"},
        {"HARROWMERE_TRACE", "no trace"},
    };
    std::vector<Row> rows;
    for (const auto& [name, meaning] : unset)
        rows.push_back({{}, {name}, std::string(name) + " cannot be \"\": it is empty: leave it unset for " + meaning});
    expectEachEndsWithItsLineAlone(rows);
}

TEST(RefusedSetting, ShowsTheValueAsItWasRead) {
    const std::string port = ": it must be a port from 1 to 65535";
    expectEachEndsWithItsLineAlone({
        {{{"HARROWMERE_SCPI_PORT", " 5025"}}, {}, "HARROWMERE_SCPI_PORT cannot be \" 5025\"" + port},
        {{{"HARROWMERE_VXI_PORT", "5025 "}}, {}, "HARROWMERE_VXI_PORT cannot be \"5025 \"" + port},
        {{{"HARROWMERE_UI_PORT", "\"8888\""}}, {}, R"(HARROWMERE_UI_PORT cannot be "\"8888\"")" + port},
        {{{"HARROWMERE_CARDS", "3,4\n"}},
         {},
         R"(HARROWMERE_CARDS cannot be "3,4\n": it must be "none" or slots from 1 to 4, each named once, such as "3,4")"},
        // A no-break space and a tab, as a copy from a document may bring.
        {{{"HARROWMERE_DELAY_SCALE", "\u00a00\t"}},
         {},
         R"(HARROWMERE_DELAY_SCALE cannot be "\u00a00\t": it must be a number from 0 to 1000)"},
        {{{"HARROWMERE_BIND", "127.0.0.1\r"}},
         {},
         R"(HARROWMERE_BIND cannot be "127.0.0.1\r": it must be an IPv4 address, such as 127.0.0.1)"},
    });
}

TEST(RefusedSetting, APortGivenTwiceNamesBothVariables) {
    const std::string differ = ", and the five ports must all differ";
    expectEachEndsWithItsLineAlone({
        {{{"HARROWMERE_SCPI_PORT", "45025"}, {"HARROWMERE_VXI_PORT", "45025"}},
         {},
         "HARROWMERE_VXI_PORT cannot be \"45025\": HARROWMERE_SCPI_PORT gives port 45025 too" + differ},
        {{{"HARROWMERE_SCPI_PORT", "45030"}, {"HARROWMERE_LOCAL_PORT", "045030"}},
         {},
         "HARROWMERE_LOCAL_PORT cannot be \"045030\": HARROWMERE_SCPI_PORT gives port 45030 too" + differ},
        {{{"HARROWMERE_LOCAL_PORT", "45026"}, {"HARROWMERE_UI_PORT", "45026"}},
         {},
         "HARROWMERE_UI_PORT cannot be \"45026\": HARROWMERE_LOCAL_PORT gives port 45026 too" + differ},
        {{{"HARROWMERE_UI_PORT", "45027"}, {"HARROWMERE_BEEPER_PORT", "45027"}},
         {},
         "HARROWMERE_BEEPER_PORT cannot be \"45027\": HARROWMERE_UI_PORT gives port 45027 too" + differ},
        {{{"HARROWMERE_SCPI_PORT", ""}, {"HARROWMERE_BEEPER_PORT", "5025"}},
         {},
         "HARROWMERE_BEEPER_PORT cannot be \"5025\": port 5025 is the default of HARROWMERE_SCPI_PORT, which is "
         "unset" +
             differ},
        {{{"HARROWMERE_SCPI_PORT", "20712"}, {"HARROWMERE_VXI_PORT", ""}},
         {},
         "HARROWMERE_SCPI_PORT cannot be \"20712\": port 20712 is the default of HARROWMERE_VXI_PORT, which is unset" +
             differ},
    });
}

TEST(RefusedSetting, AFactoryPasswordThatNoCommandCanCarryIsShownWithoutWhatItMayHold) {
    const std::string rule =
        ": SYSTem:FACTory:ENTer? cannot carry it as it stands: a password has 1 to 13 bytes, no "
        "line feed, no blank or control character at either end, no ';' or ',' outside quotes or "
        "parentheses, and no broken block after a '#' first (each byte but these, the quotes and the "
        "parentheses is shown as *, to keep the password out of the log)";
    const std::pair<std::string, std::string> cases[] = {
        {"open;sesame", "****;******"},
        {"open,sesame", "****,******"},
        {"opensesame ", "********** "},
        {" opensesame", " **********"},
        {"opensesame\t", "**********\\t"},
        {"open\nsesame", "****\\n******"},
        {"\"open\nsesame\"", "\\\"****\\n******\\\""},
        // A quote that nothing closes guards nothing; a '#' and a digit first begin a block, here cut short.
        {"\"open;sesame", "\\\"****;******"},
        {"#5open", "#*****"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", std::string(14, '*')},
    };
    std::vector<Row> rows;
    for (const auto& [password, shown] : cases)
        rows.push_back(
            {{{"HARROWMERE_FACTORY_PASSWORD", password}},
             {},
             std::string("HARROWMERE_FACTORY_PASSWORD cannot be \"").append(shown).append("\"").append(rule)});
    expectEachEndsWithItsLineAlone(rows);
}

TEST(RefusedSetting, AnAddressToBindToIsOneThatAnInterfaceHoldsAsItsOwn) {
    expectEachEndsWithItsLineAlone({
        {{{"HARROWMERE_BIND", "224.0.0.1"}},
         {},
         "HARROWMERE_BIND cannot be \"224.0.0.1\": it is a multicast address, to which no client can connect"},
        {{{"HARROWMERE_BIND", "255.255.255.255"}},
         {},
         "HARROWMERE_BIND cannot be \"255.255.255.255\": it is a broadcast address, to which no client can connect"},
        {{{"HARROWMERE_BIND", "127.255.255.255"}},
         {},
         "HARROWMERE_BIND cannot be \"127.255.255.255\": it is a broadcast address, to which no client can connect"},
        // Of a private network, and of no interface that the test's own network has.
        {{{"HARROWMERE_BIND", "10.255.255.1"}},
         {},
         "HARROWMERE_BIND cannot be \"10.255.255.1\": no interface of this machine holds it"},
    });
}

/// The first folder that cannot be made is the reason, not the missing ones below it.
TEST(RefusedSetting, ARootThatCannotBeWrittenSaysWhy) {
    const auto launcher = asAUserWhomModesBind();
    if (!launcher)
        GTEST_SKIP() << "no user but the superuser to start the service as";
    const support::TempRoot folder;
    const std::string root = folder.onHost("/locked");
    fs::create_directory(root);
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(root,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    expectEachEndsWithItsLineAlone({{{{"HARROWMERE_ROOT", root}},
                                     {},
                                     "HARROWMERE_ROOT cannot be \"" + root + "\": cannot create the folder of " + root +
                                         "/tarvo/run/harrowmere_service.pid: Permission denied"}},
                                   *launcher);
    fs::permissions(root, fs::perms::owner_all);
}

/// Roots that the start can reach but that cannot take the pid file or the instrument's files, as the modes of their
/// folders have it. Each is refused before anything is made in it: before, a start made `tarvo/run` and its pid file
/// and left them there.
TEST(RefusedSetting, ARootThatCannotTakeTheServicesFilesIsRefusedBeforeAnythingIsMadeInIt) {
    const auto launcher = asAUserWhomModesBind();
    if (!launcher)
        GTEST_SKIP() << "no user but the superuser to start the service as";
    const support::TempRoot folder;
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    constexpr auto OPEN = fs::perms::all;
    constexpr auto READ_ONLY = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    constexpr auto SEARCH_ONLY = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const struct {
        const char* name;
        std::vector<std::pair<std::string, fs::perms>> folders; ///< below the root, outermost first
        fs::perms rootMode;
        std::string reason; ///< after the root and ": "
    } cases[] = {
        {"data", {{"/tarvo", OPEN}, {"/tarvo/data", READ_ONLY}}, OPEN, "cannot write to <root>/tarvo/data"},
        {"nodata", {{"/tarvo", READ_ONLY}, {"/tarvo/run", OPEN}}, OPEN, "cannot create <root>/tarvo/data"},
        {"run",
         {{"/tarvo", OPEN}, {"/tarvo/run", READ_ONLY}},
         OPEN,
         "cannot open <root>/tarvo/run/harrowmere_service.pid"},
        {"closed", {}, SEARCH_ONLY, "cannot open <root>/"},
    };
    std::vector<Row> rows;
    for (const auto& c : cases) {
        const std::string root = folder.onHost("/") + c.name;
        fs::create_directory(root);
        for (const auto& [below, mode] : c.folders)
            fs::create_directory(root + below);
        for (const auto& [below, mode] : c.folders)
            fs::permissions(root + below, mode);
        fs::permissions(root, c.rootMode);
        std::string reason = c.reason;
        reason.replace(reason.find("<root>"), 6, root);
        rows.push_back({{{"HARROWMERE_ROOT", root}},
                        {},
                        "HARROWMERE_ROOT cannot be \"" + root + "\": " + reason + ": Permission denied"});
    }
    const auto before = filesBelow(folder.path());
    expectEachEndsWithItsLineAlone(rows, *launcher);
    EXPECT_EQ(filesBelow(folder.path()), before);
    for (const auto& c : cases) {
        fs::permissions(folder.onHost("/") + c.name, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& [below, mode] : c.folders)
            fs::permissions(folder.onHost("/") + c.name + below, fs::perms::owner_all, fs::perm_options::add);
    }
}

/// A pid file that cannot be made as the kernel refuses it: `tarvo/run` on a file system mounted read-only, in the
/// service's own mount namespace.
TEST(RefusedSetting, APidFileOnAReadOnlyFileSystemNamesTheRoot) {
    const support::TempRoot folder;
    const std::string root = folder.onHost("/root");
    fs::create_directories(root + "/tarvo/run");
    fs::create_directories(root + "/tarvo/data");
    const std::string run = root + "/tarvo/run";
    if (std::system(("unshare --mount --propagation private sh -c 'mount --bind \"$0\" \"$0\" && mount -o "
                     "remount,bind,ro \"$0\"' " +
                     run + " 2>/dev/null")
                        .c_str()) != 0)
        GTEST_SKIP() << "this machine lets the tests mount nothing: that takes the superuser";
    expectEachEndsWithItsLineAlone({{{{"HARROWMERE_ROOT", root}},
                                     {},
                                     "HARROWMERE_ROOT cannot be \"" + root + "\": cannot open " + run +
                                         "/harrowmere_service.pid: Read-only file system"}},
                                   {"unshare", "--mount", "--propagation", "private", "sh", "-c",
                                    "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$@\"",
                                    run});
}

/// A step that the kernel refuses only when it is tried, here the data folder's: the refused start takes away what it
/// made for the root (the root itself, its `tarvo/run` and the pid file), and leaves a pid file that an earlier run
/// left as it found it.
TEST(RefusedSetting, WhatARefusedStartMadeItTakesAwayAgain) {
    if (std::system("strace -f -qq -o /dev/null -e inject=/^mkdir:error=EROFS true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no strace that may trace here";
    for (const bool isNew : {true, false}) {
        const support::TempRoot folder;
        const std::string root = folder.onHost("/new/root");
        if (!isNew) {
            fs::create_directories(root + "/tarvo/run");
            std::ofstream(root + "/tarvo/run/harrowmere_service.pid") << "12345\n";
        }
        const auto before = filesBelow(folder.path());
        // Each folder on the way is asked for by each folder that the start makes: a new root's pid file's folder,
        // then the data folder.
        const auto steps = std::ranges::count(root, '/') + 2;
        const std::string inject = "inject=/^mkdir:error=EROFS:when=" + std::to_string(isNew ? 2 * steps : steps);
        expectEachEndsWithItsLineAlone({{{{"HARROWMERE_ROOT", root}},
                                         {},
                                         "HARROWMERE_ROOT cannot be \"" + root + "\": cannot create " + root +
                                             "/tarvo/data: Read-only file system"}},
                                       {"strace", "-f", "-qq", "-o", "/dev/null", "-e", inject});
        EXPECT_EQ(filesBelow(folder.path()), before) << (isNew ? "a new root" : "a root of an earlier run");
        if (!isNew) {
            std::ostringstream text;
            text << std::ifstream(root + "/tarvo/run/harrowmere_service.pid").rdbuf();
            EXPECT_EQ(text.str(), "12345\n");
        }
    }
}

/// As the kernel answers each folder that the start makes on a file system mounted read-only.
TEST(RefusedSetting, ARootOnAReadOnlyFileSystemSaysSo) {
    const std::string inject = "inject=/^mkdir:error=EROFS";
    if (std::system(("strace -f -qq -o /dev/null -e " + inject + " true >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no strace that may trace here";
    const support::TempRoot folder;
    const std::string root = folder.onHost("/new");
    expectEachEndsWithItsLineAlone({{{{"HARROWMERE_ROOT", root}},
                                     {},
                                     "HARROWMERE_ROOT cannot be \"" + root + "\": cannot create the folder of " + root +
                                         "/tarvo/run/harrowmere_service.pid: Read-only file system"}},
                                   {"strace", "-f", "-qq", "-o", "/dev/null", "-e", inject});
}

/// Each password that the start takes can be entered, sent as it stands.
TEST(RefusedSetting, AStartThatCanWorkStillAnswers) {
    // Quotes and parentheses keep a ';' or ',' inside the parameter, and the parser ends it only at the line's end.
    for (const std::string password :
         {"open sesame", "\"a b\"", "x#(y'", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", "Thirteen-char", "#open",
          "#14a;b,", "\"open;sesame\"", "'a,b'", "(open;sesame)", "open(sesame", "open\tsesame", "open\x7fsesame"}) {
        RunningService service({.settings = {{"HARROWMERE_FACTORY_PASSWORD", password}}});
        EXPECT_EQ(service.ask("*IDN?").substr(0, 26), "TARVO TECHNOLOGIES,WX3512,");
        EXPECT_EQ(service.ask("SYST:FACT:ENT? " + password), "1") << password;
    }
}

} // namespace
