// The names and valid flags of the state slots, and memory.ini, in which they last.
#include "fgen/api/memory/memory.h"
#include "fgen/api/memory/state_file.h"
#include "fgen/api/mmemory/file_names.h"
#include "io/client/ui_report.h"
#include "misc/leading_number.h"
#include "platform/files.h"
#include "platform/log.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr std::string_view INI_FILE = "memory.ini";
constexpr size_t MAX_INI_SIZE = 64 << 10;
constexpr size_t MAX_NAME_LENGTH = 12;

bool isValidString(std::string_view name) {
    const auto isAllowed = [](char c) { return isLetterOrDigit(c) || c == '_'; };
    return !name.empty() && name.size() <= MAX_NAME_LENGTH && isLetter(name[0]) && std::ranges::all_of(name, isAllowed);
}

const char* Bool2String(bool flag) {
    return flag ? "true" : "false";
}

bool String2Bool(std::string_view text) {
    return text.starts_with("true");
}

/// Reads `label`, in which a blank stands for any run of white space. A mismatch fails the stream.
void expect(std::istream& in, std::string_view label) {
    for (const char expected : label) {
        char found = 0;
        if (expected != ' ' && in >> found && found != expected)
            in.setstate(std::ios::failbit);
    }
}

/// The word that follows `label`.
std::string wordAfter(std::istream& in, std::string_view label) {
    expect(in, label);
    std::string word;
    in >> word;
    return word;
}

/// The name and flag of a slot line. The name is all that stands before the comma of the flag, so that a name with a
/// blank, or none at all, is a malformed name of its slot and not a table that cannot be read. A line without a flag
/// fails the stream.
std::pair<std::string, bool> slotLine(std::istream& in) {
    constexpr std::string_view BLANKS = " \t\r\n\v\f";
    expect(in, "StateName =");
    std::string line;
    std::getline(in >> std::ws, line);
    for (size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', comma + 1)) {
        std::istringstream rest(line.substr(comma));
        const std::string flag = wordAfter(rest, ", State Valid =");
        if (!rest)
            continue;
        const std::string_view name = std::string_view(line).substr(0, comma);
        const size_t end = name.find_last_not_of(BLANKS);
        return {std::string(name.substr(0, end == std::string_view::npos ? 0 : end + 1)), String2Bool(flag)};
    }
    in.setstate(std::ios::failbit);
    return {};
}

/// Whether the next line that is not blank is a slot line. Leaves the stream where it was.
bool atSlotLine(std::istream& in) {
    in >> std::ws;
    const std::istream::pos_type start = in.tellg();
    std::string word;
    if (!(in >> word))
        return false;
    in.seekg(start);
    return word.starts_with("StateName");
}

void skipHeading(std::istream& in) {
    std::string heading;
    std::getline(in, heading);
}

} // namespace

RString CApiMemory::defaultSlotName(int slot) {
    return slot == AUTO_SAVE_SLOT ? RString("AUTO_RECALL") : formatText("STATE_%d", slot);
}

RString CApiMemory::statePath(std::string_view name) {
    return platform::dataFile(name).append(STATE_EXTENSION);
}

RString CApiMemory::powerOnFile(bool recallAutoState) {
    return recallAutoState ? statePath(defaultSlotName(AUTO_SAVE_SLOT)) : RString(DEFAULT_STATE_PATH);
}

// ---- memory.ini

void CApiMemory::buildFreshTable() {
    // A table that is there but cannot be read is no reason to destroy the states that it listed.
    const bool keepStates = platform::exists(platform::dataFile(INI_FILE));
    platform::makeFolders(platform::DATA_FOLDER);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        m_slots.push_back({defaultSlotName(slot)});
        const RString path = statePath(m_slots.back().name);
        if (!(keepStates && platform::exists(path)) && !platform::replaceFile(path, std::string_view()))
            LOG("Cannot create %s\n", path.c_str());
    }
    SaveIniFile();
}

int CApiMemory::SaveIniFile() {
    m_s32StateFileMaxNum = std::min(m_s32StateFileMaxNum, SLOT_COUNT);
    std::string text = formatText("[System]\n[State File]\nMax State File Num = %d\n", m_s32StateFileMaxNum);
    for (int slot = 0; slot < m_s32StateFileMaxNum; ++slot) {
        const StateSlot& entry = slotAt(slot);
        text += formatText("StateName = %s , State Valid = %s\n", entry.name.c_str(), Bool2String(entry.valid));
    }
    text += formatText("[Power On]\nFrist Load File Addr = %s\nAuto Save State = %s\n", m_as8FristLoadStateAddr.c_str(),
                       Bool2String(m_bRecallAutoState));
    if (platform::replaceFile(platform::dataFile(INI_FILE), text))
        return 0;
    LOG("Cannot write the slot table\n");
    return -1;
}

int CApiMemory::LoadIniFile() {
    std::istringstream in(platform::readFile(platform::dataFile(INI_FILE), MAX_INI_SIZE).value_or(""));
    skipHeading(in);
    skipHeading(in);
    const int count = leadingInteger<int>(wordAfter(in, "Max State File Num =")).value_or(0);
    // The slot lines that stand in the table are its slots, whatever the count says, so that a line taken out or added
    // by hand changes no other slot. A slot that the count has and no line names is a fresh one.
    std::vector<StateSlot> slots;
    while (in && atSlotLine(in)) {
        auto [name, valid] = slotLine(in);
        slots.push_back({std::move(name), valid});
    }
    while (in && std::ssize(slots) < std::min(count, SLOT_COUNT))
        slots.push_back({defaultSlotName(static_cast<int>(slots.size()))});
    skipHeading(in >> std::ws);
    const RString powerOnPath = wordAfter(in, "Frist Load File Addr =");
    const bool recall = String2Bool(wordAfter(in, "Auto Save State ="));
    if (!in || slots.empty())
        return -1;

    m_s32StateFileMaxNum = static_cast<int>(slots.size());
    m_slots = std::move(slots);
    // The table names one of two files; any other would be overwritten if the power-on recall refused it.
    const bool known = powerOnPath == powerOnFile(true) || powerOnPath == powerOnFile(false);
    m_as8FristLoadStateAddr = known ? powerOnPath : powerOnFile(recall);
    m_bRecallAutoState = recall;
    repairNames();
    return 0;
}

/// A table edited by hand may hold a name that the rule refuses, one name twice, or another slot's default name or the
/// default state's. Only such a slot changes: it takes a name of its own, and its state goes with it, so that a save
/// into one slot cannot overwrite another's file. Slot 0 comes last, since the power-on recall looks for the auto-saved
/// state under its default name, which another slot's file may carry until then.
void CApiMemory::repairNames() {
    std::vector<RString> carriedFrom;
    bool repaired = false;
    for (int slot = 1; slot <= std::ssize(m_slots); ++slot) {
        const int index = slot % std::ssize(m_slots);
        StateSlot& entry = slotAt(index);
        const RString name = entry.name;
        if (index == AUTO_SAVE_SLOT
                ? name == defaultSlotName(index)
                : isValidString(name) && !isNameBefore(index, name) && !isOtherDefaultName(index, name))
            continue;
        RString fresh = defaultSlotName(index);
        for (int n = 1; index != AUTO_SAVE_SLOT && !isNameFree(index, fresh); ++n)
            fresh = formatText("%s_%d", defaultSlotName(index).c_str(), n);
        // A slot that the next rewrite drops takes no file along.
        const bool carried = index < SLOT_COUNT && copyState(name, fresh);
        if (carried)
            carriedFrom.push_back(name);
        // A slot 0 under another valid name keeps its flag, as a rename does; any other keeps it only with its file.
        entry = {fresh, entry.valid && (carried || (index == AUTO_SAVE_SLOT && isValidString(name)))};
        repaired = true;
    }
    if (!repaired || SaveIniFile() != 0)
        return;
    // The old files go only once the new table is stored, so that a power cut leaves each state where a table finds it.
    // The default state is copied, never moved: the power-on recall reads it.
    for (const RString& name : carriedFrom) {
        if (statePath(name) != DEFAULT_STATE_PATH &&
            std::ranges::none_of(m_slots, [&](const StateSlot& entry) { return entry.name == name; }))
            platform::removeFile(statePath(name));
    }
}

/// Whether a slot before this one, or slot 0 under the name that it is given anyway, carries the name.
bool CApiMemory::isNameBefore(int slot, std::string_view name) {
    if (name == defaultSlotName(AUTO_SAVE_SLOT))
        return true;
    for (int other = AUTO_SAVE_SLOT + 1; other < slot; ++other) {
        if (name == slotAt(other).name)
            return true;
    }
    return false;
}

/// Whether the name is another slot's default name, which deleting that slot would give it as well, or the name of the
/// power-on default state, which a save into the slot would replace: a rename refuses both, and only an edited table
/// can hold them.
bool CApiMemory::isOtherDefaultName(int slot, std::string_view name) {
    for (int other = 0; other < std::ssize(m_slots); ++other) {
        if (other != slot && name == defaultSlotName(other))
            return true;
    }
    return statePath(name) == DEFAULT_STATE_PATH;
}

/// Copies the state of a name that the table read, which may point anywhere: only a file in the data folder is taken.
bool CApiMemory::copyState(std::string_view from, std::string_view to) {
    const RString path = statePath(from);
    if (from.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos ||
        !platform::staysWithin(path, platform::DATA_FOLDER) || !platform::exists(path))
        return false;
    const auto state = platform::readFile(path, MAX_STATE_FILE_SIZE);
    if (state && platform::replaceFile(statePath(to), *state))
        return true;
    LOG("Cannot carry the state of slot name %s\n", path.c_str());
    return false;
}

// ---- Changes

ApiStatus CApiMemory::storeSlot(int slot, const StateSlot& entry) {
    const StateSlot before = std::exchange(slotAt(slot), entry);
    if (SaveIniFile() == 0)
        return API_OK;
    slotAt(slot) = before;
    return API_ERR_FILE_SAVE_FAIL;
}

/// The state exists under both names while the table changes, so that a power cut cannot part it from its slot.
ApiStatus CApiMemory::renameSlot(int slot, const RString& name) {
    const std::lock_guard files(m_slotFileMutex);
    const RString oldPath = statePath(slotAt(slot).name);
    const bool moves = name != slotAt(slot).name && platform::exists(oldPath);
    if (moves) {
        const auto state = platform::readFile(oldPath, MAX_STATE_FILE_SIZE);
        if (!state || !platform::replaceFile(statePath(name), *state))
            return API_ERR_FILE_SAVE_FAIL;
    }
    const ApiStatus status = storeSlot(slot, {name, slotAt(slot).valid});
    if (moves && status == API_OK)
        platform::removeFile(oldPath);
    return status;
}

/// Another slot's default name is taken too, since deleting that slot brings it back.
bool CApiMemory::isNameFree(int slot, std::string_view name) {
    for (int other = 0; other < m_s32StateFileMaxNum; ++other) {
        if (other != slot && (name == slotAt(other).name || name == defaultSlotName(other)))
            return false;
    }
    return statePath(name) != DEFAULT_STATE_PATH;
}

ApiStatus CApiMemory::ApiMemory_SetStateName(const CArgument& slotAndName) {
    int slot = 0;
    RString name;
    if (!slotAndName.unpack(slot, name))
        return API_ERR_INVALID_CONFIG;
    if (!isValidString(name) || (isSlot(slot) && !isNameFree(slot, name)))
        return warnAndReturn(WARN_STATE_NAME_REFUSED, API_ERR_INVALID_CONFIG);
    return isSlot(slot) ? renameSlot(slot, name) : API_ERR_INVALID_CONFIG;
}

ApiStatus CApiMemory::ApiMemory_DeleteState(int slot) {
    if (!isSlot(slot))
        return API_ERR_FILE_NOT_FOUND;
    const ApiStatus status = storeSlot(slot, {defaultSlotName(slot)});
    if (status == API_OK)
        showValue(SERV_ID_MEMORY, indexed(UI_STATE_VALID, slot), false);
    return status;
}

ApiStatus CApiMemory::ApiMemory_SetRecallAutoState(bool bRecallAutoState) {
    const RString pathBefore = std::exchange(m_as8FristLoadStateAddr, powerOnFile(bRecallAutoState));
    const bool flagBefore = std::exchange(m_bRecallAutoState, bRecallAutoState);
    const bool stored = SaveIniFile() == 0;
    if (!stored) {
        m_as8FristLoadStateAddr = pathBefore;
        m_bRecallAutoState = flagBefore;
    }
    showValue(SERV_ID_MEMORY, UI_POWER_ON_RECALL, m_bRecallAutoState);
    return stored ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

// ---- Queries

std::optional<RString> CApiMemory::listNames(int index, std::string_view quote) {
    if (index != ALL_SLOTS && !isSlot(index))
        return std::nullopt;
    RString names;
    for (int slot = 0; slot < m_s32StateFileMaxNum; ++slot) {
        if (index == ALL_SLOTS || index == slot)
            names.append(names.empty() ? "" : ",").append(quote).append(slotAt(slot).name).append(quote);
    }
    return names;
}

ApiStatus CApiMemory::ApiMemory_SetStateNameIndex(int index) {
    const auto names = listNames(index, "\"");
    m_strStateName = names.value_or("");
    return names ? API_OK : API_ERR_INVALID_CONFIG;
}

ApiStatus CApiMemory::ApiMemory_SetNameIndex(int index) {
    const auto names = listNames(index, "");
    return names ? copyOut(m_strName, *names) : API_ERR_INVALID_CONFIG;
}

ApiStatus CApiMemory::ApiMemory_SetStateValid(int slot) {
    return isSlot(slot) ? copyOut(m_stateValid, slotAt(slot).valid) : API_ERR_INVALID_CONFIG;
}
