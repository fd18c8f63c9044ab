// A waveform that arrives in chunks.
#include "fgen/api/mmemory/file_names.h"
#include "fgen/api/mmemory/file_reports.h"
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/source/advance/pattern/pattern_files.h"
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

ApiStatus statusOf(platform::WriteResult result) {
    switch (result) {
    case platform::WriteResult::Done:
        return API_OK;
    case platform::WriteResult::NotOpened:
        return API_ERROR;
    case platform::WriteResult::NotWritten:
        break;
    }
    return API_ERR_FILE_SAVE_FAIL;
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
    const ApiStatus status = total < MIN_WAVE_POINTS || total > maxTransferSamples()
                                 ? API_ERR_INVALID_CONFIG
                                 : WriteArbDataToFile(strFileName, transfer.samplesWritten, samples, part == DAC_END);
    if (status == API_OK)
        transfer.samplesWritten = total;
    else
        m_transferRecord.forget(); // a chunk that is refused or fails leaves the file whole
    return status;
}

void CApiMMemory::repairFiles() {
    m_transferRecord.repair();
    // Earlier versions kept a record for each kind of transfer, which cut files that were not theirs.
    for (const char* name : {"wave_transfer_codes.rec", "wave_transfer_values.rec"}) {
        if (const std::string record = platform::dataFile(name); platform::exists(record))
            platform::removeFile(record);
    }
    for (const std::string_view folder : {std::string_view(platform::DATA_FOLDER), std::string_view(INTERNAL_ROOT),
                                          SAMPLE_FILE_FOLDER, PATTERN_FOLDER, std::string_view(USB_MOUNT_FOLDER)})
        platform::removeAbandonedReplacements(folder);
}

ApiStatus CApiMMemory::WriteArbDataToFile(std::string_view strFileName, s64 samplesBefore, std::span<const s16> samples,
                                          bool last) {
    const RString path = formatFilePath(strFileName);
    if (!hasValidName(path))
        return warnAndReturn(WARN_FILE_NAME_INVALID, API_ERR_INVALID_CONFIG);
    if (isDir(path) || !isDir(folderOf(path)))
        return API_ERROR;
    if (samples.empty())
        return API_ERR_FILE_SAVE_FAIL;
    const auto bytes = std::as_bytes(samples);
    return statusOf(samplesBefore == 0 ? m_transferRecord.start(path, bytes)
                                       : m_transferRecord.append(path, bytes, last));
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
