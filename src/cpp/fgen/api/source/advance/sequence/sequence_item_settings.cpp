// The settings of a single item of the sequence.
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/sequence/sequence.h"
#include "io/client/ui_report.h"

namespace {

constexpr s64 MAX_PATH_LENGTH = 200;

/// The clamp-and-notify of a count: see notifyCount().
s64 clampCount(s64 count, ValueRange limits, ApiChan channel, UiParam param, LimitNotices notices) {
    if (verifyRange(count, limits) != API_VERIFY_OK)
        notifyCount(channel, param, count == limits.max ? notices.high : notices.low, count);
    return count;
}

ApiStatus checkFileName(const RString& path, ApiChan channel) {
    if (!waveFileKind(path))
        return warnAndReturn(WARN_FILE_FORMAT, API_ERR_FILE_NAME);
    if (!CApiMMemory::isExist(userFilePath(path)))
        return warnAndReturn(WARN_FILE_NOT_FOUND, API_ERR_FILE_NOT_FOUND);
    if (path.count() > MAX_PATH_LENGTH) {
        notifyCount(channel, UI_SEQ_PATH_LENGTH, LIMIT_SEQ_PATH_LENGTH, MAX_PATH_LENGTH);
        return API_ERR_FILE_NAME;
    }
    return API_OK;
}

/// Nothing, and the reason on the front panel, for a file that an item cannot play.
std::optional<s64> playablePoints(const RString& path, StorWaveDataSeparatorEu separator, ApiChan channel) {
    const WaveFileSize size = getWaveSizeFromFile(userFilePath(path), separator);
    const std::optional<PointLimit> limit = size.points < MIN_WAVE_POINTS
                                                ? PointLimit{MIN_WAVE_POINTS, LIMIT_SEQ_TOTAL_LOW}
                                                : exceededTextLimit(waveFileKind(path).value(), size.points);
    if (!limit && size.result == 0)
        return size.points;
    showLoading(channel, false);
    if (limit)
        notifyCount(channel, UI_SEQ_LENGTH, limit->notice, limit->points);
    else
        showWarning(WARN_FILE_FORMAT);
    return std::nullopt;
}

} // namespace

template <class T>
void CApiSequence::change(T& setting, const T& value, ApiChan channel) {
    if (setting != value)
        SetIsApply(channel, false);
    setting = value;
}

template <class Edit>
ApiStatus CApiSequence::editItem(s32 number, ApiChan channel, Edit edit) {
    if (!verifySequenceId(number, MAX_ITEMS, channel))
        return API_ERR_INVALID_CONFIG;
    edit(item(number));
    return API_OK;
}

void CApiSequence::reportEdit(ApiChan channel, int id, s32 number, const UiValue& value) const {
    if (!m_bLoadSeq)
        showValue(channel, indexed(id, number), value);
}

ApiStatus CApiSequence::SetSequenceLoopNum(s32 number, s32 loops, ApiChan channel) {
    return editItem(number, channel, [&](CApiSequenceItem& entry) {
        const s64 clamped = clampCount(loops, LOOP_RANGE, channel, indexed(UI_SEQ_LOOPS, number),
                                       {LIMIT_SEQ_LOOPS_LOW, LIMIT_SEQ_LOOPS_HIGH});
        change(entry.s32LoopCount, static_cast<s32>(clamped), channel);
        reportEdit(channel, UI_SEQ_LOOPS, number, clamped);
    });
}

ApiStatus CApiSequence::SetSequenceWave(s32 number, TBasicWaveTypeEnum wave, ApiChan channel) {
    if (!verifySequenceId(number, MAX_ITEMS, channel))
        return API_ERR_INVALID_CONFIG;
    if (wave != BASIC_ARB_DDRII && !ToListWaveCmdConvertCmd(wave))
        return warnAndReturn(WARN_WAVE_HAS_NO_NAME, API_ERROR);
    CApiSequenceItem& entry = item(number);
    const bool wasFile = entry.isFile();
    change(entry.euWaveType, wave, channel);
    if (entry.isFile()) {
        const RString path = userFilePath(entry.strArbPath);
        const WaveFileSize size = getWaveSizeFromFile(path, entry.emSeparator);
        SetSequenceWaveLen(number, size.result == 0 ? size.points : 0, channel);
        reportEdit(channel, UI_SEQ_WAVE, number, GetNameFFullPath(path));
    } else {
        if (wasFile)
            SetSequenceWaveLen(number, CApiSequenceItem::DEFAULT_LENGTH, channel);
        reportEdit(channel, UI_SEQ_WAVE, number, wave);
    }
    return API_OK;
}

ApiStatus CApiSequence::SetSequenceWaveLen(s32 number, s64 length, ApiChan channel) {
    return editItem(number, channel, [&](CApiSequenceItem& entry) {
        const UiParam param = indexed(UI_SEQ_LENGTH, number);
        const s64 memory = getMaxWaveLength();
        length = clampCount(length, {MIN_WAVE_POINTS, memory}, channel, param,
                            {LIMIT_SEQ_LENGTH_LOW, LIMIT_SEQ_LENGTH_HIGH});
        const s64 room = memory - s64GetUsedItemSumLen() + entry.s64WaveLength;
        if (entry.s32LoopCount > 0 && length > room) {
            // A change of the output type can leave no room at all; the apply then refuses the total.
            length = std::max(room, MIN_WAVE_POINTS);
            SyncUI_ParmLimit(SIGN_UI_PARMLIMIT, channel, UI_SEQ_LENGTH, LIMIT_SEQ_TOTAL_HIGH, memory);
            notifyCount(channel, param, LIMIT_SEQ_LENGTH_HIGH, length);
        }
        change(entry.s64WaveLength, length, channel);
        reportEdit(channel, UI_SEQ_LENGTH, number, length);
    });
}

ApiStatus CApiSequence::SetSequenceArbPath(s32 number, const RString& path, StorWaveDataSeparatorEu separator,
                                           StorWaveDataTypeEu dataType, ApiChan channel) {
    if (!verifySequenceId(number, MAX_ITEMS, channel))
        return API_ERR_INVALID_CONFIG;
    if (const ApiStatus status = checkFileName(path, channel); status != API_OK)
        return status;
    CApiSequenceItem& entry = item(number);
    const std::optional<s64> points = playablePoints(path, separator, channel);
    if (!points || !fitsMemory(s64GetUsedItemSumLen() - entry.s64WaveLength + *points, channel))
        return API_ERR_INVALID_CONFIG;
    change(entry.strArbPath, path, channel);
    change(entry.emSeparator, separator, channel);
    change(entry.emDataType, dataType, channel);
    return API_OK;
}

ApiStatus CApiSequence::SetSequenceWait(s32 number, WaitTypeEnum wait, ApiChan channel) {
    return editItem(number, channel, [&](CApiSequenceItem& entry) {
        change(entry.euWaitType, wait, channel);
        CheckTrigMan(channel);
        reportEdit(channel, UI_SEQ_WAIT, number, wait);
    });
}

ApiStatus CApiSequence::SetSequenceEvent(s32 number, EventTypeEnum event, ApiChan channel) {
    return editItem(number, channel, [&](CApiSequenceItem& entry) {
        change(entry.euEventType, event, channel);
        CheckTrigMan(channel);
        reportEdit(channel, UI_SEQ_EVENT, number, event);
    });
}

ApiStatus CApiSequence::SetSequenceJump(s32 number, JumpTypeEnum jump, ApiChan channel) {
    return editItem(number, channel, [&](CApiSequenceItem& entry) {
        change(entry.euJumpType, jump, channel);
        if (jump != JUMP_SN) // the target, which is set next, is reported in its place
            reportEdit(channel, UI_SEQ_JUMP, number, entry.GetJumpTypeStr());
    });
}

ApiStatus CApiSequence::SetSequenceGoto(s32 number, GoToTypeEnum goTo, ApiChan channel) {
    return editItem(number, channel, [&](CApiSequenceItem& entry) {
        change(entry.euGoToType, goTo, channel);
        if (goTo != GOTO_SN)
            reportEdit(channel, UI_SEQ_GOTO, number, entry.GetGoToTypeStr());
    });
}

ApiStatus CApiSequence::SetSequenceJumpSn(s32 number, s64 target, ApiChan channel) {
    return editItem(number, channel, [&](CApiSequenceItem& entry) {
        const PanelParam param{channel, indexed(UI_SEQ_JUMP, number)};
        target = param.clamp(target, {1, m_s32ItemCount}, {LIMIT_SEQ_JUMP_LOW, LIMIT_SEQ_JUMP_HIGH});
        change(entry.s64JumpSn, target, channel);
        reportEdit(channel, UI_SEQ_JUMP, number, entry.GetJumpTypeStr());
    });
}

ApiStatus CApiSequence::SetSequenceGotoSn(s32 number, s64 target, ApiChan channel) {
    return editItem(number, channel, [&](CApiSequenceItem& entry) {
        const PanelParam param{channel, indexed(UI_SEQ_GOTO, number)};
        target = param.clamp(target, {1, m_s32ItemCount}, {LIMIT_SEQ_GOTO_LOW, LIMIT_SEQ_GOTO_HIGH});
        change(entry.s64GoToSn, target, channel);
        reportEdit(channel, UI_SEQ_GOTO, number, entry.GetGoToTypeStr());
    });
}

const CApiSequenceItem& CApiSequence::itemOrBlank(s32 number) const {
    static const CApiSequenceItem BLANK{.s32LoopCount = 0, .s64WaveLength = 0};
    return hasSlot(number) ? m_ListItems[static_cast<size_t>(number - 1)] : BLANK;
}

const CApiSequenceItem& CApiSequence::itemOrNotice(s32 number, ApiChan channel) const {
    verifySequenceId(number, MAX_ITEMS, channel);
    return itemOrBlank(number);
}

RString CApiSequence::GetSequenceArbPath(s32 number) const {
    return hasSlot(number) ? itemOrBlank(number).waveText() : RString();
}

RString CApiSequence::GetSequenceArbPathWithTypeSeparator(s32 number, StorWaveDataSeparatorEu& separator,
                                                          StorWaveDataTypeEu& dataType) const {
    const CApiSequenceItem& entry = itemOrBlank(number);
    separator = entry.isFile() ? entry.emSeparator : STOR_WAVE_DATA_SEP_ENTER;
    dataType = entry.isFile() ? entry.emDataType : STOR_WAVE_DATA_TYPE_VOL;
    return GetSequenceArbPath(number);
}
