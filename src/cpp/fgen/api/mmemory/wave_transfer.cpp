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
#include <utility>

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

CApiMMemory::ConnectionProbe connections;

std::uint64_t connectionServed() {
    return connections.served ? connections.served() : 0;
}

bool isInUse(std::uint64_t connection) {
    return !connections.inUse || connections.inUse(connection);
}

} // namespace

void CApiMMemory::setConnectionProbe(ConnectionProbe probe) {
    connections = probe;
}

ApiStatus CApiMMemory::SetArbDACData(std::string_view strFileName, DAC16HeaderTypeEnum part,
                                     std::span<const s16> codes) {
    return receiveChunk(&Transfers::codes, strFileName, part, codes);
}

ApiStatus CApiMMemory::SetArbData(std::string_view strFileName, DAC16HeaderTypeEnum part, std::span<const f64> values) {
    std::vector<s16> codes(values.size());
    std::ranges::transform(values, codes.begin(),
                           [](f64 value) { return toInteger<s16>(std::clamp(value, -1.0, 1.0) * SIGNED_CODE_MAX); });
    return receiveChunk(&Transfers::values, strFileName, part, codes);
}

ApiStatus CApiMMemory::receiveChunk(Transfer Transfers::*kind, std::string_view strFileName, DAC16HeaderTypeEnum part,
                                    std::span<const s16> samples) {
    const std::uint64_t connection = connectionServed();
    // Resolved, so that the transfers into one file meet under any of its names, "w.arb", "./w.arb" or "sub/../w.arb".
    const RString located = pathOf(strFileName);
    const RString path = located.empty() ? located : RString(platform::normalPath(located));
    forgetEndedTransfers(connection);
    Transfer& transfer = m_transfers[connection].*kind;
    if (part == DAC_HEADER)
        transfer = Transfer{};
    else if (!transfer.isUnderWay())
        transfer = takeLeftTransfer(kind, connection, path);
    transfer.lastPart = part;
    const bool first = transfer.samplesWritten == 0;
    const s64 total = transfer.samplesWritten + std::ssize(samples);
    const std::vector<Transfer*> others = transfersOfOthersInto(connection, path);
    ApiStatus status = API_OK;
    if (total < MIN_WAVE_POINTS || total > maxTransferSamples())
        status = API_ERR_INVALID_CONFIG;
    else if (!first &&
             (transfer.overtaken || std::ranges::any_of(others, [](auto* other) { return !other->overtaken; })))
        status = API_ERR_LIMIT;
    else
        status = WriteArbDataToFile(strFileName, transfer.samplesWritten, samples);
    if (status != API_OK)
        return status;
    if (first) {
        for (Transfer* other : others)
            other->overtaken = true;
        transfer.file = path;
    }
    transfer.samplesWritten = total;
    return status;
}

void CApiMMemory::forgetEndedTransfers(std::uint64_t connection) {
    // A transfer that a connection which has gone left under way is kept until another starts its file anew.
    std::erase_if(m_transfers, [&](const auto& entry) {
        const std::uint64_t number = entry.first;
        const auto goesOn = [&](const Transfer& transfer) {
            return transfer.isUnderWay() && (!transfer.overtaken || isInUse(number));
        };
        return number != connection && !goesOn(entry.second.codes) && !goesOn(entry.second.values);
    });
    auto left = std::ranges::count_if(m_transfers, [&](const auto& entry) { return !isInUse(entry.first); });
    for (auto entry = m_transfers.begin(); entry != m_transfers.end() && left > MAX_LEFT_TRANSFERS;) {
        if (entry->first != connection && !isInUse(entry->first)) {
            entry = m_transfers.erase(entry);
            --left;
        } else {
            ++entry;
        }
    }
}

CApiMMemory::Transfer CApiMMemory::takeLeftTransfer(Transfer Transfers::*kind, std::uint64_t connection,
                                                    std::string_view path) {
    for (auto& [number, transfers] : m_transfers) {
        Transfer& left = transfers.*kind;
        if (number != connection && left.isUnderWay() && !left.overtaken && left.file == path && !isInUse(number))
            return std::exchange(left, Transfer{});
    }
    return Transfer{};
}

std::vector<CApiMMemory::Transfer*> CApiMMemory::transfersOfOthersInto(std::uint64_t connection,
                                                                       std::string_view path) {
    std::vector<Transfer*> found;
    for (auto& [number, transfers] : m_transfers) {
        for (Transfer* other : {&transfers.codes, &transfers.values}) {
            if (number != connection && other->isUnderWay() && other->file == path)
                found.push_back(other);
        }
    }
    return found;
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

ApiStatus CApiMMemory::WriteArbDataToFile(std::string_view strFileName, s64 samplesBefore,
                                          std::span<const s16> samples) {
    const RString path = formatFilePath(strFileName);
    if (!hasValidName(path))
        return warnAndReturn(WARN_FILE_NAME_INVALID, API_ERR_INVALID_CONFIG);
    if (isDir(path) || !isDir(folderOf(path)))
        return API_ERROR;
    if (samples.empty())
        return API_ERR_FILE_SAVE_FAIL;
    const auto bytes = std::as_bytes(samples);
    return statusOf(samplesBefore == 0 ? m_transferRecord.start(path, bytes) : m_transferRecord.append(path, bytes));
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
