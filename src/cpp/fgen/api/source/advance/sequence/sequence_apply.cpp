// From the list to what the AWG plays: one file with the padded samples of all items, and a descriptor for each.
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/list_wave.h"
#include "fgen/api/source/advance/sequence/sequence.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "platform/files.h"

namespace {

using Items = std::span<const CApiSequenceItem>;

constexpr s64 PIECE_SAMPLES = 0x100000;

/// FIRST and LAST pass over an item of the least length.
bool isPlayable(const CApiSequenceItem& item) {
    return item.s64WaveLength > MIN_WAVE_POINTS && item.s32LoopCount > 0;
}

u32 GetFirstValidSn(Items items) {
    const auto found = std::find_if(items.begin(), items.end(), isPlayable);
    return found == items.end() ? 0 : static_cast<u32>(found - items.begin());
}

u32 GetLastValidSn(Items items) {
    const auto found = std::find_if(items.rbegin(), items.rend(), isPlayable);
    return found == items.rend() ? 0 : static_cast<u32>(items.rend() - found - 1);
}

/// The index that a jump of this kind leads to from item `index`.
u32 targetOf(JumpTypeEnum kind, s64 number, Items items, size_t index) {
    switch (kind) {
    case JUMP_NEXT:
        return static_cast<u32>((index + 1) % items.size());
    case JUMP_FIRST:
        return GetFirstValidSn(items);
    case JUMP_LAST:
        return GetLastValidSn(items);
    case JUMP_SN:
        return number > 0 ? saturate<u32>(number - 1) : 0;
    }
    return 0;
}

u32 ComputerJumpSn(Items items, size_t index) {
    return targetOf(items[index].euJumpType, items[index].s64JumpSn, items, index);
}

/// Nothing where the sequence ends.
std::optional<u32> ComputerGoSn(Items items, size_t index) {
    const auto like = [&](JumpTypeEnum kind) { return targetOf(kind, items[index].s64GoToSn, items, index); };
    switch (items[index].euGoToType) {
    case GOTO_NEXT:
        return like(JUMP_NEXT);
    case GOTO_FIRST:
        return like(JUMP_FIRST);
    case GOTO_LAST:
        return like(JUMP_LAST);
    case GOTO_SN:
        return like(JUMP_SN);
    case GOTO_END:
        return std::nullopt;
    }
    return 0;
}

CApiAwgSegmentDesc describe(Items items, size_t index, u32 address) {
    const CApiSequenceItem& item = items[index];
    const std::optional<u32> goTo = ComputerGoSn(items, index);
    return {
        .startAddress = address,
        .length = static_cast<u32>(item.s64WaveLength),
        .goToItem = goTo.value_or(0),
        .goToValid = goTo.has_value(),
        .jumpItem = item.euEventType == EVENT_OFF ? 0 : ComputerJumpSn(items, index),
        .event = item.euEventType,
        .loopCount = static_cast<u32>(item.s32LoopCount),
        .wait = item.euWaitType,
    };
}

ApiStatus writeShape(platform::FileReplacement& target, const CApiSequenceItem& item) {
    std::vector<s16> samples(static_cast<size_t>(awgPaddedLength(item.s64WaveLength)));
    if (!seqWaveGenerateWithLen(item.euWaveType, std::span(samples).first(static_cast<size_t>(item.s64WaveLength))))
        return API_ERROR;
    return target.write(std::as_bytes(std::span(samples))) ? API_OK : API_ERROR;
}

/// An item that is longer than its file goes on with zeros.
ApiStatus writeUserFile(platform::FileReplacement& target, const CApiSequenceItem& item) {
    const std::string path = userFilePath(item.strArbPath);
    const WaveFileSize size = getWaveSizeFromFile(path, item.emSeparator);
    if (size.result != 0)
        return warnAndReturn(WARN_FILE_FORMAT, API_ERR_INVALID_CONFIG);
    const WaveFile file{path, item.emSeparator, item.emDataType, size.largest};
    const s64 points = std::min(size.points, item.s64WaveLength);
    const s64 padded = awgPaddedLength(item.s64WaveLength);

    std::vector<s16> piece;
    u64 position = 0;
    for (s64 done = 0; done < padded; done += PIECE_SAMPLES) {
        piece.assign(static_cast<size_t>(std::min(PIECE_SAMPLES, padded - done)), 0);
        const auto fromFile =
            std::span(piece).first(static_cast<size_t>(std::clamp<s64>(points - done, 0, PIECE_SAMPLES)));
        if (!fromFile.empty() && getS16WaveByPieceFromFile(file, position, fromFile) != 0)
            return warnAndReturn(WARN_FILE_FORMAT, API_ERR_INVALID_CONFIG);
        if (!target.write(std::as_bytes(std::span(piece))))
            return API_ERROR;
    }
    return API_OK;
}

bool arbFileCheck(Items items) {
    const bool present = std::ranges::all_of(items, [](const CApiSequenceItem& item) {
        return !item.isFile() || CApiMMemory::isExist(userFilePath(item.strArbPath));
    });
    if (!present)
        showWarning(WARN_FILE_NOT_FOUND);
    return present;
}

void reportItem(const CApiSequenceItem& item, s32 number, ApiChan channel) {
    const auto report = [&](int id, const UiValue& value) { showValue(channel, indexed(id, number), value); };
    if (item.isFile())
        report(UI_SEQ_WAVE, GetNameFFullPath(userFilePath(item.strArbPath)));
    else
        report(UI_SEQ_WAVE, item.euWaveType);
    report(UI_SEQ_LOOPS, item.s32LoopCount);
    report(UI_SEQ_LENGTH, item.s64WaveLength);
    report(UI_SEQ_WAIT, item.euWaitType);
    report(UI_SEQ_EVENT, item.euEventType);
    report(UI_SEQ_GOTO, item.GetGoToTypeStr());
    report(UI_SEQ_JUMP, item.GetJumpTypeStr());
}

} // namespace

ApiStatus CApiSequence::ApplyList(ApiChan channel) {
    const s64 total = s64GetUsedItemSumLen();
    if (!fitsMemory(total, channel))
        return API_ERR_INVALID_CONFIG;
    if (total < MIN_WAVE_POINTS) {
        notifyCount(channel, UI_SEQ_LENGTH, LIMIT_SEQ_TOTAL_LOW, MIN_WAVE_POINTS);
        return API_ERR_INVALID_CONFIG;
    }
    if (!arbFileCheck(items()))
        return API_ERR_FILE_NOT_FOUND;
    if (const ApiStatus status = ApplySequenceWave(cardOutputOf(channel)); status != API_OK)
        return status;

    const ApiStatus loaded = callSource(channel, &CApiSource::ApiSequence2Drv);
    SetIsApply(channel, loaded == API_OK);
    if (loaded != API_OK)
        return loaded;
    for (s32 number = 1; number <= m_s32ItemCount; ++number) {
        CApiSequenceItem& entry = item(number);
        entry.euLastWaitType = entry.euWaitType;
        entry.euLastEventType = entry.euEventType;
        reportItem(entry, number, channel);
    }
    showWarning(WARN_SEQ_APPLIED);
    return API_OK;
}

ApiStatus CApiSequence::ApplySequenceWave(TDrvChanEnum output) {
    // The cards share the two files: each is loaded before the next apply writes it.
    std::string path = prepareSampleFile("TarvoSeq", output + 1);
    platform::FileReplacement file(path);
    std::vector<u16> descriptors;
    s64 written = 0;
    const Items list = items();
    for (size_t index = 0; index < list.size(); ++index) {
        const CApiSequenceItem& entry = list[index];
        if (const ApiStatus status = entry.isFile() ? writeUserFile(file, entry) : writeShape(file, entry);
            status != API_OK)
            return file ? status : warnAndReturn(WARN_STORAGE_FULL, status);
        const std::vector<u16> words = describe(list, index, awgAddress(output, written)).words();
        descriptors.insert(descriptors.end(), words.begin(), words.end());
        written += awgPaddedLength(entry.s64WaveLength);
    }
    if (!file.commit())
        return warnAndReturn(WARN_STORAGE_FULL, API_ERROR);
    strFormatFileToDrv = std::move(path);
    u32WaveSizeFromFile = static_cast<u32>(written);
    awgSeqConfig = std::move(descriptors);
    return API_OK;
}
