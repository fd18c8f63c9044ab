// The settings of the whole sequence, and the editing of its list.
#include "fgen/api/source/advance/sequence/sequence.h"

#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"
#include "platform/pause.h"
#include "utility/utility.h"

namespace {

// The front panel needs these to rebuild its list.
constexpr s64 EDIT_PAUSE = 20 * platform::MILLISECOND;
constexpr s64 CLEAR_PAUSE = platform::SECOND;

void clockToDriver(ApiChan channel) {
    // The sequence's sample rate also retunes a playing IQ baseband.
    if (mayProgramChannel(API_ADVANCETYPE_SEQ, channel) || mayProgramChannel(API_ADVANCETYPE_IQ, channel))
        callSource(channel, &CApiSource::ApiSequenceBase2Drv);
}

// Unlike the clock, the timer and the trigger edge are not passed on for a playing IQ baseband.
void triggerToDriver(ApiChan channel) {
    if (mayProgramChannel(API_ADVANCETYPE_SEQ, channel))
        callSource(channel, &CApiSource::ApiSequenceTrigPara2Drv);
}

// PlaybackClock holds its owner by reference, so this has to outlive every clock that clock()
// returns.
constexpr PlaybackClock::Owner CLOCK_OWNER{
    .toDriver = clockToDriver,
    .rateId = UI_SEQ_SAMPLE_RATE,
    .rateNotices = {LIMIT_SEQ_SAMPLE_RATE_LOW, LIMIT_SEQ_SAMPLE_RATE_HIGH},
    .filterId = UI_SEQ_FILTER,
    .edgeId = UI_SEQ_EDGE,
};

/// After items have moved, the values that the link remembers for their numbers are those of other items.
void RemoveSeqItemsSyncCache(ApiChan channel, s32 count) {
    // The count has to cover the longer of the old and new lists: an insertion calls this after
    // the count has grown, a removal before it shrinks.
    for (s32 number = 1; number <= count; ++number)
        for (const int id :
             {UI_SEQ_WAVE, UI_SEQ_LOOPS, UI_SEQ_LENGTH, UI_SEQ_WAIT, UI_SEQ_EVENT, UI_SEQ_GOTO, UI_SEQ_JUMP})
            SyncUI_Parm_Remove(SIGN_UI_UPDATE, channel, id, number);
}

struct ListColumn {
    int id;
    std::string (*text)(const CApiSequenceItem&);
};

// clang-format off
constexpr ListColumn LIST_COLUMNS[] = {
    {UI_SEQ_ALL_WAVES,   [](const auto& item) -> std::string { return GetNameFFullPath(item.waveText()); }},
    {UI_SEQ_ALL_LOOPS,   [](const auto& item) -> std::string { return std::to_string(item.s32LoopCount); }},
    {UI_SEQ_ALL_LENGTHS, [](const auto& item) -> std::string { return std::to_string(item.s64WaveLength); }},
    {UI_SEQ_ALL_WAITS,   [](const auto& item) -> std::string { return WaitTypeEnumToString(item.euWaitType); }},
    {UI_SEQ_ALL_EVENTS,  [](const auto& item) -> std::string { return EventTypeEnumToString(item.euEventType); }},
    {UI_SEQ_ALL_GOTOS,   [](const auto& item) -> std::string { return item.GetGoToTypeStr(); }},
    {UI_SEQ_ALL_JUMPS,   [](const auto& item) -> std::string { return item.GetJumpTypeStr(); }},
};
// clang-format on

} // namespace

// Resets members only: neither the panel nor the driver is told.
void CApiSequence::init() {
    InitItems();
    m_needTrigMan = false;
    m_bSequenceEnState = false;
    m_s64ListSampleRate = DEFAULT_SAMPLE_RATE;
    m_euListFilter = FILTER_NORNAL;
    m_euTrigType = TRIGGER_LEADING;
    m_s64Timer = DEFAULT_TIMER;
}

// One default item remains, because the count may never be 0. The applied flag is cleared without
// a report, which is left to the caller.
void CApiSequence::InitItems() {
    m_ListItems.fill({});
    m_s32ItemCount = 1;
    m_bIsApply = false;
}

// Binds the sequence's own members, so what the clock clamps is stored here directly.
PlaybackClock CApiSequence::clock(ApiChan channel) {
    return {CLOCK_OWNER, channel, m_s64ListSampleRate, m_euListFilter, m_s64Edge};
}

ApiStatus CApiSequence::SetSequenceTimer(s64 period, ApiChan channel) {
    const PanelParam timer{channel, UI_SEQ_TIMER, TIME_RATIO};
    m_s64Timer = timer.clamp(period, TIMER_RANGE, {LIMIT_SEQ_TIMER_LOW, LIMIT_SEQ_TIMER_HIGH});
    triggerToDriver(channel);
    timer.report(m_s64Timer);
    return API_OK;
}

ApiStatus CApiSequence::SetSequenceTType(TriggerTypeEnum edge, ApiChan channel) {
    m_euTrigType = edge;
    triggerToDriver(channel);
    showValue(channel, UI_SEQ_TRIGGER_EDGE, edge);
    return API_OK;
}

// The stored maximum stays that of the whole memory, so a change of output mode needs no update.
// The default of 268,435,456 samples becomes 134,217,728 when single-ended.
s64 CApiSequence::getMaxWaveLength() const {
    return isSingleEnded() ? m_s64MaxWaveLength / 2 : m_s64MaxWaveLength;
}

// Each wave counts once, however often it repeats: 1000 samples looped 5 times and 2000 looped
// once need 3000.
s64 CApiSequence::s64GetUsedItemSumLen() const {
    s64 sum = 0;
    for (const CApiSequenceItem& item : items())
        if (item.s32LoopCount > 0)
            sum += item.s64WaveLength;
    return sum;
}

// A view into the array, not a copy; it relies on the count staying within 1..MAX_ITEMS.
std::span<const CApiSequenceItem> CApiSequence::items() const {
    return std::span(m_ListItems).first(static_cast<size_t>(m_s32ItemCount));
}

void CApiSequence::SetItemsCount(s32 count) {
    m_s32ItemCount = std::clamp(count, 1, MAX_ITEMS);
}

// Takes 1 to count + 1, where the latter appends. Both checks come before any change, so a refusal
// leaves the list as it was.
ApiStatus CApiSequence::openSlot(s32 number, ApiChan channel) {
    if (!verifySequenceId(m_s32ItemCount + 1, MAX_ITEMS, channel))
        return API_ERR_LIMIT;
    if (!fitsMemory(s64GetUsedItemSumLen() + CApiSequenceItem::DEFAULT_LENGTH, channel))
        return API_ERR_INVALID_CONFIG;
    const auto slot = m_ListItems.begin() + number - 1;
    // `end` lies past the old last item, as the count is raised only after its use. Inserting at 2
    // among 3 items moves items 2 and 3 to 3 and 4, from the back so that none is overwritten.
    // When appending, `slot` equals `end` and nothing moves.
    const auto end = m_ListItems.begin() + m_s32ItemCount++;
    std::move_backward(slot, end, end + 1);
    // The slot still holds the moved item's values or, when appending, whatever was set beyond the
    // count.
    slot->InitItem();
    platform::pauseMicroseconds(EDIT_PAUSE);
    return API_OK;
}

ApiStatus CApiSequence::SeqItemAdd(ApiChan channel) {
    if (const ApiStatus status = openSlot(m_s32ItemCount + 1, channel); status != API_OK)
        return status;
    SyncUI_Parm_ForceUpdate(true);
    SetIsApply(channel, false);
    // openSlot has raised the count, so it is now the number of the new item.
    showForced(channel, UI_SEQ_ADDED, m_s32ItemCount);
    return API_OK;
}

// The number must be that of an existing item; appending is left to SeqItemAdd.
ApiStatus CApiSequence::SeqItemInsert(s32 number, ApiChan channel) {
    if (!verifySequenceId(number, m_s32ItemCount, channel))
        return API_ERR_LIMIT;
    if (const ApiStatus status = openSlot(number, channel); status != API_OK)
        return status;
    RemoveSeqItemsSyncCache(channel, m_s32ItemCount);
    SyncUI_Parm_ForceUpdate(true);
    SetIsApply(channel, false);
    showValue(channel, UI_SEQ_INSERTED, number);
    return API_OK;
}

ApiStatus CApiSequence::SeqItemRemove(s32 number, ApiChan channel) {
    if (!verifySequenceId(number, m_s32ItemCount, channel))
        return API_ERR_LIMIT;
    RemoveSeqItemsSyncCache(channel, m_s32ItemCount);
    // Removing the only item leaves a default one in its place.
    const s32 newCount = std::max(m_s32ItemCount - 1, 1);
    // Runs while the old count still holds, so that every item is visited, the one about to go
    // included.
    clampTargets(newCount, channel);
    const auto slot = m_ListItems.begin() + number - 1;
    // std::move returns the position after the last item moved, which is the vacated slot.
    // Removing item 2 of 5 moves 3..5 to 2..4 and resets slot 5; with a single item nothing moves
    // and the item itself is reset.
    std::move(slot + 1, m_ListItems.begin() + m_s32ItemCount, slot)->InitItem();
    m_s32ItemCount = newCount;

    platform::pauseMicroseconds(EDIT_PAUSE);
    // Needs the new count: the item removed may have been the only one with a manual trigger.
    CheckTrigMan(channel);
    SyncUI_Parm_ForceUpdate(true);
    SetIsApply(channel, false);
    showForced(channel, UI_SEQ_REMOVED, number);
    return API_OK;
}

// With 5 items and `last` 4, a target of 5 becomes 4. A target number that its go-to or jump type
// does not use is left alone.
void CApiSequence::clampTargets(s32 last, ApiChan channel) {
    for (s32 number = 1; number <= m_s32ItemCount; ++number) {
        CApiSequenceItem& entry = item(number);
        if (entry.euGoToType == GOTO_SN && entry.s64GoToSn > last) {
            entry.s64GoToSn = last;
            showValue(channel, indexed(UI_SEQ_GOTO, number), entry.GetGoToTypeStr());
        }
        if (entry.euJumpType == JUMP_SN && entry.s64JumpSn > last) {
            entry.s64JumpSn = last;
            showValue(channel, indexed(UI_SEQ_JUMP, number), entry.GetJumpTypeStr());
        }
    }
}

ApiStatus CApiSequence::ClearList(ApiChan channel) {
    // Has to precede InitItems, which lowers the count to 1 and would leave the other numbers
    // remembered.
    RemoveSeqItemsSyncCache(channel, m_s32ItemCount);
    InitItems();
    CheckTrigMan(channel);
    if (!m_bLoadSeq)
        showWarning(WARN_SEQ_CLEARED);
    SyncUI_Parm_ForceUpdate(true);
    // Sent directly, because InitItems has already cleared the flag and SetIsApply would see no
    // change to report.
    SyncUI_Parm_Update(SIGN_UI_MENU_UPDATE, channel, UI_SEQ_APPLIED, m_bIsApply);
    // While a saved list is loading, the notice and the one-second pause are skipped, like the
    // warning above.
    if (!m_bLoadSeq) {
        showForced(channel, UI_SEQ_CLEARED, m_s32ItemCount);
        platform::pauseMicroseconds(CLEAR_PAUSE);
    }
    return API_OK;
}

ApiStatus CApiSequence::SyncItemAll(ApiChan channel) {
    for (const ListColumn& column : LIST_COLUMNS) {
        std::string text;
        // Empty before the first item and a comma from then on: loop counts 1, 5 and 2 give
        // "1,5,2".
        const char* separator = "";
        for (const CApiSequenceItem& item : items())
            text += std::exchange(separator, ",") + column.text(item);
        showForced(channel, column.id, text);
    }
    CheckTrigMan(channel);
    return API_OK;
}

// The exchange yields the old flag, so repeated edits of an unapplied list send nothing more.
void CApiSequence::SetIsApply(ApiChan channel, bool applied) {
    if (std::exchange(m_bIsApply, applied) != applied)
        SyncUI_Parm_Update(SIGN_UI_MENU_UPDATE, channel, UI_SEQ_APPLIED, applied);
}

// Looks only at the items that are played, so it has to be called again whenever the count or a
// wait or event type changes.
void CApiSequence::CheckTrigMan(ApiChan channel) {
    const bool needed = std::ranges::any_of(items(), [](const CApiSequenceItem& item) {
        return item.euWaitType == WAIT_MANUAL || item.euEventType == EVENT_MANUAL;
    });
    if (std::exchange(m_needTrigMan, needed) != needed)
        showForced(channel, UI_SEQ_NEEDS_MANUAL_TRIGGER, needed);
}

// The notice carries the limit that was crossed: with `last` 3, number 4 reports 3 and number 0
// reports 1.
bool CApiSequence::verifySequenceId(s32 number, s32 last, ApiChan channel) {
    if (number > last)
        notifyCount(channel, UI_SEQ_ITEM_NUMBER, LIMIT_SEQ_ITEM_NUMBER_HIGH, last);
    else if (number < 1)
        notifyCount(channel, UI_SEQ_ITEM_NUMBER, LIMIT_SEQ_ITEM_NUMBER_LOW, 1);
    return number >= 1 && number <= last;
}

// A total equal to the maximum still fits. The notice gives the maximum for the present output
// mode, not the stored one.
bool CApiSequence::fitsMemory(s64 total, ApiChan channel) const {
    if (total <= getMaxWaveLength())
        return true;
    notifyCount(channel, UI_SEQ_LENGTH, LIMIT_SEQ_TOTAL_HIGH, getMaxWaveLength());
    return false;
}
