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
#include "platform/log.h"

#include <algorithm>
#include <utility>

namespace {

// A transfer names a file and no channel, so channel 1's limit serves for all. Without that source
// the limit is 0, and receiveChunk then refuses any chunk that holds samples.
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

// A negative length means the whole buffer, and one that is too long is cut to it. For a buffer of
// 8 bytes, -1 gives 8, 3 gives 3 and 20 gives 8.
std::span<std::byte> frontOf(std::span<std::byte> buffer, s32 length) {
    return length < 0 ? buffer : buffer.first(std::min(static_cast<size_t>(length), buffer.size()));
}

// Shared by all of this code. Until setConnectionProbe fills it, every caller counts as connection
// 0 and every connection as still in use, so no transfer is ever taken for an abandoned one.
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
    // Full scale is 1.0. Clamping comes before scaling, so that the product stays within
    // SIGNED_CODE_MAX on either side: 1.7 gives the same code as 1.0, and -0.5 gives half of the
    // negative maximum.
    std::ranges::transform(values, codes.begin(),
                           [](f64 value) { return toInteger<s16>(std::clamp(value, -1.0, 1.0) * SIGNED_CODE_MAX); });
    return receiveChunk(&Transfers::values, strFileName, part, codes);
}

// Takes one chunk through four stages: find the transfer that it belongs to, check its size and
// its claim to the file, write it, and only then record it. A refused chunk leaves samplesWritten
// as it was. Each connection has one transfer of each kind, so codes and values do not continue
// each other.
ApiStatus CApiMMemory::receiveChunk(Transfer Transfers::*kind, std::string_view strFileName, DAC16HeaderTypeEnum part,
                                    std::span<const s16> samples) {
    const std::uint64_t connection = connectionServed();
    // Resolved, so that the transfers into one file meet under any of its names, "w.arb", "./w.arb" or "sub/../w.arb".
    const RString located = pathOf(strFileName);
    const RString path = located.empty() ? located : RString(platform::normalPath(located));
    // Creates the entry for a new connection. The reference stays good through
    // leaveGoneConnections, because that never erases the caller's own entry.
    Transfer& transfer = m_transfers[connection].*kind;
    // A client that closed its last connection before it opened this one, over whatever transport, has gone, though
    // that transport's thread may not have seen to it yet.
    if (part != DAC_HEADER && !transfer.isUnderWay() && connections.noteHangUps)
        connections.noteHangUps();
    // Must come before takeLeftTransfer, which can only find a transfer that has been moved to the
    // left list, and before transfersOfOthersInto, which would still count a vanished connection
    // as a rival.
    leaveGoneConnections(connection);
    if (part == DAC_HEADER) {
        transfer = Transfer{};
    } else if (!transfer.isUnderWay()) {
        // A client that has reconnected has no transfer under its new number, so it takes over the
        // one that was left for this file and carries on at its sample count.
        transfer = takeLeftTransfer(kind, path);
        // Started anew, this chunk would take the place of those that were acknowledged before the drop.
        if (!transfer.isUnderWay() && continuesDropped(kind, path))
            return API_ERR_LIMIT;
    }
    transfer.lastPart = part;
    const bool first = transfer.samplesWritten == 0;
    // The limits apply to the running total: with 1000 samples written, a chunk of 500 is checked
    // as 1500. The first chunk must therefore reach MIN_WAVE_POINTS by itself.
    const s64 total = transfer.samplesWritten + std::ssize(samples);
    const std::vector<Transfer*> others = transfersOfOthersInto(connection, path);
    // A first chunk may always claim the file. A later one gets API_ERR_LIMIT if another transfer
    // has claimed the file since, if a left transfer is waiting for it, or if another connection
    // has a transfer into it that is not overtaken. Otherwise samples of two waveforms would mix
    // in one file.
    ApiStatus status = API_OK;
    if (total < MIN_WAVE_POINTS || total > maxTransferSamples())
        status = API_ERR_INVALID_CONFIG;
    else if (!first && (transfer.overtaken || m_leftByFile.contains(path) ||
                        std::ranges::any_of(others, [](auto* other) { return !other->overtaken; })))
        status = API_ERR_LIMIT;
    else
        status = WriteArbDataToFile(strFileName, transfer.samplesWritten, samples);
    if (status != API_OK)
        return status;
    // The file now belongs to this transfer. Say A is uploading w.arb when B sends a first chunk
    // for it: A is marked overtaken, A's next chunk is refused, and B's next chunks pass because
    // an overtaken rival no longer counts.
    if (first) {
        for (Transfer* other : others)
            other->overtaken = true;
        if (const auto left = m_leftByFile.find(path); left != m_leftByFile.end()) {
            // The list element goes first, since its iterator is read from the map entry that is
            // erased next.
            m_leftTransfers.erase(left->second);
            m_leftByFile.erase(left);
        }
        // Both kinds are cleared, because the new content replaces whatever either kind had
        // written to this file.
        for (Transfer Transfers::*either : {&Transfers::codes, &Transfers::values})
            m_droppedTransfers.erase(droppedKey(either, path));
        transfer.file = path;
    }
    transfer.samplesWritten = total;
    return status;
}

// Sorts out the entries of m_transfers. The caller's entry stays, and so does that of a connection
// in use with a transfer under way. An idle entry is simply erased, as receiveChunk creates it
// again on demand. A vanished connection's entry is erased too, after its resumable transfers have
// moved to the left list.
void CApiMMemory::leaveGoneConnections(std::uint64_t connection) {
    for (auto entry = m_transfers.begin(); entry != m_transfers.end();) {
        const auto& [number, transfers] = *entry;
        const bool gone = number != connection && !isInUse(number);
        const auto isUnderWay = [](const Transfer& transfer) { return transfer.isUnderWay(); };
        if (!gone && (number == connection || isUnderWay(transfers.codes) || isUnderWay(transfers.values))) {
            ++entry;
            continue;
        }
        for (Transfer Transfers::*kind : {&Transfers::codes, &Transfers::values}) {
            const Transfer& transfer = transfers.*kind;
            // Only a transfer that has written samples and still owns its file is worth resuming.
            if (!gone || !transfer.isUnderWay() || transfer.overtaken || transfer.samplesWritten == 0)
                continue;
            // One left transfer is kept for each file, the latest. The old entry must go first,
            // because emplace does not overwrite an existing key.
            if (const auto older = m_leftByFile.find(transfer.file); older != m_leftByFile.end()) {
                m_leftTransfers.erase(older->second);
                m_leftByFile.erase(older);
            }
            m_leftTransfers.push_back({kind, transfer});
            // The map holds iterators into the list, so the list must be of a kind whose iterators
            // survive when other elements come and go. Each change to one container needs its
            // match in the other.
            m_leftByFile.emplace(transfer.file, std::prev(m_leftTransfers.end()));
        }
        entry = m_transfers.erase(entry);
    }
    // New ones are added at the back, so the front is the oldest and is dropped first.
    while (m_leftTransfers.size() > MAX_LEFT_TRANSFERS)
        dropLeftTransfer();
}

// Needs a list that is not empty. It leaves a record behind, so that a later chunk of the dropped
// transfer is refused instead of starting the file anew.
void CApiMMemory::dropLeftTransfer() {
    const LeftTransfer& oldest = m_leftTransfers.front();
    const std::size_t key = droppedKey(oldest.kind, oldest.transfer.file);
    m_droppedTransfers[key] = ++m_drops;
    m_dropOrder.emplace_back(key, m_drops);
    // The same key can be queued twice. If it was dropped as number 3 and again as number 9, its
    // record holds 9, so when the pair with 3 leaves the queue the record stays until the pair
    // with 9 does.
    if (m_dropOrder.size() > MAX_DROPPED_TRANSFERS) {
        const auto [forgotten, drop] = m_dropOrder.front();
        if (const auto record = m_droppedTransfers.find(forgotten);
            record != m_droppedTransfers.end() && record->second == drop)
            m_droppedTransfers.erase(record);
        m_dropOrder.pop_front();
    }
    if (m_drops == 1)
        m_dropLog.sayAtStop();
    m_dropLog.note(oldest.transfer.file);
    // `oldest` refers into the front element, so that element is removed last.
    m_leftByFile.erase(oldest.transfer.file);
    m_leftTransfers.pop_front();
}

// A left transfer of the other kind stays where it is. Finding none gives a fresh Transfer, which
// the caller recognises by isUnderWay.
CApiMMemory::Transfer CApiMMemory::takeLeftTransfer(Transfer Transfers::*kind, const RString& path) {
    const auto left = m_leftByFile.find(path);
    if (left == m_leftByFile.end() || left->second->kind != kind)
        return Transfer{};
    Transfer transfer = left->second->transfer;
    m_leftTransfers.erase(left->second);
    m_leftByFile.erase(left);
    return transfer;
}

bool CApiMMemory::continuesDropped(Transfer Transfers::*kind, std::string_view path) const {
    return m_droppedTransfers.contains(droppedKey(kind, path));
}

// The prefix keeps the kinds apart: codes for "/a/w.arb" hash "c/a/w.arb", and values hash
// "v/a/w.arb".
std::size_t CApiMMemory::droppedKey(Transfer Transfers::*kind, std::string_view path) {
    std::string key(kind == &Transfers::codes ? "c" : "v");
    key += path;
    return std::hash<std::string>{}(key);
}

std::string CApiMMemory::dropLogText() {
    return "An upload left under way by a connection that has gone is dropped, as " +
           std::to_string(MAX_LEFT_TRANSFERS) + " others are left, and a chunk that continues it is refused: ";
}

void CApiMMemory::sayInLog(std::string_view line) {
    // The precision bounds the output, since a string_view need not end in a null character.
    platform::logPlain("%.*s\n", static_cast<int>(line.size()), line.data());
}

// The pointers lead into m_transfers and hold only until an entry is erased. The connection's own
// transfer of the other kind is not among them.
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

// All the checks come before the first byte is written, so a refused chunk does not touch the
// file. With samplesBefore at 0 the file is started anew, and with any other count the bytes are
// appended.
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

// There is one buffer, so a call zeroes the part handed out last time and ends the use of that
// earlier span. The length kept is the one really given, after cutting, so the next call clears
// exactly what was lent. The bytes remain the service's own.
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
