// Which state file is written or applied, and when.
#include "fgen/api/memory/memory.h"

#include "fgen/api/fem/message_entry.h"
#include "fgen/api/memory/state_file.h"
#include "io/client/ui_report.h"
#include "platform/files.h"
#include "platform/instrument_lock.h"
#include "platform/log.h"
#include "platform/pause.h"
#include "utility/utility.h"

#include <thread>

namespace {

constexpr std::chrono::seconds AUTO_SAVE_PERIOD{3};
/// Lets the front panel close its progress display before the warning comes.
constexpr s64 REFUSAL_PAUSE_US = 1'500 * platform::MILLISECOND;
constexpr int RECALL_BEGUN = 0;
constexpr int RECALL_ENDED = 100;

void reportProgress(int percent) {
    showValue(SERV_ID_MEMORY, UI_RECALL_PROGRESS, percent);
}

void reportSaved(int slot) {
    showValue(SERV_ID_MEMORY, indexed(UI_STATE_VALID, slot), true);
}

bool writeState(std::string_view path, const std::optional<std::string>& text) {
    const bool written = text && platform::replaceFile(path, *text);
    if (!written)
        LOG("Cannot write the state file %s\n", std::string(path).c_str());
    return written;
}

std::optional<std::string> presentStateFile(StateValues values) {
    const auto sections = captureState(values);
    return sections ? std::optional(sealState(*sections)) : std::nullopt;
}

/// The default state holds the values that a reset gives, any other file the running ones.
std::optional<std::string> stateFileFor(std::string_view path) {
    return presentStateFile(path == CApiMemory::DEFAULT_STATE_PATH ? StateValues::ForDefaultFile
                                                                   : StateValues::Running);
}

} // namespace

CApiMemory::CApiMemory(const RString& name, int eId) : CApiCore(name, eId) {
    LoadFileGetChanNum();
    LoadFileGetModel();
    if (LoadIniFile() != 0)
        buildFreshTable();
}

MessageTable CApiMemory::getCmdEntry() const {
    static constexpr stMessageEntry _cmdEntry[] = {
        onSet<&CApiMemory::ApiMemory_SetSysConfig>(UI_SYSTEM_CONFIG),
        onGet<&CApiMemory::ApiMemory_QuerySysConfig>(UI_SYSTEM_CONFIG),
        onSet<&CApiMemory::ApiMemory_UpdateSetupFile>(UI_SETUP_UPDATE),
        onSet<&CApiMemory::ApiMemory_LoadMemConfig>(UI_STATE_RECALL),
        onSet<&CApiMemory::ApiMemory_SetRecallAutoState>(UI_POWER_ON_RECALL),
        onGet<&CApiMemory::ApiMemory_GetRecallAutoState>(UI_POWER_ON_RECALL),
        onSet<&CApiMemory::ApiMemory_SaveSysConfig>(UI_STATE_SAVE),
        onSet<&CApiMemory::ApiMemory_SetStateName>(UI_STATE_NAMES),
        onGet<&CApiMemory::ApiMemory_GetStatesNum>(UI_STATE_COUNT),
        onSet<&CApiMemory::ApiMemory_SetStateNameIndex>(UI_STATE_QUOTED_NAME),
        onGet<&CApiMemory::ApiMemory_GetStateNameIndex>(UI_STATE_QUOTED_NAME),
        onSet<&CApiMemory::ApiMemory_SetNameIndex>(UI_STATE_PLAIN_NAME),
        onGet<&CApiMemory::ApiMemory_GetNameIndex>(UI_STATE_PLAIN_NAME),
        onSet<&CApiMemory::ApiMemory_DeleteState>(UI_STATE_DELETE),
        onGet<&CApiMemory::ApiMemory_GetConfigState>(UI_STATE_CONFIGURED),
        onSet<&CApiMemory::ApiMemory_SetStateValid>(UI_STATE_VALID),
        onGet<&CApiMemory::ApiMemory_GetStateValid>(UI_STATE_VALID),
        onSet<&CApiMemory::ApiMemory_SaveStateFile>(UI_STATE_FILE_SAVE),
        onSet<&CApiMemory::ApiMemory_LoadStateFile>(UI_STATE_FILE_RECALL),
    };
    return _cmdEntry;
}

// ---- Recall

void CApiMemory::prepareStart() {
    LoadSetupFile();
    if (!m_constructedState)
        m_constructedState = captureState(StateValues::ForDefaultFile);
}

ApiStatus CApiMemory::ApiMemory_LoadMemConfig(int s32StateNum) {
    SyncUI_Cache_Clear();
    if (s32StateNum == POWER_ON_STATE) {
        prepareStart();
        const ApiStatus status = recallOrRebuild(m_as8FristLoadStateAddr);
        if (!std::exchange(m_autoSaveStarted, true))
            std::thread(&CApiMemory::ApiMemory_AutoSaveSysConfig, this).detach();
        return status;
    }
    if (s32StateNum == DEFAULT_STATE) {
        const ApiStatus status = recallOrRebuild(RString(DEFAULT_STATE_PATH));
        showValue(SERV_ID_MEMORY, UI_STATE_RECALL, true);
        return status;
    }
    if (!isSlot(s32StateNum) || !slotAt(s32StateNum).valid)
        return API_ERR_INVALID_CONFIG;
    return recallForUser(statePath(fileNameOf(slotAt(s32StateNum)))) == 0 ? API_OK : API_ERR_INVALID_CONFIG;
}

ApiStatus CApiMemory::ApiMemory_LoadStateFile(const RString& path) {
    return recallForUser(path) == 0 ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

ApiStatus CApiMemory::recallOrRebuild(const RString& path) {
    if (LoadStateFile(path) == 0)
        return API_OK;
    if (m_constructedState) {
        // Applied from memory, so that the instrument is reset even when the storage is full or read-only.
        const std::string text = sealState(*m_constructedState);
        if (path != DEFAULT_STATE_PATH)
            writeState(path, text);
        writeState(DEFAULT_STATE_PATH, text);
        recallText(text);
    }
    return API_ERR_INVALID_CONFIG;
}

int CApiMemory::recallForUser(std::string_view path) {
    m_bOutputType = true;
    const int result = LoadStateFile(path);
    m_bOutputType = false;
    return result;
}

int CApiMemory::LoadStateFile(std::string_view path) {
    const auto text = platform::readFile(path, MAX_STATE_FILE_SIZE);
    return text ? recallText(*text) : -1;
}

int CApiMemory::recallText(std::string_view text) {
    const CheckedState state = checkState(text);
    if (state.verdict == StateVerdict::Damaged || state.verdict == StateVerdict::OtherModel)
        showWarning(WARN_WAVE_FILE_UNREADABLE);
    if (state.verdict != StateVerdict::Sound)
        return -1;

    reportProgress(RECALL_BEGUN);
    if (m_bOutputType && state.outputType != CApiUtility::getOutputType()) {
        reportProgress(RECALL_ENDED);
        platform::pauseMicroseconds(REFUSAL_PAUSE_US);
        SyncUI_Parm_ForceUpdate(true);
        showWarning(WARN_STATE_OF_OTHER_OUTPUT_TYPE);
        return -1;
    }
    m_bConfigState = false;
    applyState(state);
    m_bConfigState = true;
    reportProgress(RECALL_ENDED);
    return 0;
}

// ---- Save

/// Where the replacement reached the file and cannot be taken back, the new state stays, and the service says so.
void CApiMemory::revokeState(platform::RevocableReplacement& file, std::string_view path) {
    if (!file.revoke())
        LOG("Cannot put back %s: the new state stays in it, although the command reports that it failed\n",
            std::string(path).c_str());
}

int CApiMemory::SaveStateFile(std::string_view path) {
    const std::lock_guard files(m_slotFileMutex);
    // A store that fails leaves the file as it was, even where the new one was already in place, as when the folder
    // that holds it could not be synced after the rename: the reply says the file was not written.
    const auto text = stateFileFor(path);
    std::optional<platform::RevocableReplacement> file;
    if (text)
        file.emplace(path, *text);
    if (file && file->stored())
        return 0;
    LOG("Cannot write the state file %s\n", std::string(path).c_str());
    if (file)
        revokeState(*file, path);
    return -1;
}

ApiStatus CApiMemory::ApiMemory_SaveStateFile(const RString& path) {
    return SaveStateFile(path) == 0 ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

ApiStatus CApiMemory::ApiMemory_SaveSysConfig(int s32StateNum) {
    if (!isSlot(s32StateNum))
        return API_ERR_INVALID_CONFIG;
    const RString name = slotAt(s32StateNum).name;
    const RString path = statePath(name);
    // Refused before the file is written where the table cannot record the save, which would then fail too late.
    if (isHeldElsewhere(s32StateNum, name) || !mayStoreTable())
        return API_ERR_FILE_SAVE_FAIL;
    // A save that fails leaves the file as it was, even where it was replaced before the failure, such as when the
    // table that records the save cannot be stored: the state of a valid slot, what a deleted slot left there, or no
    // file. Only where the table that says the slot is saved could not be undone, or the old file cannot be put back
    // either, does the new state stay.
    // One hold of the lock from the read to the put-back, so that no automatic save comes in between to be undone.
    const std::lock_guard files(m_slotFileMutex);
    const auto text = stateFileFor(path);
    std::optional<platform::RevocableReplacement> file;
    if (text)
        file.emplace(path, *text);
    if (!file || !file->stored())
        LOG("Cannot write the state file %s\n", path.c_str());
    const TableChange change = file && file->stored() ? markSaved(s32StateNum) : TableChange::Undone;
    if (change == TableChange::Undone && file)
        revokeState(*file, path);
    return change == TableChange::Stored ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

CApiMemory::TableChange CApiMemory::markSaved(int slot) {
    const TableChange change = storeSlot(slot, {slotAt(slot).name, true, {}});
    if (change != TableChange::Undone)
        reportSaved(slot);
    return change;
}

void CApiMemory::ApiMemory_AutoSaveSysConfig() {
    for (;;) {
        autoSave();
        std::this_thread::sleep_for(AUTO_SAVE_PERIOD);
    }
}

void CApiMemory::autoSave() {
    std::optional<InstrumentLock> instrument(std::in_place);
    if (!m_bRecallAutoState)
        return;
    const RString name = slotAt(AUTO_SAVE_SLOT).name;
    if (isHeldElsewhere(AUTO_SAVE_SLOT, name))
        return;
    const auto text = presentStateFile(StateValues::Running);
    {
        const std::lock_guard files(m_slotFileMutex);
        instrument.reset();
        if (!writeState(statePath(name), text))
            return;
    }

    instrument.emplace();
    const StateSlot& slot = slotAt(AUTO_SAVE_SLOT);
    if (slot.valid && slot.held.empty())
        reportSaved(AUTO_SAVE_SLOT);
    else if (slot.name == name)
        markSaved(AUTO_SAVE_SLOT);
}
