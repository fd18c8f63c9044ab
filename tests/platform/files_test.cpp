#include "platform/files.h"

#include "support/temp_root.h"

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

} // namespace
