/*
 * Carries register accesses and sample downloads from a card number to the bus library. Apart from
 * one bus that takes only register writes, each transfer first checks that the connection is open
 * and the card exists, and then looks up the card's route. Large downloads are cut into batches of
 * packets in a shared staging buffer after the card has been selected; small ones go out directly
 * or as register writes. Library results become device status codes, and failures are logged on
 * the way. DevCmu_Open has to come first, since everything else is refused until then.
 */
#include "fgen/dev/cmu/dev_cmu.h"

#include "fgen/dev/cmu/packet.h"
#include "fgen/dev/dev_reg_map.h"
#include "platform/log.h"
#include "platform/pause.h"

#include <array>
#include <ctime>
#include <memory>
#include <new>

namespace {

constexpr int OPEN_ATTEMPTS = 10;
constexpr s64 READ_PAUSE = 50; ///< µs

/// By card number.
constexpr BoardRoute ROUTES[] = {{1, 0x1000, 1}, {2, 0x2000, 2}, {3, 0x3000, 4}, {4, 0x4000, 8}, {0, 0x200, 0}};

/// Both a card number and a bus, for register writes only.
constexpr int WRITE_ONLY_BUS = 5;

// One flag for all cards: closing any of them stops the traffic to the others until the next
// DevCmu_Open.
bool m_s8CmuOpenStatus = false;

/// The staging buffer of all downloads.
std::unique_ptr<std::array<std::byte, MAX_BATCH_BYTES>> transfer;

// Must pass before ROUTES is indexed, because it keeps the card number within the table. Callers
// test the result as a condition, which works because DEV_NO_ERR is 0.
TDevStatusEm checkReachable(int card) {
    if (!m_s8CmuOpenStatus)
        return DEV_IO_ERR;
    if (isSubCard(card) || card == DEV_CARDX)
        return DEV_NO_ERR;
    LOG("DevCmu_WriteData -> 子卡号 %d 不存在\n", card);
    return DEV_PARAMETER_ERR;
}

TDevStatusEm translate(ZHAL_STATUS result, TDevStatusEm failure, int bus, u32 address) {
    // Positive results of the library count as success too. The failure code given by the caller
    // is both the status returned and the choice of verb for the log.
    if (result >= ZHAL_SUCCESS)
        return DEV_NO_ERR;
    LOG("Cannot %s 0x%08x on bus %d: status %d\n", failure == DEV_READ_ERR ? "read" : "write", address, bus, result);
    return failure;
}

TDevStatusEm writeRegister(int bus, u32 address, u32 data) {
    // The lowest byte goes first: 0x12345678 is sent as 78 56 34 12.
    const u8 bytes[] = {static_cast<u8>(data), static_cast<u8>(data >> 8), static_cast<u8>(data >> 16),
                        static_cast<u8>(data >> 24)};
    return translate(zhal_write_cmd(bus, address, bytes, sizeof bytes), DEV_WRITE_ERR, bus, address);
}

TDevStatusEm writeBytes(int bus, u32 address, std::span<const std::byte> bytes, ZHAL_DATA_MODE mode) {
    return translate(zhal_write_data(bus, address, bytes.data(), bytes.size(), mode), DEV_WRITE_ERR, bus, address);
}

// The packing function decides the packet format; the rest is the same for both. All cards use the
// one buffer, so two downloads must not run at the same time.
TDevStatusEm sendPackets(decltype(packBatch) pack, int card, u32 address, std::span<const u16> samples,
                         ZHAL_DATA_MODE mode) {
    const std::clock_t start = std::clock();
    if (const TDevStatusEm refusal = checkReachable(card))
        return refusal;
    // Allocated by the first download and then kept. If memory runs out, the download is refused
    // and the next one tries again.
    if (!transfer)
        transfer.reset(new (std::nothrow) std::array<std::byte, MAX_BATCH_BYTES>);
    if (!transfer) {
        LOG("No memory for the download buffer\n");
        return DEV_MEM_ALLOC_ERR;
    }

    const BoardRoute& route = ROUTES[card];
    // The selection goes through the main board and has to precede the data. An empty download
    // therefore still selects the card.
    TDevStatusEm status = DevCmu_WriteReg(DEV_CARDX, m_stMbuSysRegAddrTable.card_sel_cfg, route.cardSelect);
    for (auto data = std::as_bytes(samples); !data.empty();) {
        // The packer gets the address at which the batch starts and reports how many bytes it
        // took. The loop ends only if that is more than 0 each time.
        const PackedBatch batch = pack(route, address, data, *transfer);
        data = data.subspan(batch.consumed);
        address += static_cast<u32>(batch.consumed); // the library is given the address after the batch
        // A failed batch does not stop the download. Its status is merged into the result, and the
        // remaining batches still go out.
        status |= writeBytes(route.bus, address, std::span(*transfer).first(batch.size), mode);
        // The processor time since the start of the whole download, not of this batch.
        platform::logPlain("%f seconds\n", static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return status;
}

} // namespace

TDevStatusEm DevCmu_Open(int card) {
    m_s8CmuOpenStatus = true;
    // Pauses for a second after every failed attempt, so a card that does not answer holds the
    // caller for at least ten seconds.
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        if (zhal_open(card) == ZHAL_SUCCESS)
            return DEV_NO_ERR;
        platform::pauseMicroseconds(platform::SECOND);
    }
    LOG("Card %d did not open in %d attempts\n", card, OPEN_ATTEMPTS);
    return DEV_IO_ERR;
}

TDevStatusEm DevCmu_Close(int card) {
    m_s8CmuOpenStatus = false;
    return zhal_close(card) == ZHAL_SUCCESS ? DEV_NO_ERR : DEV_IO_ERR;
}

TDevStatusEm DevCmu_ReadReg(int card, u32 address, u32& data) {
    platform::pauseMicroseconds(READ_PAUSE);
    if (const TDevStatusEm refusal = checkReachable(card))
        return refusal;

    const int bus = ROUTES[card].bus;
    u8 bytes[4] = {};
    const TDevStatusEm status = translate(zhal_read_cmd(bus, address, bytes, sizeof bytes), DEV_READ_ERR, bus, address);
    // The reply is taken with its highest byte first, the reverse of writeRegister: 12 34 56 78
    // gives 0x12345678. After a failed read the caller gets 0 and not a partial value.
    data = status == DEV_NO_ERR ? u32{bytes[0]} << 24 | u32{bytes[1]} << 16 | u32{bytes[2]} << 8 | bytes[3] : 0;
    return status;
}

TDevStatusEm DevCmu_WriteReg(int card, u32 address, u32 data) {
    // This number is no card and has no route, so it must be handled before checkReachable, which
    // would refuse it. With the connection closed it falls through and gets the same refusal as
    // the others.
    if (m_s8CmuOpenStatus && card == WRITE_ONLY_BUS)
        return writeRegister(WRITE_ONLY_BUS, address, data);
    if (const TDevStatusEm refusal = checkReachable(card))
        return refusal;
    return writeRegister(ROUTES[card].bus, address, data);
}

TDevStatusEm DevCmu_WriteData_SDIO_104package(int card, u32 address, std::span<const u16> samples,
                                              ZHAL_DATA_MODE mode) {
    return sendPackets(packBatch, card, address, samples, mode);
}

TDevStatusEm DevCmu_WriteData_SDIO_package(int card, u32 address, std::span<const u16> samples, ZHAL_DATA_MODE mode) {
    return sendPackets(packCompactBatch, card, address, samples, mode);
}

// Sends the samples as they are in a single library call, without packets and without selecting
// the card.
TDevStatusEm DevCmu_WriteData(int card, u32 address, std::span<const u16> samples, ZHAL_DATA_MODE mode) {
    if (const TDevStatusEm refusal = checkReachable(card))
        return refusal;
    return writeBytes(ROUTES[card].bus, address, std::as_bytes(samples), mode);
}

TDevStatusEm DevCmu_WriteData2DDR(int card, u32 address, std::span<const u16> samples) {
    // Lives until the write in the return statement has finished, so the switch is not taken back
    // too early.
    const DdrDownloadScope toDdr(card);
    return DevCmu_WriteData(card, address, samples, DATA_NORMAL);
}

TDevStatusEm DevCmu_WriteDataSPI(int card, u32 address, std::span<const u16> samples) {
    TDevStatusEm status = DEV_NO_ERR;
    // Each register takes two samples, the first in the low half, and the address grows by 4
    // bytes. The samples 1, 2, 3 are written as 0x00020001 and, 4 bytes on, 0x00000003, since an
    // odd last sample is filled up with 0. The first failure ends the loop.
    for (size_t i = 0; i < samples.size() && status == DEV_NO_ERR; i += 2) {
        const u32 second = i + 1 < samples.size() ? samples[i + 1] : 0;
        status = DevCmu_WriteReg(card, address + static_cast<u32>(i * sizeof(u16)), second << 16 | samples[i]);
    }
    return status;
}

TDevStatusEm DevCmu_WriteData2DDRSPI(int card, u32 address, std::span<const u16> samples) {
    const DdrDownloadScope toDdr(card);
    return DevCmu_WriteDataSPI(card, address, samples);
}

// Switches the card's downloads to the DDR memory for as long as the object lives. Two scopes for
// one card must not be nested, because the end of the inner one would switch back for both.
DdrDownloadScope::DdrDownloadScope(int card) : m_card(card) {
    DevCmu_WriteReg(m_card, m_stSubSysRegAddrTable.ddr_wave_down, 1);
}

// Runs on every way out of the caller, so a refused or failed download does not leave the card
// switched over.
DdrDownloadScope::~DdrDownloadScope() {
    DevCmu_WriteReg(m_card, m_stSubSysRegAddrTable.ddr_wave_down, 0);
}
