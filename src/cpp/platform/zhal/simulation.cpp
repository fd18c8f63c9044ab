// The hardware-access library over simulated boards, and the controls that tests have over them.
#include "platform/zhal/simulation.h"

#include "platform/crc32.h"
#include "platform/settings.h"
#include "platform/trace.h"
#include "platform/zhal/board_model.h"
#include "platform/zhal/zhal_lib_api.h"

#include <cstring>
#include <mutex>
#include <span>
#include <utility>

namespace simulation {
namespace {

using std::uint32_t;
using Bytes = std::span<const std::byte>;

constexpr int MAIN_BUS = 0;
constexpr int SLOTS = 4;
constexpr size_t REGISTER_BYTES = 4;

// The card object exists whether or not it counts as present, so its registers survive a removal.
struct Slot {
    Card card;
    std::optional<bool> present; ///< overrides the settings
    int crcErrorsToCome = 0;
};

struct Chassis {
    MainBoard mainBoard;
    std::array<Slot, SLOTS> slots;
    std::array<DataTotals, SLOTS + 1> totals; ///< by bus

    int opensToFail = 0;
    int transfersToFail = 0;

    bool capturing = false;
    bool downloadBegun = false; ///< a batch has come since a card was last selected
    std::vector<Download> downloads;

    // Valid for buses 1 to 4. Bus 0 becomes a huge index, for which at() throws std::out_of_range.
    Slot& slot(int bus) { return slots.at(static_cast<size_t>(bus - 1)); }

    /// Null for a bus on which nothing answers.
    Board* board(int bus) {
        if (bus == MAIN_BUS)
            return &mainBoard;
        if (bus < 1 || bus > SLOTS)
            return nullptr;
        // Bits are numbered by bus, so bit 0 is not used: a value of 6 means cards in slots 1 and
        // 2. The settings are asked on each call, but an override from setCardPresent() wins.
        const bool configured = (platform::settings().simulatedSlots.value_or(~0U) >> bus & 1) != 0;
        return slot(bus).present.value_or(configured) ? &slot(bus).card : nullptr;
    }
};

/// The one chassis, locked while this lives. It is never destroyed, since threads use it until the process ends.
class LockedChassis {
public:
    Chassis* operator->() const { return &shared().chassis; }
    Chassis& operator*() const { return shared().chassis; }

private:
    struct Shared {
        std::mutex mutex;
        Chassis chassis;
    };
    static Shared& shared() {
        static Shared& instance = *new Shared;
        return instance;
    }

    // The mutex is not recursive, so a thread that holds one LockedChassis must not create
    // another. A temporary one holds the lock until the end of its full expression.
    std::lock_guard<std::mutex> m_lock{shared().mutex};
};

/// Uses up one of a number of injected faults.
bool strikes(int& faultsToCome) {
    if (faultsToCome <= 0)
        return false;
    --faultsToCome;
    return true;
}

// Copied straight from the batch, so the order and width of the fields are the wire format: five
// words, 20 bytes, in the host's byte order.
struct PacketHeader {
    uint32_t preamble;
    uint32_t route;
    uint32_t address;
    uint32_t lastWord;
    uint32_t check;
};
constexpr uint32_t PREAMBLE = 0x12345678;
constexpr uint32_t MAX_PACKET_WORDS = 64;
constexpr size_t MAX_BATCH_PACKETS = 511;
constexpr std::byte TRAILER[4] = {};

struct Packet {
    uint32_t address;
    Bytes data;
};

/// Takes the first packet off `batch`, if it is well formed and meant for this bus.
std::optional<Packet> takePacket(Bytes& batch, int bus) {
    PacketHeader header{};
    if (batch.size() < sizeof header)
        return std::nullopt;
    std::memcpy(&header, batch.data(), sizeof header);
    // Bus 3 expects 0x3000. A packet whose route names another bus makes the whole batch
    // malformed.
    const uint32_t route = bus == MAIN_BUS ? 0x200 : static_cast<uint32_t>(bus) << 12;
    if (header.preamble != PREAMBLE || header.route != route || header.check != 0 ||
        header.lastWord >= MAX_PACKET_WORDS)
        return std::nullopt;

    const Bytes rest = batch.subspan(sizeof header);
    // The field is the index of the last word, so 0 means 4 bytes and 63 means 256. The limit
    // checked above also keeps the + 1 from wrapping to 0.
    const size_t size = (header.lastWord + 1) * sizeof(uint32_t);
    // The length test must come first, as it keeps the comparison inside the batch.
    if (rest.size() < size + sizeof TRAILER || std::memcmp(&rest[size], TRAILER, sizeof TRAILER) != 0)
        return std::nullopt;
    batch = rest.subspan(size + sizeof TRAILER);
    // The data is a view into the caller's bytes, not a copy. The batch has moved on only because
    // the packet was accepted.
    return Packet{header.address, rest.first(size)};
}

/// The packets of a batch, which must follow one another in memory. Empty when the batch is malformed.
std::span<const Packet> unpack(Bytes batch, int bus, std::span<Packet> room) {
    size_t count = 0;
    for (; !batch.empty(); ++count) {
        const auto packet = takePacket(batch, bus);
        // A full room is caught before it is indexed, so a batch of 512 packets is refused as a
        // whole.
        if (!packet || count == room.size())
            return {};
        // After 256 bytes at 0x1000 the next packet must be for 0x1100; a gap or an overlap
        // refuses the batch.
        if (count > 0 && packet->address != room[count - 1].address + room[count - 1].data.size())
            return {};
        room[count] = *packet;
    }
    return room.first(count);
}

// Needs at least one packet. The CRC is carried from packet to packet, so it covers the batch as
// one run of bytes.
void traceBatch(int bus, std::span<const Packet> packets) {
    size_t bytes = 0;
    uint32_t crc = 0;
    for (const Packet& packet : packets) {
        bytes += packet.data.size();
        crc = platform::crc32(packet.data, crc);
    }
    platform::traceData(bus, packets.front().address, bytes, crc);
}

void capture(Chassis& chassis, int bus, std::span<const Packet> packets) {
    // The exchange stands first so that the flag is set in either case. The list can be empty in
    // mid-download after takeDownloads(); what follows then starts a new entry at its own address.
    if (!std::exchange(chassis.downloadBegun, true) || chassis.downloads.empty())
        chassis.downloads.push_back({bus, packets.front().address, {}});
    std::vector<std::uint16_t>& samples = chassis.downloads.back().samples;
    for (const Packet& packet : packets) {
        const size_t end = samples.size();
        // Packets hold whole 32-bit words, at least one, so the samples come in pairs and
        // &samples[end] is a valid element.
        samples.resize(end + packet.data.size() / sizeof(std::uint16_t));
        std::memcpy(&samples[end], packet.data.data(), packet.data.size());
    }
}

void receive(Chassis& chassis, int bus, std::span<const Packet> packets) {
    DataTotals& totals = chassis.totals[static_cast<size_t>(bus)];
    ++totals.batches;
    totals.packets += packets.size();
    for (const Packet& packet : packets) {
        totals.bytes += packet.data.size();
        totals.crc = platform::crc32(packet.data, totals.crc);
    }
    if (chassis.capturing)
        capture(chassis, bus, packets);
    // The bus is tested first because slot() throws for the main board. One fault is used up per
    // batch, not per packet.
    if (bus != MAIN_BUS && strikes(chassis.slot(bus).crcErrorsToCome))
        chassis.slot(bus).card.flagCrcError();
}

} // namespace

uint32_t registerValue(int bus, uint32_t address) {
    const LockedChassis chassis;
    const Board* board = chassis->board(bus);
    return board ? board->read(address) : 0;
}

// Goes to the slot directly, so it also works for a card that is set absent.
std::uint16_t chipRegister(int bus, uint32_t bridge, unsigned number) {
    return LockedChassis()->slot(bus).card.chipRegister(bridge, number);
}

void forceRegister(int bus, uint32_t address, std::optional<uint32_t> value) {
    const LockedChassis chassis;
    if (Board* board = chassis->board(bus))
        board->force(address, value);
}

void setCardPresent(int bus, bool present) {
    LockedChassis()->slot(bus).present = present;
}

// Replaces what is left of an earlier count; 0 cancels it.
void failOpens(int count) {
    LockedChassis()->opensToFail = count;
}

void failTransfers(int count) {
    LockedChassis()->transfersToFail = count;
}

void injectCrcErrors(int bus, int count) {
    LockedChassis()->slot(bus).crcErrorsToCome = count;
}

void setLinkErrorTaps(int bus, uint32_t taps) {
    LockedChassis()->slot(bus).card.setErrorTaps(taps);
}

DataTotals dataTotals(int bus) {
    return LockedChassis()->totals.at(static_cast<size_t>(bus));
}

void captureDownloads(bool on) {
    LockedChassis()->capturing = on;
}

std::vector<Download> takeDownloads() {
    // The result is built before the temporary lock is released, so no batch can slip in between
    // copying and clearing.
    return std::exchange(LockedChassis()->downloads, {});
}

std::vector<std::uint16_t> lastDownload(int bus, uint32_t address) {
    const LockedChassis chassis;
    for (auto download = chassis->downloads.rbegin(); download != chassis->downloads.rend(); ++download)
        if (download->bus == bus && download->address == address)
            return download->samples;
    return {};
}

} // namespace simulation

using namespace simulation;

ZHAL_STATUS zhal_open(int card) {
    if (card < 0 || card >= SLOTS)
        return ZHAL_INVALID_CARD_NUM;
    const LockedChassis chassis;
    // Card 0 is bus 1. The fault is tested first, so an open of an absent card uses one up too.
    return strikes(chassis->opensToFail) || !chassis->board(card + 1) ? ZHAL_IO_ERROR : ZHAL_SUCCESS;
}

ZHAL_STATUS zhal_close(int card) {
    return card < 0 || card >= SLOTS ? ZHAL_INVALID_CARD_NUM : ZHAL_SUCCESS;
}

ZHAL_STATUS zhal_read_cmd(int bus, uint32_t address, std::uint8_t* bytes, size_t size) {
    if (size != REGISTER_BYTES)
        return ZHAL_INVALID_SIZE;
    // The temporary lock ends with this condition. It must, because registerValue() takes the same
    // mutex again.
    if (strikes(LockedChassis()->transfersToFail))
        return ZHAL_IO_ERROR;
    const uint32_t value = registerValue(bus, address);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    return ZHAL_SUCCESS;
}

ZHAL_STATUS zhal_write_cmd(int bus, uint32_t address, const std::uint8_t* bytes, size_t size) {
    if (size != REGISTER_BYTES)
        return ZHAL_INVALID_SIZE;
    const LockedChassis chassis;
    if (strikes(chassis->transfersToFail))
        return ZHAL_IO_ERROR;
    uint32_t value = 0;
    // The opposite byte order to zhal_read_cmd(): the bytes 78 56 34 12 make 0x12345678.
    for (size_t i = 0; i < size; ++i)
        value |= uint32_t{bytes[i]} << (8 * i);

    platform::traceWrite(bus, address, value);
    if (Board* board = chassis->board(bus))
        board->write(address, value);
    // Selecting a card ends the download under way, so the next captured batch opens a new one.
    if (bus == MAIN_BUS && address == MainBoard::CARD_SELECT)
        chassis->downloadBegun = false;
    return ZHAL_SUCCESS;
}

ZHAL_STATUS zhal_write_data(int bus, uint32_t /*address*/, const void* bytes, size_t size, ZHAL_DATA_MODE /*mode*/) {
    // Must precede the totals below, which are indexed by bus without a check.
    if (bus < MAIN_BUS || bus > SLOTS)
        return ZHAL_INVALID_BUS_TYPE;
    const LockedChassis chassis;
    if (strikes(chassis->transfersToFail))
        return ZHAL_IO_ERROR;

    std::array<Packet, MAX_BATCH_PACKETS> room;
    const auto packets = unpack({static_cast<const std::byte*>(bytes), size}, bus, room);
    if (packets.empty()) {
        ++chassis->totals[static_cast<size_t>(bus)].rejected;
        return ZHAL_INVALID_OPERATION;
    }
    if (platform::tracing())
        traceBatch(bus, packets);
    // A well-formed batch for an absent card is dropped, yet reported as a success.
    if (chassis->board(bus))
        receive(*chassis, bus, packets);
    return ZHAL_SUCCESS;
}
