#include "platform/files.h"

#include "support/temp_root.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <sys/stat.h>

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

TEST_F(Files, AJournalCutsOffOnlyWhatGrewInPlaceBeyondItsLastWholeAppend) {
    const auto bytes = [](std::string_view text) { return std::as_bytes(std::span(text)); };
    const auto growInPlace = [&] { std::ofstream(root.onHost("/d/file"), std::ios::app) << "part of c"; };
    const auto replaceLonger = [&] { ASSERT_TRUE(platform::replaceFile("/d/file", "another, longer file")); };
    const auto shorten = [&] { std::filesystem::resize_file(root.onHost("/d/file"), 1); };
    const auto spoilRecord = [&] { root.write("/j/record", "2 x\n"); };
    platform::makeFolders("/d");
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] {}, "ab"},
        {growInPlace, "ab"},
        {replaceLonger, "another, longer file"},
        {shorten, "a"},
        {[&] { growInPlace(), spoilRecord(); }, "abpart of c"},
    };
    for (const auto& [afterwards, expected] : cases) {
        {
            platform::AppendJournal journal("/j/record");
            journal.repair();
            ASSERT_EQ(journal.start("/d/file", bytes("a")), platform::WriteResult::Done);
            ASSERT_EQ(journal.append("/d/file", bytes("b"), false), platform::WriteResult::Done);
        }
        afterwards();
        platform::AppendJournal("/j/record").repair();
        EXPECT_EQ(root.read("/d/file"), expected);
        EXPECT_FALSE(root.has("/j/record"));
    }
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
