// The MMEMory commands: drives, catalogues, folders, and the user's waveform, sequence and state files.
#include "support/bytes.h"
#include "system/service_test.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <regex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using support::block;
using support::bytesOf;
using support::repeated;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

/// A file command, the front-panel lines that it sends and the error rows that it queues.
struct Operation {
    std::string message;
    Lines panel;
    // Left empty for a command that must succeed, because the whole list of queued rows is
    // compared with it.
    std::vector<int> errors = {};
};

// Puts `lines` between the start line, ending in 0, and the end line, ending in 1. For example,
// during("1519", {"301 2442"}) gives "202 302 1519 0", "301 2442", "202 302 1519 1". Since the
// result is again a list of lines, calls can be nested, as in moving(copying()).
Lines during(const std::string& progress, Lines lines = {}) {
    lines.insert(lines.begin(), "202 302 " + progress + " 0");
    lines.push_back("202 302 " + progress + " 1");
    return lines;
}

Lines copying(Lines lines = {}) {
    return during("1519", std::move(lines));
}
Lines deleting(Lines lines = {}) {
    return during("1521", std::move(lines));
}
Lines moving(Lines lines = {}) {
    return during("1528", std::move(lines));
}

// Fixture that drives the service through its commands and checks the outcome directly in the file
// system of its root. The helpers take paths relative to the user's folder, so put("wave/a.arb")
// makes what a command calls INT:/wave/a.arb.
class MassMemory : public ServiceTest {
protected:
    // The default content is one byte long, which is why so many catalogue items in these tests
    // end in ",1".
    void put(const std::string& file, std::string_view content = "x") { service.root().write(USER + file, content); }
    std::string contentOf(const std::string& file) { return service.root().read(USER + file); }
    Lines namesIn(const std::string& folder = "") { return service.root().list(USER + folder); }
    // Needed for what TempRoot is not asked to do here: links, sparse files, and folders without
    // content.
    fs::path onHost(const std::string& file) { return service.root().onHost(USER + file); }

    /// Gives the front-panel lines of a file command, which answers nothing and queues `errors`.
    Lines runQuietly(const std::string& message, const std::vector<int>& errors = {}) {
        const Outcome outcome = service.run(message);
        EXPECT_THAT(outcome.replies, IsEmpty()) << message;
        EXPECT_EQ(outcome.errors, errors) << message;
        // The panel lines are handed back unchecked. A test that ignores the result checks replies
        // and errors alone, while perform compares the lines too.
        return outcome.panel;
    }

    // The operations run in order on one service, so a later row may depend on the files, folders
    // or current folder that an earlier one left. The panel lines must match exactly, which also
    // proves that no extra warning was sent.
    void perform(const std::vector<Operation>& operations) {
        for (const Operation& operation : operations)
            EXPECT_EQ(runQuietly(operation.message, operation.errors), operation.panel) << operation.message;
    }

    /// The items of a catalogue, without their quotes, once its header and commas have been checked.
    Lines catalog(const std::string& query) {
        const std::string reply = service.ask(query);
        // An empty catalogue has no quote at all. find then gives npos, min turns that into the
        // length of the reply, the whole reply is checked as the header, and the loop below does
        // not run.
        const size_t first = std::min(reply.find(",\""), reply.size());
        EXPECT_TRUE(std::regex_match(reply.substr(0, first), std::regex("[0-9]+,[1-9][0-9]*"))) << reply;
        Lines items;
        // Items hold commas themselves, so the reply is cut at its quotes. Each step skips the
        // item and three more characters: the comma, the opening quote and the closing quote. For
        // ,"a.sta,STAT,1" the item has 12 characters and `at` moves on by 15.
        for (size_t at = first; at < reply.size(); at += items.back().size() + 3) {
            EXPECT_EQ(reply.substr(at, 2), ",\"");
            items.push_back(reply.substr(at + 2, reply.find('"', at + 2) - at - 2));
        }
        return items;
    }

    // The folder behind the INT: drive, as seen from the service's root.
    const std::string USER = "/data/UserData/";
};

TEST_F(MassMemory, PathsFollowTheCurrentFolderAndTheUsbRoot) {
    put("wave/a.arb");
    service.root().write("/storage/udiskh/stick/sub/u.arb", "usb");
    EXPECT_EQ(service.ask("MMEM:CDIR?"), "INT:/");
    // Backslashes count as slashes, but a drive in lower case is refused. A path without a drive
    // starts at the current folder even with a leading slash, so /b.arb lands in wave. The same
    // holds for the unknown drive in 'other:/c.arb'.
    perform({
        {R"(MMEM:CDIR "INT:\\wave")", {"202 302 1516 INT:/wave/"}},
        {"MMEM:CDIR int:/", {}, {-257}},
        {"MMEM:CDIR INT:/missing", {}, {-256}},
        {"MMEM:CDIR INT:/wave/a.arb", {}, {-256}},
        {"MMEM:COPY a.arb,/b.arb", copying()},
        {"MMEM:USB /storage/udiskh/stick", {}},
        {"MMEM:COPY 'USB:/sub/u.arb','other:/c.arb'", copying()},
        {"MMEM:CDIR USB:/sub", {"202 302 1516 USB:/sub/"}},
    });
    EXPECT_THAT(namesIn("wave"), ElementsAre("a.arb", "b.arb", "c.arb"));
    EXPECT_EQ(contentOf("wave/c.arb"), "usb");
    // The current folder is still on the USB drive here, so the INT:/ after *RST shows that a
    // reset moves it back.
    converse({{"MMEM:CDIR?", "USB:/sub/"}, {"*RST"}, {"MMEM:CDIR?", "INT:/"}, refused("MMEM:CDIR \"\"")});
}

TEST_F(MassMemory, NoPathLeavesItsDrive) {
    const std::string samples = repeated(",0", 32);
    // The secret file has the 32768 bytes of a loadable wave of 16384 samples, and the folder
    // "empty" holds just a leftover that RDIR would clear away. Both commands could therefore
    // succeed if the path were followed, and a refusal must come from the path.
    service.root().write("/data/Secret/key.arb", std::string(32768, 'k'));
    service.root().write("/data/Secret/empty/.replace-0", "");
    put("own.arb");
    // The three links lead out of the drive but stay inside the test's root: to a folder, to a
    // file, and to a file that does not exist yet and that a write through the link would create.
    fs::create_symlink("../Secret", onHost("out"));
    fs::create_symlink("../Secret/key.arb", onHost("key.arb"));
    fs::create_symlink("../Secret/new.arb", onHost("dangling.arb"));

    // The ways out are ".." after a drive, ".." from the current folder with backslashes, ".."
    // hidden behind a folder that need not exist, and a link. In /x/../../Secret the first ".."
    // undoes x and the second leaves the drive.
    for (const std::string way : {"INT:/../Secret/", "..\\Secret\\", "USB:/x/../../Secret/", "INT:/out/"}) {
        converse({{"MMEM:CAT? " + way, "", {-257}}});
        for (const std::string& message :
             {"MMEM:CDIR " + way, "MMEM:MDIR " + way + "new", "MMEM:RDIR " + way + "empty",
              "MMEM:DEL " + way + "key.arb", "MMEM:COPY " + way + "key.arb,INT:/copy.arb", "MMEM:COPY own.arb," + way,
              "MMEM:MOVE own.arb," + way, "MMEM:MOVE " + way + "key.arb," + way + "k.arb",
              "MMEM:LOAD:DATA 1," + way + "key.arb", "MMEM:STOR:DATA 1," + way + "new.csv",
              "MMEM:STOR:STAT " + way + "new.sta", "MMEM:ARB:DATA " + way + "key.arb,END" + samples})
            runQuietly(message, {-257});
    }
    perform({{"MMEM:LOAD:DATA 1,key.arb", {"301 2464"}, {-257}}});
    EXPECT_EQ(service.ask("MMEM:CDIR?"), "INT:/");
    runQuietly("MMEM:COPY key.arb,copy.arb", {-257});
    // An ordinary name takes these samples, so they are not what makes the next line fail.
    runQuietly("MMEM:ARB:DATA first.arb,HEAD" + samples);
    runQuietly("MMEM:ARB:DATA dangling.arb,END" + samples, {-257});

    EXPECT_THAT(service.root().list("/data/Secret"), ElementsAre("empty", "key.arb"));
    EXPECT_EQ(service.root().read("/data/Secret/key.arb"), std::string(32768, 'k'));
    // Links to files are listed with size 0, so the catalogue does not give away the 32768 bytes
    // of the target. The link to a folder is left out. first.arb has 32 samples of two bytes,
    // hence 64.
    EXPECT_THAT(catalog("MMEM:CAT?"),
                UnorderedElementsAre("own.arb,ARB,1", "first.arb,ARB,64", "key.arb,ARB,0", "dangling.arb,ARB,0"));

    // Links and ".." are not refused as such: a path that resolves to a place inside the drive
    // still works.
    put("sub/in.arb");
    fs::create_symlink("sub", onHost("inside"));
    runQuietly("MMEM:COPY INT:/inside/in.arb,INT:/sub/../copy.arb");
    EXPECT_EQ(contentOf("copy.arb"), "x");
}

TEST_F(MassMemory, OnlyTheFrontPanelPutsTheUsbRootElsewhere) {
    service.root().write("/mnt/usb/u.sta", "abc");
    put("own.sta");
    fs::create_symlink("../../mnt/usb", onHost("out"));
    // The roots are a place outside the allowed folders, one that gets there by "..", one that
    // gets there by a link, and one whose name merely begins like /data/UserData. The last would
    // pass a plain comparison of prefixes.
    for (const std::string root :
         {"/mnt/usb", "/storage/udiskh/../../mnt/usb", "/data/UserData/out", "/data/UserData2"}) {
        service.run("MMEM:USB " + root);
        // As long as no other root has been accepted, USB:/ shows the user's folder. The sizes
        // tell the two apart: own.sta has one byte, u.sta three.
        EXPECT_THAT(catalog("MMEM:CAT:STAT? USB:/"), ElementsAre("own.sta,STAT,1")) << root;
    }
    service.runFromPanel("MMEM:USB /mnt/usb");
    EXPECT_THAT(catalog("MMEM:CAT:STAT? USB:/"), ElementsAre("u.sta,STAT,3"));
}

TEST_F(MassMemory, NoDriveRootLeadsOutOfTheRootThroughALink) {
    const support::TempRoot outside;
    outside.write("/key.arb", "k");
    fs::create_directories(service.root().onHost("/mnt"));
    // This link leaves the service's root altogether, for another temporary folder on the host.
    // Even the front panel, which may choose /mnt/usb, must not reach files through it.
    fs::create_symlink(outside.path(), service.root().onHost("/mnt/out"));
    put("own.arb");

    const std::string samples = repeated(",0", 32);
    // The second root lies below the link, so checking the last part of the path alone would miss
    // it.
    for (const std::string root : {"/mnt/out", "/mnt/out/sub"}) {
        service.runFromPanel("MMEM:USB " + root);
        for (const std::string& message :
             Lines{"MMEM:MDIR USB:/new", "MMEM:COPY INT:/own.arb,USB:/copy.arb", "MMEM:DEL USB:/key.arb",
                   "MMEM:ARB:DATA USB:/new.arb,END" + samples, "MMEM:STOR:STAT USB:/new.sta", "MMEM:CDIR USB:/"})
            runQuietly(message, {-257});
        converse({{"MMEM:CAT? USB:/", "", {-257}}});
        EXPECT_EQ(service.ask("MMEM:CDIR?"), "INT:/") << root;
    }
    // Both sides are checked: nothing was made or deleted beyond the link, and the refused writes
    // did not end up on the internal drive either.
    EXPECT_THAT(outside.list("/"), ElementsAre("key.arb"));
    EXPECT_THAT(namesIn(), ElementsAre("own.arb"));
}

TEST_F(MassMemory, TheRootOfADriveStays) {
    fs::create_directories(service.root().onHost("/storage/udiskh/stick"));
    service.run("MMEM:USB /storage/udiskh/stick/");
    // "INT:/." and "USB:" without a slash name the root just as "INT:/" does. The progress lines
    // are sent although the command is refused.
    perform({
        {"MMEM:RDIR INT:/", deleting(), {-257}},
        {"MMEM:DEL INT:/.", deleting(), {-257}},
        {"MMEM:RDIR USB:/", deleting(), {-257}},
        {"MMEM:DEL USB:", deleting(), {-257}},
        {"MMEM:MOVE INT:/.,INT:/new", moving(), {-257}},
    });
    EXPECT_TRUE(service.root().has(USER));
    EXPECT_TRUE(service.root().has("/storage/udiskh/stick"));
}

TEST_F(MassMemory, CataloguesListWhatTheirKindShows) {
    EXPECT_THAT(catalog("MMEM:CAT?"), IsEmpty());
    EXPECT_THAT(catalog("MMEM:CAT:STAT?"), IsEmpty());

    // README and "g." have no extension and ".h.arb" is hidden, so none of them is listed. The
    // folder old.arb must be recognised as a folder in spite of its name. One name ends in two
    // stray bytes that are not valid UTF-8.
    for (const char* file : {"a.sta", "b.csv", "c.barb", "d.seq", "e.GEL", "f.ARB", "README", "g.", ".h.arb",
                             "old.arb/in.seq", "\u6ce2\u5f62\u00e9\x80\xe6.txt", "big.arb"})
        put(file);
    // The sparse file takes up next to no disk space, yet its size does not fit in 32 bits.
    fs::resize_file(onHost("big.arb"), 5'000'000'000);
    // Kinds depend on the case of the extension, so f.ARB has none. In the odd name each of the
    // two Chinese characters becomes two question marks, the accented letter stays, and each stray
    // byte becomes one question mark.
    EXPECT_THAT(catalog("MMEM:CAT? \"\""),
                UnorderedElementsAre("a.sta,STAT,1", "b.csv,ASC,1", "c.barb,ARB,1", "d.seq,SEQ,1", "e.GEL,GEL,1",
                                     "f.ARB,,1", "old.arb,FOLD,", "????\u00e9??.txt,,1", "big.arb,ARB,5000000000"));
    EXPECT_THAT(catalog("MMEM:CAT:DATA:ARB?"),
                UnorderedElementsAre("c.barb,ARB,1", "d.seq,SEQ,1", "big.arb,ARB,5000000000"));
    EXPECT_THAT(catalog("MMEM:CAT:DATA:ARB? INT:/old.arb"), ElementsAre("in.seq,SEQ,1"));
    EXPECT_THAT(catalog("MMEM:CAT:STAT? INT:/"), ElementsAre("a.sta,STAT,1"));
    // A folder named in the query is used for that query alone, as the two CDIR? around it show.
    EXPECT_THAT(service.ask("MMEM:CDIR?;:MMEM:CAT? old.arb;:MMEM:CDIR?"),
                testing::MatchesRegex("INT:/;[0-9]+,[0-9]+,\"in.seq,SEQ,1\";INT:/"));
}

TEST_F(MassMemory, CataloguesAreNotLimitedByTheFormatBuffer) {
    // With names of more than 100 characters the 400 items make a reply of over 40,000 bytes. The
    // catalogue helper also checks that no item was cut.
    for (int i = 0; i < 400; ++i)
        put(std::string(100, 'n') + std::to_string(i) + ".arb");
    EXPECT_EQ(catalog("MMEM:CAT?").size(), 400u);
    EXPECT_EQ(catalog("MMEM:CAT:DATA:ARB?").size(), 400u);
}

TEST_F(MassMemory, ACatalogueLeavesACurrentFolderThatHasVanished) {
    // Expects one empty reply line rather than no reply, together with the single row -256.
    const auto notFound = [&](const std::string& query, const Lines& panel) {
        const Outcome outcome = service.run(query);
        EXPECT_EQ(outcome.replies, Lines{""}) << query;
        EXPECT_EQ(outcome.errors, std::vector{-256}) << query;
        EXPECT_EQ(outcome.panel, panel) << query;
    };
    notFound("MMEM:CAT? INT:/missing", {});
    perform({
        {"MMEM:MDIR INT:/gone", {}},
        {"MMEM:CDIR INT:/gone", {"202 302 1516 INT:/gone/"}},
        {"MMEM:RDIR INT:/gone", deleting()},
    });
    // The state catalogue reports the missing folder and leaves the current folder alone. The
    // plain catalogue that names the vanished current folder also sets it back to INT:/ and tells
    // the panel.
    notFound("MMEM:CAT:STAT? INT:/gone", {});
    notFound("MMEM:CAT? INT:/gone", {"202 302 1516 INT:/"});
    service.root().write("/storage/udiskh/mount.arb", "x");
    fs::create_directories(service.root().onHost("/storage/udiskh/stick"));
    service.run("MMEM:USB /storage/udiskh/stick;CDIR USB:/");
    // The stick's folder vanishes while it is both the USB root and the current folder. The drive
    // then falls back to the folder above it, and mount.arb, which lies there, is what the next
    // catalogue lists.
    fs::remove(service.root().onHost("/storage/udiskh/stick"));
    notFound("MMEM:CAT? USB:/", {"202 302 1516 USB:/"});
    EXPECT_THAT(catalog("MMEM:CAT?"), ElementsAre("mount.arb,ARB,1"));
}

TEST_F(MassMemory, ACatalogueQueryAlwaysAnswersOneLine) {
    put("a.arb");
    service.root().write("/data/Secret/key.sta", "k");
    // A client that waits for the answer to a query would hang or read the wrong line if a failure
    // sent nothing. The combined message shows that the empty answer keeps its place: ";INT:/".
    converse({
        {"MMEM:CAT? INT:/missing", "", {-256}},
        {"MMEM:CAT:DATA:ARB? INT:/missing", "", {-256}},
        {"MMEM:CAT:STAT? INT:/a.arb", "", {-256}},
        {"MMEM:CAT:STAT? INT:/../Secret", "", {-257}},
        {"MMEM:CAT:DATA:ARB? ..\\Secret", "", {-257}},
        {R"(MMEM:CAT:DATA:ARB? "")", "", {-257}},
        {R"(MMEM:CAT:STAT? "")", "", {-257}},
        {"MMEM:CAT? INT:/missing;:MMEM:CDIR?", ";INT:/", {-256}},
        {"MMEM:USB /storage/udiskh/stick"},
        {"MMEM:CAT? USB:/", "", {-256}},
        {"MMEM:CAT:STAT? USB:/", "", {-256}},
    });
    // A refused folder text is not answered with the list of the folder asked for before it.
    EXPECT_THAT(catalog("MMEM:CAT:DATA:ARB? INT:/"), Not(IsEmpty()));
    converse({{R"(MMEM:CAT:DATA:ARB? "")", "", {-257}}});

    perform({{"MMEM:MDIR INT:/cur", {}}, {"MMEM:CDIR INT:/cur", {"202 302 1516 INT:/cur/"}}});
    perform({{"MMEM:RDIR INT:/cur", deleting()}});
    // When the query names no folder, the vanished current folder stays current, so the second
    // round must fail just like the first.
    for (int round = 0; round < 2; ++round)
        converse({{"MMEM:CAT?", "", {-256}}, {"MMEM:CAT:DATA:ARB?", "", {-256}}, {"MMEM:CAT:STAT?", "", {-256}}});
    // The current folder belongs to the service and not to a connection: a new client meets the
    // same missing folder, and the CDIR below mends it.
    support::ScpiClient other(service.scpiPort());
    EXPECT_EQ(other.ask("MMEM:CAT?"), "");
    service.run("MMEM:CDIR INT:/");
    EXPECT_THAT(catalog("MMEM:CAT?"), ElementsAre("a.arb,ARB,1"));
}

/// What SYST:ERR? says after each failure: the row that tells why, once, and then that there is no more.
TEST_F(MassMemory, AFailedFileCommandQueuesWhy) {
    put("a.arb");
    put("full/b.arb");
    const std::string notFound = R"(-256,"File name not found")";
    const std::string nameError = R"(-257,"File name error")";
    const std::string storageError = R"(-250,"Mass storage error")";
    const struct {
        std::string message;
        Lines panel;
        std::string row;
    } cases[] = {
        {"MMEM:CDIR INT:/missing", {}, notFound},
        {"MMEM:CDIR int:/", {}, nameError},
        {"MMEM:COPY missing.arb,INT:/full", copying(), notFound},
        {"MMEM:COPY a.arb,full/b.arb", copying({"301 2442"}), nameError},
        {"MMEM:STOR:STAT missing/s.sta", {}, notFound},
        {"MMEM:STOR:STAT s.txt", {"301 2457"}, nameError},
        {"MMEM:STOR:DATA 1,missing/d.csv", {}, notFound},
        {"MMEM:RDIR full", deleting({"301 2452"}), storageError},
        {"MMEM:LOAD:STAT missing.sta", {}, notFound},
        {"MMEM:USB /etc", {}, nameError},
        {"MMEM:COPY a.arb,b.arb", copying(), R"(0,"No error")"},
    };
    for (const auto& [message, panel, row] : cases) {
        // Lines that earlier commands sent to the panel are discarded, so that the comparison
        // below sees those of this message.
        service.takePanelLines();
        EXPECT_THAT(service.client().run(message), IsEmpty()) << message;
        EXPECT_EQ(service.takePanelLines(), panel) << message;
        // The rows are read through SYST:ERR? on the client itself. The second question proves
        // that a failure queues one row and not several.
        EXPECT_EQ(service.client().ask("SYST:ERR?"), row) << message;
        EXPECT_EQ(service.client().ask("SYST:ERR?"), R"(0,"No error")") << message;
    }
    // b.arb comes from the last case, the one copy that succeeds. None of the failures left a file
    // behind.
    EXPECT_THAT(namesIn(), ElementsAre("a.arb", "b.arb", "full"));
}

TEST_F(MassMemory, FoldersAreMadeAndRemovedOneAtATime) {
    put("a/b/c/d/e/f/g/file.txt");
    // Neither folder shows anything in a catalogue, but they differ: .keep is the user's hidden
    // file and blocks a removal, while .replace-0 is the service's own leftover and does not.
    put("hidden/.keep");
    put("interrupted/.replace-0");
    const std::string longest(195, 'n');
    // A name of 195 characters passes and one of 196 does not. Folders may be eight deep: a to h
    // is accepted, i would be the ninth. DEL also removes an empty folder, and refuses one that is
    // not empty without the warning that RDIR sends.
    perform({
        {"MMEM:MDIR INT:/" + longest, {}},
        {"MMEM:MDIR INT:/" + longest + "n", {"301 2445"}, {-257}},
        {"MMEM:MDIR INT:/nothing/", {}, {-257}},
        {"MMEM:MDIR INT:/.new", {"301 2443"}, {-257}},
        {"MMEM:MDIR \"INT:/two words\"", {"301 2932"}, {-257}},
        {"MMEM:MDIR INT:/a/b/c/d/e/f/g/h", {}},
        {"MMEM:MDIR INT:/a/b/c/d/e/f/g/h/i", {"301 2447"}, {-250}},
        {"MMEM:MDIR INT:/a/b/c/d/e/f/g/file.txt", {"301 2453"}, {-257}},
        {"MMEM:MDIR INT:/missing/new", {}, {-256}},
        {"MMEM:RDIR INT:/hidden", deleting({"301 2452"}), {-250}},
        {"MMEM:RDIR INT:/hidden/.keep", deleting(), {-256}},
        {"MMEM:RDIR INT:/interrupted", deleting()},
        {"MMEM:DEL INT:/hidden", deleting(), {-250}},
        {"MMEM:DEL INT:/hidden/.keep", deleting()},
        {"MMEM:DEL INT:/hidden/.keep", deleting(), {-256}},
        {"MMEM:DEL INT:/hidden", deleting()},
        {"MMEM:DEL INT:/hidden", deleting(), {-256}},
    });
    EXPECT_THAT(namesIn(), ElementsAre("a", longest));
    EXPECT_TRUE(fs::is_directory(onHost("a/b/c/d/e/f/g/h")));
}

TEST_F(MassMemory, ACopyNeverReplacesAFile) {
    // This makes 2,200,000 bytes. The period of 11 fits no block whose size is a power of two, so
    // a block that is lost, repeated or swapped in the copy changes the content.
    const std::string content = repeated("0123456789a", 200'000);
    put("a.arb", content);
    put("README", "");
    put("list.seq");
    put("sub/taken.arb", "old");
    put("huge.arb");
    // One byte more than 128 MiB. The file is sparse, so it costs the test no real space.
    fs::resize_file(onHost("huge.arb"), 134'217'729);
    // The target may be a folder, with or without a slash, or a new name. COPY:SEQ takes .seq
    // files alone and refuses others before any progress line, whereas a plain COPY sends its pair
    // of lines even when it fails.
    perform({
        {"MMEM:COPY a.arb,sub", copying()},
        {"MMEM:COPY README,INT:/sub/", copying()},
        {"MMEM:COPY a.arb,sub/taken.arb", copying({"301 2442"}), {-257}},
        {"MMEM:COPY a.arb," + std::string(186, 'n'), copying({"301 2445"}), {-257}},
        {"MMEM:COPY huge.arb,sub", copying({"301 2408"}), {-250}},
        {"MMEM:COPY missing.arb,sub", copying(), {-256}},
        {"MMEM:COPY a.arb,missing/", copying(), {-256}},
        {"MMEM:COPY sub,sub2", copying(), {-250}},
        {"MMEM:COPY:SEQ list.seq,sub", copying()},
        {"MMEM:COPY:SEQ list.seq,sub", copying({"301 2442"}), {-257}},
        {"MMEM:COPY:SEQ a.arb,b.arb", {}, {-257}},
        {"MMEM:COPY:SEQ README,other", {}, {-257}},
    });
    // No refused copy has left a partial file or a new name.
    EXPECT_THAT(namesIn(), ElementsAre("README", "a.arb", "huge.arb", "list.seq", "sub"));
    EXPECT_THAT(namesIn("sub"), ElementsAre("README", "a.arb", "list.seq", "taken.arb"));
    EXPECT_TRUE(contentOf("sub/a.arb") == content);
    EXPECT_EQ(contentOf("sub/taken.arb"), "old");
}

TEST_F(MassMemory, AMoveRenamesOrChangesTheFolderButNotBoth) {
    put("a.arb", "moved");
    put("taken.arb");
    put("sub/taken.arb");
    const std::string deep(185, 'n');
    put(deep + "/b.arb");
    // A rename refused for its new name ends its progress with 2 instead of 1, and the warning
    // follows after that line rather than standing between the two.
    const auto refusedWith = [](const char* warning) { return Lines{"202 302 1528 0", "202 302 1528 2", warning}; };
    // Within one folder a move is a rename. Into another folder it is a copy, whose progress lines
    // are nested in those of the move, and the file keeps its name: sub/b.arb would change both
    // and is refused. The successful rows take a.arb to b.arb, then to sub/b.arb, and finally to
    // renamed/b.arb.
    perform({
        {"MMEM:MOVE a.arb,INT:/a.arb", moving(), {-257}},
        {"MMEM:MOVE missing.arb,b.arb", moving(), {-256}},
        {"MMEM:MOVE a.arb,INT:/", moving(), {-257}},
        {"MMEM:MOVE a.arb,sub/b.arb", moving(), {-257}},
        {"MMEM:MOVE a.arb,taken.arb", refusedWith("301 2841"), {-257}},
        {"MMEM:MOVE a.arb,.b.arb", refusedWith("301 2443"), {-257}},
        {"MMEM:MOVE a.arb,b$.arb", refusedWith("301 2444"), {-257}},
        {"MMEM:MOVE taken.arb,sub", moving(copying({"301 2442"})), {-257}},
        {"MMEM:MOVE a.arb," + deep, moving(copying({"301 2445"})), {-257}},
        {"MMEM:MOVE a.arb,b.arb", moving()},
        {"MMEM:MOVE b.arb,sub", moving(copying())},
        {"MMEM:MOVE sub,renamed", moving()},
    });
    EXPECT_THAT(namesIn(), ElementsAre(deep, "renamed", "taken.arb"));
    EXPECT_EQ(contentOf("renamed/b.arb"), "moved");
}

/// Keeps the entries of a folder from being removed, as on a stick that is protected against writing.
class ProtectedFolder {
public:
    // The descriptor stays open for the whole life of the object, because the destructor needs it
    // to clear the flag.
    explicit ProtectedFolder(const fs::path& folder) : m_fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        // Setting the flag takes a privilege and a file system that supports it. When it fails,
        // the object still exists but converts to false.
        m_protected = m_fd >= 0 && setImmutable(true);
    }
    // A copy would clear the flag and close the descriptor a second time.
    ProtectedFolder(const ProtectedFolder&) = delete;
    ProtectedFolder& operator=(const ProtectedFolder&) = delete;
    ~ProtectedFolder() {
        // The flag goes before the descriptor through which it is cleared. If it stayed, the
        // temporary root could not be deleted after the test.
        if (m_protected)
            setImmutable(false);
        if (m_fd >= 0)
            close(m_fd);
    }
    explicit operator bool() const { return m_protected; }

private:
    bool setImmutable(bool on) const {
        // The flags are read first and written back with one bit changed, so that others the file
        // system has set on the folder are kept.
        int flags = 0;
        if (ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int m_fd;
    bool m_protected = false;
};

TEST_F(MassMemory, AMoveWhoseSourceStaysIsAStorageError) {
    // The file has to be there before the folder is protected, because an immutable folder takes
    // no new entries.
    put("stick/a.arb", "kept");
    const ProtectedFolder stick(onHost("stick"));
    if (!stick)
        GTEST_SKIP() << "this file system cannot protect a folder";
    // The copy succeeds and then the source cannot be removed. The progress lines look like those
    // of a successful move, so the error row is what tells the user that there are now two files.
    perform({{"MMEM:MOVE stick/a.arb,INT:/", moving(copying()), {-250}}});
    EXPECT_EQ(contentOf("a.arb"), "kept");
    EXPECT_EQ(contentOf("stick/a.arb"), "kept");
}

TEST_F(MassMemory, StoresTheTableThatTheChannelPlays) {
    std::vector<std::int16_t> samples(16384);
    std::string lines;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The values run from -20000 to 29149, so they fit into 16 bits, and no two are equal: a
        // shifted, missing or repeated sample shows up.
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i) * 3 - 20000);
        lines += std::to_string(samples[i]) + "\n";
    }
    put("slope.arb", bytesOf(samples));
    runQuietly("MMEM:LOAD:DATA 1,INT:/slope.arb");
    // Channel 3 was loaded with nothing and gives its default sine. The extension selects the
    // format: .arb is one code per line, .csv puts a header before the same lines. The last row
    // replaces the binary file from which channel 1 was loaded with its text form.
    perform({
        {"MMEM:STOR:DATA 3,INT:/sine.arb", {}},
        {"MMEM:STOR:DATA 1,INT:/one.csv", {}},
        {"MMEM:STOR:DATA 1,INT:/slope.arb", {}},
    });
    EXPECT_THAT(contentOf("sine.arb"), testing::StartsWith("0\n12\n25\n37\n"));
    // EXPECT_TRUE is used for long contents because EXPECT_EQ would print both of them on a
    // failure.
    EXPECT_TRUE(contentOf("slope.arb") == lines);
    EXPECT_TRUE(contentOf("one.csv") == "TARVO:CSV DATA FILE\nTYPE:Arb\nAMP:1 Vpp\nPERIOD:1E-06 S\nDATA Number:16384\n"
                                        "MODE:Insert\nSample Rate:1000000\n\n" +
                                            lines);
}

TEST_F(MassMemory, LoadsTextWithTheNamedSeparatorAndKind) {
    // Both files hold 16384 values. The last value of codes.txt has no separator after it and must
    // still count.
    put("volts.txt", repeated("0.25\n-0.5\n", 8192));
    put("codes.txt", repeated("100;-200;", 8191) + "100;-200");
    runQuietly("MMEM:LOAD:DATA -1,volts.txt");
    runQuietly("MMEM:LOAD:DATA 2,codes.txt,semicolon,norm");
    service.run("MMEM:STOR:DATA 1,one.arb;DATA 2,two.arb");
    // By default the values are scaled to their peak: 0.5 becomes 32767, and 0.25 becomes 16383.5,
    // cut to 16383. With "norm" the numbers are taken as codes and stay 100 and -200. Channel -1
    // has loaded channel 1.
    EXPECT_THAT(contentOf("one.arb"), testing::StartsWith("16383\n-32767\n"));
    EXPECT_THAT(contentOf("two.arb"), testing::StartsWith("100\n-200\n"));
}

TEST_F(MassMemory, RefusesDataFilesAndChannelsThatItCannotUse) {
    put("a.bin");
    put("a.seq", "");
    // The order of the checks shows in the rows: b.bin is reported as missing, not as a wrong
    // type. Storing to an existing .seq is refused, although an existing .arb is replaced in the
    // test above.
    perform({
        {"MMEM:LOAD:DATA 1,INT:/wave", {}, {-257}},
        {"MMEM:LOAD:DATA 1,INT:/b.bin", {"301 2464"}, {-256}},
        {"MMEM:LOAD:DATA 1,INT:/a.bin", {"301 2457"}, {-257}},
        {"MMEM:LOAD:DATA 0,INT:/a.seq", {}, {-250}},
        {"MMEM:LOAD:DATA 101,INT:/a.seq", {}, {-250}},
        {"MMEM:STOR:DATA 9,INT:/b.seq", {}, {-250}},
        {"MMEM:STOR:DATA 1,INT:/b!.csv", {"301 2976"}, {-257}},
        {"MMEM:STOR:DATA 1,INT:/b.txt", {"301 2457"}, {-257}},
        {"MMEM:STOR:DATA 1,INT:/.b.seq", {"301 2443"}, {-257}},
        {"MMEM:STOR:DATA 1,INT:/a.seq", {"301 2841"}, {-257}},
        {"MMEM:STOR:DATA 1,INT:/missing/b.csv", {}, {-256}},
        {"MMEM:STOR:DATA 1,INT:/missing/b.seq", during("2707"), {-256}},
    });
    // These fail as parameters, before any file is looked at: a channel that is not a plain
    // number, and separators and kinds that do not exist.
    converse({refused("MMEM:STOR:DATA CH1,b.csv"), refused("MMEM:STOR:DATA 1x,b.csv"),
              refused("MMEM:LOAD:DATA 1,a.seq,TAB,NORM"), refused("MMEM:LOAD:DATA 1,a.seq,COMMA,AMPERE")});
    EXPECT_THAT(namesIn(), ElementsAre("a.bin", "a.seq"));
}

class SequenceFile : public MassMemory {
protected:
    // Writes the 64 values to which the second item of TWO_ITEMS refers. Its WaveLenth must agree
    // with this count.
    SequenceFile() { put("w.txt", repeated("1,-1,", 31) + "1,-1"); }

    // Replaces the last occurrence, so a field that both items have is changed in the second one.
    // `from` must occur in the text: otherwise rfind gives npos and replace throws.
    static std::string changed(std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.rfind(from), from.size(), to);
    }

    /// Loads `text` into channel 2, whose list must be switched off first and on last. Gives the warnings.
    Lines load(const std::string& text, const std::vector<int>& errors = {}) {
        put("in.seq", text);
        const Lines panel = runQuietly("MMEM:LOAD:DATA 2,in.seq", errors);
        const Lines menu = startingWith(panel, "201 2 1800");
        // The off and on lines are demanded for refused files as well, so a failed load cannot
        // leave the list switched off.
        EXPECT_TRUE(!menu.empty() && menu.front() == "201 2 1800 0" && menu.back() == "201 2 1800 1") << text;
        return startingWith(panel, "301");
    }

    std::string stored() {
        // Storing does not replace an existing .seq file, so the one from an earlier call has to
        // go first. Removing a file that is not there is no error.
        fs::remove(onHost("out.seq"));
        perform({{"MMEM:STOR:DATA 2,out.seq", during("2707")}});
        return contentOf("out.seq");
    }

    // The list that an empty file gives: one item, a sine. The spelling WaveLenth belongs to the
    // file format and has to match on reading and writing.
    const std::string DEFAULT_ITEM =
        "SeqItemId:1,LoopNum:1,WaveType:0,WaveLenth:16384,WaitType:0,EventType:0,JumpType:0,"
        "JumpSn:0,GotoType:0,GotoSn:0,EmSeparator:0,EmDataType:0,ArbPath:SIN\n";
    // The first item plays a built-in wave, the second a user file. Nearly all fields differ from
    // those of DEFAULT_ITEM, so a field that is not read or not stored shows up.
    const std::string TWO_ITEMS =
        "SeqItemId:1,LoopNum:7,WaveType:2,WaveLenth:16384,WaitType:1,EventType:3,JumpType:3,"
        "JumpSn:2,GotoType:3,GotoSn:0,EmSeparator:0,EmDataType:0,ArbPath:RAMP\n"
        "SeqItemId:2,LoopNum:256,WaveType:16411,WaveLenth:64,WaitType:2,EventType:0,JumpType:1,"
        "JumpSn:0,GotoType:4,GotoSn:1,EmSeparator:1,EmDataType:1,ArbPath:INT:/w.txt\n";
};

TEST_F(SequenceFile, IsAppliedAndStoredAsItWasRead) {
    EXPECT_THAT(load(TWO_ITEMS), ElementsAre("301 2708"));
    EXPECT_EQ(stored(), TWO_ITEMS);
    load("");
    EXPECT_EQ(stored(), DEFAULT_ITEM);
    // The inner call drops the newline at the end and the outer one turns the newline between the
    // items into "\r\n". Both forms are read, and the file is stored with plain newlines.
    load(changed(changed(TWO_ITEMS, "\n", ""), "\n", "\r\n"));
    EXPECT_EQ(stored(), TWO_ITEMS);
}

TEST_F(SequenceFile, AMalformedOneChangesNothing) {
    load(TWO_ITEMS);
    // Each of the 513 lines is well formed and numbered in order, so the count alone is what is
    // wrong with this text.
    std::string tooMany;
    for (int number = 1; number <= 513; ++number)
        tooMany += changed(DEFAULT_ITEM, "Id:1", "Id:" + std::to_string(number));
    // In order: a first number other than 1, an empty line at the end, an empty and an overlong
    // path, a number with a tail, two types out of range, a missing field, too many items, and one
    // enormous line.
    for (const std::string& text :
         {changed(DEFAULT_ITEM, "Id:1", "Id:2"), DEFAULT_ITEM + "\n", changed(DEFAULT_ITEM, "SIN", ""),
          changed(DEFAULT_ITEM, "SIN", std::string(255, 'S')), changed(DEFAULT_ITEM, "LoopNum:1", "LoopNum:1x"),
          changed(DEFAULT_ITEM, "WaitType:0", "WaitType:4"), changed(DEFAULT_ITEM, "GotoType:0", "GotoType:-1"),
          changed(DEFAULT_ITEM, "JumpSn:0,", ""), tooMany, std::string(200'000, 'x')})
        EXPECT_THAT(load(text, {-250}), ElementsAre("301 2457")) << text.substr(0, 300);

    // load would write a file, so the case of a folder with a .seq name is spelled out here. It
    // fails without a warning, but the list is still switched off and on again.
    fs::create_directory(onHost("folder.seq"));
    perform({{"MMEM:LOAD:DATA 2,folder.seq", {"201 2 1800 0", "201 2 1800 1"}, {-250}}});
    EXPECT_EQ(stored(), TWO_ITEMS);
}

TEST_F(SequenceFile, AnItemThatCannotBePlayedLeavesTheListAsItWas) {
    // These texts are well formed but cannot be played: 65 samples are asked of a file that holds
    // 64, a built-in wave is given a length other than 16384, and a path leaves the drive.
    const std::pair<std::string, Lines> cases[] = {
        {changed(TWO_ITEMS, "Lenth:64", "Lenth:65"), {}},
        {changed(TWO_ITEMS, "Lenth:16384", "Lenth:1000"), {}},
        {changed(TWO_ITEMS, "INT:/w.txt", "INT:/../UserData2/w.txt"), {"301 2891"}},
    };
    // The same 64 values lie outside the drive, so the third case fails for the place of the file
    // and not because it is missing.
    service.root().write("/data/UserData2/w.txt", contentOf("w.txt"));
    for (const auto& [text, warnings] : cases) {
        // The list is loaded afresh for each case, so one case cannot hide what another has
        // damaged.
        load(TWO_ITEMS);
        EXPECT_EQ(load(text, {-250}), warnings);
        EXPECT_EQ(stored(), TWO_ITEMS);
    }
}

// The list refuses a wave without a reply name, with its own warning, and the load goes on: the item stays a sine.
TEST_F(SequenceFile, AWaveThatTheListRefusesLeavesItsItemASine) {
    // WaveType 9 is the LORENTZ of the replies below. The loop counts 5 and 3 tell which item is
    // which.
    const std::string item = changed(changed(DEFAULT_ITEM, "LoopNum:1", "LoopNum:3"), "WaveType:0", "WaveType:9");
    const std::string refusedWaves[] = {"WaveType:3", "WaveType:99999", "WaveType:-1"};
    for (const std::string& wave : refusedWaves) {
        const std::string first = changed(changed(DEFAULT_ITEM, "LoopNum:1", "LoopNum:5"), "WaveType:0", wave);
        EXPECT_THAT(load(first + changed(item, "Id:1", "Id:2")), ElementsAre("301 2470", "301 2708")) << wave;
        converse({{"SOUR2:FUNC:ADV:SEQ:ITEM:PER? ALL;WAVE? ALL", "5,3;SIN,LORENTZ"}});
        // The first item is stored with WaveType 0 but keeps its count of 5, so just the wave was
        // refused. The second was read with the path SIN and is stored with LORENTZ: for a
        // built-in wave the type decides, not the path.
        EXPECT_EQ(stored(), changed(DEFAULT_ITEM, "LoopNum:1", "LoopNum:5") +
                                changed(changed(item, "Id:1", "Id:2"), "ArbPath:SIN", "ArbPath:LORENTZ"));
    }
}

TEST_F(SequenceFile, IsOnlyListedWhileTheChannelPlaysSomethingElse) {
    for (const std::string setup : {":SOUR2:FUNC:ADV ON;:SOUR2:FUNC:ADV:PRBS:STAT ON", ":SOUR2:BURS:STAT ON"}) {
        // The *RST takes away the mode and the list of the previous round.
        service.run("*RST;" + setup);
        put("in.seq", TWO_ITEMS);
        const Outcome outcome = service.run("MMEM:LOAD:DATA 2,in.seq");
        // The trace must hold no sample batches and the panel no 2708, which loading the same text
        // raises when the list is played. The list itself has still been taken over, as stored()
        // shows.
        EXPECT_THAT(startingWith(outcome.trace, "D "), IsEmpty()) << setup;
        EXPECT_THAT(startingWith(outcome.trace, "W "), IsEmpty()) << setup;
        EXPECT_THAT(startingWith(outcome.panel, "301"), IsEmpty()) << setup;
        EXPECT_EQ(stored(), TWO_ITEMS) << setup;
    }
}

TEST_F(MassMemory, StatesAreStoredInAndRecalledFromUserFiles) {
    service.run("SOUR2:FREQ 1234");
    runQuietly("MMEM:STOR:STAT \"INT:/mine.sta\"");
    service.run("*RST");
    runQuietly("MMEM:LOAD:STAT mine.sta");
    EXPECT_EQ(std::stod(service.ask("SOUR2:FREQ?")), 1234);

    // A single byte is no state. The frequency of 50 is set first, to show that neither this
    // failed load nor the one from outside changes the settings.
    put("damaged.sta");
    service.run("SOUR2:FREQ 50");
    runQuietly("MMEM:LOAD:STAT damaged.sta", {-250});
    // A valid state lies outside the drive, so its refusal is due to the path.
    service.root().write("/data/outside.sta", contentOf("mine.sta"));
    perform({{"MMEM:LOAD:STAT ../outside.sta", {"301 2464"}, {-257}}});
    EXPECT_EQ(std::stod(service.ask("SOUR2:FREQ?")), 50);
    runQuietly("MMEM:STOR:STAT missing/mine.sta", {-256});
    // The extension is compared with its case: mine.STA is refused as a wrong type even though
    // mine.sta exists.
    perform({
        {"MMEM:STOR:STAT \"my state.sta\"", {"301 2524"}, {-257}},
        {"MMEM:STOR:STAT mine.txt", {"301 2457"}, {-257}},
        {"MMEM:STOR:STAT mine", {"301 2457"}, {-257}},
        {"MMEM:LOAD:STAT mine.STA", {"301 2457"}, {-257}},
        {"MMEM:LOAD:STAT mine", {"301 2457"}, {-257}},
    });
    EXPECT_THAT(namesIn(), ElementsAre("damaged.sta", "mine.sta"));
}

TEST_F(MassMemory, AWaveformArrivesInParts) {
    using Codes = std::vector<std::int16_t>;
    const Codes separators(32, 0x0A3B); // ";\n" inside a block ends nothing
    const std::string first = bytesOf(Codes(32, 7));
    // Two transfers are interleaved, and each collects its own parts until its END. A HEAD with 31
    // samples is too short. After an END the transfer is closed, so the second END,5 is a new one
    // with a single sample: it fails and leaves the stored file as it was.
    perform({
        {"MMEM:ARB:DATA:DAC w.arb,HEAD" + repeated(",1", 31), {}, {-250}},
        {"MMEM:ARB:DATA:DAC w.arb,CONT," + block(bytesOf(separators)), {}},
        {"MMEM:TRAC:ARB:DATA v.arb,HEADER," + block(bytesOf(std::vector<float>(32, -0.25F))), {}},
        {"MMEM:ARB:DATA:DAC w.arb,continue,-32768,40000", {}},
        {"MMEM:ARB:DATA v.arb,END,1,0.5,-1,1.5,-1e9", {}},
        {"MMEM:ARB:DATA:DAC w.arb,END,5", {}},
        {"MMEM:ARB:DATA:DAC w.arb,END,5", {}, {-250}},
    });
    // Codes beyond 16 bits are clipped, 40000 to 32767. For DATA, 1 stands for 32767 and fractions
    // are cut: -0.25 gives -8191 and 0.5 gives 16383. Values beyond 1 are clipped to 32767 or
    // -32767.
    EXPECT_EQ(contentOf("w.arb"), bytesOf(separators) + bytesOf(Codes{-32768, 32767, 5}));
    EXPECT_EQ(contentOf("v.arb"), bytesOf(Codes(32, -8191)) + bytesOf(Codes{32767, 16383, -32767, 32767, -32767}));

    // HEAD starts over: the 64 samples sent before it are gone, and the file ends up with the 32
    // of `first`.
    perform({
        {"MMEM:ARB:DATA:DAC w.arb,CONT," + block(first + first), {}},
        {"MMEM:ARB:DATA:DAC w.arb,HEAD," + block(first), {}},
        {"MMEM:ARB:DATA:DAC \"w 2.arb\",END," + block(first), {"301 2444"}, {-257}},
        {"MMEM:ARB:DATA:DAC INT:/,END," + block(first), {}, {-257}},
        {"MMEM:ARB:DATA:DAC missing/w.arb,END," + block(first), {}, {-256}},
    });
    // "#13abc" is a block of three bytes, which is no whole number of 16-bit samples. In the last
    // message the bad value follows 32 good ones, and none of them may be used.
    converse({refused("MMEM:ARB:DATA:DAC w.arb,LAST," + block(first)), refused("MMEM:ARB:DATA:DAC w.arb,END,#13abc"),
              refused("MMEM:ARB:DATA w.arb,END" + repeated(",0", 32) + ",x")});
    EXPECT_EQ(contentOf("w.arb"), first);
    EXPECT_THAT(namesIn(), ElementsAre("v.arb", "w.arb"));
}

TEST_F(MassMemory, NoFileIsWrittenUnderANameThatAStartRemoves) {
    const std::string codes = repeated(",1", 32);
    put("src.arb");
    put("sub/kept");
    // A start removes files named .replace-0 to .replace-63, so an upload or copy under such a
    // name would be lost. With .arb after the number the name is an ordinary one, is accepted, and
    // outlives the restart.
    perform({
        {"MMEM:ARB:DATA:DAC .replace-3,HEAD" + codes, {"301 2444"}, {-257}},
        {"MMEM:ARB:DATA .replace-3,CONT" + codes, {"301 2444"}, {-257}},
        {"MMEM:ARB:DATA:DAC sub/.replace-0,END" + codes, {"301 2444"}, {-257}},
        {"MMEM:COPY \"INT:/src.arb\",\"INT:/.replace-7\"", copying(), {-250}},
        {"MMEM:ARB:DATA:DAC .replace-3.arb,HEAD" + codes, {}},
    });
    service.restart();
    EXPECT_THAT(namesIn(), ElementsAre(".replace-3.arb", "src.arb", "sub"));
    EXPECT_THAT(namesIn("sub"), ElementsAre("kept"));
}

TEST_F(MassMemory, AReplacementTakesOverNoNameOfAnotherFile) {
    const std::string theUsers(5000, 'u');
    put("mine.arb", theUsers);
    // Both names now lead to the same file. Writing to .replace-0 as a temporary file would
    // overwrite mine.arb.
    fs::create_hard_link(onHost("mine.arb"), onHost(".replace-0"));
    perform({{"MMEM:ARB:DATA:DAC new.arb,HEAD" + repeated(",5", 32), {}}});
    EXPECT_EQ(contentOf("new.arb"), bytesOf(std::vector<std::int16_t>(32, 5)));
    // The start leaves this .replace-0 alone too, because the file behind it has another name.
    service.restart();
    EXPECT_TRUE(contentOf("mine.arb") == theUsers);
    EXPECT_TRUE(contentOf(".replace-0") == theUsers);
}

TEST_F(MassMemory, AStartRemovesOnlyWhatReplacementsLeftUnfinished) {
    const std::string left[] = {"/data/UserData/big/.replace-0",
                                "/data/UserData/a/b/c/.replace-63",
                                "/tarvo/data/.replace-1",
                                "/data/SeqArb/.replace-2",
                                "/data/PatternData/.replace-0",
                                "/storage/udiskh/stick/.replace-5",
                                "/tarvo/data/wave_transfer_codes.rec"};
    // These look similar but are not the service's: 64 is past the last number, 01 has a leading
    // zero, two have no number, and one is merely hidden. The file in Secret has a matching name
    // but can be reached from the user's folder just through the link made below.
    const std::string users[] = {"/data/UserData/.replace-64", "/data/UserData/.replace-01",
                                 "/data/UserData/.replace-x",  "/data/UserData/big/.replace-",
                                 "/data/UserData/.hidden",     "/data/Secret/.replace-0"};
    for (const std::string& path : left)
        service.root().write(path, std::string(4096, 'r'));
    for (const std::string& path : users)
        service.root().write(path, "the user's");
    fs::create_symlink("../Secret", onHost("out"));
    service.restart();
    for (const std::string& path : left)
        EXPECT_FALSE(service.root().has(path)) << path;
    for (const std::string& path : users)
        EXPECT_EQ(service.root().read(path), "the user's") << path;
    // The service's leftover is gone from the folder, but the user's ".replace-" is still in it
    // and blocks the removal.
    perform({{"MMEM:RDIR INT:/big", deleting({"301 2452"}), {-250}}});

    // A folder removal takes away what is left in the folder that it names, and in none that a link leads to.
    put("real/.replace-4", "left behind");
    fs::create_symlink("real", onHost("in"));
    perform({{"MMEM:RDIR INT:/in/", deleting(), {-250}}});
    EXPECT_EQ(contentOf("real/.replace-4"), "left behind");
}

/// Links that take a folder on the start's way out of the root, to what is beyond: nothing there is the service's.
TEST(StartSweep, GoesThroughNoLinkOnTheWayToAFolder) {
    const struct {
        const char* link;
        std::vector<std::string> beyond; ///< below the link's target
        std::vector<std::string> inside; ///< left in the root, outside the link
    } cases[] = {
        {"/storage", {"/udiskh/.replace-13", "/udiskh/stick/.replace-13"}, {"/data/UserData/.replace-13"}},
        {"/data",
         {"/UserData/.replace-13", "/UserData/sub/.replace-13", "/SeqArb/.replace-13", "/PatternData/.replace-13"},
         {"/storage/udiskh/.replace-13", "/tarvo/data/.replace-13"}},
        {"/data/UserData", {"/.replace-13", "/sub/.replace-13"}, {"/data/SeqArb/.replace-13"}},
        {"/tarvo", {"/data/.replace-13"}, {"/data/UserData/.replace-13"}},
    };
    // Each case gets a service of its own, since the removal under test happens at its start and
    // the link must be in place by then.
    for (const auto& c : cases) {
        const support::TempRoot elsewhere;
        RunningService service({.prepare = [&](const support::TempRoot& root) {
            for (const std::string& path : c.beyond)
                elsewhere.write(path, "beyond the root");
            for (const std::string& path : c.inside)
                root.write(path, "left behind");
            // What the root holds there already moves beyond the link.
            const fs::path place = root.onHost(c.link);
            // The folder may not exist yet, and the copy needs a source. It must be gone again
            // before the link is made, because create_symlink does not replace anything.
            fs::create_directories(place);
            fs::copy(place, elsewhere.path(), fs::copy_options::recursive);
            fs::remove_all(place);
            fs::create_symlink(elsewhere.path(), place);
        }});
        for (const std::string& path : c.beyond)
            EXPECT_EQ(elsewhere.read(path), "beyond the root") << c.link << ": " << path;
        // These leftovers can be reached without the link. Their removal proves that the start did
        // clean up and did not just stop at the link.
        for (const std::string& path : c.inside)
            EXPECT_FALSE(service.root().has(path)) << c.link << ": " << path;
    }
}

/// Puts something that is no regular file of the service's own at `path`. Gives the reading end of a FIFO.
using Blocker = std::function<platform::Descriptor(const std::string& path)>;

/// Each replacement of the service takes the first of its temporary names that is free; what else has one of them is
/// passed over, and stays.
TEST_F(MassMemory, ATemporaryNameThatIsNotTheServicesOwnFileIsPassedOver) {
    const std::string codes = repeated(",7", 32);
    const std::string samples = bytesOf(std::vector<std::int16_t>(32, 7));
    put("src.arb", "the source");
    const std::string precious = onHost("src.arb");
    const std::pair<const char*, Blocker> cases[] = {
        {"a folder",
         [](const std::string& at) {
             // The file inside keeps the folder from being removed as an empty one.
             fs::create_directory(at);
             std::ofstream(at + "/in") << "x";
             return platform::Descriptor();
         }},
        {"a link to a file",
         [&](const std::string& at) {
             // Opening this name for writing would follow the link and overwrite src.arb, which is
             // checked after the last case.
             fs::create_symlink(precious, at);
             return platform::Descriptor();
         }},
        {"a link to nowhere",
         [](const std::string& at) {
             // Creating a file through this link would make its target instead of a temporary file
             // in the folder.
             fs::create_symlink(at + ".missing", at);
             return platform::Descriptor();
         }},
        {"a FIFO",
         [](const std::string& at) {
             ::mkfifo(at.c_str(), 0644);
             // With no reader at the other end, a blocking open for writing would hang the
             // service.
             return platform::Descriptor();
         }},
        {"a FIFO that someone reads",
         [](const std::string& at) {
             ::mkfifo(at.c_str(), 0644);
             // O_NONBLOCK lets this open return although nobody writes yet. With a reader present,
             // an open for writing succeeds, so only a check of the file type keeps the data out
             // of the FIFO.
             return platform::Descriptor(::open(at.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
         }},
    };
    // *SAV writes to the first folder and the other three messages to the second, so the name has
    // to be blocked in both.
    const std::string folders[] = {"/tarvo/data/", USER};
    for (const auto& [what, place] : cases) {
        std::vector<platform::Descriptor> readers;
        for (const std::string& folder : folders)
            readers.push_back(place(service.root().onHost(folder + ".replace-0")));
        for (const std::string& message :
             {std::string("*SAV 1"), std::string("MMEM:COPY src.arb,copy.arb"), std::string("MMEM:STOR:DATA 1,d.csv"),
              "MMEM:ARB:DATA:DAC h.arb,HEAD" + codes})
            EXPECT_EQ(service.run(message).errors, std::vector<int>{}) << what << ": " << message;
        // The results are read after a restart, which also puts the blockers in the way of the
        // removal at the start.
        service.restart();
        converse({{"*RCL 1"}, {"MEM:STAT:VAL? 1", "1 "}});
        EXPECT_EQ(contentOf("copy.arb"), "the source") << what;
        EXPECT_THAT(contentOf("d.csv"), testing::StartsWith("TARVO:CSV DATA FILE\n")) << what;
        EXPECT_TRUE(contentOf("h.arb") == samples) << what;
        for (const platform::Descriptor& reader : readers) {
            // read gives 0 when nobody writes and -1 when the FIFO is open but empty. A positive
            // count would mean that data went into it. The other blockers return no descriptor and
            // are skipped.
            char byte = 0;
            EXPECT_TRUE(!reader || ::read(reader.get(), &byte, 1) <= 0) << what << ": nothing is written into it";
        }
        for (const std::string& folder : folders) {
            const fs::path blocker = service.root().onHost(folder + ".replace-0");
            // symlink_status looks at the link itself. A check that followed it would report the
            // link to nowhere as missing.
            EXPECT_TRUE(fs::symlink_status(blocker).type() != fs::file_type::not_found) << what << " in " << folder;
            EXPECT_THAT(service.root().list(folder), Not(testing::Contains(testing::StartsWith(".replace-1"))));
            fs::remove_all(blocker);
        }
        // The next case needs these names free, since COPY does not replace a file.
        for (const char* file : {"copy.arb", "d.csv", "h.arb"})
            fs::remove(onHost(file));
    }
    EXPECT_EQ(contentOf("src.arb"), "the source");
}

TEST_F(MassMemory, AReplacementFailsOnlyWhenEveryTemporaryNameIsTaken) {
    const std::string codes = repeated(",7", 32);
    put("h.arb", "the old wave");
    // Together with the folder .replace-0 made below, these take all 64 names, 0 to 63.
    for (int number = 1; number < 64; ++number)
        fs::create_directory(onHost(".replace-" + std::to_string(number)));
    put(".replace-0/in");
    runQuietly("MMEM:ARB:DATA:DAC h.arb,HEAD" + codes, {-250});
    perform({{"MMEM:COPY h.arb,copy.arb", copying(), {-250}}});
    // The upload was to replace this file. Failing to get a temporary name must leave the old
    // content whole.
    EXPECT_EQ(contentOf("h.arb"), "the old wave");
    EXPECT_FALSE(fs::exists(onHost("copy.arb")));

    // One free name is enough for both commands below, since each replacement gives its name up
    // when it is done.
    fs::remove(onHost(".replace-63"));
    runQuietly("MMEM:ARB:DATA:DAC h.arb,HEAD" + codes);
    perform({{"MMEM:COPY h.arb,copy.arb", copying()}});
    EXPECT_TRUE(contentOf("copy.arb") == bytesOf(std::vector<std::int16_t>(32, 7)));
    EXPECT_FALSE(fs::exists(onHost(".replace-63")));
    // The two files h.arb and copy.arb, and the folders .replace-0 to .replace-62.
    EXPECT_EQ(namesIn().size(), 2 + 63U);
}

} // namespace
