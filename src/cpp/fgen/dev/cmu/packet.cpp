/*
 * Frames sample bytes as packets in a buffer that the caller owns; nothing here sends them. Each
 * packer takes the beginning of the data and reports the bytes consumed and the bytes written, so
 * a caller can send the batch, move data and address on by the consumed amount, and call again
 * until nothing is left. A separate helper folds bytes into one word by exclusive or.
 */
#include "fgen/dev/cmu/packet.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "headers and samples are sent as they lie in memory");

// Sent as 20 bytes. With 256 bytes of data and the closing 4-byte data_vpc this makes the 280
// bytes of PACKET_BYTES.
struct head104_info {
    u32 preamble = 0x12345678;
    u32 addr_h = 0;
    u32 addr_l = 0;
    u32 byte_enable_length = 0; ///< data words less one
    u32 header_vpc = 0;
};
constexpr u32 data_vpc = 0;
static_assert(sizeof(head104_info) + PACKET_DATA_BYTES + sizeof data_vpc == PACKET_BYTES);

struct head_info {
    u16 head_tag = 0xBC47;
    u8 pack_number = 0;
    u8 pack_type = 0;
    u32 address = 0;
    u32 sample_point = 0;
};
constexpr size_t COMPACT_PACKET_BYTES = 256;
constexpr size_t COMPACT_DATA_BYTES = COMPACT_PACKET_BYTES - sizeof(head_info);

/// Returns the packet's size. Inlined, so that a full packet is copied with a constant length.
[[gnu::always_inline]] inline size_t putPacket(std::byte* packet, u32 routingWord, u32 address,
                                               std::span<const std::byte> data) {
    // Rounds up to whole words and needs at least one byte, since the header holds the count less
    // one. Five bytes give 2 words, a length field of 1, three zero bytes and a packet of 20 + 8 +
    // 4 = 32 bytes.
    const size_t words = (data.size() + sizeof(u32) - 1) / sizeof(u32);
    const head104_info head{
        .addr_h = routingWord, .addr_l = address, .byte_enable_length = static_cast<u32>(words - 1)};
    std::byte* payload = packet + sizeof head;
    const size_t padded = words * sizeof(u32);

    std::memcpy(packet, &head, sizeof head);
    std::memcpy(payload, data.data(), data.size());
    std::memset(payload + data.size(), 0, padded - data.size());
    std::memcpy(payload + padded, &data_vpc, sizeof data_vpc);
    return sizeof head + padded + sizeof data_vpc;
}

} // namespace

PackedBatch packBatch(const BoardRoute& route, u32 address, std::span<const std::byte> data, BatchBuffer batch) {
    // A short tail gets a batch of its own. Of 600 bytes the first call takes 512 as two packets,
    // and the second packs the other 88 into 112 bytes.
    if (data.size() < PACKET_DATA_BYTES)
        return {data.size(), putPacket(batch.data(), route.routingWord, address, data)};

    const size_t packets = std::min(data.size() / PACKET_DATA_BYTES, MAX_BATCH_PACKETS);
    for (size_t packet = 0; packet < packets; ++packet) {
        const size_t offset = packet * PACKET_DATA_BYTES;
        putPacket(&batch[packet * PACKET_BYTES], route.routingWord, address + static_cast<u32>(offset),
                  data.subspan(offset, PACKET_DATA_BYTES));
    }
    return {packets * PACKET_DATA_BYTES, packets * PACKET_BYTES};
}

PackedBatch packCompactBatch(const BoardRoute& route, u32 address, std::span<const std::byte> data, BatchBuffer batch) {
    PackedBatch done{0, 0};
    // Unlike packBatch(), this puts a short last packet into the same batch, and empty data gives
    // an empty result.
    for (size_t count = 0; count < MAX_BATCH_PACKETS && done.consumed < data.size(); ++count) {
        const size_t bytes = std::min(data.size() - done.consumed, COMPACT_DATA_BYTES);
        const head_info head{.pack_number = static_cast<u8>(route.cardSelect),
                             .address = address + static_cast<u32>(done.consumed),
                             .sample_point = static_cast<u32>(bytes / sizeof(u16))};
        std::byte* packet = &batch[done.size];
        // Clears what an earlier batch may have left behind the samples, because even a short
        // packet is sent at its full 256 bytes.
        std::memset(packet, 0, COMPACT_PACKET_BYTES);
        std::memcpy(packet, &head, sizeof head);
        std::memcpy(packet + sizeof head, &data[done.consumed], bytes);
        done.consumed += bytes;
        done.size += COMPACT_PACKET_BYTES;
    }
    return done;
}

u32 xorWords(std::span<const std::byte> bytes) {
    u32 result = 0;
    // One to three bytes left at the end are ignored.
    for (; bytes.size() >= sizeof(u32); bytes = bytes.subspan(sizeof(u32))) {
        u32 word = 0;
        std::memcpy(&word, bytes.data(), sizeof word);
        result ^= word;
    }
    return result;
}
