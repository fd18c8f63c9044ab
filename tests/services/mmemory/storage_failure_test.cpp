// What the mass-memory service leaves behind when the storage fails under it.
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/source/source.h"
#include "fgen/api_factory.h"
#include "platform/files.h"
#include "support/temp_root.h"

#include <gmock/gmock.h>

namespace {

// Each test has its own temporary root and reaches the service through the pointer that
// findService returns, which the fixture does not delete.
class StorageFailure : public testing::Test {
protected:
    StorageFailure() {
        // The root is adopted first, so that the services are created with it already in place.
        root.adopt();
        CApiFactory::Api_Create();
        files = CApiBase::findService<CApiMMemory>(SERV_ID_MMEMORY);
    }

    /// Runs `operation` with its first file operation failing, then its second, and so on until it needs no more.
    /// Every failure must be reported. `check` is told the result of each run.
    template <class Operation, class Check>
    void failEachStep(Operation operation, Check check) {
        // An operation that makes three file operations fails in runs 1 to 3. In run 4 the failure
        // is not reached, stays pending and ends the loop. The operation must cope with whatever
        // the run before has left.
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            platform::failFileOperation(step);
            const ApiStatus status = operation();
            // This is asked before the failure is disarmed, which in turn comes before the check.
            const bool undisturbed = platform::fileFailurePending();
            platform::failFileOperation(0);
            ASSERT_EQ(status == API_OK, undisturbed);
            check(status);
            if (undisturbed)
                return;
        }
    }

    support::TempRoot root;
    CApiMMemory* files = nullptr;
};

TEST_F(StorageFailure, AMoveKeepsAWholeFileAndLeavesNoPartOfOne) {
    const std::string content(2'500'000, 'w');
    // The source is written anew for each run, as the run before may have moved it away.
    const auto move = [&] {
        root.write("/data/UserData/a.arb", content);
        return files->ApiMMemory_MoveFile("INT:/a.arb", "INT:/sub");
    };
    platform::makeFolders("/data/UserData/sub");
    // The status is ignored, because a failed move may still leave the whole file at its target.
    // Only the files decide.
    failEachStep(move, [&](ApiStatus) {
        if (root.list("/data/UserData/sub").empty()) {
            EXPECT_TRUE(root.read("/data/UserData/a.arb") == content);
        } else {
            EXPECT_TRUE(root.read("/data/UserData/sub/a.arb") == content);
            // If the copy stayed, the next run would find it and pass even when its own move had
            // put nothing there.
            std::remove(root.onHost("/data/UserData/sub/a.arb").c_str());
        }
    });
}

TEST_F(StorageFailure, AFailedRenameOrRemovalIsReported) {
    root.write("/data/UserData/a.arb", "x");
    platform::makeFolders("/data/UserData/sub");
    platform::failFileOperation(1);
    EXPECT_EQ(files->ApiMMemory_MoveFile("a.arb", "b.arb"), API_ERROR);
    platform::failFileOperation(1);
    EXPECT_EQ(files->ApiMMemory_RemoveDirectory("sub"), API_ERROR);
}

// No failure is injected here: the arguments and the files cause the errors, and each call has its
// own code. Loading a damaged state gives the same code as a failed store.
TEST_F(StorageFailure, CopiesLoadsAndStoresPassTheirFailureOn) {
    root.write("/data/UserData/a.seq", "");
    root.write("/data/UserData/damaged.sta", "x");
    EXPECT_EQ(files->ApiMMemory_CopySeqFile("a.seq", "a.seq"), API_ERR_LIMIT);
    EXPECT_EQ(files->ApiMMemory_StoreData(API_CH1, "a.seq"), API_ERR_INVALID_CONFIG);
    EXPECT_EQ(files->ApiMMemory_StoreData(API_CH1, "missing/a.csv"), API_ERROR);
    EXPECT_EQ(files->ApiMMemory_LoadState("damaged.sta"), API_ERR_FILE_SAVE_FAIL);
    EXPECT_EQ(files->ApiMMemory_StoreState("missing/a.sta"), API_ERR_FILE_SAVE_FAIL);
}

TEST_F(StorageFailure, AChunkThatFailedCanBeSentAgainUpToTheLongestWave) {
    // Both bytes of a sample are 'A', so byte order does not matter to the comparison. 32 samples
    // make 64 bytes.
    const std::vector<s16> chunk(32, 0x4141);
    // The header chunk and one continuation fill this limit exactly.
    findSource(API_CH1)->ApiSourceAdvance_SetSequenceWaveMax(64);
    ASSERT_EQ(files->SetArbDACData("w.arb", DAC_HEADER, chunk), API_OK);
    failEachStep([&] { return files->SetArbDACData("w.arb", DAC_CONT, chunk); },
                 [&](ApiStatus status) {
                     EXPECT_EQ(root.read("/data/UserData/w.arb"), std::string(status == API_OK ? 128 : 64, 'A'));
                 });
    // A 65th sample is refused, and the file keeps its 128 bytes.
    EXPECT_EQ(files->SetArbDACData("w.arb", DAC_END, std::span(chunk).first(1)), API_ERR_INVALID_CONFIG);
    EXPECT_EQ(root.read("/data/UserData/w.arb").size(), 128u);
}

} // namespace
