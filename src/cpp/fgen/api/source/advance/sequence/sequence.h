#pragma once

#include "fgen/api/source/advance/awg_format.h"
#include "fgen/api/source/advance/playback_clock.h"
#include "fgen/api/source/advance/sequence/sequence_item.h"
#include "include/type/units.h"

#include <array>

/// A channel's sequence: a list of waves, each with its length, repetitions and conditions.
///
/// Editing an item only marks the list as not applied; ApplyList builds and loads it. The settings of the whole
/// sequence reach the driver at once. Items are numbered from 1, and all MAX_ITEMS can be set and read, though only
/// the first m_s32ItemCount are played. For any other number a setter gives a notice and API_ERR_INVALID_CONFIG.
class CApiSequence : public AwgFileWave {
public:
    static constexpr s32 MAX_ITEMS = 512;
    static constexpr ValueRange LOOP_RANGE{1, 256};
    static constexpr s64 DEFAULT_MAX_LENGTH = 0x10000000;                ///< samples
    static constexpr ValueRange TIMER_RANGE{40'000, 8'000 * TIME_RATIO}; ///< 1e-10 s
    static constexpr s64 DEFAULT_TIMER = TIME_RATIO;                     ///< 1e-10 s

    /// Both keep the edge time, the maximum length and the load flag.
    void init();
    void rst() { init(); }

    // ---- The whole sequence ----

    void SetSequenceState(bool on) { m_bSequenceEnState = on; }
    ApiStatus SetSequenceSampleRate(s64 rate, ApiChan channel) { return clock(channel).setRate(rate); }
    ApiStatus SetSequenceFilter(TListFilterEnum filter, ApiChan channel) { return clock(channel).setFilter(filter); }
    ApiStatus SetSequenceEdge(s64 edge, ApiChan channel) { return clock(channel).setEdge(edge); }
    void SequenceEdgeCheck(ApiChan channel) { clock(channel).checkEdge(); }
    ApiStatus SetSequenceTimer(s64 period, ApiChan channel);
    ApiStatus SetSequenceTType(TriggerTypeEnum edge, ApiChan channel);
    /// 0 or less restores the default.
    void SetSequenceWaveLenMax(s64 samples) { m_s64MaxWaveLength = samples > 0 ? samples : DEFAULT_MAX_LENGTH; }

    bool GetSequenceState() const { return m_bSequenceEnState; }
    s64 GetSequenceSampleRate() const { return m_s64ListSampleRate; }
    TListFilterEnum GetSequenceFilter() const { return m_euListFilter; }
    s64 GetSequenceEdge() const { return m_s64Edge; }
    s64 GetSequenceTimer() const { return m_s64Timer; }
    TriggerTypeEnum GetSequenceTType() const { return m_euTrigType; }
    s64 GetSequenceWaveLenMax() const { return getMaxWaveLength(); }
    s64 GetSequenceWaveLenSaveMax() const { return m_s64MaxWaveLength; }

    /// The samples that all items may hold together: two single-ended outputs share the card's memory.
    s64 getMaxWaveLength() const;
    s64 s64GetUsedItemSumLen() const;

    // ---- One item ----

    ApiStatus SetSequenceLoopNum(s32 number, s32 loops, ApiChan channel);
    /// BASIC_ARB_DDRII takes the length from the item's file. API_ERROR for any other wave without a name.
    ApiStatus SetSequenceWave(s32 number, TBasicWaveTypeEnum wave, ApiChan channel);
    ApiStatus SetSequenceWaveLen(s32 number, s64 length, ApiChan channel);
    /// Checks the file and stores its path; the caller then sets the wave to BASIC_ARB_DDRII.
    /// API_ERR_FILE_NAME, API_ERR_FILE_NOT_FOUND, or API_ERR_INVALID_CONFIG for its length or content.
    ApiStatus SetSequenceArbPath(s32 number, const RString& path, StorWaveDataSeparatorEu separator,
                                 StorWaveDataTypeEu dataType, ApiChan channel);
    ApiStatus SetSequenceWait(s32 number, WaitTypeEnum wait, ApiChan channel);
    ApiStatus SetSequenceEvent(s32 number, EventTypeEnum event, ApiChan channel);
    ApiStatus SetSequenceJump(s32 number, JumpTypeEnum jump, ApiChan channel);
    ApiStatus SetSequenceJumpSn(s32 number, s64 target, ApiChan channel);
    ApiStatus SetSequenceGoto(s32 number, GoToTypeEnum goTo, ApiChan channel);
    ApiStatus SetSequenceGotoSn(s32 number, s64 target, ApiChan channel);

    // Where there is no such item these give 0 or an empty text, those that take the channel with a notice.
    s32 GetSequenceLoopNum(s32 number) const { return itemOrBlank(number).s32LoopCount; }
    TBasicWaveTypeEnum GetSequenceWave(s32 number) const { return itemOrBlank(number).euWaveType; }
    s64 GetSequenceWaveLen(s32 number) const { return itemOrBlank(number).s64WaveLength; }
    WaitTypeEnum GetSequenceWait(s32 number, ApiChan channel) const { return itemOrNotice(number, channel).euWaitType; }
    EventTypeEnum GetSequenceEvent(s32 number, ApiChan channel) const {
        return itemOrNotice(number, channel).euEventType;
    }
    JumpTypeEnum GetSequenceJump(s32 number, ApiChan channel) const { return itemOrNotice(number, channel).euJumpType; }
    s64 GetSequenceJumpSn(s32 number, ApiChan channel) const { return itemOrNotice(number, channel).s64JumpSn; }
    GoToTypeEnum GetSequenceGoto(s32 number, ApiChan channel) const { return itemOrNotice(number, channel).euGoToType; }
    s64 GetSequenceGotoSn(s32 number, ApiChan channel) const { return itemOrNotice(number, channel).s64GoToSn; }
    /// The path of a file item, else the name of the wave.
    RString GetSequenceArbPath(s32 number) const;
    /// The same, with the separator and the value kind of a file item, else 0 and 0.
    RString GetSequenceArbPathWithTypeSeparator(s32 number, StorWaveDataSeparatorEu& separator,
                                                StorWaveDataTypeEu& dataType) const;

    // ---- The list ----

    /// The items that are played.
    std::span<const CApiSequenceItem> items() const;

    /// For loading a saved list: clamps without a notice and touches nothing else.
    void SetItemsCount(s32 count);
    s32 GetItemsCount() const { return m_s32ItemCount; }
    void ConfigLoadSeq(bool loading) { m_bLoadSeq = loading; }

    /// API_ERR_LIMIT for a full list or a number outside it, API_ERR_INVALID_CONFIG without room for a default item.
    /// Jump and go-to targets are never renumbered.
    ApiStatus SeqItemAdd(ApiChan channel);
    ApiStatus SeqItemInsert(s32 number, ApiChan channel);
    ApiStatus SeqItemRemove(s32 number, ApiChan channel);
    ApiStatus ClearList(ApiChan channel);

    /// Sends the whole list to the front panel, one text per column.
    ApiStatus SyncItemAll(ApiChan channel);

    /// Writes the sample file and the descriptors, and loads them. API_ERR_FILE_NOT_FOUND for a user file,
    /// API_ERR_INVALID_CONFIG for its content or the total length, API_ERROR when the samples could not be produced
    /// or read back.
    ApiStatus ApplyList(ApiChan channel);
    bool ApplyListQuery() const { return m_bIsApply; }
    bool GetHasManualTrig() const { return m_needTrigMan; }

    /// Both report their flag when it changes.
    void SetIsApply(ApiChan channel, bool applied);
    void CheckTrigMan(ApiChan channel);

    // ---- State ----

    /// Whoever writes these directly keeps the count in 1..MAX_ITEMS, and the items within the limits of their setters.
    std::array<CApiSequenceItem, MAX_ITEMS> m_ListItems;
    s32 m_s32ItemCount = 1;
    s64 m_s64MaxWaveLength = DEFAULT_MAX_LENGTH;
    s64 m_s64ListSampleRate = DEFAULT_SAMPLE_RATE;
    TListFilterEnum m_euListFilter = FILTER_NORNAL;
    s64 m_s64Edge = AWG_EDGE_RANGE.min;
    s64 m_s64Timer = DEFAULT_TIMER;
    TriggerTypeEnum m_euTrigType = TRIGGER_LEADING;
    bool m_bSequenceEnState = false;
    bool m_bIsApply = false;    ///< what is loaded equals the list
    bool m_needTrigMan = false; ///< some item waits for a manual trigger or jumps on one
    bool m_bLoadSeq = false;    ///< a saved list is being loaded, so single items are not reported

private:
    PlaybackClock clock(ApiChan channel);
    void InitItems();

    static bool hasSlot(s32 number) { return number >= 1 && number <= MAX_ITEMS; }
    CApiSequenceItem& item(s32 number) { return m_ListItems[static_cast<size_t>(number - 1)]; }
    const CApiSequenceItem& itemOrBlank(s32 number) const;
    const CApiSequenceItem& itemOrNotice(s32 number, ApiChan channel) const;

    // Both give a notice when they fail.
    static bool verifySequenceId(s32 number, s32 last, ApiChan channel);
    bool fitsMemory(s64 total, ApiChan channel) const;

    /// Calls `edit` with the item, if there is one of that number.
    template <class Edit>
    ApiStatus editItem(s32 number, ApiChan channel, Edit edit);
    /// Stores a setting of an item; a new value makes the list unapplied.
    template <class T>
    void change(T& setting, const T& value, ApiChan channel);
    void reportEdit(ApiChan channel, int id, s32 number, const UiValue& value) const;

    /// Puts a default item at `number` and moves the later ones up, if the list and the memory have room.
    ApiStatus openSlot(s32 number, ApiChan channel);
    /// Lowers the jump and go-to targets that lie beyond item `last`.
    void clampTargets(s32 last, ApiChan channel);

    /// Replaces the sample file and the descriptors, or leaves both as they were.
    ApiStatus ApplySequenceWave(TDrvChanEnum output);
};
