#pragma once

#include "fgen/api/fem/api_core.h"

#include <functional>
#include <mutex>
#include <optional>

namespace platform {
class RevocableReplacement;
}

/// The memory service: the setup record, the state slots and the state files.
///
/// Slot 0 holds the state that is saved automatically for power-on recall, slots 1 to 5 the user's. Every file is
/// replaced whole or not at all, and a change of the slot table that cannot be stored is not made.
class CApiMemory : public CApiCore {
public:
    /// What ApiMemory_LoadMemConfig() takes beside a slot number.
    static constexpr int DEFAULT_STATE = -1;
    static constexpr int POWER_ON_STATE = -2;

    static constexpr int SLOT_COUNT = 6;
    static constexpr int AUTO_SAVE_SLOT = 0;
    static constexpr int ALL_SLOTS = -1; ///< for the name lists

    static constexpr std::string_view DEFAULT_STATE_PATH = "/tarvo/data/default.sta";

    CApiMemory(const RString& name, int eId);

    MessageTable getCmdEntry() const override;

    // ---- The setup record (setup_record.cpp)

    /// N, the number of card positions in use, from 1 to 4. The channels are 1 to 2N; k and k+N share a card.
    static int getMaxChanNum();
    static RString getModel();
    /// Whether the record can hold this identity text: at most 63 characters, none a comma, a line feed or NUL.
    static bool fitsSetupRecord(std::string_view text);

    /// Hands the record's limits to the sources and its identity to the utility service.
    int LoadSetupFile();
    /// Writes the record from the present values. Where it fails and the old record cannot be put back either, the
    /// new one is what the service holds, as the next start will.
    ApiStatus ApiMemory_UpdateSetupFile(int unused = 0);
    /// The calibration date of the record that the service holds.
    RString recordedCalDate() const;
    ApiStatus ApiMemory_QuerySysConfig(int& s32ChanNum) const { return copyOut(s32ChanNum, getMaxChanNum()); }
    ApiStatus ApiMemory_SetSysConfig(const RString& /*config*/) { return API_OK; }
    ApiStatus Api_Memory_SyncCache(const CArgument& /*fromToType*/) { return API_OK; }

    // ---- The slot table (slot_table.cpp)

    static RString defaultSlotName(int slot);

    ApiStatus ApiMemory_GetStatesNum(int& s32Num) const { return copyOut(s32Num, m_s32StateFileMaxNum); }
    /// Takes the slot and its new name, and renames the slot's file. A name whose file is not this slot's to take is
    /// refused like a malformed one, with a front-panel warning. A slot file that cannot be looked at fails it.
    ApiStatus ApiMemory_SetStateName(const CArgument& slotAndName);
    /// Gives the slot its default name. The file stays.
    ApiStatus ApiMemory_DeleteState(int slot);

    // A query is a pair of calls: the setter picks, the getter gives. The first list is quoted, the second plain.
    ApiStatus ApiMemory_SetStateNameIndex(int index);
    ApiStatus ApiMemory_GetStateNameIndex(RString& strNames) const { return copyOut(strNames, m_strStateName); }
    ApiStatus ApiMemory_SetNameIndex(int index);
    ApiStatus ApiMemory_GetNameIndex(RString& strNames) const { return copyOut(strNames, m_strName); }
    ApiStatus ApiMemory_SetStateValid(int slot);
    ApiStatus ApiMemory_GetStateValid(bool& bValid) const { return copyOut(bValid, m_stateValid); }

    ApiStatus ApiMemory_SetRecallAutoState(bool bRecallAutoState);
    /// Switches power-on recall on, with slot 0 given its own name first as ApiMemory_SetStateName gives it (a name
    /// that is not free is refused with its warning, and the switch goes on). Both go into one change of the table, so
    /// that a failure leaves the name, the files and the switch as they were. It reports nothing to the front panel.
    ApiStatus ApiMemory_SetRecallAutoStateOn();
    ApiStatus ApiMemory_GetRecallAutoState(bool& bOn) const { return copyOut(bOn, m_bRecallAutoState); }

    // ---- Save and recall (memory.cpp)

    /// Applies the setup record and keeps the state of that moment, from which a refused default file is rebuilt.
    /// The power-on recall begins with it; a start without that recall calls it instead.
    void prepareStart();

    /// A default or power-on file that is refused is written anew and applied; the result is a failure all the same.
    ApiStatus ApiMemory_LoadMemConfig(int s32StateNum);
    ApiStatus ApiMemory_SaveSysConfig(int s32StateNum);
    /// These two take an absolute path; their failure is API_ERR_FILE_SAVE_FAIL.
    ApiStatus ApiMemory_SaveStateFile(const RString& path);
    ApiStatus ApiMemory_LoadStateFile(const RString& path);
    ApiStatus ApiMemory_GetConfigState(bool& bConfigState) const { return copyOut(bConfigState, m_bConfigState); }

    /// The body of the auto-save thread.
    [[noreturn]] void ApiMemory_AutoSaveSysConfig();
    /// One round of it. It takes the instrument lock itself, and does not hold it while the state file is written.
    void autoSave();

    /// Selects the pulse generator for the square wave.
    bool bEn4Usr2SquareLimtAmpl = true;
    /// False while a state file is being applied.
    bool m_bConfigState = true;

private:
    struct StateSlot {
        RString name;
        bool valid = false; ///< the slot's file has been written by a save
        /// The name whose file holds the slot's state while a repair could not carry it to the slot's own; empty when
        /// that is the slot's own.
        RString held;
    };

    static void LoadFileGetChanNum();
    static void LoadFileGetModel();

    static RString statePath(std::string_view name);
    /// The file that the power-on recall applies.
    static RString powerOnFile(bool recallAutoState);
    bool isSlot(int slot) const { return slot >= 0 && slot < m_s32StateFileMaxNum; }
    StateSlot& slotAt(int slot) { return m_slots.at(static_cast<size_t>(slot)); }
    /// The name of the file that holds the slot's state.
    static const RString& fileNameOf(const StateSlot& entry) { return entry.held.empty() ? entry.name : entry.held; }
    bool isNameFree(int slot, std::string_view name);
    bool isNameBefore(int slot, std::string_view name);
    bool isOtherDefaultName(int slot, std::string_view name);
    /// Whether another slot's state is held in the file of this name, which a save into the slot must not replace.
    bool isHeldElsewhere(int slot, std::string_view name);
    static bool mayHoldState(const RString& name);
    /// What became of a state that a repaired slot takes along.
    enum class Carry { Nothing, Done, Failed };
    static Carry copyState(std::string_view from, std::string_view to);
    std::optional<std::pair<RString, bool>> repairedName(int slot, const std::vector<RString>& stored, bool mayAdopt);
    void repairNames(const std::vector<RString>& stored);
    void repairFirstSlot(bool autoFileIsOthers, std::vector<RString> carriedFrom);
    void removeCarried(const std::vector<RString>& names);
    /// `alsoChange` changes the table further, in the same change as the name.
    ApiStatus renameSlot(int slot, const RString& name, const std::function<void()>& alsoChange = {});

    /// What a change of the table, made while the service runs, came to.
    enum class TableChange {
        Stored, ///< made and stored
        Undone, ///< not stored: undone in memory and, where the new table had reached it, on the disk
        Kept,   ///< not stored as it should be, and not undone on the disk either: the table is what the disk holds
    };
    /// All that the table file records.
    struct TableCopy {
        std::vector<StateSlot> slots;
        RString powerOnPath;
        bool recall = false;
    };
    TableCopy tableCopy() const { return {m_slots, m_as8FristLoadStateAddr, m_bRecallAutoState}; }
    void useTable(TableCopy table);
    /// What follows a table that is stored, as a step of the same change.
    enum class Then {
        Done, ///< the change is complete
        Undo, ///< it failed, and the table is to be put back
        Keep, ///< it failed where putting the table back could lose a state: the change stays made
    };
    /// Makes the change to the table and stores it, then takes the step `then`; where either fails, it undoes the
    /// change, also on the disk.
    TableChange changeTable(const std::function<void()>& change, const std::function<Then()>& then = {});
    TableChange storeSlot(int slot, const StateSlot& entry);
    /// The change of the table that the power-on recall switch makes.
    std::function<void()> switchRecall(bool on);
    std::optional<RString> listNames(int index, std::string_view quote);
    /// Each slot with its default name, valid where that file may hold a state.
    void useDefaultSlots();
    void buildFreshTable();
    /// Whether the table may be written: false while it is one that the start could not read.
    bool mayStoreTable();
    int LoadIniFile();
    std::string tableText() const;
    int SaveIniFile();

    /// These two give 0, or -1 with no file and no setting changed.
    int SaveStateFile(std::string_view path);
    static void revokeState(platform::RevocableReplacement& file, std::string_view path);
    int LoadStateFile(std::string_view path);
    int recallText(std::string_view text);
    int recallForUser(std::string_view path);
    ApiStatus recallOrRebuild(const RString& path);
    TableChange markSaved(int slot);

    RString m_as8FristLoadStateAddr{DEFAULT_STATE_PATH}; ///< the file that is recalled at power-on
    bool m_bRecallAutoState = false;
    int m_s32StateFileMaxNum = SLOT_COUNT; ///< whatever a table says
    std::vector<StateSlot> m_slots;
    /// The start found a table that it could not read: it may hold the user's names, so no change writes over it.
    bool m_tableUnread = false;

    bool m_stateValid = false;
    RString m_strStateName;
    RString m_strName;

    /// Set around a recall that the user asked for, which refuses a file of another output type.
    bool m_bOutputType = false;
    /// The sections of a default state file, as the services were constructed.
    std::optional<std::string> m_constructedState;
    bool m_autoSaveStarted = false;
    /// Orders the auto-save thread's write with the commands that write or move a slot's file. Taken after the
    /// instrument lock, never before.
    std::mutex m_slotFileMutex;
};
