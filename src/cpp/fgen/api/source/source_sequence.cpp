// The channel source's way to the sequence.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"

namespace {

// Enables or disables the sequence list on the front panel, and does nothing while m_bLoadSeq is
// set, so loading a saved list does not toggle it for each edit.
void enableList(const CApiSource& source, bool enabled) {
    if (source.m_advance->m_Seq->m_bLoadSeq)
        return;
    // Must come before enableItem, since it forces the next report and that is the one meant.
    SyncUI_Parm_ForceUpdate(true);
    enableItem(source.em_ApiChanId, UI_SEQ_MENU, enabled);
}

/// Where an edit forces the next report of its own accord. That shows only while a saved list is being loaded:
/// otherwise disabling and enabling the list do the same.
struct Force {
    // Forces ahead of the disabling, so during a load it falls on the first report the edit itself
    // makes.
    bool before = false;
    // Forces once the edit is done, so during a load it is left for whatever is reported next.
    bool after = false;
};

// With FORCE_BOTH and a load under way, editList comes down to force, edit, force. With no load,
// it is force, force and disable, edit, force, force and enable, where the doubled force adds
// nothing.
constexpr Force FORCE_BEFORE{.before = true};
constexpr Force FORCE_AFTER{.after = true};
constexpr Force FORCE_BOTH{.before = true, .after = true};

/// Runs `edit` with the front panel's list disabled, and returns its result.
template <class Edit>
ApiStatus editList(const CApiSource& source, Force force, Edit edit) {
    if (force.before)
        SyncUI_Parm_ForceUpdate(true);
    // Each call tests m_bLoadSeq afresh, so an edit must not change that flag: the list would then
    // be disabled without being enabled again, or the reverse.
    enableList(source, false);
    // The status is held back instead of returned at once, so that a refused edit still gets the
    // list enabled again.
    const ApiStatus status = edit();
    if (force.after)
        SyncUI_Parm_ForceUpdate(true);
    enableList(source, true);
    return status;
}

} // namespace

// Selects the sequence type first, for off as well as on, so the state is always set with the
// sequence as the current type. The result is that of the state call only.
ApiStatus CApiSource::ApiSourceAdvance_SetSequenceState(bool on) {
    m_advance->ApiAdvance_SetType(API_ADVANCETYPE_SEQ, em_ApiChanId);
    return m_advance->ApiAdvance_SetSequenceState(on, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceState(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetSequenceState());
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceSampleRate(s64 rate) {
    return m_advance->ApiAdvance_SetSequenceSampleRate(rate, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceSampleRate(s64& rate) const {
    return copyOut(rate, m_advance->ApiAdvance_GetSequenceSampleRate());
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceFilter(TListFilterEnum filter) {
    return m_advance->ApiAdvance_SetSequenceFilter(filter, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceFilter(TListFilterEnum& filter) const {
    return copyOut(filter, m_advance->ApiAdvance_GetSequenceFilter());
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceEdge(s64 edge) {
    return m_advance->ApiAdvance_SetSequenceEdge(edge, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceEdge(s64& edge) const {
    return copyOut(edge, m_advance->ApiAdvance_GetSequenceEdge());
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceTType(TriggerTypeEnum edge) {
    return m_advance->ApiAdvance_SetSequenceTType(edge, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceTType(TriggerTypeEnum& edge) const {
    return copyOut(edge, m_advance->ApiAdvance_GetSequenceTType());
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceTimer(s64 period) {
    return m_advance->ApiAdvance_SetSequenceTimer(period, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceTimer(s64& period) const {
    return copyOut(period, m_advance->ApiAdvance_GetSequenceTimer());
}

// The limit is passed without a channel, and the answer is a fixed API_OK.
ApiStatus CApiSource::ApiSourceAdvance_SetSequenceWaveMax(s64 samples) {
    m_advance->ApiAdvance_SetSequenceWaveLenMax(samples);
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceWaveMax(s64& samples) const {
    return copyOut(samples, m_advance->ApiAdvance_GetSequenceWaveLenMax());
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceWaveSaveMax(s64& samples) const {
    return copyOut(samples, m_advance->ApiAdvance_GetSequenceWaveLenSaveMax());
}

// Sets the count directly, without editList, so the front panel's list is neither disabled nor
// reported from here. Adding, inserting and removing items do go through it.
ApiStatus CApiSource::ApiSourceAdvance_SetSequenceItemCount(s32 count) {
    m_advance->ApiAdvance_SetSeqItemsCount(count);
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceItemCount(s32& count) const {
    return copyOut(count, m_advance->ApiAdvance_GetItemsCount());
}

// s32 is named so that the value is converted to the caller's type.
ApiStatus CApiSource::ApiSourceAdvance_GetSeqHasManualTrig(s32& needed) const {
    return copyOut<s32>(needed, m_advance->ApiAdvance_GetSeqHasManualTrig());
}

// The edit's status is not passed on: the caller gets API_OK either way and has to read the loop
// count back to learn what was stored. The same holds for ApiSourceAdvance_SetSequenceWave.
ApiStatus CApiSource::ApiSourceAdvance_SetSequenceLoopNum(s32 item, s32 loops) {
    editList(*this, FORCE_BOTH, [&] { return m_advance->ApiAdvance_SetSequenceLoopNum(item, loops, em_ApiChanId); });
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceWave(s32 item, TBasicWaveTypeEnum wave) {
    editList(*this, {}, [&] { return m_advance->ApiAdvance_SetSequenceWave(item, wave, em_ApiChanId); });
    return API_OK;
}

// An item whose wave is BASIC_ARB_DDRII keeps its length, except during the loading of a saved
// list. For such an item, a length of 500 is passed down while m_bLoadSeq is set; otherwise the
// user sees a warning and the caller gets API_ERR_INVALID_CONFIG.
ApiStatus CApiSource::ApiSourceAdvance_SetSequenceWaveLen(s32 item, s64 length) {
    return editList(*this, {}, [&] {
        // The loading flag is tested first, so the item's wave is not even looked up during a
        // load.
        if (m_advance->m_Seq->m_bLoadSeq || m_advance->ApiAdvance_GetSequenceWave(item) != BASIC_ARB_DDRII)
            return m_advance->ApiAdvance_SetSequenceWaveLen(item, length, em_ApiChanId);
        // The refusal happens inside the edit, so editList still enables the list afterwards.
        showWarning(WARN_FILE_ITEM_LENGTH_IS_FIXED);
        return API_ERR_INVALID_CONFIG;
    });
}

// Path, separator and data type travel together because the last two say how the file at that path
// is to be read. This setter does not use editList.
ApiStatus CApiSource::ApiSourceAdvance_SetSequenceArbPath(s32 item, const RString& path,
                                                          StorWaveDataSeparatorEu separator,
                                                          StorWaveDataTypeEu dataType) {
    return m_advance->ApiAdvance_SetSequenceArbPath(item, path, separator, dataType, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceWait(s32 item, WaitTypeEnum wait) {
    return editList(*this, FORCE_BOTH, [&] { return m_advance->ApiAdvance_SetSequenceWait(item, wait, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceEvent(s32 item, EventTypeEnum event) {
    return editList(*this, FORCE_BOTH,
                    [&] { return m_advance->ApiAdvance_SetSequenceEvent(item, event, em_ApiChanId); });
}

// Forces only after the edit, unlike the wait, event and goto setters: during a load, reports made
// by the edit itself are not forced from here.
ApiStatus CApiSource::ApiSourceAdvance_SetSequenceJump(s32 item, JumpTypeEnum jump) {
    return editList(*this, FORCE_AFTER,
                    [&] { return m_advance->ApiAdvance_SetSequenceJump(item, jump, em_ApiChanId); });
}

// The target is passed as given; nothing here compares it with the number of items.
ApiStatus CApiSource::ApiSourceAdvance_SetSequenceJumpSn(s32 item, s64 target) {
    return editList(*this, FORCE_BOTH,
                    [&] { return m_advance->ApiAdvance_SetSequenceJumpSn(item, target, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceGoTo(s32 item, GoToTypeEnum goTo) {
    return editList(*this, FORCE_BOTH, [&] { return m_advance->ApiAdvance_SetSequenceGoto(item, goTo, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceGoToSn(s32 item, s64 target) {
    return editList(*this, FORCE_BOTH,
                    [&] { return m_advance->ApiAdvance_SetSequenceGotoSn(item, target, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceLoopNum(s32 item, s32& loops) const {
    return copyOut(loops, m_advance->ApiAdvance_GetSequenceLoopNum(item));
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceWave(s32 item, TBasicWaveTypeEnum& wave) const {
    return copyOut(wave, m_advance->ApiAdvance_GetSequenceWave(item));
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceWaveLen(s32 item, s64& length) const {
    return copyOut(length, m_advance->ApiAdvance_GetSequenceWaveLen(item));
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceArbPath(s32 item, RString& path) const {
    return copyOut(path, m_advance->ApiAdvance_GetSequenceArbPath(item));
}

// From here on the item getters also pass the channel, which the loop count, wave, length and path
// getters above do not need.
ApiStatus CApiSource::ApiSourceAdvance_GetSequenceWait(s32 item, WaitTypeEnum& wait) const {
    return copyOut(wait, m_advance->ApiAdvance_GetSequenceWait(item, em_ApiChanId));
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceEvent(s32 item, EventTypeEnum& event) const {
    return copyOut(event, m_advance->ApiAdvance_GetSequenceEvent(item, em_ApiChanId));
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceJump(s32 item, JumpTypeEnum& jump) const {
    return copyOut(jump, m_advance->ApiAdvance_GetSequenceJump(item, em_ApiChanId));
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceJumpSn(s32 item, s64& target) const {
    return copyOut(target, m_advance->ApiAdvance_GetSequenceJumpSn(item, em_ApiChanId));
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceGoTo(s32 item, GoToTypeEnum& goTo) const {
    return copyOut(goTo, m_advance->ApiAdvance_GetSequenceGoto(item, em_ApiChanId));
}

ApiStatus CApiSource::ApiSourceAdvance_GetSequenceGoToSn(s32 item, s64& target) const {
    return copyOut(target, m_advance->ApiAdvance_GetSequenceGotoSn(item, em_ApiChanId));
}

ApiStatus CApiSource::ApiSourceAdvance_SetSequenceDAC16Data(const CArgument& arguments) {
    constexpr int ARGUMENTS = 4; // code type, chunk type, size, samples
    return arguments.size() == ARGUMENTS ? API_OK : API_ERR_INVALID_CONFIG;
}

// Forces nothing of its own, so during a load an added item causes no forced report from this
// level.
ApiStatus CApiSource::ApiSourceAdvanceSequence_AddItem() {
    return editList(*this, {}, [&] { return m_advance->ApiAdvance_SeqItemAdd(em_ApiChanId); });
}

// Forces before the edit, as removing does, so even during a load the first report that follows is
// a forced one.
ApiStatus CApiSource::ApiSourceAdvanceSequence_InsertItem(s32 item) {
    return editList(*this, FORCE_BEFORE, [&] { return m_advance->ApiAdvance_SeqItemInsert(item, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvanceSequence_RemoveItem(s32 item) {
    return editList(*this, FORCE_BEFORE, [&] { return m_advance->ApiAdvance_SeqItemRemove(item, em_ApiChanId); });
}

// The loading wraps the edit here, so the list is enabled again before whileLoading ends.
ApiStatus CApiSource::ApiSourceAdvanceSequence_ClearItems() {
    // Stands ahead of whileLoading so that it also covers a report made as loading begins, which a
    // force inside editList would come too late for.
    SyncUI_Parm_ForceUpdate(true);
    return whileLoading(em_ApiChanId, [&] {
        return editList(*this, FORCE_AFTER, [&] { return m_advance->ApiAdvance_ClearList(em_ApiChanId); });
    });
}

// Nested the other way round from clearing: the list stays disabled until whileLoading has
// returned, so it cannot be used while the items are being applied.
ApiStatus CApiSource::ApiSourceAdvanceSequence_ApplyItems() {
    return editList(*this, {}, [&] {
        return whileLoading(em_ApiChanId, [&] { return m_advance->ApiAdvance_ApplyList(em_ApiChanId); });
    });
}

ApiStatus CApiSource::ApiSourceAdvanceSequence_ApplyItemsQuery(s32& applied) const {
    return copyOut<s32>(applied, m_advance->ApiAdvance_ApplyListQuery());
}

// Goes straight down without editList, since it is not an edit of one item.
ApiStatus CApiSource::ApiSourceAdvanceSequence_SyncItemAll() {
    return m_advance->ApiAdvance_SeqSyncItemAll(em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvanceSequence_ConfigLoadSeq(bool loading) {
    m_advance->ApiAdvance_ConfigLoadSeq(loading);
    return API_OK;
}
