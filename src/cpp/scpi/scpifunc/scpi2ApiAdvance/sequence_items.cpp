// SOURce:FUNCtion:ADVance:SEQuence: the list and its items. The first parameter is the item's number.
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "scpi/scpifunc/scpi2ApiAdvance/playback_params.h"
#include "scpi/scpifunc/scpi2ApiAdvance/sequence.h"

namespace {

// Items are numbered from 1 for the client, while the array behind them starts at 0.
constexpr Limits ITEM_LIMITS{1, CApiSequence::MAX_ITEMS};
constexpr Limits LOOP_LIMITS = limitsFrom(CApiSequence::LOOP_RANGE);

constexpr Keyword<WaitTypeEnum> WAITS[] = {
    {"OFF", WAIT_OFF}, {"TRIGger", WAIT_TRIG}, {"MANual", WAIT_MANUAL}, {"TIMer", WAIT_TIMER}};
constexpr Keyword<EventTypeEnum> EVENTS[] = {
    {"OFF", EVENT_OFF}, {"TRIGger", EVENT_TRIG}, {"MANual", EVENT_MANUAL}, {"TIMer", EVENT_TIMER}};
constexpr Keyword<JumpTypeEnum> JUMPS[] = {{"NEXT", JUMP_NEXT}, {"FIRSt", JUMP_FIRST}, {"LAST", JUMP_LAST}};
// END is a place for a go-to alone; JUMPS has no counterpart.
constexpr Keyword<GoToTypeEnum> GOTOS[] = {
    {"NEXT", GOTO_NEXT}, {"FIRSt", GOTO_FIRST}, {"LAST", GOTO_LAST}, {"END", GOTO_END}};

/// A limit keyword or the whole part of a number; 0 for anything else.
s32 readCount(Param param, const Limits& limits = {}) {
    // Saturation keeps a huge number out of range: 4294967297 becomes 2147483647, where a plain
    // cast to s32 would give 1, a valid item.
    return saturate<s32>(readNumber(param, plainNumber<1>, limits).value_or(0));
}

// Compares with the capacity, not with the present length of the list, so an item past the end
// passes here and is left to the sequence.
bool isItem(s32 number) { return number >= 1 && number <= CApiSequence::MAX_ITEMS; }

bool bSequenceParaCanSet(const CApiSource& source) { return source.playsAdvanced(API_ADVANCETYPE_SEQ); }

s32 itemCount(const CApiSource& source) { return get<&CApiSource::ApiSourceAdvance_GetSequenceItemCount>(source); }

/// The result of `change(source, item)`, once the item is valid and a value is given.
template <class Change>
s32 setItem(const Command& command, Change change) {
    return with<CApiSource>(command, [&](CApiSource& source) -> s32 {
        // Read without limits, so MINimum is no item here: it gives 0, which isItem refuses. The
        // value is tested for presence on the next line so that the callbacks may dereference
        // command[1].
        const s32 item = readCount(command[0]);
        return isItem(item) && command[1] ? change(source, item) : ADAPTER_REFUSED;
    });
}

template <auto Setter, class T, size_t N>
s32 setCondition(const Command& command, const Keyword<T> (&conditions)[N]) {
    return setItem(command, [&](CApiSource& source, s32 item) -> s32 {
        const auto condition = matchKeyword(command[1], conditions);
        return condition ? (source.*Setter)(item, *condition) : ADAPTER_REFUSED;
    });
}

/// Whatever is none of the `places` is the number of the target item.
template <auto SetKind, auto SetNumber, class T, size_t N>
s32 setTarget(const Command& command, const Keyword<T> (&places)[N], T numbered) {
    return setItem(command, [&](CApiSource& source, s32 item) {
        // FIRSt stores the place and ends with API_OK. A parameter of 5 stores the numbered kind
        // first and then the target 5, and the second setter's result ends the command. A text
        // without digits arrives there as 0.
        const T kind = matchKeyword(command[1], places).value_or(numbered);
        (source.*SetKind)(item, kind);
        return kind == numbered ? (source.*SetNumber)(item, leadingDigits(*command[1]).value_or(0)) : API_OK;
    });
}

/// Answers `textOf(item)` for one item, or for ALL the items of the list, joined by commas.
template <class TextOf>
s32 queryItem(const Command& command, TextOf textOf) {
    return with<CApiSource>(command, [&](const CApiSource& source) {
        const CApiSequence& sequence = *source.m_advance->m_Seq;
        if (isKeyword(command[0], "ALL")) {
            std::string texts;
            // Empty before the first item and a comma from then on, as exchange returns the old
            // value while storing the new one. Loop counts of 1, 20 and 3 are answered as 1,20,3.
            const char* separator = "";
            for (const CApiSequenceItem& item : sequence.items())
                texts.append(std::exchange(separator, ",")).append(textOf(item));
            // A list of long paths can exceed the reply buffer; the client must find an error row for the missing
            // reply.
            return replyText(texts) == ADAPTER_DONE ? ADAPTER_DONE : ADAPTER_REFUSED;
        }
        // The limits let MINimum and MAXimum name an item here, unlike in setItem. The index below
        // can reach MAX_ITEMS - 1 whatever the list's present length, so m_ListItems must hold the
        // full capacity.
        const s32 number = readCount(command[0], ITEM_LIMITS);
        return isItem(number) ? replyText(textOf(sequence.m_ListItems[static_cast<size_t>(number - 1)]))
                              : ADAPTER_REFUSED;
    });
}

/// The front panel has already shown the wave that was refused: tells it the item's real one.
void showItemWave(const CApiSource& source, s32 item) {
    const CApiSequence& sequence = *source.m_advance->m_Seq;
    const TBasicWaveTypeEnum wave = sequence.GetSequenceWave(item);
    const std::string file = GetNameFFullPath(sequence.GetSequenceArbPath(item));
    // An item that plays a file is shown by the file's name without its folders, any other by its
    // waveform.
    showForced(source.em_ApiChanId, indexed(UI_SEQ_WAVE, item),
               wave == BASIC_ARB_DDRII ? UiValue(file) : UiValue(wave));
}

s32 setItemFile(const Command& command, CApiSource& source, s32 item, const RString& path) {
    const auto options = readWaveFileOptions(path, command[2], command[3]);
    // Options and mode are checked before the path is handed over, so a refusal here leaves the
    // item as it was.
    if (!options || !bSequenceParaCanSet(source))
        return ADAPTER_REFUSED;
    const ApiStatus status =
        source.ApiSourceAdvance_SetSequenceArbPath(item, path, options->separator, options->dataType);
    // The item is switched to its file only after the file has been accepted. Switching earlier
    // would leave the item pointing to a file that failed to load.
    if (status == API_OK)
        source.ApiSourceAdvance_SetSequenceWave(item, BASIC_ARB_DDRII);
    else
        showItemWave(source, item);
    return status;
}

/// The sequence itself refuses an item that it does not have, with a notice.
s32 setItemWave(const Command& command, CApiSource& source) {
    if (!command[1])
        return ADAPTER_REFUSED;
    const s32 item = readCount(command[0], ITEM_LIMITS);
    // A text that waveFileKind recognises is taken as a file, and this test comes first; anything
    // else is tried as the name of a waveform.
    if (const RString path = CApiMMemory::convertFilePath(*command[1]); waveFileKind(path))
        return setItemFile(command, source, item, path);

    // Capitals are made here, so the client may write the waveform's name in either case.
    const auto wave = CmdConvertToListWave(upperCase(*command[1]));
    // An unknown waveform puts the panel right and warns, whatever the channel is playing. A known
    // one is refused without that notice if the channel plays no sequence.
    if (!wave) {
        showItemWave(source, item);
        showWarning(WARN_FILE_FORMAT);
    }
    if (!wave || !bSequenceParaCanSet(source))
        return ADAPTER_REFUSED;
    source.ApiSourceAdvance_SetSequenceWave(item, *wave);
    return ADAPTER_DONE;
}

} // namespace

s32 SCPISourFuncAdvSeqWaveSet(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        showLoading(command.channel, true);
        // setItemWave has several early returns; calling it between the two signs means that the
        // busy sign goes off after each of them.
        const s32 result = setItemWave(command, source);
        showLoading(command.channel, false);
        return result;
    });
}

s32 SCPISourFuncAdvSeqWaveQuery(const Command& command) {
    return queryItem(command, [](const CApiSequenceItem& item) { return item.waveText(); });
}

s32 SCPISourFuncAdvSeqWaveLenSet(const Command& command) {
    return setItem(command, [&](CApiSource& source, s32 item) {
        // The upper limit is asked of the source with each command, so MAXimum means the most that
        // it gives at that moment, while the lower one is a constant.
        const Limits limits{MIN_WAVE_POINTS, get<&CApiSource::ApiSourceAdvance_GetSequenceWaveMax>(source)};
        source.ApiSourceAdvance_SetSequenceWaveLen(item, readNumber(command[1], leadingDigits, limits).value_or(0));
        return ADAPTER_DONE;
    });
}

s32 SCPISourFuncAdvSeqWaveLenQuery(const Command& command) {
    return queryItem(command, [](const CApiSequenceItem& item) { return std::to_string(item.s64WaveLength); });
}

s32 SCPISourFuncAdvSeqPeriodSet(const Command& command) {
    return setItem(command, [&](CApiSource& source, s32 item) {
        // MINimum and MAXimum stand for the ends of LOOP_RANGE. A text without a number arrives as
        // 0, and the setter's result ends the command.
        return source.ApiSourceAdvance_SetSequenceLoopNum(item, readCount(command[1], LOOP_LIMITS));
    });
}

s32 SCPISourFuncAdvSeqPeriodQuery(const Command& command) {
    return queryItem(command, [](const CApiSequenceItem& item) { return std::to_string(item.s32LoopCount); });
}

s32 SCPISourFuncAdvSeqWaitSet(const Command& command) {
    return setCondition<&CApiSource::ApiSourceAdvance_SetSequenceWait>(command, WAITS);
}

s32 SCPISourFuncAdvSeqWaitQuery(const Command& command) {
    return queryItem(command, [](const CApiSequenceItem& item) { return WaitTypeEnumToString(item.euWaitType); });
}

s32 SCPISourFuncAdvSeqEventSet(const Command& command) {
    return setCondition<&CApiSource::ApiSourceAdvance_SetSequenceEvent>(command, EVENTS);
}

s32 SCPISourFuncAdvSeqEventQuery(const Command& command) {
    return queryItem(command, [](const CApiSequenceItem& item) { return EventTypeEnumToString(item.euEventType); });
}

s32 SCPISourFuncAdvSeqJumpSet(const Command& command) {
    // JUMP_SN is deliberately absent from JUMPS: it is the kind that setTarget falls back to when
    // the parameter is an item number.
    return setTarget<&CApiSource::ApiSourceAdvance_SetSequenceJump, &CApiSource::ApiSourceAdvance_SetSequenceJumpSn>(
        command, JUMPS, JUMP_SN);
}

s32 SCPISourFuncAdvSeqJumpQuery(const Command& command) {
    return queryItem(command, [](const CApiSequenceItem& item) { return item.GetJumpTypeStr(); });
}

s32 SCPISourFuncAdvSeqGotoSet(const Command& command) {
    return setTarget<&CApiSource::ApiSourceAdvance_SetSequenceGoTo, &CApiSource::ApiSourceAdvance_SetSequenceGoToSn>(
        command, GOTOS, GOTO_SN);
}

s32 SCPISourFuncAdvSeqGotoQuery(const Command& command) {
    return queryItem(command, [](const CApiSequenceItem& item) { return item.GetGoToTypeStr(); });
}

s32 SCPISourFuncAdvSeqItemAdd(const Command& command) {
    return with<CApiSource>(command, [](CApiSource& source) { return source.ApiSourceAdvanceSequence_AddItem(); });
}

s32 SCPISourFuncAdvSeqItemInsert(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) -> s32 {
        const s32 item = readCount(command[0]);
        // Tested before the insertion, so that the sequence is not asked to grow beyond its
        // capacity.
        const bool full = itemCount(source) >= CApiSequence::MAX_ITEMS;
        return isItem(item) && !full ? source.ApiSourceAdvanceSequence_InsertItem(item) : ADAPTER_REFUSED;
    });
}

s32 SCPISourFuncAdvSeqItemRemove(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) -> s32 {
        const s32 count = itemCount(source);
        // Without a parameter the last item goes: in a list of 4 that is item 4. An empty list
        // gives 0, which isItem refuses.
        const s32 item = command[0] ? readCount(command[0]) : count;
        // The one item left in a list stays, so this command cannot empty it; with two items,
        // either may go.
        const bool onlyItem = item == 1 && count == 1;
        return isItem(item) && !onlyItem ? source.ApiSourceAdvanceSequence_RemoveItem(item) : ADAPTER_REFUSED;
    });
}

s32 SCPISourFuncAdvSeqItemsCountQuery(const Command& command) {
    return with<CApiSource>(command, [](const CApiSource& source) { return replyInteger(itemCount(source)); });
}
