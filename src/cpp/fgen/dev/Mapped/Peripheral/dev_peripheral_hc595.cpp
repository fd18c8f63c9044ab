/*
 * Sets a channel's gain bit in a register that both channels share, hence the shadow that keeps
 * the other bit, and then pulses bit 31.
 */
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_hc595.h"

#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"

namespace {

struct TDevAfeHc595CtrlUnion {
    static constexpr PerChannel<Field> serio_gain1{{3}, {4}};
    static constexpr Field hc595_wen{31};
};

ShadowRegister gU32InoutAfeHc595Ctrl(CARD_PERIPHERALS.hc595_ctrl);

} // namespace

TDevStatusEm DevPeri_SetAMP595Gain(int card, int chan, bool on) {
    return gU32InoutAfeHc595Ctrl(card)
        .set(TDevAfeHc595CtrlUnion::serio_gain1[chan], on)
        .pulse(TDevAfeHc595CtrlUnion::hc595_wen);
}
