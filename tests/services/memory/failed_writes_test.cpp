// Whichever file operation fails, nothing stored is lost and the failure is reported.
#include "fgen/api/memory/memory.h"
#include "fgen/api/source/source.h"
#include "fgen/api_factory.h"
#include "platform/files.h"
#include "platform/instrument_lock.h"
#include "support/setup_record.h"
#include "utility/utility.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace {

constexpr auto TABLE = "/tarvo/data/memory.ini";

// The members are built before SetUp runs, so the root exists and the lock is held while the
// services are created.
class FailedWrites : public testing::Test {
protected:
    void SetUp() override {
        root.adopt();
        support::writeSetupRecord(root, 1);
        ASSERT_EQ(CApiFactory::Api_Create(), API_OK);
        memory = CApiBase::findService<CApiMemory>(SERV_ID_MEMORY);
        // The service found is the first one made in this process: an earlier test may have renamed its slots.
        for (int slot = 0; slot < CApiMemory::SLOT_COUNT; ++slot)
            ASSERT_EQ(memory->ApiMemory_DeleteState(slot), API_OK);
    }

    /// Fails the first, the second, ... file operation of `change`, until it has none left to fail.
    template <class Change, class Check>
    void failEachOperation(Change change, Check check) {
        // If the failure is still pending after the change, the change made fewer than n file
        // operations, and that run without a fault ends the loop. The change therefore runs many
        // times over and has to do real work each time.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            platform::failFileOperation(n);
            const ApiStatus status = change();
            const bool failed = !platform::fileFailurePending();
            // Disarmed before the check, which reads files and recalls states itself.
            platform::failFileOperation(0);
            check(status, failed);
            if (!failed) {
                EXPECT_EQ(status, API_OK);
                // At least three operations must have failed in turn, so a change that hardly
                // touches the storage cannot pass.
                EXPECT_GT(n, 3);
                return;
            }
        }
    }

    // Recalling applies the state to the instrument, so the frequency set before is lost. A failed
    // load gives 0, which differs from the frequencies stored here.
    s64 recalledFrequency(int slot, CApiMemory* from = nullptr) {
        s64 frequency = 0;
        if ((from != nullptr ? from : memory)->ApiMemory_LoadMemConfig(slot) == API_OK)
            findSource(API_CH1)->ApiSourceFrequency_GetFrequency(frequency);
        return frequency;
    }

    const support::TempRoot root;
    const InstrumentLock lock;
    CApiMemory* memory = nullptr;
};

TEST_F(FailedWrites, ASaveLeavesTheOldOrTheNewState) {
    ASSERT_EQ(memory->ApiMemory_SaveSysConfig(1), API_OK);
    // Taken before the failures, so that a leftover temporary file or a changed table shows up in
    // the comparison below.
    const auto files = root.list("/tarvo/data");
    const std::string table = root.read(TABLE);
    s64 stored = recalledFrequency(1);
    failEachOperation(
        [&] {
            // One more than the stored frequency tells the new state from the old: if 1'000 is
            // stored, this round saves 1'001, and a reported failure may leave either.
            findSource(API_CH1)->ApiSourceFrequency_SetFrequency(stored + 1);
            return memory->ApiMemory_SaveSysConfig(1);
        },
        [&](ApiStatus status, bool failed) {
            EXPECT_EQ(status, failed ? API_ERR_FILE_SAVE_FAIL : API_OK);
            // Keeps what the slot really holds now as the start of the next round, whether or not
            // this save got through.
            const s64 before = std::exchange(stored, recalledFrequency(1));
            EXPECT_TRUE(stored == before + 1 || (failed && stored == before));
            EXPECT_EQ(root.read(TABLE), table);
            EXPECT_EQ(root.list("/tarvo/data"), files);
        });
}

TEST_F(FailedWrites, ARenamedStateStaysWhereBothTheServiceAndTheStoredTableLookForIt) {
    ASSERT_EQ(memory->ApiMemory_SaveSysConfig(1), API_OK);
    const std::string state = root.read("/tarvo/data/STATE_1.sta");
    int round = 0;
    failEachOperation(
        [&] {
            // The name is new in each round, because renaming a slot to the name it already has
            // would prove nothing.
            return memory->ApiMemory_SetStateName({1, formatText("Name%d", ++round)});
        },
        [&](ApiStatus, bool) {
            EXPECT_NE(recalledFrequency(1), 0);
            const std::string slotLine = RString(root.read(TABLE)).split("\n").at(4);
            EXPECT_TRUE(root.read("/tarvo/data/" + RString(slotLine).split(" ").at(2) + ".sta") == state);
        });
}

/// Two slots of an edited table that carry each other's default names are repaired at start: two of the slots 1 to 5,
/// or slot 0 and one of them. Stopped at any step, by a full storage or a power cut, the repair leaves a table that
/// finds each state, and the next start finishes it.
TEST_F(FailedWrites, ARepairStoppedAtAnyStepLeavesEachSlotItsState) {
    constexpr s64 FIRST = 2'000'000'000;
    constexpr s64 SECOND = 4'000'000'000;
    // The two frequencies, 2 kHz and 4 kHz, are how the states are told apart after the repair.
    findSource(API_CH1)->ApiSourceFrequency_SetFrequency(FIRST);
    ASSERT_EQ(memory->ApiMemory_SaveSysConfig(1), API_OK);
    findSource(API_CH1)->ApiSourceFrequency_SetFrequency(SECOND);
    ASSERT_EQ(memory->ApiMemory_SaveSysConfig(2), API_OK);
    const std::string first = root.read("/tarvo/data/STATE_1.sta");
    const std::string second = root.read("/tarvo/data/STATE_2.sta");
    // The caller gives the lines of slots 0 to 2, and the empty slots 3 to 5 are the same in both
    // tables.
    const auto tableOf = [](std::string_view firstSlots) {
        return "[System]\n[State File]\nMax State File Num = 6\n" + std::string(firstSlots) +
               "StateName = STATE_3 , State Valid = false\nStateName = STATE_4 , State Valid = false\n"
               "StateName = STATE_5 , State Valid = false\n"
               "[Power On]\nFrist Load File Addr = /tarvo/data/default.sta\nAuto Save State = false\n";
    };
    // The files agree with the table, and only the names are crossed: slot 1 is called STATE_2,
    // and that file holds the first state.
    const struct {
        int slot; ///< which holds the first state; the next one holds the second
        std::string firstFile;
        std::string secondFile;
        std::string table;
    } swaps[] = {
        {1, "STATE_2", "STATE_1",
         tableOf("StateName = AUTO_RECALL , State Valid = false\nStateName = STATE_2 , State Valid = true\n"
                 "StateName = STATE_1 , State Valid = true\n")},
        {0, "STATE_1", "AUTO_RECALL",
         tableOf("StateName = STATE_1 , State Valid = true\nStateName = AUTO_RECALL , State Valid = true\n"
                 "StateName = STATE_2 , State Valid = false\n")},
    };
    for (const auto& swap : swaps) {
        for (const bool powerCut : {false, true}) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message()
                             << "slot " << swap.slot << (powerCut ? ", power cut at " : ", failure of ") << n);
                // Clears what the previous round left under any of these names, so a state found
                // later comes from the two files written next.
                for (const std::string& name : root.list("/tarvo/data")) {
                    if (name.starts_with("STATE_") || name.starts_with("AUTO_RECALL"))
                        std::filesystem::remove(root.onHost("/tarvo/data/" + name));
                }
                root.write("/tarvo/data/" + swap.firstFile + ".sta", first);
                root.write("/tarvo/data/" + swap.secondFile + ".sta", second);
                root.write(TABLE, swap.table);

                // Armed only when files and table are in place, so the count begins with the
                // construction of the service, which does the repair.
                platform::failFileOperation(n, powerCut);
                { const CApiMemory start("Memory", SERV_ID_MEMORY); }
                const bool failed = !platform::fileFailurePending();
                platform::failFileOperation(0);
                // This is the next start, with no failure armed. Both slots must give their own
                // state whether the first start finished the repair, stopped halfway or never
                // began it.
                CApiMemory restarted("Memory", SERV_ID_MEMORY);
                EXPECT_EQ(recalledFrequency(swap.slot, &restarted), FIRST);
                EXPECT_EQ(recalledFrequency(swap.slot + 1, &restarted), SECOND);
                if (!failed)
                    break;
            }
        }
    }
}

TEST_F(FailedWrites, TheSetupRecordStaysWholeAndTakesNoTextThatWouldShiftItsFields) {
    failEachOperation([&] { return memory->ApiMemory_UpdateSetupFile(); },
                      [&](ApiStatus status, bool failed) {
                          // Even after a failure the record must still end in its last fields and
                          // a line break, so a record cut short does not pass.
                          EXPECT_EQ(status, failed ? API_ERR_FILE_SAVE_FAIL : API_OK);
                          EXPECT_THAT(support::readSetupText(root),
                                      testing::EndsWith(",1,1250000000000000,false,2000,-2000\n"));
                      });

    const std::string record = support::readSetupText(root);
    // A comma or a line break would divide the vendor's field in two. These and a name of 64
    // characters leave the record as it was.
    for (const RString& vendor : {RString("A,B"), RString("A\nB"), RString(64, 'A')}) {
        CApiBase::findService<CApiUtility>(SERV_ID_UTILITY)->ApiUtility_SetVendor(vendor);
        memory->ApiMemory_UpdateSetupFile();
        EXPECT_EQ(support::readSetupText(root), record);
    }
}

TEST_F(FailedWrites, AResetWorksEvenWhenTheDefaultCannotBeWrittenAnew) {
    // An empty default file holds no state to load, and the armed failure hits the first attempt
    // to work with the storage. The call reports an error, yet the frequency goes from 5 back to 1
    // kHz.
    root.write(CApiMemory::DEFAULT_STATE_PATH, "");
    findSource(API_CH1)->ApiSourceFrequency_SetFrequency(5);
    platform::failFileOperation(1);
    EXPECT_EQ(memory->ApiMemory_LoadMemConfig(CApiMemory::DEFAULT_STATE), API_ERR_INVALID_CONFIG);
    s64 frequency = 0;
    findSource(API_CH1)->ApiSourceFrequency_GetFrequency(frequency);
    EXPECT_EQ(frequency, 1'000'000'000);
}

} // namespace
