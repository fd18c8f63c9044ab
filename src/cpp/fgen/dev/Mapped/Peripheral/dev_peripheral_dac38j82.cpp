/*
 * Drives a card's DAC chip over one address/data bridge: loads the start-up table, resets the
 * link, and switches the output, the mixer, the gains and the NCO. No register value is remembered
 * here, so a setter writes whole registers built from constants and its arguments.
 * Devperi_SetDacIQEn and Devperi_SetDacNcoEn share DATA_PATH, so the later call decides the path.
 * Gains and NCO settings are loaded first and take effect with SYNC_STROBE, which must therefore
 * come last. Statuses are OR-ed together, so a failed write does not keep the next step from
 * running.
 */
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_dac38j82.h"

#include "fgen/dev/Mapped/Peripheral/bridge.h"
#include "fgen/dev/dev_reg_map.h"
#include "include/type/numeric.h"

namespace {

constexpr Bridge DAC{CARD_PERIPHERALS.dac38j82_addr, CARD_PERIPHERALS.dac38j82_data};

enum DacRegister : u32 {
    DATA_PATH = 0x02,
    OUTPUT = 0x03,
    QMC_GAIN_A = 0x0C,
    QMC_GAIN_B = 0x0D,
    NCO_PHASE_AB = 0x12,
    NCO_PHASE_CD = 0x13,
    NCO_FREQUENCY_AB = 0x14, ///< three registers, lowest bits first
    NCO_FREQUENCY_CD = 0x17, ///< likewise
    SYNC = 0x1F,
    CONSTANT_ENABLE = 0x2F,
    CONSTANT_VALUE = 0x30,
    LINK_RESET = 0x4A,
};

// Values of DATA_PATH
constexpr u32 PATH_DIRECT = 0x2082;
// Differs from PATH_DIRECT in bits 4 to 6, which are set here.
constexpr u32 PATH_MIXER = 0x20F2;
constexpr u32 PATH_NCO_TEST = 0x20D0;

constexpr u32 OUTPUT_OFF = 0xF300; ///< bit 0 switches it on

struct TDevDacQMCgainUnion {
    static constexpr Field qmc_gainb{0, 11};
};
struct TDevDacSifdacEnUnion {
    static constexpr Field sifdac_ena{0}, always_set{2};
};

// NCO words are fractions of this clock, so it must match the real one. One step of the 48-bit
// word is about 8.9 µHz.
constexpr double DAC_CLOCK = 2.5e9;             ///< Hz
constexpr s64 NCO_TEST_FREQUENCY = 100'000'000; ///< Hz

// clang-format off
/// Register, value and, where it is more than one, the number of consecutive registers that get the value.
constexpr ChipWrite START_UP[] = {
    {0x00, 0x0218},     {0x01, 0x2003},     {0x02, 0x2082},     {0x03, 0xA300},
    {0x04, 0x0000},     {0x05, 0xFF03},     {0x06, 0xFFFF},     {0x07, 0x3100},
    {0x08, 0x0000, 4},  {0x0C, 0x0400, 4},  {0x10, 0x0000, 10}, {0x1A, 0x0020},
    {0x1B, 0x0000},     {0x1E, 0x9999},     {0x1F, 0x9980},     {0x20, 0x8088},
    {0x22, 0x1B05},     {0x23, 0x01FF},     {0x24, 0x0030},     {0x25, 0x6000},
    {0x26, 0x0000},     {0x2D, 0x0001},     {0x2E, 0xFFFF},     {0x2F, 0x0004},
    {0x30, 0x0000},     {0x31, 0x1000},     {0x32, 0x0000, 3},  {0x3B, 0x1800},
    {0x3C, 0x0228},     {0x3D, 0x0088},     {0x3E, 0x0108},     {0x3F, 0x00FF},
    {0x46, 0x0044},     {0x47, 0x190A},     {0x48, 0x31C3},     {0x49, 0x0000},
    {0x4A, 0xFF3E},     {0x4B, 0x1201},     {0x4C, 0x1303},     {0x4D, 0x0300},
    {0x4E, 0x0F0F},     {0x4F, 0x1C61},     {0x50, 0x0000},     {0x51, 0x00DC},
    {0x52, 0x00FF},     {0x53, 0x0000},     {0x54, 0x00FC},     {0x55, 0x00FF},
    {0x56, 0x0000},     {0x57, 0x00FF, 2},  {0x59, 0x0000},     {0x5A, 0x00FF, 2},
    {0x5C, 0x1133},     {0x5E, 0x0000},     {0x5F, 0x0123},     {0x60, 0x4567},
    {0x61, 0x0211},     {0x64, 0x0000, 26},

    {0x3C, 0x0228},     {0x3C, 0x0028},     {0x3E, 0x0128},     {0x4C, 0x1307},
    {0x4D, 0x0100},     {0x4B, 0x1300},     {0x4D, 0x0101},     {0x4E, 0x0F4F},
    {0x00, 0x0118},
};
// clang-format on

constexpr ChipWrite RESET[] = {{LINK_RESET, 0xFF20}, {LINK_RESET, 0xFF3E}, {LINK_RESET, 0xFF3F}, {LINK_RESET, 0xFF21}};

/// Makes the chip take new NCO, mixer and gain settings.
constexpr ChipWrite SYNC_STROBE[] = {{SYNC, 0x9980}, {SYNC, 0x9982}, {SYNC, 0x9980}};

// Scales the frequency, as a fraction of the DAC clock, by 2^48 and spreads the word over three
// registers from `first` upwards. For 100 MHz the fraction is 0.04 and the word 0x0A3D70A3D70A, so
// the registers get 0xD70A, 0x70A3 and 0x0A3D. The caller must send SYNC_STROBE afterwards.
TDevStatusEm writeNcoFrequency(int card, DacRegister first, s64 hertz) {
    const u64 word = toInteger<u64>(static_cast<double>(hertz) / DAC_CLOCK * 0x1p48);
    TDevStatusEm status = DEV_NO_ERR;
    for (u32 part = 0; part < 3; ++part)
        status |= DAC.write(card, first + part, static_cast<u16>(word >> (16 * part)));
    return status;
}

// Strobes only when the mixer comes on; going back to the direct path is the DATA_PATH write
// alone.
TDevStatusEm selectMixer(int card, bool on) {
    TDevStatusEm status = DAC.write(card, DATA_PATH, on ? PATH_MIXER : PATH_DIRECT);
    if (on)
        status |= DAC.writeAll(card, SYNC_STROBE);
    return status;
}

} // namespace

TDevStatusEm Fun_DacWrite(int card, u32 address, u32 data) {
    return DAC.write(card, address, data);
}

TDevStatusEm Fun_DacRead(int card, u32 address, u32& data) {
    return DAC.read(card, address, data);
}

// The order of the table counts, because its last rows write registers such as 0x3C and 0x4D again
// with other values. Afterwards the output is off (bit 0 of 0xA300 is clear), the direct path is
// selected and the constant source is off.
TDevStatusEm Devperi_InitDac(int card) {
    return DAC.writeAll(card, START_UP);
}

TDevStatusEm Devperi_ResetDac(int card) {
    return DAC.writeAll(card, RESET);
}

TDevStatusEm Devperi_SetDacOutputEn(int card, bool on) {
    return DAC.write(card, OUTPUT, OUTPUT_OFF | u32{on});
}

TDevStatusEm Devperi_SetDacIQEn(int card, bool on) {
    return selectMixer(card, on);
}

TDevStatusEm Devperi_SetDacQMCgain(int card, u16 gainA, u16 gainB) {
    TDevStatusEm status = DAC.write(card, QMC_GAIN_A, gainA);
    // Gain B goes through an 11-bit field; the start-up value 0x0400 fits in it.
    status |= DAC.write(card, QMC_GAIN_B, TDevDacQMCgainUnion::qmc_gainb.holding(gainB));
    return status |= DAC.writeAll(card, SYNC_STROBE);
}

// Selects the constant as the source before the mixer starts: CONSTANT_ENABLE gets 5 for on and 4
// for off. Off also returns DATA_PATH to the direct path, even if Devperi_SetDacIQEn had turned
// the mixer on.
TDevStatusEm Devperi_SetDacNcoEn(int card, bool on) {
    TDevStatusEm status = DAC.write(
        card, CONSTANT_ENABLE, TDevDacSifdacEnUnion::always_set.mask() | TDevDacSifdacEnUnion::sifdac_ena.holding(on));
    return status |= selectMixer(card, on);
}

TDevStatusEm Devperi_SetConstantValue(int card, u16 value) {
    return DAC.write(card, CONSTANT_VALUE, value);
}

// Sets the AB frequency and zeroes its phase, but leaves the mixer as it is.
TDevStatusEm Devperi_SetNcoFreq(int card, s64 hertz) {
    TDevStatusEm status = writeNcoFrequency(card, NCO_FREQUENCY_AB, hertz);
    status |= DAC.write(card, NCO_PHASE_AB, 0);
    return status |= DAC.writeAll(card, SYNC_STROBE);
}

// Sends each setting twice, then strobes once for all of them. DATA_PATH stays at the test value
// until selectMixer or Devperi_InitDac writes it again.
TDevStatusEm Devperi_initNcoOutp(int card) {
    TDevStatusEm status = DEV_NO_ERR;
    const auto twice = [&status](auto write) {
        status |= write();
        status |= write();
    };
    twice([card] { return DAC.write(card, DATA_PATH, PATH_NCO_TEST); });
    twice([card] { return writeNcoFrequency(card, NCO_FREQUENCY_AB, NCO_TEST_FREQUENCY); });
    twice([card] { return writeNcoFrequency(card, NCO_FREQUENCY_CD, 0); });
    twice([card] { return DAC.write(card, NCO_PHASE_AB, 0); });
    twice([card] { return DAC.write(card, NCO_PHASE_CD, 0); });
    return status |= DAC.writeAll(card, SYNC_STROBE);
}
