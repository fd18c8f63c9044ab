// The names and valid flags of the state slots, and memory.ini, in which they last.
#include "fgen/api/memory/memory.h"
#include "fgen/api/memory/state_file.h"
#include "fgen/api/mmemory/file_names.h"
#include "io/client/ui_report.h"
#include "misc/leading_number.h"
#include "platform/files.h"
#include "platform/log.h"

#include <algorithm>
#include <array>
#include <functional>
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

constexpr std::string_view COMMENT_MARKS = "#;";

bool isComment(std::string_view text) {
    return !text.empty() && COMMENT_MARKS.find(text.front()) != std::string_view::npos;
}

/// A slot line behind comment marks, told by the label that begins its text: it names no file, but shows where its
/// slot's line stands.
bool isCommentedOut(std::string_view line) {
    const std::string_view text = trimmed(line);
    const size_t start = text.find_first_not_of(COMMENT_MARKS);
    return isComment(text) && start != std::string_view::npos && trimmed(text.substr(start)).starts_with(NAME_LABEL);
}

/// Whether a line is a slot line, whole or spoilt: an edit that spoils one of its labels leaves the other, and the line
/// still stands for its slot. A comment is none, but for a slot line commented out.
bool isSlotLine(std::string_view line) {
    const std::string_view text = trimmed(line);
    if (isComment(text))
        return isCommentedOut(text);
    return text.find(NAME_LABEL) != std::string_view::npos || text.find(FLAG_LABEL) != std::string_view::npos;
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
            table.slots.push_back(isCommentedOut(line) ? SlotLine{} : slotLine(line));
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

/// The slot whose default name this is.
std::optional<int> slotNamed(std::string_view name) {
    for (int slot = 0; slot < CApiMemory::SLOT_COUNT; ++slot) {
        if (name == CApiMemory::defaultSlotName(slot))
            return slot;
    }
    return std::nullopt;
}

/// As many slot lines as the count says, each with a name of its own: a table as the service writes it, read in order.
/// A count below the model's slots is never written: a hand edit that took a line out lowered it, and the lines after
/// that one would move up.
bool isWellFormed(const TableText& table) {
    if (!table.count || *table.count != std::ssize(table.slots) || *table.count < CApiMemory::SLOT_COUNT)
        return false;
    std::vector<std::string> names;
    for (const SlotLine& line : table.slots) {
        if (!line.name || std::ranges::find(names, *line.name) != names.end())
            return false;
        names.push_back(*line.name);
    }
    return true;
}

using PlacedLines = std::array<std::optional<SlotLine>, CApiMemory::SLOT_COUNT>;

/// The lines of a table that is not well-formed, each in the slot that it can be told to belong to. A default name
/// goes to its own slot; a name that an earlier line gave is no name of this line, which then holds its place as a
/// spoilt line does. The other lines keep their order in the slots left. A line with a name passes over a slot whose
/// own file may hold a state, since no line names that file and so the slot's line is the one missing; a line without a
/// name may be that very slot's, and takes the next slot left. Where the slots run short, states come first: a line
/// whose file may hold a state passes over no slot that such a later line would then lack; a line with a name whose
/// file holds none still passes over such a slot, and takes none that a later line with a state would lack; a line
/// without a name takes none that a later line with a name would lack.
PlacedLines placedLines(const std::vector<SlotLine>& lines, const std::function<bool(const RString&)>& mayHoldState) {
    static const SlotLine NAMELESS;
    PlacedLines placed;
    std::vector<std::string> seen;
    std::vector<const SlotLine*> others;
    for (const SlotLine& line : lines) {
        if (line.name) {
            if (std::ranges::find(seen, *line.name) != seen.end()) {
                others.push_back(&NAMELESS);
                continue;
            }
            seen.push_back(*line.name);
            if (const auto slot = slotNamed(*line.name)) {
                placed.at(static_cast<size_t>(*slot)) = line;
                continue;
            }
        }
        others.push_back(&line);
    }
    // How many lines from each one on have a name, and a file that may hold a state: counted once, from the end, since
    // a table may hold many lines.
    std::vector<size_t> namedFrom(others.size() + 1, 0);
    std::vector<size_t> statesFrom(others.size() + 1, 0);
    std::vector<bool> hasState(others.size(), false);
    for (size_t index = others.size(); index-- > 0;) {
        const SlotLine& line = *others[index];
        hasState[index] = line.name && mayHoldState(RString(*line.name));
        namedFrom[index] = namedFrom[index + 1] + (line.name ? 1 : 0);
        statesFrom[index] = statesFrom[index + 1] + (hasState[index] ? 1 : 0);
    }
    size_t slot = 0;
    for (size_t index = 0; index < others.size() && slot < placed.size(); ++index) {
        const SlotLine& line = *others[index];
        // The slots left after the one at hand.
        const auto slotsAfter = [&] {
            return static_cast<size_t>(std::count_if(placed.begin() + static_cast<std::ptrdiff_t>(slot) + 1,
                                                     placed.end(),
                                                     [](const std::optional<SlotLine>& taken) { return !taken; }));
        };
        while (slot < placed.size() &&
               (placed.at(slot) || (line.name && statesFrom[index] <= slotsAfter() &&
                                    mayHoldState(CApiMemory::defaultSlotName(static_cast<int>(slot))))))
            ++slot;
        if (slot == placed.size())
            break;
        if (line.name ? !hasState[index] && statesFrom[index + 1] > slotsAfter() : namedFrom[index + 1] > slotsAfter())
            continue;
        placed.at(slot++) = line;
    }
    return placed;
}

/// What the start finds where the table belongs.
enum class TableFile {
    Text,
    Missing,
    Link,       ///< never followed
    Unreadable, ///< there, but it cannot be read
};

struct FoundTable {
    TableFile kind = TableFile::Missing;
    std::string text; ///< its complete lines, up to MAX_INI_SIZE
};

FoundTable readTable() {
    const std::string path = platform::dataFile(INI_FILE);
    // Looked for before and after the read, so that one look that fails lets no link through.
    if (platform::isLink(path))
        return {TableFile::Link, {}};
    const platform::InputFile file(path);
    if (!file) {
        if (platform::isLink(path))
            return {TableFile::Link, {}};
        return {platform::exists(path) ? TableFile::Unreadable : TableFile::Missing, {}};
    }
    std::string text(std::min<std::uint64_t>(file.size(), MAX_INI_SIZE), '\0');
    const auto read = file.readSome(0, std::as_writable_bytes(std::span(text)));
    if (!read)
        return {TableFile::Unreadable, {}};
    if (platform::isLink(path))
        return {TableFile::Link, {}};
    // A line without its line feed may have been cut anywhere, by an edit or by the limit: it is not read.
    text.resize(*read);
    text.resize(text.rfind('\n') + 1);
    return {TableFile::Text, std::move(text)};
}

/// Whether a name that a table gives leads to a file in the data folder. A table may say anything.
bool isDataFileName(std::string_view name, std::string_view path) {
    return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
           platform::staysWithin(path, platform::DATA_FOLDER);
}

/// Whether something other than a regular file stands at the path, as a look tells.
bool isNoFile(std::string_view path) {
    return platform::presence(path) == platform::Presence::Present && !platform::fileSize(path);
}

/// Whether the file surely holds nothing: it is empty, or it is missing by two looks, so that one look that fails
/// cannot make a file that holds a state seem free.
bool holdsNothing(std::string_view path) {
    return platform::fileSize(path) == 0U ||
           (!platform::exists(path) && !platform::isLink(path) && !platform::InputFile(path));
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

void CApiMemory::useDefaultSlots() {
    m_slots.clear();
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const RString name = defaultSlotName(slot);
        m_slots.push_back({name, mayHoldState(name), {}});
    }
}

void CApiMemory::buildFreshTable() {
    platform::makeFolders(platform::DATA_FOLDER);
    useDefaultSlots();
    // Each slot has a file; one that is there stays as it is, whatever it holds.
    for (const StateSlot& entry : m_slots) {
        const RString path = statePath(entry.name);
        if (!platform::exists(path) && !platform::isLink(path) && !platform::openShared(path, false))
            LOG("Cannot create %s\n", path.c_str());
    }
    SaveIniFile();
}

/// A slot whose state a repair could not move yet is written under the name that holds it, so that the stored table
/// still leads to the state, and the next start repairs it again.
std::string CApiMemory::tableText() const {
    std::string text = formatText("[System]\n[State File]\nMax State File Num = %d\n", SLOT_COUNT);
    for (const StateSlot& entry : m_slots) {
        text += formatText("StateName = %s , State Valid = %s\n", fileNameOf(entry).c_str(), Bool2String(entry.valid));
    }
    text += formatText("[Power On]\nFrist Load File Addr = %s\nAuto Save State = %s\n", m_as8FristLoadStateAddr.c_str(),
                       Bool2String(m_bRecallAutoState));
    return text;
}

int CApiMemory::SaveIniFile() {
    if (!mayStoreTable())
        return -1;
    if (platform::replaceFile(platform::dataFile(INI_FILE), tableText()))
        return 0;
    LOG("Cannot write the slot table\n");
    return -1;
}

/// A table that the start could not read may hold the user's names, which a rewrite from the default names would lose
/// for good: it stays until a start reads it, unless it is gone since or holds no line.
bool CApiMemory::mayStoreTable() {
    if (!m_tableUnread)
        return true;
    const FoundTable found = readTable();
    if (found.kind != TableFile::Missing && !(found.kind == TableFile::Text && found.text.empty())) {
        LOG("The slot table that the start could not read stays as it is until a start reads it\n");
        return false;
    }
    m_tableUnread = false;
    return true;
}

int CApiMemory::LoadIniFile() {
    const FoundTable found = readTable();
    if (found.kind == TableFile::Unreadable) {
        // It may list every state: it stays as it is, for a later start to read.
        LOG("Cannot read the slot table; the slots take their default names\n");
        useDefaultSlots();
        m_tableUnread = true;
        return 0;
    }
    if (found.kind != TableFile::Text || found.text.empty())
        return -1;
    const TableText table = parseTable(found.text);
    std::vector<RString> stored;
    for (const SlotLine& line : table.slots) {
        if (line.name)
            stored.emplace_back(*line.name);
    }
    m_slots.clear();
    if (isWellFormed(table)) {
        // A slot beyond the count takes its default name, valid where its file holds a state that no line names.
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            if (slot < std::ssize(table.slots)) {
                const SlotLine& line = table.slots[static_cast<size_t>(slot)];
                m_slots.push_back({*line.name, line.valid.value_or(mayHoldState(*line.name)), {}});
            } else {
                const RString name = defaultSlotName(slot);
                m_slots.push_back({name, std::ranges::find(stored, name) == stored.end() && mayHoldState(name), {}});
            }
        }
    } else {
        for (int slot = 0; const auto& line : placedLines(table.slots, mayHoldState)) {
            const RString name = line && line->name ? RString(*line->name) : defaultSlotName(slot);
            m_slots.push_back({name, line && line->valid ? *line->valid : mayHoldState(name), {}});
            ++slot;
        }
    }

    m_s32StateFileMaxNum = SLOT_COUNT;
    m_bRecallAutoState = table.recall.value_or(false);
    // The table names one of two files; any other would be overwritten if the power-on recall refused it.
    const RString powerOnPath = table.powerOnPath.value_or("");
    const bool known = powerOnPath == powerOnFile(true) || powerOnPath == powerOnFile(false);
    m_as8FristLoadStateAddr = known ? powerOnPath : powerOnFile(m_bRecallAutoState);
    repairNames(stored);
    // A flag says what a save did, and the file may have changed since: what stands in a slot file's place that is no
    // file at all, a folder, a FIFO or a device, holds no state, and the slot is not valid.
    for (StateSlot& entry : m_slots)
        entry.valid = entry.valid && !isNoFile(statePath(fileNameOf(entry)));
    return 0;
}

/// A table edited by hand may hold a name that the rule refuses, or another slot's default name or the default
/// state's. Only such a slot changes: it takes a name of its own at once, and its state goes with it, so that a save
/// into one slot cannot overwrite another's file. Slot 0 comes last, since its name is fixed and its file is the one
/// that the power-on recall reads, which another slot may carry until then.
void CApiMemory::repairNames(const std::vector<RString>& stored) {
    const RString autoSaved = defaultSlotName(AUTO_SAVE_SLOT);
    const bool autoFileIsOthers = std::any_of(m_slots.begin() + 1, m_slots.end(),
                                              [&](const StateSlot& entry) { return entry.name == autoSaved; });
    std::vector<RString> carriedFrom;
    bool repaired = false;
    for (int index = AUTO_SAVE_SLOT + 1; index < SLOT_COUNT; ++index) {
        StateSlot& entry = slotAt(index);
        const RString name = entry.name;
        if (isValidString(name) && !isNameBefore(index, name) && !isOtherDefaultName(index, name))
            continue;
        const bool stateIsThere = mayHoldState(name);
        // Never reached in practice: a fresh name with a number is free long before the last.
        const auto [fresh, adopted] =
            repairedName(index, stored, !stateIsThere).value_or(std::pair(defaultSlotName(index), false));
        Carry carry = adopted ? Carry::Done : copyState(name, fresh);
        if (carry == Carry::Done && stateIsThere && name == autoSaved) {
            // Gone before any table stops naming it here, so that no start takes this state for slot 0's own. A
            // start stopped in between finds the copy under the fresh name, which it then adopts.
            if (!platform::removeFile(statePath(name)) && mayHoldState(name))
                carry = Carry::Failed;
        } else if (carry == Carry::Done && stateIsThere) {
            carriedFrom.push_back(name);
        }
        entry = {fresh, entry.valid && carry != Carry::Nothing, carry == Carry::Failed ? name : RString()};
        repaired = true;
    }
    if (repaired && SaveIniFile() == 0)
        removeCarried(carriedFrom);
    repairFirstSlot(autoFileIsOthers, carriedFrom);
}

/// Slot 0 keeps AUTO_RECALL.sta where that may hold a state of its own, and the file that its line named stays where
/// it is. Otherwise the state of that file is carried over. The files that the other slots' repair carried away go
/// once the table is stored, if that was not done before.
void CApiMemory::repairFirstSlot(bool autoFileIsOthers, std::vector<RString> carriedFrom) {
    StateSlot& entry = slotAt(AUTO_SAVE_SLOT);
    const RString name = entry.name;
    const RString own = defaultSlotName(AUTO_SAVE_SLOT);
    if (name == own)
        return;
    Carry carry = Carry::Nothing;
    if (!mayHoldState(own))
        carry = copyState(name, own);
    else if (autoFileIsOthers)
        // Another slot's state may still stand there: slot 0's stays where it is until a later start.
        carry = mayHoldState(name) ? Carry::Failed : Carry::Nothing;
    const bool keepsOwn = carry == Carry::Nothing && !autoFileIsOthers && mayHoldState(own);
    entry = {own, keepsOwn || (entry.valid && carry != Carry::Nothing), carry == Carry::Failed ? name : RString()};
    if (carry == Carry::Done)
        carriedFrom.push_back(name);
    if (SaveIniFile() == 0)
        removeCarried(carriedFrom);
}

/// The old files go only once the new table is stored, so that a power cut leaves each state where a table finds it.
/// The default state is copied, never moved: the power-on recall reads it.
void CApiMemory::removeCarried(const std::vector<RString>& names) {
    for (const RString& name : names) {
        const bool inUse =
            std::ranges::any_of(m_slots, [&](const StateSlot& entry) { return fileNameOf(entry) == name; });
        if (statePath(name) != DEFAULT_STATE_PATH && !inUse)
            platform::removeFile(statePath(name));
    }
}

/// The name that a repair gives a slot: its default name or, where that is taken, the default name with the first
/// number that makes it free. Free is a name that no slot carries, in the table as it is now or as it is stored, that
/// no other slot takes back on a delete, and whose file surely holds nothing: so the repair writes over no file, and
/// until the new table is stored the old one finds each state where it was. Where the slot's own state is not there,
/// such a name whose file may hold a state that no line names is adopted with that file (the second value): it is the
/// copy that a repair stopped part-way left.
std::optional<std::pair<RString, bool>> CApiMemory::repairedName(int slot, const std::vector<RString>& stored,
                                                                 bool mayAdopt) {
    const RString base = defaultSlotName(slot);
    for (int number = 0; number <= MAX_REPAIR_NUMBER; ++number) {
        const RString name = number == 0 ? base : formatText("%s_%d", base.c_str(), number);
        if (!isNameFree(slot, name) || std::ranges::find(stored, name) != stored.end())
            continue;
        if (holdsNothing(statePath(name)))
            return std::pair(name, false);
        if (mayAdopt && mayHoldState(name))
            return std::pair(name, true);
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
    for (int other = 0; other < SLOT_COUNT; ++other) {
        if (other != slot && name == defaultSlotName(other))
            return true;
    }
    return statePath(name) == DEFAULT_STATE_PATH;
}

/// Whether the name's file lies in the data folder and may begin as a state file does: a file that is there but cannot
/// be read may.
bool CApiMemory::mayHoldState(const RString& name) {
    constexpr std::string_view HEADER = "Version";
    const RString path = statePath(name);
    if (!isDataFileName(name, path))
        return false;
    const platform::InputFile file(path);
    // A regular file that cannot be opened may hold one, and so may what cannot even be looked at; a folder, a FIFO or
    // a device holds none.
    if (!file)
        return platform::presence(path) != platform::Presence::Absent && !isNoFile(path);
    std::string start(HEADER.size(), '\0');
    const auto read = file.readSome(0, std::as_writable_bytes(std::span(start)));
    return !read || start == HEADER;
}

/// Copies a state that may be there, under a name that the table read and that may point anywhere: only a file in
/// the data folder is taken.
CApiMemory::Carry CApiMemory::copyState(std::string_view from, std::string_view to) {
    const RString path = statePath(from);
    if (!mayHoldState(RString(from)))
        return Carry::Nothing;
    const auto state = platform::readFile(path, MAX_STATE_FILE_SIZE);
    if (state && platform::replaceFile(statePath(to), *state))
        return Carry::Done;
    LOG("Cannot carry the state of slot name %s\n", path.c_str());
    return Carry::Failed;
}

bool CApiMemory::isHeldElsewhere(int slot, std::string_view name) {
    for (int other = 0; other < SLOT_COUNT; ++other) {
        if (other != slot && slotAt(other).held == name)
            return true;
    }
    return false;
}

// ---- Changes

void CApiMemory::useTable(TableCopy table) {
    m_slots = std::move(table.slots);
    m_as8FristLoadStateAddr = std::move(table.powerOnPath);
    m_bRecallAutoState = table.recall;
}

/// A replacement of the table can fail after the new one took the old one's place, as when the folder cannot be synced:
/// the old one goes back then, so that the next start does not bring back a change that was reported as failed. Where
/// even that fails, the service takes what the disk holds, so that it says what a restart will say.
CApiMemory::TableChange CApiMemory::changeTable(const std::function<void()>& change,
                                                const std::function<Then()>& then) {
    TableCopy before = tableCopy();
    change();
    if (!mayStoreTable()) {
        useTable(std::move(before));
        return TableChange::Undone;
    }
    platform::RevocableReplacement file(platform::dataFile(INI_FILE), tableText());
    const Then next = !file.stored() ? Then::Undo : then ? then() : Then::Done;
    if (next == Then::Done)
        return TableChange::Stored;
    if (!file.stored())
        LOG("Cannot write the slot table\n");
    if (next == Then::Undo && file.revoke()) {
        useTable(std::move(before));
        return TableChange::Undone;
    }
    LOG("Cannot put back the slot table: the change stays made, although the command reports that it failed\n");
    return TableChange::Kept;
}

CApiMemory::TableChange CApiMemory::storeSlot(int slot, const StateSlot& entry) {
    return changeTable([&] { slotAt(slot) = entry; });
}

/// The state exists under both names while the table changes, so that a power cut cannot part it from its slot. Where
/// the old file cannot be looked at, it may hold the state, which the slot would leave behind: the rename fails.
ApiStatus CApiMemory::renameSlot(int slot, const RString& name, const std::function<void()>& alsoChange) {
    const std::lock_guard files(m_slotFileMutex);
    if (!mayStoreTable())
        return API_ERR_FILE_SAVE_FAIL;
    const StateSlot entry = slotAt(slot);
    const RString oldPath = statePath(fileNameOf(entry));
    const RString newPath = statePath(name);
    // A slot that keeps its file's name, or has no file, changes the table only.
    const platform::Presence file =
        name == fileNameOf(entry) ? platform::Presence::Absent : platform::presence(oldPath);
    if (file == platform::Presence::Unknown)
        return API_ERR_FILE_SAVE_FAIL;
    const bool moves = file == platform::Presence::Present;
    std::optional<platform::RevocableReplacement> target;
    if (moves) {
        const auto state = platform::readFile(oldPath, MAX_STATE_FILE_SIZE);
        if (!state)
            return API_ERR_FILE_SAVE_FAIL;
        target.emplace(newPath, *state);
        if (!target->stored()) {
            target->revoke();
            return API_ERR_FILE_SAVE_FAIL;
        }
    }
    // The old file goes once the new table is stored, as part of the change: a copy left under the old name could be
    // taken for the slot's state by a later start. Where it stays, the old table goes back, which names it; where it
    // cannot be told whether it stays, the new table does, which names the one file that surely holds the state.
    bool removalTried = false;
    const char* const function = __func__; // the log names the command's function, not the lambda's
    const auto removeOld = [&] {
        removalTried = true;
        if (platform::removeFile(oldPath))
            return Then::Done;
        switch (platform::presence(oldPath)) {
        case platform::Presence::Absent:
            return Then::Done;
        case platform::Presence::Present:
            platform::logAt(__FILE_NAME__, function, __LINE__, "Cannot remove %s, which the renamed slot would leave\n",
                            oldPath.c_str());
            return Then::Undo;
        case platform::Presence::Unknown:
            break;
        }
        platform::logAt(__FILE_NAME__, function, __LINE__,
                        "Cannot tell whether %s, which the renamed slot leaves, is gone\n", oldPath.c_str());
        return Then::Keep;
    };
    // A name that only held the state while a repair could not carry it is no slot's, and its file stays.
    const TableChange change = changeTable(
        [&] {
            slotAt(slot) = {name, entry.valid, {}};
            if (alsoChange)
                alsoChange();
        },
        moves && entry.held.empty() ? std::function<Then()>(removeOld) : std::function<Then()>());
    // Only once the old table is back, which does not name it, does the new file go. Where the new table stays, so
    // does the rename.
    if (target && change == TableChange::Undone)
        target->revoke();
    if (moves && entry.held.empty() && change == TableChange::Kept && !removalTried)
        removeOld();
    return change == TableChange::Stored ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

/// Another slot's default name is taken too, since deleting that slot brings it back.
bool CApiMemory::isNameFree(int slot, std::string_view name) {
    for (int other = 0; other < SLOT_COUNT; ++other) {
        const StateSlot& entry = slotAt(other);
        if (other != slot && (name == entry.name || name == entry.held || name == defaultSlotName(other)))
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
    const TableChange change = storeSlot(slot, {defaultSlotName(slot), false, {}});
    if (change != TableChange::Undone)
        showValue(SERV_ID_MEMORY, indexed(UI_STATE_VALID, slot), false);
    return change == TableChange::Stored ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

std::function<void()> CApiMemory::switchRecall(bool on) {
    return [this, on] {
        m_as8FristLoadStateAddr = powerOnFile(on);
        m_bRecallAutoState = on;
    };
}

ApiStatus CApiMemory::ApiMemory_SetRecallAutoState(bool bRecallAutoState) {
    const TableChange change = changeTable(switchRecall(bRecallAutoState));
    showValue(SERV_ID_MEMORY, UI_POWER_ON_RECALL, m_bRecallAutoState);
    return change == TableChange::Stored ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

/// One change for both: a name stored on its own, before a switch that then fails, would leave slot 0 renamed and its
/// file moved under a reply that says that nothing was done.
ApiStatus CApiMemory::ApiMemory_SetRecallAutoStateOn() {
    const RString own = defaultSlotName(AUTO_SAVE_SLOT);
    if (isNameFree(AUTO_SAVE_SLOT, own))
        return renameSlot(AUTO_SAVE_SLOT, own, switchRecall(true));
    showWarning(WARN_STATE_NAME_REFUSED);
    return changeTable(switchRecall(true)) == TableChange::Stored ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

// ---- Queries

std::optional<RString> CApiMemory::listNames(int index, std::string_view quote) {
    if (index != ALL_SLOTS && !isSlot(index))
        return std::nullopt;
    RString names;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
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
