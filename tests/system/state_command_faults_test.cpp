// The state commands that meet one failed call of the operating system: what each of them replies is what it did, in
// the running service and after a restart alike.
#include "system/service_test.h"

#include "support/setup_record.h"

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int SLOT_COUNT = 6;
constexpr int DEFAULT_KILOHERTZ = 1; ///< what the default state holds

/// What the slots hold, as a user sees it: names, valid flags, the power-on recall and the frequency of each state.
struct Slots {
    std::array<std::string, SLOT_COUNT> names;
    std::array<bool, SLOT_COUNT> valid;
    bool recall = false;
    std::array<int, SLOT_COUNT> kilohertz; ///< of the state that a valid slot recalls
};

/// Slot k was saved at k + 2 kHz; slots 2 and 4 were renamed before, and slot 3 deleted after its save.
const Slots SAVED = {
    .names = {"AUTO_RECALL", "STATE_1", "Bench", "STATE_3", "Probe", "STATE_5"},
    .valid = {true, true, true, false, true, true},
    .recall = false,
    .kilohertz = {2, 3, 4, 5, 6, 7},
};

std::string frequencyReply(int kilohertz) {
    return "+" + std::to_string(kilohertz) + ".000000000000000E+03";
}

std::string catalogue(const Slots& slots) {
    std::string text;
    for (const std::string& name : slots.names)
        text.append(text.empty() ? "\"" : ",\"").append(name).append("\"");
    return text;
}

/// The data folder after the slots were filled as SAVED says, made once.
const support::TempRoot& savedRoot() {
    static const auto root = [] {
        auto saved = std::make_unique<support::TempRoot>();
        RunningService service;
        converse(service, {{"MEM:STAT:NAME 2,Bench"}, {"MEM:STAT:NAME 4,Probe"}});
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            const std::string number = std::to_string(slot);
            converse(service, {{"FREQ " + std::to_string(SAVED.kilohertz.at(slot) * 1000) + ";*SAV " + number}});
        }
        converse(service, {{"MEM:STAT:DEL 3"}, {"MEM:STAT:CAT?", catalogue(SAVED)}});
        service.kill();
        fs::create_directories(saved->onHost("/tarvo/data"));
        fs::copy(service.root().onHost("/tarvo/data"), saved->onHost("/tarvo/data"), fs::copy_options::recursive);
        return saved;
    }();
    return *root;
}

void copySavedRoot(const support::TempRoot& to) {
    fs::create_directories(to.onHost("/tarvo/data"));
    fs::copy(savedRoot().onHost("/tarvo/data"), to.onHost("/tarvo/data"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

/// strace, attached to threads of the service from construction to destruction.
class Tracer {
public:
    /// Attaches to each of `threads` of the process, or to every thread of it where `threads` is empty.
    Tracer(pid_t process, std::vector<pid_t> threads, std::vector<std::string> arguments)
        : m_process(process), m_threads(std::move(threads)) {
        const bool all = m_threads.empty();
        if (all)
            m_threads = threadsOf(process);
        std::vector<std::string> command = {"strace", "-qq"};
        if (all)
            command.insert(command.end(), {"-f", "-p", std::to_string(process)});
        for (const pid_t thread : all ? std::vector<pid_t>{} : m_threads)
            command.insert(command.end(), {"-p", std::to_string(thread)});
        std::ranges::move(arguments, std::back_inserter(command));
        std::vector<char*> argv;
        argv.reserve(command.size() + 1);
        for (std::string& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        ::posix_spawn_file_actions_init(&quiet);
        ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int error = ::posix_spawnp(&m_tracer, "strace", &quiet, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&quiet);
        if (error != 0) {
            m_tracer = 0;
            return;
        }
        // It may not attach, where ptrace is not allowed: then it ends.
        while (!std::ranges::all_of(m_threads, [&](pid_t thread) { return tracerOf(thread) == m_tracer; })) {
            int status = 0;
            if (::waitpid(m_tracer, &status, WNOHANG) == m_tracer) {
                m_tracer = 0;
                return;
            }
            std::this_thread::sleep_for(1ms);
        }
    }
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;
    ~Tracer() {
        if (m_tracer == 0)
            return;
        // It detaches on SIGINT; a thread that it has left is free to run on.
        ::kill(m_tracer, SIGINT);
        int status = 0;
        ::waitpid(m_tracer, &status, 0);
    }

    bool attached() const { return m_tracer != 0; }

private:
    static std::vector<pid_t> threadsOf(pid_t process) {
        std::vector<pid_t> threads;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(process) + "/task"))
            threads.push_back(std::stoi(task.path().filename()));
        return threads;
    }

    pid_t tracerOf(pid_t thread) const {
        std::ifstream status("/proc/" + std::to_string(m_process) + "/task/" + std::to_string(thread) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("TracerPid:"))
                return std::stoi(line.substr(line.find(':') + 1));
        }
        return 0;
    }

    pid_t m_process;
    std::vector<pid_t> m_threads;
    pid_t m_tracer = 0;
};

/// The thread that runs the commands: the one that looks into the root for a catalogue. None where strace cannot
/// attach to the service.
std::optional<pid_t> commandThread(RunningService& service) {
    const support::TempRoot output;
    const std::string log = output.onHost("/calls");
    {
        const Tracer tracer(service.pid(), {}, {"-e", "trace=newfstatat", "-o", log});
        if (!tracer.attached())
            return std::nullopt;
        service.run("MMEM:CAT?");
    }
    std::ifstream calls(log);
    for (std::string line; std::getline(calls, line);) {
        if (line.find(service.root().path()) != std::string::npos)
            return std::stoi(line);
    }
    throw std::runtime_error("no thread looked into the root");
}

/// One state command, the message that comes before it, and what it makes of the slots when it succeeds.
struct StateCommand {
    std::string_view message;
    std::string_view before;
    std::function<void(Slots&)> change;
    /// What the message before makes of the slots while the service runs, which the next start repairs.
    std::function<void(Slots&)> running = {};
    /// What the message before makes of the slots for good.
    std::function<void(Slots&)> setup = {};
};

const auto recallOn = [](Slots& slots) { slots.recall = true; };

const StateCommand COMMANDS[] = {
    {"MEM:STAT:NAME 1,NEWN", "", [](Slots& slots) { slots.names[1] = "NEWN"; }},
    {"MEM:STAT:DEL 4", "",
     [](Slots& slots) {
         slots.names[4] = "STATE_4";
         slots.valid[4] = false;
     }},
    // The state that the auto-save thread may write into slot 0 is the one that slot 0 holds.
    {"MEM:STAT:REC:AUTO ON", "*RCL 0", recallOn},
    {"*SAV 3", "FREQ 9000",
     [](Slots& slots) {
         slots.valid[3] = true;
         slots.kilohertz[3] = 9;
     }},
    // Slot 0 under another name, which the switch gives back its own, moving its file.
    {"MEM:STAT:REC:AUTO ON", "*RCL 0;:MEM:STAT:NAME 0,BENCH",
     [](Slots& slots) {
         slots.names[0] = "AUTO_RECALL";
         slots.recall = true;
     },
     [](Slots& slots) { slots.names[0] = "BENCH"; }},
    // Over the state of a valid slot, which is its only copy.
    {"*SAV 1", "FREQ 9000", [](Slots& slots) { slots.kilohertz[1] = 9; }},
    {"MEM:STAT:REC:AUTO OFF", "*RCL 0;:MEM:STAT:REC:AUTO ON", [](Slots& slots) { slots.recall = false; }, {}, recallOn},
};

/// What differs from `expected`: in the table and the recall switch, and with `recalled` in the states too.
std::string differences(RunningService& service, const Slots& expected, bool recalled) {
    std::ostringstream found;
    const auto compare = [&](std::string_view what, const std::string& message, const std::string& wanted) {
        const std::string reply = service.ask(message);
        if (reply != wanted)
            found << what << ' ' << reply << " (not " << wanted << "); ";
    };
    if (recalled)
        compare("power-on state", "FREQ?", frequencyReply(expected.recall ? expected.kilohertz[0] : DEFAULT_KILOHERTZ));
    compare("catalogue", "MEM:STAT:CAT?", catalogue(expected));
    compare("recall switch", "MEM:STAT:REC:AUTO?", expected.recall ? "1" : "0");
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const std::string number = std::to_string(slot);
        const size_t index = static_cast<size_t>(slot);
        compare("valid " + number, "MEM:STAT:VAL? " + number, expected.valid.at(index) ? "1 " : "0 ");
        if (recalled && expected.valid.at(index))
            compare("state " + number, "*RCL " + number + ";:FREQ?", frequencyReply(expected.kilohertz.at(index)));
    }
    service.client().takeErrors();
    return found.str();
}

/// Each file of the data folder with what it holds, but for the temporary files that each start removes.
std::map<std::string, std::string> dataFiles(const support::TempRoot& root) {
    std::map<std::string, std::string> files;
    for (const std::string& name : root.list("/tarvo/data")) {
        if (!name.starts_with(".replace-"))
            files.emplace(name, root.read("/tarvo/data/" + name));
    }
    return files;
}

/// One call of a kind failed on the thread that runs the command: its number among the calls of that kind made from the
/// command on.
struct Fault {
    std::string_view calls; ///< as strace names them
    int call;
    /// Every later call of the kind fails too, as on a storage that has gone bad or was remounted read-only after an
    /// error, so that what the command puts back after the first failure may fail as well.
    bool everyLater = false;
    /// A second kind, every call of which fails from its number on.
    std::string_view thenCalls = {};
    int thenCall = 0;

    bool lasts() const { return everyLater || !thenCalls.empty(); }
};

/// The strace options that trace and fail what the fault names.
std::vector<std::string> injections(const Fault& fault) {
    const auto inject = [](std::string_view calls, int call, bool later) {
        return "inject=" + std::string(calls) + ":error=EIO:when=" + std::to_string(call) + (later ? "+" : "");
    };
    std::vector<std::string> options = {"-o", "/dev/null",
                                        "-e", "trace=" + std::string(fault.calls),
                                        "-e", inject(fault.calls, fault.call, fault.everyLater)};
    if (!fault.thenCalls.empty()) {
        options[3] += "," + std::string(fault.thenCalls);
        options.insert(options.end(), {"-e", inject(fault.thenCalls, fault.thenCall, true)});
    }
    return options;
}

/// What became of one command that met a fault.
struct Run {
    std::vector<int> errors;
    std::string disagreement; ///< empty where the slots are what the reply said, or what the fault left
    std::string log;
    bool kept = false; ///< the command failed, and its change stayed made
};

/// Runs the command with the fault, then restarts the service. Nothing where strace cannot attach to the service.
///
/// A reply without an error means that the change is made, in the service and after a restart. One with an error
/// means that nothing changed, not even a byte of the data folder; only where the failure lasts may the change stay
/// made instead, or a save's new state stay in its file, as the log then says, and the service must then answer as the
/// next start does. Either way no file that was there before loses what it held, unless what stays replaced it.
std::optional<Run> runWith(const StateCommand& command, Fault fault) {
    RunningService service({.prepare = copySavedRoot});
    if (!command.before.empty())
        service.run(command.before);
    const auto files = dataFiles(service.root());
    const auto thread = commandThread(service);
    if (!thread)
        return std::nullopt;
    {
        const Tracer tracer(service.pid(), {*thread}, injections(fault));
        if (!tracer.attached())
            return std::nullopt;
        service.client().run(command.message);
    }
    Run run{service.client().takeErrors(), "", "", false};
    Slots unchanged = SAVED;
    if (command.setup)
        command.setup(unchanged);
    Slots changed = unchanged;
    command.change(changed);
    const auto whileRunning = [&](bool change) {
        Slots slots = unchanged;
        if (command.running)
            command.running(slots);
        if (change)
            command.change(slots);
        return slots;
    };

    if (run.errors.empty()) {
        run.disagreement = differences(service, whileRunning(true), false);
    } else if (fault.lasts() && differences(service, whileRunning(false), false) != "") {
        run.kept = true;
        run.disagreement = differences(service, whileRunning(true), false);
    } else {
        run.disagreement = differences(service, whileRunning(false), false);
    }
    // A state file that not even a rename could put back holds the new state, as the log says: the slots keep their
    // flags, and a valid one recalls that state.
    const bool stateStays = !run.errors.empty() && service.log().find("the new state stays") != std::string::npos;
    if (stateStays)
        unchanged.kilohertz = changed.kilohertz;
    if (!run.errors.empty() && !run.kept && !stateStays) {
        const auto now = dataFiles(service.root());
        std::string changes;
        for (const auto& [name, content] : files) {
            const auto found = now.find(name);
            if (found == now.end() || found->second != content)
                changes += " " + name;
        }
        // Where the failure lasts, a file that a removal could not take away again may stay beside the others.
        for (const auto& [name, content] : now) {
            if (!fault.lasts() && !files.contains(name))
                changes += " " + name;
        }
        if (!changes.empty())
            run.disagreement += "the data folder changed:" + changes + "; ";
    }
    service.kill();
    service.start();
    if (const std::string later = differences(service, run.errors.empty() || run.kept ? changed : unchanged, true);
        !later.empty())
        run.disagreement += "after a restart: " + later;
    run.log = service.log();
    if (run.kept && run.log.find("stays") == std::string::npos)
        run.disagreement += "the log does not say that the change stays made; ";
    return run;
}

std::string_view reply(const Run& run) {
    return run.errors.empty() ? "no error" : "an error";
}

/// The calls that `message` makes on the thread that runs it, as strace shows them with the paths of their descriptors.
/// Nothing where strace cannot attach to the service.
std::optional<std::vector<std::string>> callsOf(RunningService& service, std::string_view message) {
    const auto thread = commandThread(service);
    if (!thread)
        return std::nullopt;
    const support::TempRoot output;
    const std::string log = output.onHost("/calls");
    {
        const Tracer tracer(
            service.pid(), {*thread},
            {"-y", "-o", log, "-e",
             "trace=openat,newfstatat,flock,ftruncate,fsync,rename,renameat,renameat2,unlink,unlinkat"});
        if (!tracer.attached())
            return std::nullopt;
        service.client().run(message);
    }
    std::vector<std::string> lines;
    std::ifstream calls(log);
    for (std::string line; std::getline(calls, line);)
        lines.push_back(line);
    return lines;
}

/// The calls of a command as runWith() makes it meet them.
std::optional<std::vector<std::string>> callsOf(const StateCommand& command) {
    RunningService service({.prepare = copySavedRoot});
    if (!command.before.empty())
        service.run(command.before);
    return callsOf(service, command.message);
}

/// One step of a command, told by what its call shows rather than by its place among the command's calls, which
/// changes with the code: the first call of the kind `calls` whose line shows `shows`, after the first call that shows
/// `after`, where that is given.
struct StepOf {
    std::string_view calls; ///< as strace names them
    std::string_view shows;
    std::string_view after = {};
};

/// The step's number among the calls of its kind; it fails the test where the command does not take the step.
int numberOf(const std::vector<std::string>& lines, const StepOf& step) {
    const auto isOfKind = [&](const std::string& line) {
        const std::string name = line.substr(0, line.find('('));
        for (size_t start = 0; start <= step.calls.size();) {
            const size_t end = std::min(step.calls.find(',', start), step.calls.size());
            if (step.calls.substr(start, end - start) == name)
                return true;
            start = end + 1;
        }
        return false;
    };
    bool reached = step.after.empty();
    int number = 0;
    for (const std::string& line : lines) {
        const bool ofKind = isOfKind(line);
        number += ofKind ? 1 : 0;
        if (reached && ofKind && line.find(step.shows) != std::string::npos)
            return number;
        reached = reached || line.find(step.after) != std::string::npos;
    }
    ADD_FAILURE() << "no " << step.calls << " shows " << step.shows << " after " << step.after;
    return 0;
}

/// The steps that the tests below fail: the rename of the new table into its place, the sync of the folder after it,
/// which opens the folder first, and the sync of the folder after the rename of a state file.
const StepOf TABLE_RENAME = {"rename,renameat,renameat2", "memory.ini\")"};
const StepOf TABLE_FOLDER_OPEN = {"openat", "O_DIRECTORY", "memory.ini\")"};
const StepOf TABLE_FOLDER_SYNC = {"fsync", "data>)", "memory.ini\")"};
const StepOf STATE_FOLDER_SYNC = {"fsync", "data>)", ".sta\")"};

/// The number of the step among the command's calls of its kind. Nothing where strace cannot attach to the service.
std::optional<int> numberOf(const StateCommand& command, const StepOf& step) {
    const auto lines = callsOf(command);
    return lines ? std::optional(numberOf(*lines, step)) : std::nullopt;
}

/// Each of these was reported as done with the state lost, or as failed with the change made on the disk.
TEST(StateCommandFaults, OneFailedCallLeavesAllAsTheReplySays) {
    const struct {
        const StateCommand& command;
        StepOf step;
        std::string_view what;
    } rows[] = {
        {COMMANDS[0], {"newfstatat", "STATE_1.sta\""}, "the look at the slot's file fails"},
        {COMMANDS[1], TABLE_FOLDER_SYNC, "the folder cannot be synced once the new table is in place"},
        {COMMANDS[2], TABLE_FOLDER_SYNC, "the same, for the table that the switch changes"},
        {COMMANDS[3], TABLE_FOLDER_SYNC, "the same, for the table that records the save"},
    };
    for (const auto& row : rows) {
        const auto call = numberOf(row.command, row.step);
        const auto run = call ? runWith(row.command, {row.step.calls, *call}) : std::nullopt;
        if (!run)
            GTEST_SKIP() << "strace cannot attach to the service here";
        EXPECT_EQ(run->errors, std::vector<int>{-250}) << row.command.message << ": " << row.what;
        EXPECT_EQ(run->disagreement, "") << row.command.message << ": " << row.what << ", with " << reply(*run);
    }
}

/// The name was stored on its own before the switch, whose failure then left slot 0 renamed and its file moved.
TEST(StateCommandFaults, ASwitchThatFailsLeavesSlotZeroTheNameItHad) {
    for (int call = 1; call <= 7; ++call) {
        const auto run = runWith(COMMANDS[4], {"fsync", call});
        if (!run)
            GTEST_SKIP() << "strace cannot attach to the service here";
        EXPECT_EQ(run->disagreement, "") << "fsync #" << call << " failed, with " << reply(*run);
    }
}

/// A table that is in place and cannot be put back either stays, and the running service says what it says.
TEST(StateCommandFaults, WhereNothingCanBePutBackTheServiceKeepsWhatTheDiskHolds) {
    // The sync of the folder that holds the new table fails, and so does every rename after that of the table, which
    // would put the old one back.
    for (const StateCommand& command : {COMMANDS[1], COMMANDS[3]}) {
        const auto lines = callsOf(command);
        const auto run = lines ? runWith(command, {TABLE_FOLDER_SYNC.calls, numberOf(*lines, TABLE_FOLDER_SYNC), false,
                                                   TABLE_RENAME.calls, numberOf(*lines, TABLE_RENAME) + 1})
                               : std::nullopt;
        if (!run)
            GTEST_SKIP() << "strace cannot attach to the service here";
        EXPECT_EQ(run->errors, std::vector<int>{-250}) << command.message;
        EXPECT_TRUE(run->kept) << command.message;
        EXPECT_EQ(run->disagreement, "") << command.message;
        EXPECT_THAT(run->log, testing::HasSubstr("Cannot put back the slot table")) << command.message;
    }
}

/// A failure that lasts from one call on, as on a storage that went bad: what the command put back took the new table
/// for the old one where it could not read it, and removed the file that the table on the disk still named; and a save
/// that failed after its file was replaced could not write the old state back. Whichever of the command's calls fails
/// first, the reply, the service and the next start agree, and a command that fails has changed nothing: the steps that
/// put back take a rename alone, which such a storage still allows here.
TEST(StateCommandFaults, AFailureThatLastsLeavesAllAsTheReplySays) {
    // Around the calls at which the putting back failed: the sync of the folder after the rename of the table, which
    // opens the folder, and after that of the state file; and the removal of the old file of a rename.
    const struct {
        const StateCommand& command;
        StepOf step;
        int earlier; ///< the failure begins at as many calls of its kind before the step as this, at the earliest
        int later;   ///< and at as many after it as this, at the latest
    } rows[] = {
        {COMMANDS[0], TABLE_FOLDER_OPEN, 2, 0},
        {COMMANDS[1], TABLE_FOLDER_OPEN, 2, 0},
        {COMMANDS[6], TABLE_FOLDER_OPEN, 2, 0},
        {COMMANDS[3], TABLE_FOLDER_OPEN, 2, 0},
        {COMMANDS[3], STATE_FOLDER_SYNC, 1, 1},
        {COMMANDS[5], STATE_FOLDER_SYNC, 1, 1},
        {COMMANDS[0], {"unlink,unlinkat", "STATE_1.sta\""}, 0, 0},
    };
    for (const auto& row : rows) {
        const auto step = numberOf(row.command, row.step);
        if (!step)
            GTEST_SKIP() << "strace cannot attach to the service here";
        for (int call = *step - row.earlier; call <= *step + row.later; ++call) {
            const auto run = runWith(row.command, {row.step.calls, call, true});
            if (!run)
                GTEST_SKIP() << "strace cannot attach to the service here";
            const std::string what = std::string(row.command.message) + ", every " + std::string(row.step.calls) +
                                     " from #" + std::to_string(call);
            EXPECT_EQ(run->errors, std::vector<int>{-250}) << what;
            EXPECT_EQ(run->disagreement, "") << what;
            EXPECT_FALSE(run->kept) << what;
        }
    }
}

/// A factory date whose setup record could not be written stayed the date until the next start, with no error: the
/// date, the record and what a restart reads are what they were.
TEST(StateCommandFaults, AFactoryDateThatCannotBeRecordedChangesNothing) {
    const struct {
        bool existed;
        int failedSync; ///< each sync of the command in turn: of the old record's copy where there is one, of the new
                        ///< record, of its folder after the rename
    } cases[] = {{true, 1}, {true, 2}, {true, 3}, {false, 1}, {false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "existed: " << c.existed << ", failed sync: " << c.failedSync);
        RunningService service;
        if (c.existed)
            converse(service, {{"SYST:CALT:FAC 2026-01-02"}});
        const std::string date = service.ask("SYST:CALT?");
        const fs::path file = service.root().onHost("/tarvo/data/setup.stp");
        const auto record = [&] { return fs::exists(file) ? support::readSetupText(service.root()) : "no record"; };
        const std::string before = record();
        const auto thread = commandThread(service);
        if (!thread)
            GTEST_SKIP() << "strace cannot attach to the service here";
        {
            const Tracer tracer(service.pid(), {*thread},
                                {"-o", "/dev/null", "-e", "trace=fsync", "-e",
                                 "inject=fsync:error=EIO:when=" + std::to_string(c.failedSync)});
            if (!tracer.attached())
                GTEST_SKIP() << "strace cannot attach to the service here";
            service.client().run("SYST:CALT:FAC 2031-02-03");
        }
        EXPECT_EQ(service.client().takeErrors(), std::vector<int>{-250});
        converse(service, {{"SYST:CALT?", date}});
        EXPECT_EQ(record(), before);
        service.restart();
        converse(service, {{"SYST:CALT?", date}});
    }
}

/// Where the old record cannot be put back either, the new one stays on the storage, and the date that the service
/// answers is the one that the next start reads.
TEST(StateCommandFaults, AFactoryDateWhoseOldRecordCannotBePutBackIsTheDateOfTheRecordThatStays) {
    RunningService service;
    converse(service, {{"SYST:CALT:FAC 2026-01-02"}});
    const auto thread = commandThread(service);
    if (!thread)
        GTEST_SKIP() << "strace cannot attach to the service here";
    {
        // The third sync is the folder's after the new record's rename; the second rename would put the old one back.
        const Tracer tracer(service.pid(), {*thread},
                            {"-o", "/dev/null", "-e", "trace=fsync,rename", "-e", "inject=fsync:error=EIO:when=3", "-e",
                             "inject=rename:error=EIO:when=2+"});
        if (!tracer.attached())
            GTEST_SKIP() << "strace cannot attach to the service here";
        service.client().run("SYST:CALT:FAC 2031-02-03");
    }
    EXPECT_EQ(service.client().takeErrors(), std::vector<int>{-250});
    EXPECT_THAT(service.log(), testing::HasSubstr("Cannot put back the setup record: the change stays made"));
    converse(service, {{"SYST:CALT?", "2031-02-03"}});
    service.restart();
    converse(service, {{"SYST:CALT?", "2031-02-03"}});
}

/// The old file of a rename that could not be removed stayed beside the new one under a reply without an error; as
/// slot 0's AUTO_RECALL.sta, the next start recalled it, older than what the automatic save had kept since.
TEST(StateCommandFaults, ARenameWhoseOldFileStaysIsUndone) {
    const auto stateIn = [](RunningService& service, std::string_view name, int hertz) {
        const std::string path = "/tarvo/data/" + std::string(name) + ".sta";
        return service.root().has(path) && service.root().read(path).find("Frequency Value = " + std::to_string(hertz) +
                                                                          "000000\n") != std::string::npos;
    };
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int round = 0; round < 100 && !done(); ++round)
            std::this_thread::sleep_for(100ms);
        return done();
    };
    RunningService service;
    service.run("FREQ 7777;:MEM:STAT:REC:AUTO ON");
    ASSERT_TRUE(waitFor([&] { return stateIn(service, "AUTO_RECALL", 7777); }));
    service.run("FREQ 8888");
    const auto thread = commandThread(service);
    if (!thread)
        GTEST_SKIP() << "strace cannot attach to the service here";
    const support::TempRoot output;
    {
        // The first removal is that of the old file, once the new table is stored.
        const Tracer tracer(service.pid(), {*thread},
                            {"-o", output.onHost("/calls"), "-e", "trace=unlink,unlinkat", "-e",
                             "inject=unlink,unlinkat:error=EIO:when=1"});
        if (!tracer.attached())
            GTEST_SKIP() << "strace cannot attach to the service here";
        service.client().run("MEM:STAT:NAME 0,ZERO");
    }
    const std::string calls = output.read("/calls");
    EXPECT_THAT(calls.substr(0, calls.find('\n')), testing::HasSubstr("/tarvo/data/AUTO_RECALL.sta\")"));
    EXPECT_EQ(service.client().takeErrors(), std::vector<int>{-250});
    EXPECT_EQ(service.ask("MEM:STAT:NAME? 0"), "\"AUTO_RECALL\"");
    EXPECT_FALSE(service.root().has("/tarvo/data/ZERO.sta"));
    ASSERT_TRUE(waitFor([&] { return stateIn(service, "AUTO_RECALL", 8888); }));
    service.kill();
    service.start();
    EXPECT_EQ(service.ask("FREQ?"), "+8.888000000000000E+03");
}

/// Told by the first channel's frequency, which is all that a store here changes.
std::string frequencyIn(const std::optional<std::string>& text) {
    if (!text)
        return "no file";
    const size_t line = text->find("Frequency Value = ");
    return line == std::string::npos ? "no frequency" : text->substr(line, text->find('\n', line) - line);
}

/// A store on a drive whose new file was already in place when the sync of its folder failed replied with an error and
/// left the new state in the file, also where every later sync failed, so that the old bytes could not be written
/// back; a look at the drive that failed was taken for a missing folder. It puts back what the file held, or takes away
/// the file that it made, and any failure of its calls is a storage error.
TEST(StateCommandFaults, AStoreOnADriveThatFailsLeavesTheFileAsItWas) {
    constexpr std::string_view FILE_ON_HOST = "/data/UserData/kept.sta";
    constexpr std::string_view STORE = "MMEM:STOR:STAT \"INT:/kept.sta\"";
    const StepOf folderSync = {"fsync", "UserData>)"};
    const StepOf driveLook = {"newfstatat", "/data\""};
    const StepOf folderLook = {"newfstatat", "/UserData\""};
    const struct {
        StepOf step;
        int later; ///< calls of its kind after the step
        bool everyLater;
    } faults[] = {
        // The sync of the new file comes just before the sync of its folder.
        {folderSync, -1, false},
        {folderSync, 0, false},
        {folderSync, -1, true},
        {folderSync, 0, true},
        // The drive is looked at twice, and so is the folder.
        {driveLook, 0, false},
        {driveLook, 1, false},
        {driveLook, 0, true},
        {folderLook, 1, true},
        {{"rename,renameat,renameat2", "kept.sta\")"}, 0, true},
    };
    const auto prepare = [&](RunningService& service, bool existed) {
        if (existed)
            service.run("FREQ 3000;:" + std::string(STORE));
        service.run("FREQ 9000");
    };
    for (const bool existed : {true, false}) {
        std::optional<std::vector<std::string>> lines;
        {
            RunningService service;
            prepare(service, existed);
            lines = callsOf(service, STORE);
        }
        if (!lines)
            GTEST_SKIP() << "strace cannot attach to the service here";
        for (const auto& row : faults) {
            const Fault fault = {row.step.calls, numberOf(*lines, row.step) + row.later, row.everyLater};
            const std::string what = std::string(existed ? "over a file, " : "a new file, ") +
                                     std::string(fault.calls) + " #" + std::to_string(fault.call) +
                                     (fault.everyLater ? " on" : "");
            RunningService service;
            prepare(service, existed);
            const fs::path file = service.root().onHost(FILE_ON_HOST);
            const std::optional<std::string> before =
                fs::exists(file) ? std::optional(service.root().read(FILE_ON_HOST)) : std::nullopt;
            ASSERT_EQ(before.has_value(), existed);
            const auto thread = commandThread(service);
            if (!thread)
                GTEST_SKIP() << "strace cannot attach to the service here";
            {
                const Tracer tracer(service.pid(), {*thread}, injections(fault));
                if (!tracer.attached())
                    GTEST_SKIP() << "strace cannot attach to the service here";
                service.client().run(STORE);
            }
            const std::vector<int> errors = service.client().takeErrors();
            const std::optional<std::string> after =
                fs::exists(file) ? std::optional(service.root().read(FILE_ON_HOST)) : std::nullopt;
            if (errors.empty()) {
                EXPECT_EQ(frequencyIn(after), "Frequency Value = 9000000000") << what;
            } else {
                EXPECT_EQ(errors, std::vector<int>{-250}) << what;
                EXPECT_TRUE(after == before)
                    << what << ": " << frequencyIn(after) << " (not " << frequencyIn(before) << ")";
            }
        }
    }
}

/// A temporary name that was made for a replacement and could not be claimed, since the look at it or its lock failed,
/// stayed as an empty file, even under a reply without an error; with every later look failing, under each of the 64
/// names. A replacement that gives up on a file that it made takes it away.
TEST(StateCommandFaults, ATemporaryFileThatCannotBeClaimedIsTakenAway) {
    // The claim of the first temporary name: its lock, then a look at the open file and one at the name.
    const StepOf lock = {"flock", ".replace-0>"};
    const StepOf look = {"newfstatat", ".replace-0>, \"\""};
    for (const std::string_view message : {"*SAV 1", "MMEM:STOR:STAT \"INT:/kept.sta\""}) {
        std::optional<std::vector<std::string>> lines;
        {
            RunningService service;
            lines = callsOf(service, message);
        }
        if (!lines)
            GTEST_SKIP() << "strace cannot attach to the service here";
        std::vector<Fault> faults;
        for (const bool everyLater : {false, true}) {
            faults.insert(faults.end(), {{lock.calls, numberOf(*lines, lock), everyLater},
                                         {look.calls, numberOf(*lines, look), everyLater},
                                         {look.calls, numberOf(*lines, look) + 1, everyLater}});
        }
        for (const Fault& fault : faults) {
            RunningService service;
            const auto thread = commandThread(service);
            if (!thread)
                GTEST_SKIP() << "strace cannot attach to the service here";
            {
                const Tracer tracer(service.pid(), {*thread}, injections(fault));
                if (!tracer.attached())
                    GTEST_SKIP() << "strace cannot attach to the service here";
                service.client().run(message);
            }
            service.client().takeErrors();
            for (const std::string_view folder : {"/tarvo/data", "/data/UserData"}) {
                const auto left = std::ranges::count_if(
                    service.root().list(folder), [](const std::string& name) { return name.starts_with(".replace-"); });
                EXPECT_EQ(left, 0) << message << ", " << fault.calls << " #" << fault.call
                                   << (fault.everyLater ? " on" : "") << ", in " << folder;
            }
        }
    }
}

/// What became of one command that was killed.
struct Kill {
    bool reached = false; ///< the command had not run to its end before the call
    /// Empty where the restarted service holds the slots as before or as after the command, and no temporary file
    std::string disagreement;
};

/// Runs the command with the service killed at its `call`th call of the kind `calls`, as by a power cut before that
/// step, and starts the service again. Nothing where strace cannot attach to the service.
std::optional<Kill> killedAt(const StateCommand& command, std::string_view calls, int call) {
    RunningService service({.prepare = copySavedRoot});
    if (!command.before.empty())
        service.run(command.before);
    const auto thread = commandThread(service);
    if (!thread)
        return std::nullopt;
    {
        const std::string kind(calls);
        const Tracer tracer(service.pid(), {*thread},
                            {"-o", "/dev/null", "-e", "trace=" + kind, "-e",
                             "inject=" + kind + ":signal=KILL:when=" + std::to_string(call)});
        if (!tracer.attached())
            return std::nullopt;
        try {
            service.client().run(command.message);
        } catch (const std::exception&) {
            // The connection ends with the service.
        }
    }
    // A service that is not killed soon after ran the command to its end without that call.
    bool ended = false;
    for (int wait = 0; wait < 300 && !ended; ++wait) {
        ended = ::waitpid(service.pid(), nullptr, WNOHANG) == service.pid();
        if (!ended)
            std::this_thread::sleep_for(10ms);
    }
    if (!ended)
        return Kill{};
    service.awaitExit();
    service.start();
    // The copies that the command made under temporary names go with the start.
    std::string left;
    for (const std::string& name : service.root().list("/tarvo/data")) {
        if (name.starts_with(".replace-"))
            left += "the start left " + name + "; ";
    }
    Slots before = SAVED;
    if (command.setup)
        command.setup(before);
    Slots after = before;
    command.change(after);
    const std::string asBefore = differences(service, before, true);
    if (asBefore.empty())
        return Kill{true, left};
    // The recalls of the first comparison may have been saved for power-on recall since.
    service.restart();
    const std::string asAfter = differences(service, after, true);
    return Kill{true,
                left + (asAfter.empty() ? "" : "neither as before (" + asBefore + ") nor as after (" + asAfter + ")")};
}

/// A power cut at any step of a command leaves each state where the table on the disk finds it: the restarted service
/// holds the slots as they were before the command or as the command makes them. Here at the steps where a state is
/// under two names, or the table and the files part.
TEST(StateCommandFaults, AKillAtAStepLeavesTheSlotsAsBeforeOrAsAfter) {
    const StateCommand renameFirst = {
        "MEM:STAT:NAME 0,ZERO", "*RCL 0;:MEM:STAT:REC:AUTO ON", [](Slots&) {}, {}, recallOn};
    const struct {
        const StateCommand& command;
        StepOf step;
    } rows[] = {
        // The new file is there, and the table still names the old one.
        {COMMANDS[0], TABLE_RENAME},
        // The table names the new file, and the old one is still there.
        {COMMANDS[0], {"unlink,unlinkat", "STATE_1.sta\""}},
        // The same for slot 0, whose old file is the one that the power-on recall reads.
        {renameFirst, {"unlink,unlinkat", "AUTO_RECALL.sta\""}},
        // The new state is in the file of a slot that the table does not yet say is valid, or that is valid already.
        {COMMANDS[3], TABLE_RENAME},
        {COMMANDS[5], TABLE_RENAME},
    };
    for (const auto& row : rows) {
        const auto call = numberOf(row.command, row.step);
        const auto kill = call ? killedAt(row.command, row.step.calls, *call) : std::nullopt;
        if (!kill)
            GTEST_SKIP() << "strace cannot attach to the service here";
        const std::string what = std::string(row.command.message) + ", killed at " + std::string(row.step.calls) +
                                 " #" + std::to_string(*call);
        EXPECT_TRUE(kill->reached) << what;
        EXPECT_EQ(kill->disagreement, "") << what;
    }
}

// Run by hand, with --gtest_also_run_disabled_tests: every command killed before each of its calls that change a file,
// then started again. It prints the kills after which the slots are neither as before nor as after, and their count.
TEST(StateCommandFaults, DISABLED_KillSweep) {
    std::vector<StateCommand> commands(std::begin(COMMANDS), std::end(COMMANDS));
    commands.push_back({"MEM:STAT:NAME 0,ZERO", "*RCL 0;:MEM:STAT:REC:AUTO ON", [](Slots&) {}, {}, recallOn});
    commands.push_back(
        {"*SAV 0", "*RCL 2;:MEM:STAT:REC:AUTO ON", [](Slots& slots) { slots.kilohertz[0] = 4; }, {}, recallOn});
    int runs = 0;
    int disagreeing = 0;
    for (const StateCommand& command : commands) {
        for (const std::string_view calls :
             {"openat", "write", "ftruncate", "fsync", "rename,renameat,renameat2", "unlink,unlinkat"}) {
            for (int call = 1;; ++call) {
                const auto kill = killedAt(command, calls, call);
                if (!kill)
                    GTEST_SKIP() << "strace cannot attach to the service here";
                if (!kill->reached)
                    break;
                ++runs;
                if (!kill->disagreement.empty()) {
                    ++disagreeing;
                    std::cout << command.message << " after " << command.before << ", killed at " << calls << " #"
                              << call << ": " << kill->disagreement << std::endl;
                }
            }
        }
    }
    std::cout << disagreeing << " of " << runs << " kills disagree" << std::endl;
}

/// The kinds of call that these commands make, or may make, on the thread that runs them.
constexpr std::string_view CALL_KINDS[] = {
    "openat",          "newfstatat", "pread64", "ftruncate", "write", "fsync", "fdatasync", "rename,renameat,renameat2",
    "unlink,unlinkat", "linkat",     "flock",
};
constexpr int CALLS_TRIED = 6;

// Run by hand, with --gtest_also_run_disabled_tests: every command with each of its first calls of each kind failed
// once, and failed from that call on. It prints the runs in which the reply and the slots disagree, and their count.
TEST(StateCommandFaults, DISABLED_Sweep) {
    int runs = 0;
    int failed = 0;
    int kept = 0;
    int disagreeing = 0;
    for (const StateCommand& command : COMMANDS) {
        for (const std::string_view calls : CALL_KINDS) {
            for (int call = 1; call <= CALLS_TRIED; ++call) {
                for (const bool everyLater : {false, true}) {
                    const auto run = runWith(command, {calls, call, everyLater});
                    if (!run)
                        GTEST_SKIP() << "strace cannot attach to the service here";
                    ++runs;
                    failed += run->errors.empty() ? 0 : 1;
                    kept += run->kept ? 1 : 0;
                    if (!run->disagreement.empty()) {
                        ++disagreeing;
                        std::cout << command.message << ", " << calls << " #" << call << (everyLater ? " on" : "")
                                  << ", " << reply(*run) << ": " << run->disagreement << std::endl;
                    }
                }
            }
        }
    }
    std::cout << disagreeing << " of " << runs << " runs (" << failed << " with an error, " << kept
              << " of them with the change kept) disagree with their reply" << std::endl;
}

} // namespace
