#include "fgen/api/mmemory/sequence_file.h"

#include "fgen/api/mmemory/file_reports.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/sequence/sequence.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "misc/leading_number.h"
#include "platform/files.h"

namespace {

using Item = CApiSequenceItem;

constexpr size_t MAX_LINE_BYTES = 255; ///< with the line feed
constexpr size_t MAX_FILE_BYTES = MAX_LINE_BYTES * CApiSequence::MAX_ITEMS;

constexpr std::string_view NUMBER_KEY = "SeqItemId:";
constexpr std::string_view PATH_KEY = "ArbPath:";

/// One of the numbers between the item's own and its path.
struct Field {
    std::string_view key;
    s64 (*get)(const Item&);
    /// False for a value that the member cannot have.
    bool (*set)(Item&, s64);
};

/// The setters of the sequence clamp the counts; an enumerator must lie between `First` and `Last`.
template <auto Member, int Last = std::numeric_limits<int>::max(), int First = 0>
constexpr Field field(std::string_view key) {
    using Value = std::remove_reference_t<decltype(std::declval<Item&>().*Member)>;
    const auto set = [](Item& item, s64 value) {
        if constexpr (std::is_enum_v<Value>) {
            item.*Member = static_cast<Value>(saturate<int>(value));
            return value >= First && value <= Last;
        } else {
            item.*Member = saturate<Value>(value);
            return true;
        }
    };
    return {key, [](const Item& item) { return s64{item.*Member}; }, set};
}

constexpr Field FIELDS[] = {
    field<&Item::s32LoopCount>("LoopNum:"),
    // Any wave is read: the list refuses one that it cannot play.
    field<&Item::euWaveType, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()>("WaveType:"),
    field<&Item::s64WaveLength>("WaveLenth:"),
    field<&Item::euWaitType, WAIT_TIMER>("WaitType:"),
    field<&Item::euEventType, EVENT_TIMER>("EventType:"),
    field<&Item::euJumpType, JUMP_SN>("JumpType:"),
    field<&Item::s64JumpSn>("JumpSn:"),
    field<&Item::euGoToType, GOTO_SN>("GotoType:"),
    field<&Item::s64GoToSn>("GotoSn:"),
    field<&Item::emSeparator, STOR_WAVE_DATA_SEP_SEMICOLON>("EmSeparator:"),
    field<&Item::emDataType, STOR_WAVE_DATA_TYPE_NORM>("EmDataType:"),
};

/// Cuts "<key><number>," off the front of `line`.
std::optional<s64> takeNumber(std::string_view& line, std::string_view key) {
    const size_t comma = line.find(',');
    if (!line.starts_with(key) || comma == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = line.substr(key.size(), comma - key.size());
    line.remove_prefix(comma + 1);
    return wholeInteger(digits);
}

std::optional<Item> parseItem(std::string_view line, s64 number) {
    if (line.size() > MAX_LINE_BYTES || takeNumber(line, NUMBER_KEY) != number)
        return std::nullopt;
    Item item;
    for (const Field& field : FIELDS) {
        const auto value = takeNumber(line, field.key);
        if (!value || !field.set(item, *value))
            return std::nullopt;
    }
    if (!line.starts_with(PATH_KEY))
        return std::nullopt;
    const std::vector<std::string> words = RString(line.substr(PATH_KEY.size())).split(" \t\r\n");
    if (words.size() != 1)
        return std::nullopt;
    item.strArbPath = words[0];
    return item;
}

std::optional<std::vector<Item>> parseItems(std::string_view text) {
    std::vector<Item> items;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, std::min(text.find('\n'), text.size() - 1) + 1);
        const auto item = parseItem(line, std::ssize(items) + 1);
        if (!item || std::ssize(items) == CApiSequence::MAX_ITEMS)
            return std::nullopt;
        items.push_back(*item);
        text.remove_prefix(line.size());
    }
    return items;
}

/// A wave without a reply name is refused by the list, with its warning; the item keeps the sine of a cleared list,
/// and the load goes on.
bool setWave(CApiSource& source, s32 number, const Item& item) {
    if (item.isFile() && source.ApiSourceAdvance_SetSequenceArbPath(number, item.strArbPath, item.emSeparator,
                                                                    item.emDataType) != API_OK)
        return false;
    source.ApiSourceAdvance_SetSequenceWave(number, item.euWaveType);
    if (item.isFile())
        return source.m_advance->ApiAdvance_GetSequenceWaveLen(number) == item.s64WaveLength;
    if (item.s64WaveLength != Item::DEFAULT_LENGTH)
        return false;
    source.ApiSourceAdvance_SetSequenceWaveLen(number, item.s64WaveLength);
    return true;
}

bool setItem(CApiSource& source, s32 number, const Item& item) {
    source.ApiSourceAdvance_SetSequenceLoopNum(number, item.s32LoopCount);
    if (!setWave(source, number, item))
        return false;
    source.ApiSourceAdvance_SetSequenceWait(number, item.euWaitType);
    source.ApiSourceAdvance_SetSequenceEvent(number, item.euEventType);
    source.ApiSourceAdvance_SetSequenceJump(number, item.euJumpType);
    if (item.euJumpType == JUMP_SN)
        source.ApiSourceAdvance_SetSequenceJumpSn(number, item.s64JumpSn);
    source.ApiSourceAdvance_SetSequenceGoTo(number, item.euGoToType);
    if (item.euGoToType == GOTO_SN)
        source.ApiSourceAdvance_SetSequenceGoToSn(number, item.s64GoToSn);
    return true;
}

/// The list as a failed load found it: every slot, since all of them can be read, the count, and whether the channel
/// plays them. The items reach no output before the apply, so what the channel plays is still that list.
class SavedList {
public:
    explicit SavedList(const CApiSequence& list)
        : m_items(list.m_ListItems.begin(), list.m_ListItems.end()), m_count(list.m_s32ItemCount),
          m_applied(list.m_bIsApply) {}

    void restore(CApiSequence& list, ApiChan channel) const {
        std::ranges::copy(m_items, list.m_ListItems.begin());
        list.m_s32ItemCount = m_count;
        list.SetIsApply(channel, m_applied);
    }

private:
    std::vector<Item> m_items;
    s32 m_count;
    bool m_applied;
};

bool replaceList(CApiSource& source, const std::vector<Item>& items) {
    CApiSequence& list = *source.m_advance->m_Seq;
    const SavedList before(list);
    source.ApiSourceAdvanceSequence_ConfigLoadSeq(true);
    source.ApiSourceAdvanceSequence_ClearItems();
    source.ApiSourceAdvance_SetSequenceItemCount(static_cast<s32>(items.size()));
    bool complete = true;
    for (size_t i = 0; complete && i < items.size(); ++i)
        complete = setItem(source, static_cast<s32>(i + 1), items[i]);
    if (!complete) {
        source.ApiSourceAdvanceSequence_ClearItems();
        before.restore(list, source.em_ApiChanId);
    }
    source.ApiSourceAdvanceSequence_ConfigLoadSeq(false);
    source.ApiSourceAdvanceSequence_SyncItemAll();
    return complete;
}

ApiStatus readAndApply(CApiSource& source, std::string_view path) {
    const auto text = platform::readFile(path, MAX_FILE_BYTES);
    if (!text && platform::fileSize(path) <= MAX_FILE_BYTES)
        return API_ERROR;
    const auto items = text ? parseItems(*text) : std::nullopt;
    if (!items)
        return warnAndReturn(WARN_WAVE_FILE_UNREADABLE, API_ERR_INVALID_CONFIG);
    if (!replaceList(source, *items))
        return API_ERR_INVALID_CONFIG;
    // The samples, the clock and the trigger of the channel belong to what it plays; entering the sequence applies.
    if (mayProgramChannel(API_ADVANCETYPE_SEQ, source.em_ApiChanId))
        source.ApiSourceAdvanceSequence_ApplyItems();
    return API_OK;
}

} // namespace

std::string sequenceFileText(std::span<const CApiSequenceItem> items) {
    std::string text;
    const auto appendNumber = [&](std::string_view key, s64 value) { text.append(key) += std::to_string(value) + ','; };
    s64 number = 0;
    for (Item item : items) {
        if (!item.isFile()) { // these may still describe a file that the item played before
            item.emSeparator = STOR_WAVE_DATA_SEP_ENTER;
            item.emDataType = STOR_WAVE_DATA_TYPE_VOL;
        }
        appendNumber(NUMBER_KEY, ++number);
        for (const Field& field : FIELDS)
            appendNumber(field.key, field.get(item));
        text.append(PATH_KEY) += item.waveText() + '\n';
    }
    return text;
}

ApiStatus loadSequenceFile(CApiSource& source, std::string_view path) {
    enableItem(source.em_ApiChanId, UI_SEQ_MENU, false);
    const ApiStatus status = readAndApply(source, path);
    enableItem(source.em_ApiChanId, UI_SEQ_MENU, true);
    return status;
}
