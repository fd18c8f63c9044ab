// The packets in which samples travel to a board.
#pragma once

#include "include/type/types.h"

#include <span>

/// How one board is addressed.
struct BoardRoute {
    int bus;
    u32 routingWord;
    u32 cardSelect; ///< the main board's card_sel_cfg during a download
};

/// What one call of a packer has done.
struct PackedBatch {
    size_t consumed; ///< sample bytes
    size_t size;     ///< bytes of the batch
};

inline constexpr size_t MAX_BATCH_PACKETS = 511;
inline constexpr size_t PACKET_DATA_BYTES = 256;
inline constexpr size_t PACKET_BYTES = 280;
inline constexpr size_t MAX_BATCH_BYTES = MAX_BATCH_PACKETS * PACKET_BYTES;

using BatchBuffer = std::span<std::byte, MAX_BATCH_BYTES>;

/// Packs the beginning of `data`, bound for `address`: as many full packets as there are and fit, or, when less than
/// a packet is left, one short packet that is padded with zeros to a whole word.
PackedBatch packBatch(const BoardRoute& route, u32 address, std::span<const std::byte> data, BatchBuffer batch);

/// The same in the compact form: packets of 256 bytes, each with up to 122 samples and padded with zeros.
PackedBatch packCompactBatch(const BoardRoute& route, u32 address, std::span<const std::byte> data, BatchBuffer batch);

/// The exclusive or of the whole 32-bit words of `bytes`.
u32 xorWords(std::span<const std::byte> bytes);
