#include "platform/files.h"

#include "support/temp_root.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <tuple>

using testing::ElementsAre;

namespace {

class Files : public testing::Test {
protected:
    Files() { root.adopt(); }

    support::TempRoot root;
};

TEST_F(Files, NoPathLeavesTheRoot) {
    using namespace std::string_view_literals;
    const std::pair<std::string_view, std::string> cases[] = {
        {"/data//UserData/./a.arb", "/data/UserData/a.arb"},
        {"/data/UserData/../../../../etc/passwd", "/etc/passwd"},
        {"../x", "/x"},
        {"/a/..", "/"},
        {"/a/...", "/a/..."},
        {"/..\0/x"sv, "/"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(platform::hostPath(path), root.path() + expected) << path;
}

TEST_F(Files, WhicheverOperationFailsTheFileIsWholeAndTheFailureReported) {
    int failures = 0;
    for (int n = 1;; ++n) {
        root.write("/d/file", "old");
        platform::failFileOperation(n);
        const bool replaced = platform::replaceFile("/d/file", "new content");
        EXPECT_THAT(root.list("/d"), ElementsAre("file")) << n;
        if (platform::fileFailurePending()) {
            platform::failFileOperation(0);
            EXPECT_TRUE(replaced);
            EXPECT_EQ(root.read("/d/file"), "new content");
            break;
        }
        ++failures;
        EXPECT_FALSE(replaced) << n;
        EXPECT_THAT(root.read("/d/file"), testing::AnyOf("old", "new content")) << n;
    }
    EXPECT_EQ(failures, 5) << "create, write, sync, rename, sync of the folder";
}

TEST_F(Files, ReplacementsInOneFolderKeepApartAndTakeOverLeftovers) {
    root.write("/d/.replace-0", "what a power cut left behind");
    platform::FileReplacement first("/d/first");
    platform::FileReplacement second("/d/second");
    first.write("1");
    second.write("2");
    ASSERT_TRUE(second.commit() && first.commit());
    EXPECT_THAT(root.list("/d"), ElementsAre("first", "second"));
    EXPECT_EQ(root.read("/d/first") + root.read("/d/second"), "12");
}

TEST_F(Files, OnlyRegularFilesWithinTheLimitAreRead) {
    root.write("/d/file", "12345");
    ASSERT_EQ(::mkfifo(root.onHost("/d/fifo").c_str(), 0600), 0);
    EXPECT_EQ(platform::readFile("/d/file", 5), "12345");
    EXPECT_FALSE(platform::readFile("/d/file", 4));
    for (const char* path : {"/d", "/d/fifo", "/d/missing"})
        EXPECT_FALSE(platform::readFile(path, 1 << 20)) << path;
}

/// A journal whose file has grown in one whole append from "0123456789" to "0123456789abcdefghij".
class Journal : public Files {
protected:
    static std::span<const std::byte> bytes(std::string_view text) { return std::as_bytes(std::span(text)); }

    void appendOnce() {
        platform::makeFolders("/d");
        platform::AppendJournal journal("/j/record");
        journal.repair();
        ASSERT_EQ(journal.start("/d/file", bytes("0123456789")), platform::WriteResult::Done);
        ASSERT_EQ(journal.append("/d/file", bytes("abcdefghij"), false), platform::WriteResult::Done);
    }

    /// Writes in place, as `cp` does: the file keeps its inode.
    void overwrite(std::string_view path, std::string_view content) {
        std::ofstream(root.onHost(path), std::ios::trunc) << content;
    }
    void resize(std::string_view path, std::uintmax_t length) {
        std::filesystem::resize_file(root.onHost(path), length);
    }
};

TEST_F(Journal, AStartCutsOnlyTheTornTailOfItsOwnAppend) {
    const std::tuple<std::string, std::function<void()>, std::string, std::string> cases[] = {
        {"whole", [] {}, "/d/file", "0123456789abcdefghij"},
        {"torn", [&] { resize("/d/file", 15); }, "/d/file", "0123456789"},
        {"shorter", [&] { resize("/d/file", 5); }, "/d/file", "01234"},
        {"copied over", [&] { overwrite("/d/file", "a user's file, longer than both"); }, "/d/file",
         "a user's file, longer than both"},
        {"copied over in between", [&] { overwrite("/d/file", "a user's file"); }, "/d/file", "a user's file"},
        {"made anew", [&] { std::filesystem::remove(root.onHost("/d/file")), root.write("/d/file", "0123456789abc"); },
         "/d/file", "0123456789abc"},
        {"moved behind a link",
         [&] {
             std::filesystem::rename(root.onHost("/d/file"), root.onHost("/d/moved"));
             std::filesystem::create_symlink("moved", root.onHost("/d/file"));
             resize("/d/moved", 15);
         },
         "/d/moved", "0123456789abcde"},
        {"record spoiled", [&] { resize("/d/file", 15), root.write("/j/record", "10 20 x\n"); }, "/d/file",
         "0123456789abcde"},
    };
    for (const auto& [name, afterwards, path, expected] : cases) {
        std::filesystem::remove_all(root.onHost("/d"));
        appendOnce();
        afterwards();
        platform::AppendJournal("/j/record").repair();
        EXPECT_EQ(root.read(path), expected) << name;
        EXPECT_FALSE(root.has("/j/record")) << name;
    }
}

TEST_F(Journal, ItsRecordIsDroppedWhenItsFileIsTouchedElsewhere) {
    const std::pair<std::string_view, bool> cases[] = {
        {"/d/file", true}, {"/d//./file", true}, {"/d", true}, {"/d/other", false}, {"/d/file2", false}, {"", false},
    };
    for (const auto& [touched, dropped] : cases) {
        platform::AppendJournal journal("/j/record");
        journal.repair();
        platform::makeFolders("/d");
        ASSERT_EQ(journal.start("/d/file", bytes("0123456789")), platform::WriteResult::Done);
        ASSERT_EQ(journal.append("/d/file", bytes("abcdefghij"), false), platform::WriteResult::Done);
        journal.forget(touched);
        EXPECT_EQ(root.has("/j/record"), !dropped) << touched;
    }
}

TEST_F(Journal, WhicheverStepOfAnAppendFailsTheFileIsAsItWas) {
    platform::makeFolders("/d");
    std::filesystem::create_symlink("target", root.onHost("/d/link"));
    root.write("/d/target", "x");
    platform::AppendJournal journal("/j/record");
    journal.repair();
    EXPECT_EQ(journal.append("/d/link", bytes("abc"), false), platform::WriteResult::NotOpened);
    EXPECT_EQ(root.read("/d/target"), "x");

    int failures = 0;
    for (int n = 1;; ++n) {
        platform::failFileOperation(n);
        const platform::WriteResult result = journal.append("/d/new", bytes("abc"), false);
        if (platform::fileFailurePending()) {
            platform::failFileOperation(0);
            EXPECT_EQ(result, platform::WriteResult::Done);
            EXPECT_EQ(root.read("/d/new"), "abc");
            break;
        }
        ++failures;
        EXPECT_NE(result, platform::WriteResult::Done) << n;
        EXPECT_FALSE(root.has("/d/new")) << n;
    }
    EXPECT_EQ(failures, 9) << "open, the record's five steps, write, sync, sync of the folder that gained the file";
}

TEST_F(Files, AJournalForgetsAFileAfterItsLastAppend) {
    platform::makeFolders("/d");
    platform::AppendJournal journal("/j/record");
    journal.repair();
    const auto bytes = std::as_bytes(std::span(std::string_view("abc")));
    ASSERT_EQ(journal.start("/d/file", bytes.first(1)), platform::WriteResult::Done);
    ASSERT_EQ(journal.append("/d/file", bytes.subspan(1, 1), false), platform::WriteResult::Done);
    EXPECT_TRUE(root.has("/j/record"));
    ASSERT_EQ(journal.append("/d/file", bytes.subspan(2), true), platform::WriteResult::Done);
    EXPECT_FALSE(root.has("/j/record"));
    std::ofstream(root.onHost("/d/file"), std::ios::app) << "written by someone else";
    platform::AppendJournal("/j/record").repair();
    EXPECT_EQ(root.read("/d/file"), "abcwritten by someone else");
}

} // namespace
