/*
 * Turns an offset voltage into a 16-bit code, linearly between the ends of the chosen range, and
 * sends it with the channel number in one control word that a write-enable bit strobes.
 */
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_dac8560.h"

#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"
#include "include/type/numeric.h"

namespace {

struct TDevDacCtrldacUnion {
    static constexpr Field ctrldac_data{0, 16}, ctrldac_addr{16, 4}, ctrldac_wren{31};
};

/// In 1e-7 V.
struct OffsetRange {
    double lowest;
    double span;
};
constexpr OffsetRange LOW_RANGE{-24'840'000, 46'575'000};
constexpr OffsetRange HIGH_RANGE{-167'670'000, 314'380'000};
constexpr double HIGHEST_CODE = 0xFFFF;

} // namespace

TDevStatusEm DevPeri_SetOuptOffset(int card, int chan, s64 offset, bool highRange) {
    // Offset 0 in the low range gives 24,840,000 / 46,575,000 * 65535 = 34952, or 0x8888.
    const OffsetRange& range = highRange ? HIGH_RANGE : LOW_RANGE;
    return DevPeri_SetOffsetDac(
        card, chan, toInteger<u16>((static_cast<double>(offset) - range.lowest) / range.span * HIGHEST_CODE));
}

TDevStatusEm DevPeri_SetOffsetDac(int card, int chan, s64 code) {
    using Word = TDevDacCtrldacUnion;
    // Channel 1 with code 0x8888 gives 0x00018888, and 0x80018888 with the write-enable bit.
    const u32 word = Word::ctrldac_addr.holding(chan) | Word::ctrldac_data.holding(code);
    TDevStatusEm status = DevCmu_WriteReg(card, CARD_PERIPHERALS.ctrldac, 0);
    return status |= strobeRegister(card, CARD_PERIPHERALS.ctrldac, word | Word::ctrldac_wren.mask(), word);
}
