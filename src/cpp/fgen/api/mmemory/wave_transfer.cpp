// A waveform that arrives in chunks.
#include "fgen/api/mmemory/file_names.h"
#include "fgen/api/mmemory/file_reports.h"
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/source/advance/wave_file.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/source/function/wavegenerate/sample_table.h"
#include "fgen/api/source/source.h"
#include "include/type/numeric.h"
#include "io/client/ui_report.h"
#include "platform/files.h"

#include <algorithm>

namespace {

s64 maxTransferSamples() {
    s64 samples = 0;
    if (const CApiSource* source = findSource(API_CH1))
        source->ApiSourceAdvance_GetSequenceWaveSaveMax(samples);
    return samples;
}

ApiStatus startFile(std::string_view path, std::span<const std::byte> bytes) {
    platform::FileReplacement file(path);
    if (!file)
        return API_ERROR;
    return file.write(bytes) && file.commit() ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

ApiStatus extendFile(std::string_view path, std::span<const std::byte> bytes) {
    const platform::WriteResult result = platform::appendToFile(path, bytes);
    if (result == platform::WriteResult::NotOpened)
        return API_ERROR;
    return result == platform::WriteResult::Done ? API_OK : API_ERR_FILE_SAVE_FAIL;
}

std::span<std::byte> frontOf(std::span<std::byte> buffer, s32 length) {
    return length < 0 ? buffer : buffer.first(std::min(static_cast<size_t>(length), buffer.size()));
}

} // namespace

ApiStatus CApiMMemory::SetArbDACData(std::string_view strFileName, DAC16HeaderTypeEnum part,
                                     std::span<const s16> codes) {
    return receiveChunk(m_codeTransfer, strFileName, part, codes);
}

ApiStatus CApiMMemory::SetArbData(std::string_view strFileName, DAC16HeaderTypeEnum part, std::span<const f64> values) {
    std::vector<s16> codes(values.size());
    std::ranges::transform(values, codes.begin(),
                           [](f64 value) { return toInteger<s16>(std::clamp(value, -1.0, 1.0) * SIGNED_CODE_MAX); });
    return receiveChunk(m_valueTransfer, strFileName, part, codes);
}

ApiStatus CApiMMemory::receiveChunk(Transfer& transfer, std::string_view strFileName, DAC16HeaderTypeEnum part,
                                    std::span<const s16> samples) {
    if (part == DAC_HEADER || transfer.lastPart == DAC_END)
        transfer.samplesWritten = 0;
    transfer.lastPart = part;
    const s64 total = transfer.samplesWritten + std::ssize(samples);
    if (total < MIN_WAVE_POINTS || total > maxTransferSamples())
        return API_ERR_INVALID_CONFIG;
    const ApiStatus status = WriteArbDataToFile(strFileName, transfer.samplesWritten, samples);
    if (status == API_OK)
        transfer.samplesWritten = total;
    return status;
}

ApiStatus CApiMMemory::WriteArbDataToFile(std::string_view strFileName, s64 samplesBefore,
                                          std::span<const s16> samples) {
    const RString path = formatFilePath(strFileName);
    if (!hasValidName(path))
        return warnAndReturn(WARN_FILE_NAME_INVALID, API_ERR_INVALID_CONFIG);
    if (isDir(path) || !isDir(folderOf(path)))
        return API_ERROR;
    if (samples.empty())
        return API_ERR_FILE_SAVE_FAIL;
    return samplesBefore == 0 ? startFile(path, std::as_bytes(samples)) : extendFile(path, std::as_bytes(samples));
}

std::span<std::byte> CApiMMemory::ApiMMemory_getDataTransBuf(s32 length) {
    ApiMMemory_clearDataBuf(m_s32UsedBufLen);
    const std::span<std::byte> bytes = frontOf(m_pvDataBuf, length);
    m_s32UsedBufLen = static_cast<s32>(bytes.size());
    return bytes;
}

ApiStatus CApiMMemory::ApiMMemory_clearDataBuf(s32 length) {
    std::ranges::fill(frontOf(m_pvDataBuf, length), std::byte{0});
    return API_OK;
}
