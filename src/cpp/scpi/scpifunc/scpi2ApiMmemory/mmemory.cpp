// The MMEMory commands. A path may stand in one pair of quotes.
#include "fgen/api/mmemory/mmemory.h"

#include "io/client/ui_report.h"
#include "scpi/scp_api.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "scpi/scpifunc/sample_chunk.h"
#include "scpi/scpifunc/scpi2ApiAdvance/playback_params.h"

namespace {

constexpr std::string_view CURRENT_FOLDER = "DEF:/";

/// Nothing for a parameter that is absent or empty.
Param readPath(Param param) { return unlessEmpty(unquoted(param.value_or(""))); }

std::optional<int> readChannel(Param param) {
    const auto number = wholeInteger(param.value_or(""));
    return number ? std::optional(saturate<int>(*number)) : std::nullopt;
}

/// The result of the service's `operation` on the values that were read; refuses when one is missing.
template <class Operation, class... T>
s32 call(const Command& command, Operation operation, const std::optional<T>&... values) {
    return with<CApiMMemory>(command, [&](CApiMMemory& files) -> s32 {
        return (values && ...) ? s32{(files.*operation)(*values...)} : ADAPTER_REFUSED;
    });
}

RString currentFolder(const CApiMMemory& files) {
    return CApiMMemory::convertFilePath(get<&CApiMMemory::ApiMMemory_GetDefDir>(files));
}

template <auto Build, auto Get>
s32 replyCatalog(const Command& command, Param folder, DATA_BLOCK_FMT_TYPE_EN format) {
    if (const s32 result = call(command, Build, folder); result != ADAPTER_DONE)
        return result;
    const RString text = get<Get>(*serviceOf<CApiMMemory>());
    return SCP_RspFmtDataBlock(text, format, false) == SCP_OK ? ADAPTER_DONE : ADAPTER_FAILED;
}

/// What follows the file name and the part: one block of `Word`s, or a list of numbers.
template <class Word, class Sample>
std::optional<std::vector<Sample>> readSamples(const Command& command) {
    const auto texts = command.params.subspan(2);
    if (texts.size() == 1 && isBlock(texts[0]))
        return readBlock<Word, Sample>(texts[0]);
    std::vector<Sample> samples;
    for (const std::string_view text : texts) {
        const auto value = leadingReal(text);
        if (!value)
            return std::nullopt;
        if constexpr (std::integral<Sample>)
            samples.push_back(toInteger<Sample>(*value));
        else
            samples.push_back(*value);
    }
    return samples;
}

} // namespace

s32 SCPIMmemCatQuery(const Command& command) {
    return replyCatalog<&CApiMMemory::ApiMMemory_SetAllCatalog, &CApiMMemory::ApiMMemory_GetAllCatalog>(
        command, readPath(command[0]).value_or(CURRENT_FOLDER), DT_USER_DEF_01);
}

s32 SCPIMmemCatArbQuery(const Command& command) {
    return replyCatalog<&CApiMMemory::ApiMMemory_SetDataCatalog, &CApiMMemory::ApiMMemory_GetDCatalog>(
        command, readPath(command[0].value_or(CURRENT_FOLDER)), DT_STRING);
}

s32 SCPIMmemCatStateQuery(const Command& command) {
    return replyCatalog<&CApiMMemory::ApiMMemory_SetStateCatalog, &CApiMMemory::ApiMMemory_GetSCatalog>(
        command, readPath(command[0].value_or(CURRENT_FOLDER)), DT_STRING);
}

s32 SCPIMmemCdirSet(const Command& command) {
    const s32 result = call(command, &CApiMMemory::ApiMMemory_SetDefDir, readPath(command[0]));
    if (result == ADAPTER_DONE)
        showValue(SERV_ID_MMEMORY, UI_CURRENT_FOLDER, currentFolder(*serviceOf<CApiMMemory>()));
    return result;
}

s32 SCPIMmemCdirQuery(const Command& command) {
    return with<CApiMMemory>(command, [](const CApiMMemory& files) { return replyText(currentFolder(files)); });
}

s32 SCPIMmemUsbFileSet(const Command& command) {
    const s32 result = call(command, &CApiMMemory::ApiMMemory_SetUSBFilePath, readPath(command[0]));
    return result == ADAPTER_REFUSED ? result : ADAPTER_DONE;
}

s32 SCPIMmemMdir(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_MakeDirectory, readPath(command[0]));
}

s32 SCPIMmemRdir(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_RemoveDirectory, readPath(command[0]));
}

s32 SCPIMmemDel(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_DeleteFile, readPath(command[0]));
}

s32 SCPIMmemCopy(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_CopyFile, readPath(command[0]), readPath(command[1]));
}

s32 SCPIMmemCopySeq(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_CopySeqFile, readPath(command[0]), readPath(command[1]));
}

s32 SCPIMmemMove(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_MoveFile, readPath(command[0]), readPath(command[1]));
}

s32 SCPIMmemLoadData(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_LoadData, readChannel(command[0]), readPath(command[1]),
                matchKeyword(command[2].value_or("ENTER"), WAVE_FILE_SEPARATORS),
                matchKeyword(command[3].value_or("VOLTAGE"), WAVE_FILE_DATA_TYPES));
}

s32 SCPIMmemStorData(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_StoreData, readChannel(command[0]), readPath(command[1]));
}

s32 SCPIMmemLoadState(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_LoadState, readPath(command[0]));
}

s32 SCPIMmemStorState(const Command& command) {
    return call(command, &CApiMMemory::ApiMMemory_StoreState, readPath(command[0]));
}

s32 SCPIMmemTracArbData(const Command& command) {
    return call(command, &CApiMMemory::SetArbData, readPath(command[0]), matchKeyword(command[1], CHUNK_PARTS),
                readSamples<f32, f64>(command));
}

s32 SCPIMmemTracArbDataDAC(const Command& command) {
    return call(command, &CApiMMemory::SetArbDACData, readPath(command[0]), matchKeyword(command[1], CHUNK_PARTS),
                readSamples<s16, s16>(command));
}
