/*
 * Keeps a sparse map of written registers and works out a read's value at the moment it is asked
 * for. A read tries forced values, then constants shared by both kinds of board, then the board
 * kind's own answer, and falls back to the last value written, or 0. A write is stored and then
 * passed to a hook, where a card carries out serial-bridge transfers and clears its CRC flag.
 * Status bits are derived from stored words, so an operation reads as done as soon as it is
 * started. Nothing here locks; the simulation serialises access with its chassis lock.
 */
#include "platform/zhal/board_model.h"

namespace simulation {
namespace {

using std::uint32_t;

struct FixedRegister {
    uint32_t address;
    uint32_t value;
};

// clang-format off
constexpr FixedRegister FIXED_ON_EVERY_BOARD[] = {
    {0x04000000, 0x00010000}, // FPGA version 0
    {0x04000004, 0x00000001}, // FPGA version 1
    {0x0400000C, 0x00000001}, // hardware version
    {0x04000014, 0x055509C4}, // 1 V, 34 °C
};

// Reads of these addresses give the table's value whatever was written to them; only a force
// changes that.
constexpr FixedRegister FIXED_ON_CARDS[] = {
    {0x04000138, 0},          // the PLL has never lost its lock
    {0x04800528, 0},          // neither too hot nor too much voltage
    {0x20800048, 1},          // the marker delay tests are done
    {0x24800048, 1},
    {0x0C000030, 0x00000249}, // the taps that the DDR controller has found
    {0x0C000034, 0x1C71C71C}, {0x0C000038, 0x0000071C},
    {0x0C00003C, 0x20820820}, {0x0C000040, 0x00000820},
    {0x0C000044, 0x22CB2CB2}, {0x0C000048, 0x000008B2},
    {0x0C00004C, 0x0A5294A5}, {0x0C000050, 0x00000029},
};
// clang-format on

// A link end
constexpr uint32_t LINK_SPAN = 0x400;
constexpr uint32_t LINK_TAP = 0x04, LINK_DONE = 0x0C, LINK_BIT_ERRORS = 0x18, LINK_CRC_ERROR = 0x20;
constexpr uint32_t LINK_READY = 0x24, LINK_STATUS = 0x30, LINK_CRC_CLEAR = 0x58;
constexpr uint32_t LINK_TAPS = 32;
constexpr uint32_t LINK_CALIBRATED = 3;

// The main board
constexpr uint32_t MAIN_DATA_LINKS = 0x04007000, MAIN_COMMAND_LINKS = 0x04008000; // an end for each slot
constexpr uint32_t SLOTS = 4;
constexpr uint32_t TRIGGER_THRESHOLD = 0x04000140, TRIGGER_INPUT = 0x04005068;
constexpr uint32_t THRESHOLD_CODES = 0x4000;
constexpr uint32_t MODE_SELECT = 0x04005010, SYNC_DELAY = 0x04005014, SYNC_DELAY_VALID = 0x04005018;
constexpr uint32_t CARRY_CALIBRATION = 0x04005020;
constexpr uint32_t CARRY_STARTED = 1, CARRY_DONE = 2;

/// By slot: clocks of 800 ps in the low half, less the ps in the high half.
constexpr uint32_t SYNC_DELAYS[SLOTS] = {790 << 16 | 6, 150 << 16 | 4, 600 << 16 | 4, 100 << 16 | 5};

// A card
constexpr uint32_t DATA_LINK = 0x14000000, COMMAND_LINK = 0x18000000;
constexpr uint32_t DDR_CONTROL = 0x0C00002C;
constexpr uint32_t DDR_IN_RESET = 1 << 17, DDR_CALIBRATED = 1 << 18;
constexpr uint32_t AMPLIFIER_1 = 0x04800610, AMPLIFIER_2 = 0x04800618;
constexpr uint32_t BRIDGES[] = {0x04800100, 0x04800600, 0x04800608, AMPLIFIER_1, AMPLIFIER_2};
constexpr uint32_t BRIDGE_DATA = 4; ///< from the address register
constexpr uint32_t BRIDGE_DONE = 1 << 27, BRIDGE_STROBE = 1 << 29, BRIDGE_READ = 1U << 31;

template <size_t N>
std::optional<uint32_t> fixedValue(const FixedRegister (&table)[N], uint32_t address) {
    for (const FixedRegister& row : table)
        if (row.address == address)
            return row.value;
    return std::nullopt;
}

} // namespace

uint32_t Board::read(uint32_t address) const {
    if (const auto forced = m_forced.find(address); forced != m_forced.end())
        return forced->second;
    if (const auto value = fixedValue(FIXED_ON_EVERY_BOARD, address))
        return *value;
    return answer(address).value_or(stored(address));
}

// The value is stored even while the address is forced, so the newest written value shows once the
// force ends.
void Board::write(uint32_t address, uint32_t value) {
    m_registers[address] = value;
    written(address, value);
}

void Board::force(uint32_t address, std::optional<uint32_t> value) {
    if (value)
        m_forced[address] = *value;
    else
        m_forced.erase(address);
}

uint32_t Board::stored(uint32_t address) const {
    const auto found = m_registers.find(address);
    return found != m_registers.end() ? found->second : 0;
}

void Board::addLinkEnd(uint32_t block) {
    m_registers[block + LINK_DONE] = 1;
}

// Only an exact 1 in the done register counts: another value written there drops the status to 0
// until 1 is written again.
uint32_t Board::linkStatus(uint32_t block) const {
    return stored(block + LINK_DONE) == 1 ? LINK_CALIBRATED : 0;
}

MainBoard::MainBoard() {
    for (uint32_t slot = 0; slot < SLOTS; ++slot) {
        addLinkEnd(MAIN_DATA_LINKS + slot * LINK_SPAN);
        addLinkEnd(MAIN_COMMAND_LINKS + slot * LINK_SPAN);
    }
}

std::optional<uint32_t> MainBoard::answer(uint32_t address) const {
    switch (address) {
    case CARRY_CALIBRATION:
        // Calibration takes no time: a written 1 reads back as 3 at once, and a word without bit 0
        // reads as 0.
        return (stored(address) & CARRY_STARTED) != 0 ? CARRY_STARTED | CARRY_DONE : 0;
    case SYNC_DELAY_VALID:
        return 1;
    case SYNC_DELAY:
        // Bit 0 of the mode is dropped and the next two bits pick the entry. Mode 4 gives index 2,
        // which is 4 clocks less 600 ps: 3200 - 600 = 2600 ps.
        return SYNC_DELAYS[(stored(MODE_SELECT) >> 1) % SLOTS];
    case TRIGGER_INPUT: // nothing is connected, so the input lies at the middle of the threshold's range
        // Only the low 14 bits count: 0x1FFF reads 1, 0x2000 reads 0.
        return stored(TRIGGER_THRESHOLD) % THRESHOLD_CODES < THRESHOLD_CODES / 2;
    default:
        break;
    }
    // The four data ends stop at 0x04008000, just where the command ends begin, so one range
    // covers both. Address 0x04008430 has offset 0x30 and belongs to the block at 0x04008400.
    const bool inLinks = address >= MAIN_DATA_LINKS && address < MAIN_COMMAND_LINKS + SLOTS * LINK_SPAN;
    if (inLinks && address % LINK_SPAN == LINK_STATUS)
        return linkStatus(address - LINK_STATUS);
    return std::nullopt;
}

Card::Card() {
    addLinkEnd(DATA_LINK);
    addLinkEnd(COMMAND_LINK);
    for (const uint32_t bridge : BRIDGES)
        m_chips[bridge] = {};
}

// Both at() calls throw std::out_of_range, for an address that is not in BRIDGES and for a number
// above 127.
std::uint16_t Card::chipRegister(uint32_t bridge, unsigned number) const {
    return m_chips.at(bridge).registers.at(number);
}

std::optional<uint32_t> Card::answer(uint32_t address) const {
    const uint32_t word = stored(address);
    // The calibrated bit is the inverse of the stored reset bit, whatever was written to it. A
    // register never written reads 0x00040000.
    if (address == DDR_CONTROL)
        return (word & DDR_IN_RESET) != 0 ? word & ~DDR_CALIBRATED : word | DDR_CALIBRATED;
    if (address == AMPLIFIER_1 || address == AMPLIFIER_2)
        return word | BRIDGE_DONE;
    // The high half is the chip word latched by the last bridge read, the low half the data last
    // written. An address below 4 wraps round to a huge one and finds no chip.
    if (const auto chip = m_chips.find(address - BRIDGE_DATA); chip != m_chips.end())
        return uint32_t{chip->second.lastRead} << 16 | static_cast<std::uint16_t>(word);
    if (const uint32_t block = address - address % LINK_SPAN; block == DATA_LINK || block == COMMAND_LINK)
        return answerLink(block, address - block);
    return fixedValue(FIXED_ON_CARDS, address);
}

std::optional<uint32_t> Card::answerLink(uint32_t block, uint32_t offset) const {
    switch (offset) {
    case LINK_READY:
        return 1;
    case LINK_BIT_ERRORS:
        // The default mask 0xF000000F gives errors at taps 0 to 3 and 28 to 31. The remainder
        // keeps the shift below 32, beyond which it would be undefined.
        return m_errorTaps >> (stored(block + LINK_TAP) % LINK_TAPS) & 1;
    case LINK_CRC_ERROR:
        return block == DATA_LINK && m_crcError;
    case LINK_STATUS:
        return linkStatus(block);
    default:
        return std::nullopt;
    }
}

void Card::written(uint32_t address, uint32_t value) {
    if (address == DATA_LINK + LINK_CRC_CLEAR && value == 1)
        m_crcError = false;

    const auto found = m_chips.find(address);
    if (found == m_chips.end() || (value & BRIDGE_STROBE) == 0)
        return;
    Chip& chip = found->second;
    // The data register must be written before the strobe, since the transfer happens here.
    // Writing 0x1234 to 0x04800104 and then 0x20000005 to 0x04800100 sets chip register 5;
    // 0xA0000005 then latches it for reading.
    std::uint16_t& chipWord = chip.registers[value % chip.registers.size()];
    if ((value & BRIDGE_READ) != 0)
        chip.lastRead = chipWord;
    else
        chipWord = static_cast<std::uint16_t>(stored(address + BRIDGE_DATA));
}

} // namespace simulation
