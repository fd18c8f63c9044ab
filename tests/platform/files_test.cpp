/*
 * Exercises the file layer in a temporary root, chiefly by making one chosen file operation fail
 * and looking at what is left on the disk. The tests repeat an action with the failure at step 1,
 * 2, 3 and so on, until it finishes with the failure still pending, which means that it has no
 * further step. So each step is covered, and the number of failures is the number of steps. The
 * journal tests also cut the power at a step and then repair the file as a new start would.
 */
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
    // A ".." at the root stays at the root, and "..." is an ordinary name. The last path needs its
    // sv suffix, as the literal would otherwise end at the NUL; what follows the NUL is not used.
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
        // Still pending means that the replacement took fewer than `n` steps and was not
        // disturbed. The failure has to be disarmed before the checks, or it would hit a later
        // file operation.
        if (platform::fileFailurePending()) {
            platform::failFileOperation(0);
            EXPECT_TRUE(replaced);
            EXPECT_EQ(root.read("/d/file"), "new content");
            break;
        }
        ++failures;
        EXPECT_FALSE(replaced) << n;
        // The new content is allowed despite the reported failure: the sync of the folder comes
        // after the rename, when the new file is already in place.
        EXPECT_THAT(root.read("/d/file"), testing::AnyOf("old", "new content")) << n;
    }
    EXPECT_EQ(failures, 5) << "create, write, sync, rename, sync of the folder";
}

/// Whichever step of the replacement fails, what the file held can be put back afterwards, also where the new file was
/// already in place; and once the change is kept, the copy that made that possible is gone.
TEST_F(Files, ARevocableReplacementPutsBackWhatTheFileHeldWhicheverStepFails) {
    for (const bool existed : {true, false}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << (existed ? "over a file" : "a new file") << ", failure " << n);
            std::filesystem::remove_all(root.onHost("/d"));
            if (existed)
                root.write("/d/file", "old");
            else
                platform::makeFolders("/d");
            platform::failFileOperation(n);
            {
                platform::RevocableReplacement file("/d/file", "new content");
                // Has to be read before the failure is disarmed in the next line. Disarming in
                // turn has to come before revoke(), which is itself made of file operations.
                const bool failed = !platform::fileFailurePending();
                platform::failFileOperation(0);
                EXPECT_EQ(file.stored(), !failed);
                if (!failed) {
                    EXPECT_EQ(root.read("/d/file"), "new content");
                    // Over an existing file there are 3 steps for the copy and 5 for the new file,
                    // so the first undisturbed run is the ninth. Without a file to copy it is the
                    // sixth.
                    EXPECT_GT(n, existed ? 8 : 5) << "copy: create, write, sync; new file: the same, rename, sync";
                    break;
                }
                EXPECT_TRUE(file.revoke());
            }
            // Checked after the block, when the destructor has run, so that a leftover copy or
            // temporary file would show up in the list.
            EXPECT_EQ(root.list("/d"), existed ? std::vector<std::string>{"file"} : std::vector<std::string>{});
            if (existed) {
                EXPECT_EQ(root.read("/d/file"), "old");
            }
        }
    }
    // The file still holds "new content" from the last undisturbed run, whose change was kept by
    // destroying the object without revoke(). Here a stored change is revoked, which has to bring
    // that content back.
    platform::RevocableReplacement kept("/d/file", "newer");
    ASSERT_TRUE(kept.stored());
    EXPECT_TRUE(kept.revoke());
    EXPECT_EQ(root.read("/d/file"), "new content");
}

TEST_F(Files, ReplacementsInOneFolderKeepApartAndTakeOverLeftovers) {
    root.write("/d/.replace-0", "what a power cut left behind");
    platform::FileReplacement first("/d/first");
    platform::FileReplacement second("/d/second");
    first.write("1");
    second.write("2");
    // Committed in the opposite order to their creation, with both open at once, so a temporary
    // name that they shared would mix up their contents. The leftover must neither block a
    // replacement nor remain in the folder.
    ASSERT_TRUE(second.commit() && first.commit());
    EXPECT_THAT(root.list("/d"), ElementsAre("first", "second"));
    EXPECT_EQ(root.read("/d/first") + root.read("/d/second"), "12");
}

TEST_F(Files, OnlyRegularFilesWithinTheLimitAreRead) {
    root.write("/d/file", "12345");
    // Opening a FIFO for reading normally blocks until someone writes, so a read that did not
    // guard against it would hang here instead of failing.
    ASSERT_EQ(::mkfifo(root.onHost("/d/fifo").c_str(), 0600), 0);
    EXPECT_EQ(platform::readFile("/d/file", 5), "12345");
    EXPECT_FALSE(platform::readFile("/d/file", 4));
    for (const char* path : {"/d", "/d/fifo", "/d/missing"})
        EXPECT_FALSE(platform::readFile(path, 1 << 20)) << path;
}

/// A journal that appends a chunk of 10,000 bytes to a file of 10: its blocks end at 4,096, 8,192 and 10,010.
class Journal : public Files {
protected:
    static constexpr std::string_view BEFORE = "0123456789";

    Journal() {
        // The added i / 4096 and the step of 7 make blocks start differently: byte 0 is 'a', byte
        // 4096 is 'v'. A block in the wrong place therefore does not match.
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    }

    static std::span<const std::byte> bytes(std::string_view text) { return std::as_bytes(std::span(text)); }

    /// Gives the journal's outcome, with a power cut at the `n`th step from 1, or none for 0.
    platform::WriteResult appendWithPowerCutAt(int n) {
        // Both folders go, so that each run takes the same steps and a step number means the same
        // in all of them.
        std::filesystem::remove_all(root.onHost("/d"));
        std::filesystem::remove_all(root.onHost("/j"));
        platform::makeFolders("/d");
        platform::AppendJournal journal("/j/record");
        journal.repair();
        EXPECT_EQ(journal.start("/d/file", bytes(BEFORE)), platform::WriteResult::Done);
        // Armed only now, so that the steps are counted from the start of the append and not from
        // the preparation.
        platform::failFileOperation(n, true);
        const platform::WriteResult result = journal.append("/d/file", bytes(chunk));
        platform::failFileOperation(0);
        return result;
    }

    /// A power cut as the first byte of the chunk was to go in: the record notes the append, the file is as it was.
    void tearAppend() {
        // Looks for the first step at which a cut finds the file changed. The step before it is
        // the write itself, so a cut there leaves the record noted and the file untouched.
        // Searching for it avoids a fixed step number.
        int n = 1;
        while (appendWithPowerCutAt(n) != platform::WriteResult::Done && root.read("/d/file") == BEFORE)
            ++n;
        ASSERT_GT(n, 1);
        appendWithPowerCutAt(n - 1);
        ASSERT_EQ(root.read("/d/file"), BEFORE);
    }

    /// What a write torn at that length would have left.
    void tornAt(size_t length) {
        // The length counts from the start of the file: tornAt(4096) adds 4,086 bytes behind the
        // 10 that are there. It expects the file to hold just those 10.
        std::ofstream(root.onHost("/d/file"), std::ios::app) << chunk.substr(0, length - BEFORE.size());
    }
    /// Writes in place, as `cp` does: the file keeps its inode.
    void overwrite(std::string_view path, std::string_view content) {
        std::ofstream(root.onHost(path), std::ios::trunc) << content;
    }
    void resize(std::string_view path, std::uintmax_t length) {
        std::filesystem::resize_file(root.onHost(path), length);
    }
    std::string upTo(size_t length) const { return (std::string(BEFORE) + chunk).substr(0, length); }

    std::string chunk = std::string(10'000, '\0');
};

TEST_F(Journal, AStartCutsOnlyATornTailThatHoldsTheAppendsOwnBytes) {
    // As long as a tail torn at the first block's end, so that the length cannot tell the two
    // apart and only the content can.
    const std::string theUsers(4096, 'u');
    struct Case {
        std::string name;
        bool torn; ///< by a power cut, or else whole and on the storage
        std::function<void()> afterwards;
        std::string path;
        std::string expected;
    };
    // Only a file that ends at a block boundary, 4,096 or 8,192, and still holds the append's
    // bytes is cut back to its first 10. At 6,000 or at the full 10,010 it stays. The other rows
    // each change one thing after the tear, such as a byte, the length, the file itself or the
    // record, and must then keep every byte.
    const Case cases[] = {
        {"torn at the end of a block", true, [&] { tornAt(4096); }, "/d/file", std::string(BEFORE)},
        {"torn at the end of the second", true, [&] { tornAt(8192); }, "/d/file", std::string(BEFORE)},
        {"torn inside a block", true, [&] { tornAt(6000); }, "/d/file", upTo(6000)},
        {"whole", true, [&] { tornAt(10'010); }, "/d/file", upTo(10'010)},
        {"torn, then the user's bytes copied over it", true, [&] { tornAt(4096), overwrite("/d/file", theUsers); },
         "/d/file", theUsers},
        {"torn, then one byte of its second block changed", true,
         [&] {
             tornAt(8192);
             std::fstream file(root.onHost("/d/file"), std::ios::in | std::ios::out | std::ios::binary);
             // Position 5000 lies in the second block, so the first one still matches. Comparing
             // only a part of the tail would miss the change.
             file.seekp(5000), file.put('!');
         },
         "/d/file", upTo(8192).replace(5000, 1, "!")},
        {"torn, then cut shorter", true, [&] { tornAt(4096), resize("/d/file", 5); }, "/d/file", "01234"},
        {"torn, then made anew", true,
         [&] { tornAt(4096), std::filesystem::remove(root.onHost("/d/file")), root.write("/d/file", upTo(4096)); },
         "/d/file", upTo(4096)},
        {"torn, then moved behind a link", true,
         [&] {
             tornAt(4096);
             std::filesystem::rename(root.onHost("/d/file"), root.onHost("/d/moved"));
             std::filesystem::create_symlink("moved", root.onHost("/d/file"));
         },
         "/d/moved", upTo(4096)},
        {"torn, then its record spoiled", true,
         [&] { tornAt(4096), root.write("/j/record", "0" + root.read("/j/record").substr(1)); }, "/d/file", upTo(4096)},
        {"whole, then cut at the end of a block", false, [&] { resize("/d/file", 4096); }, "/d/file", upTo(4096)},
        {"whole, then cut and written over with its own start", false,
         [&] { resize("/d/file", BEFORE.size()), tornAt(8192); }, "/d/file", upTo(8192)},
    };
    for (const Case& row : cases) {
        if (row.torn)
            tearAppend();
        else
            ASSERT_EQ(appendWithPowerCutAt(0), platform::WriteResult::Done) << row.name;
        // The change comes before the new journal, as it would happen between the power cut and
        // the next start.
        row.afterwards();
        platform::AppendJournal("/j/record").repair();
        EXPECT_TRUE(root.read(row.path) == row.expected) << row.name;
        // The record is gone whether or not the file was cut, so a second start cannot judge the
        // file by it again.
        EXPECT_FALSE(root.has("/j/record")) << row.name;
    }
}

TEST_F(Journal, WhicheverStepOfAnAppendFailsTheFileIsAsItWasAndStaysSo) {
    platform::makeFolders("/d");
    std::filesystem::create_symlink("target", root.onHost("/d/link"));
    root.write("/d/target", "x");
    platform::AppendJournal journal("/j/record");
    journal.repair();
    // A link is refused as the file to append to, and its target must not have been touched.
    EXPECT_EQ(journal.append("/d/link", bytes("abc")), platform::WriteResult::NotOpened);
    EXPECT_EQ(root.read("/d/target"), "x");

    int failures = 0;
    for (int n = 1;; ++n) {
        // Without its folder the record has to be made anew, so opening it and syncing the folder
        // are among the steps in each round.
        std::filesystem::remove_all(root.onHost("/j"));
        platform::AppendJournal fresh("/j/record");
        fresh.repair();
        platform::failFileOperation(n);
        const platform::WriteResult result = fresh.append("/d/new", bytes(chunk));
        if (platform::fileFailurePending()) {
            platform::failFileOperation(0);
            EXPECT_EQ(result, platform::WriteResult::Done);
            EXPECT_TRUE(root.read("/d/new") == chunk);
            break;
        }
        ++failures;
        EXPECT_NE(result, platform::WriteResult::Done) << n;
        // The append would have created this file, so as it was means that it does not exist, also
        // when the failure comes after the bytes were written.
        EXPECT_FALSE(root.has("/d/new")) << n;
        // Whatever the record holds, the next start finds nothing to cut, even once the file has grown again.
        root.write("/d/new", upTo(4096).substr(BEFORE.size()));
        platform::AppendJournal("/j/record").repair();
        EXPECT_TRUE(root.read("/d/new") == upTo(4096).substr(BEFORE.size())) << n;
        std::filesystem::remove(root.onHost("/d/new"));
    }
    EXPECT_EQ(failures, 10) << "open, the record's open, sync of its folder, write and sync, the write, its sync, sync "
                               "of the folder that gained the file, the record's write and sync";
}

} // namespace
