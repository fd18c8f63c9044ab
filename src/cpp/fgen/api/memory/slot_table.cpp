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
/// How much of a table is read. Its slot lines stand at the start, so a long comment behind them costs nothing.
constexpr size_t MAX_INI_SIZE = 1 << 20;
constexpr size_t MAX_NAME_LENGTH = 12;
/// "STATE_5_9999" still keeps to the name rule.
constexpr int MAX_REPAIR_NUMBER = 9999;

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

/// The word that follows `label` on this line; nothing when the line is no such line or holds no word there.
std::optional<std::string> valueOf(const std::string& line, std::string_view label) {
    std::istringstream in(line);
    std::string word = wordAfter(in, label);
    return in ? std::optional(std::move(word)) : std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(BLANKS);
    return first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

/// What one slot line says. Either part is missing when it cannot be read.
struct SlotLine {
    std::optional<std::string> name;
    std::optional<bool> valid;
};

constexpr std::string_view NAME_LABEL = "StateName";
constexpr std::string_view FLAG_LABEL = "State Valid";

/// Whether a line is a slot line, whole or spoilt: an edit that spoils one of its labels leaves the other, and the line
/// still stands for its slot. A comment never is one.
bool isSlotLine(std::string_view line) {
    const std::string_view text = trimmed(line);
    return !text.starts_with('#') && !text.starts_with(';') &&
           (text.find(NAME_LABEL) != std::string_view::npos || text.find(FLAG_LABEL) != std::string_view::npos);
}

/// The name is all that stands before the comma of the flag, so that a name with a blank is a malformed name of its
/// slot. A line whose flag cannot be read still gives the name before its first comma; one without a name gives
/// nothing, not even its flag, which may belong to a name that is lost. What stands before the label is passed over.
SlotLine slotLine(const std::string& line) {
    std::istringstream in(line.substr(std::min(line.find(NAME_LABEL), line.size())));
    expect(in, "StateName =");
    std::string rest;
    if (!std::getline(in >> std::ws, rest))
        return {};
    for (size_t comma = rest.find(','); comma != std::string::npos; comma = rest.find(',', comma + 1)) {
        std::istringstream tail(rest.substr(comma));
        const std::string flag = wordAfter(tail, ", State Valid =");
        if (!tail)
            continue;
        const std::string_view name = trimmed(std::string_view(rest).substr(0, comma));
        return name.empty() ? SlotLine{} : SlotLine{std::string(name), String2Bool(flag)};
    }
    const std::string_view name = trimmed(std::string_view(rest).substr(0, rest.find(',')));
    return name.empty() ? SlotLine{} : SlotLine{std::string(name), std::nullopt};
}

/// What the lines of a table say. A value whose line is missing or cannot be read is empty; where a line stands twice,
/// the first one counts.
struct TableText {
    std::optional<int> count;
    std::vector<SlotLine> slots; ///< in the order of their lines
    std::optional<std::string> powerOnPath;
    std::optional<bool> recall;
};

/// Reads the table line by line. A line that is none of its own (a header, a comment, a blank line, anything that an
/// editor left) is passed over, so that it costs no other line its meaning.
TableText parseTable(const std::string& text) {
    TableText table;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        if (isSlotLine(line)) {
            table.slots.push_back(slotLine(line));
        } else if (const auto count = valueOf(line, "Max State File Num =")) {
            if (!table.count)
                table.count = leadingInteger<int>(*count);
        } else if (const auto path = valueOf(line, "Frist Load File Addr =")) {
            table.powerOnPath = table.powerOnPath.value_or(*path);
        } else if (const auto recall = valueOf(line, "Auto Save State =")) {
            table.recall = table.recall.value_or(String2Bool(*recall));
        }
    }
    return table;
}

/// The slot lines in the places of their slots. Where the table lacks lines that its count has, a line that carries the
/// default name of a later slot, within as many places, stands for that slot, so that a line taken out moves no later
/// one up; the places that it passes stay empty. Only the lines before the first that carries its own slot's default
/// name keep to the later line, with the empty places before them: a line of another slot never takes slot 0's place,
/// whose repair would copy that state over slot 0's own.
std::vector<SlotLine> placedLines(const std::vector<SlotLine>& lines, int count) {
    std::vector<SlotLine> placed;
    size_t gap = 0; ///< where the empty places go
    int missing = count - static_cast<int>(lines.size());
    for (const SlotLine& line : lines) {
        for (int skip = 1; line.name && skip <= missing; ++skip) {
            if (*line.name == CApiMemory::defaultSlotName(static_cast<int>(placed.size()) + skip)) {
                placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(gap), static_cast<size_t>(skip), {});
                missing -= skip;
                break;
            }
        }
        placed.push_back(line);
        if (gap != 0 || (line.name && *line.name == CApiMemory::defaultSlotName(static_cast<int>(placed.size()) - 1)))
            gap = placed.size();
    }
    return placed;
}

/// The table's text up to MAX_INI_SIZE, less a line that the limit cuts; nothing when it cannot be read.
std::optional<std::string> readTable() {
    const platform::InputFile file(platform::dataFile(INI_FILE));
    if (!file)
        return std::nullopt;
    std::string text(std::min<std::uint64_t>(file.size(), MAX_INI_SIZE), '\0');
    const auto read = file.readSome(0, std::as_writable_bytes(std::span(text)));
    if (!read)
        return std::nullopt;
    text.resize(*read);
    if (file.size() > text.size())
        text.resize(text.rfind('\n') + 1);
    return text;
}

/// Whether a name that a table gives leads to a file in the data folder. A table may say anything.
bool isDataFileName(std::string_view name, std::string_view path) {
    return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
           platform::staysWithin(path, platform::DATA_FOLDER);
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
    const auto text = readTable();
    if (!text || text->empty())
        return -1;
    const TableText table = parseTable(*text);
    std::vector<RString> stored;
    for (const SlotLine& line : table.slots) {
        if (line.name)
            stored.emplace_back(*line.name);
    }
    // The slot lines that stand in the table are its slots, also beyond the count, each in its place, so that a line
    // taken out or added at the end by hand changes no other slot. A slot that the count has and no line names, or
    // whose line names none, takes its default name; it is valid when that name's file holds a state that no other line
    // claims. A line without a readable flag leaves it to the slot's file too.
    const int counted = table.count.value_or(0) >= 1 ? std::min(*table.count, SLOT_COUNT) : SLOT_COUNT;
    const std::vector<SlotLine> lines = placedLines(table.slots, counted);
    std::vector<StateSlot> slots;
    for (int slot = 0; slot < std::max(counted, static_cast<int>(lines.size())); ++slot) {
        const SlotLine line = slot < std::ssize(lines) ? lines[static_cast<size_t>(slot)] : SlotLine{};
        const RString name = line.name.value_or(defaultSlotName(slot));
        const bool claimed = !line.name && std::ranges::find(stored, name) != stored.end();
        slots.push_back({name, line.valid.value_or(!claimed && holdsState(name))});
    }

    m_s32StateFileMaxNum = static_cast<int>(slots.size());
    m_slots = std::move(slots);
    m_bRecallAutoState = table.recall.value_or(false);
    // The table names one of two files; any other would be overwritten if the power-on recall refused it.
    const RString powerOnPath = table.powerOnPath.value_or("");
    const bool known = powerOnPath == powerOnFile(true) || powerOnPath == powerOnFile(false);
    m_as8FristLoadStateAddr = known ? powerOnPath : powerOnFile(m_bRecallAutoState);
    repairNames(stored);
    return 0;
}

/// A table edited by hand may hold a name that the rule refuses, one name twice, or another slot's default name or the
/// default state's. Only such a slot changes: it takes a name of its own, and its state goes with it, so that a save
/// into one slot cannot overwrite another's file. Slot 0 comes last, in a table of its own, since its name is fixed and
/// its file is the one that the power-on recall reads, which another slot may carry until then.
void CApiMemory::repairNames(const std::vector<RString>& stored) {
    if (repairSlots(AUTO_SAVE_SLOT + 1, m_s32StateFileMaxNum, stored))
        repairSlots(AUTO_SAVE_SLOT, AUTO_SAVE_SLOT + 1, stored);
}

/// Repairs the slots from `first` to before `end`, with new names that the `stored` table does not hold, and stores the
/// table. False unless every slot that needed it was repaired and the table is stored.
bool CApiMemory::repairSlots(int first, int end, const std::vector<RString>& stored) {
    std::vector<RString> carriedFrom;
    bool repaired = false;
    bool complete = true;
    for (int index = first; index < end; ++index) {
        StateSlot& entry = slotAt(index);
        const RString name = entry.name;
        if (index == AUTO_SAVE_SLOT
                ? name == defaultSlotName(index)
                : isValidString(name) && !isNameBefore(index, name) && !isOtherDefaultName(index, name))
            continue;
        const std::optional<RString> fresh = repairedName(index, stored);
        // A slot that the next rewrite drops takes no file along.
        const Carry carry = fresh && index < SLOT_COUNT ? copyState(name, *fresh) : Carry::Nothing;
        if (!fresh || carry == Carry::Failed) {
            // It stays as it is, with its state, until a later start can repair it.
            complete = false;
            continue;
        }
        if (carry == Carry::Done)
            carriedFrom.push_back(name);
        // Slot 0 keeps its flag, as a rename does, while its file holds a state; another slot keeps it with the state
        // that it carried.
        const bool kept = index == AUTO_SAVE_SLOT ? holdsState(*fresh) : carry == Carry::Done;
        entry = {*fresh, entry.valid && kept};
        repaired = true;
    }
    if (!repaired)
        return complete;
    if (SaveIniFile() != 0)
        return false;
    // The old files go only once the new table is stored, so that a power cut leaves each state where a table finds it.
    // The default state is copied, never moved: the power-on recall reads it.
    for (const RString& name : carriedFrom) {
        if (statePath(name) != DEFAULT_STATE_PATH &&
            std::ranges::none_of(m_slots, [&](const StateSlot& entry) { return entry.name == name; }))
            platform::removeFile(statePath(name));
    }
    return complete;
}

/// The name that a repair gives a slot: its default name or, where that is taken, the default name with the first
/// number that makes it free. Free is a name that no slot carries, in the table as it is now or as it is stored, that
/// no other slot takes back on a delete, and whose file holds nothing: so the repair writes over no file, and until
/// the new table is stored the old one finds each state where it was. Slot 0 takes its default name whatever holds it.
std::optional<RString> CApiMemory::repairedName(int slot, const std::vector<RString>& stored) {
    const RString base = defaultSlotName(slot);
    if (slot == AUTO_SAVE_SLOT)
        return base;
    for (int number = 0; number <= MAX_REPAIR_NUMBER; ++number) {
        const RString name = number == 0 ? base : formatText("%s_%d", base.c_str(), number);
        const RString path = statePath(name);
        const bool holdsNothing = !platform::exists(path) || platform::fileSize(path) == 0U;
        if (isNameFree(slot, name) && std::ranges::find(stored, name) == stored.end() && holdsNothing)
            return name;
    }
    return std::nullopt;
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

/// Whether the name's file lies in the data folder and begins as a state file does.
bool CApiMemory::holdsState(std::string_view name) {
    constexpr std::string_view HEADER = "Version";
    const RString path = statePath(name);
    if (!isDataFileName(name, path))
        return false;
    const platform::InputFile file(path);
    std::string start(HEADER.size(), '\0');
    return file && file.readExactly(0, std::as_writable_bytes(std::span(start))) && start == HEADER;
}

/// Copies the state of a name that the table read, which may point anywhere: only a file in the data folder is taken.
CApiMemory::Carry CApiMemory::copyState(std::string_view from, std::string_view to) {
    const RString path = statePath(from);
    if (!isDataFileName(from, path) || !platform::exists(path))
        return Carry::Nothing;
    const auto state = platform::readFile(path, MAX_STATE_FILE_SIZE);
    if (state && platform::replaceFile(statePath(to), *state))
        return Carry::Done;
    LOG("Cannot carry the state of slot name %s\n", path.c_str());
    return Carry::Failed;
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
