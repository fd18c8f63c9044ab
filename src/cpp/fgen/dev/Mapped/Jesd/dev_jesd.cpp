#include "fgen/dev/Mapped/Jesd/dev_jesd.h"

#include "fgen/dev/Mapped/Peripheral/bridge.h"
#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"
#include "include/type/numeric.h"

namespace {

constexpr Bridge linkBridge(u32 addressRegister, u32 dataRegister) {
    return {.addressRegister = addressRegister,
            .dataRegister = dataRegister,
            .addressField = {0, 12},
            .dataField = {0, 32}};
}

constexpr Bridge LINKS[] = {linkBridge(CARD_PERIPHERALS.link0_addr, CARD_PERIPHERALS.link0_wdata),
                            linkBridge(CARD_PERIPHERALS.link1_addr, CARD_PERIPHERALS.link1_wdata)};

// A link is set up in this order: framing, the numbers of its lanes, the rest, whose last word starts it.
constexpr ChipWrite LINK_FRAMING[] = {{0x008, 1}, {0x00C, 0},    {0x010, 0},    {0x014, 3}, {0x018, 0},
                                      {0x020, 0}, {0x024, 0x13}, {0x028, 0x0F}, {0x02C, 1}};
constexpr u32 LANE_NUMBER_REGISTERS[] = {0x400, 0x404, 0x408, 0x40C};
constexpr ChipWrite LINK_START[] = {{0x80C, 0}, {0x810, 0x000F0F01}, {0x814, 0x00010000}, {0x818, 0}, {0x004, 1}};

struct TDevJesdChannelModeUnion {
    static constexpr PerChannel<Field> channel_mode{{0, 3}, {16, 3}};
};
struct TDevJesdChannelIdleValue {
    static constexpr PerChannel<Field> idle_value{{0, 16}, {16, 16}};
};

ShadowRegister m_unSourceJesdChannelMode(CARD_PERIPHERALS.channel_mode);
ShadowRegister m_unSourceJesdIdleValue(CARD_PERIPHERALS.channel_idle_value);

constexpr double AMPLITUDE_FULL_SCALE = 100'000;
constexpr double COEFFICIENT_FULL_SCALE = 0xFFFF;

} // namespace

TDevStatusEm DevSourceJesd_JesdWrite(int card, int link, u32 address, u32 data) {
    return LINKS[link != 0].write(card, address, data);
}

TDevStatusEm DevJesd_InitSerdes(int card) {
    TDevStatusEm status = DEV_NO_ERR;
    u32 lane = 0;
    for (const Bridge& link : LINKS) {
        status |= link.writeAll(card, LINK_FRAMING);
        for (const u32 address : LANE_NUMBER_REGISTERS)
            status |= link.write(card, address, lane++);
        status |= link.writeAll(card, LINK_START);
    }
    return status;
}

TDevStatusEm DevJesd_SetChanOutputMode(int card, int chan, int mode) {
    return m_unSourceJesdChannelMode(card).write(TDevJesdChannelModeUnion::channel_mode[chan], mode);
}

TDevStatusEm DevJesd_SetFpgaAmpl(int card, int chan, s64 coefficient) {
    const u32 word = toInteger<u32>(static_cast<double>(coefficient) / AMPLITUDE_FULL_SCALE * COEFFICIENT_FULL_SCALE);
    return DevCmu_WriteReg(card, gu32PeripheralRegAddrTable[chan].fpga_ampl_coef, word);
}

TDevStatusEm DevJesd_SetLimitLinkEn(int card, int chan, bool on) {
    return DevCmu_WriteReg(card, gu32PeripheralRegAddrTable[chan].limit_link_en, on);
}

TDevStatusEm DevJesd_SetIdleValue(int card, int chan, int value) {
    return m_unSourceJesdIdleValue(card).write(TDevJesdChannelIdleValue::idle_value[chan], value);
}
