/*
 * Reads the identity and health of both kinds of board, and drives the main board's card mask,
 * reference DAC and threshold chip as well as the sub-cards' power flag and clock chip. The MAIN
 * and SUB tables hold separate register layouts, so a function's table has to match the kind of
 * board that its card argument names. The card mask is the one register remembered between calls.
 * Chips behind a register are loaded in steps, with the data in place before the strobe or valid
 * bit.
 */
#include "fgen/dev/Mapped/SysCtrl/dev_sysctrl.h"

#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"

namespace {

constexpr const auto& MAIN = m_stMbuSysRegAddrTable;
constexpr const auto& SUB = m_stSubSysRegAddrTable;

/// A set bit makes the main board ignore that card's link.
struct TDevCardMaskUnion {
    static constexpr Field cards[DEV_CARD_COUNT] = {{0}, {1}, {2}, {3}};
};
constexpr u32 ALL_CARDS_MASKED = 0xF;
// Starting with all four bits set keeps the other cards masked when the first one is released.
// After cards 0 and 2 have been released the mask is 0xA.
ShadowRegister m_unCardMask(MAIN.ppu_ready_mask, ALL_CARDS_MASKED);

constexpr Field fpga_temp{0, 12}, fpga_vint{16, 12};
// The counters and their clear bit share one register, so a read must pick out its fields.
constexpr Field pll1_ld1_fall_cnt{0, 8}, pll1_ld2_fall_cnt{8, 8}, pll_unlock_cnt_clear_cfg{31};
constexpr Field ad5312_data{2, 10}, ad5312_dac_sel{15};
// ostrel_always_set covers the top two bits of ostrel_wdata, so those bits of the data have no
// effect: 0x0123 goes out as 0xC123.
constexpr Field ostrel_addr{0, 7}, ostrel_wdata{0, 16}, ostrel_always_set{14, 2};
constexpr Field write_dat{0, 24}, write_vld{25};
constexpr Field LOWEST_BIT{0};

/// The FPGA's monitor has 12 bits over these spans.
TDevStatusEm readVintTemp(int card, u32 address, double& vint, double& temperature) {
    constexpr double CODES = 4096;
    constexpr double KELVIN_SPAN = 503.975;
    constexpr double VOLT_SPAN = 3;
    constexpr double ZERO_CELSIUS = 273.15;

    u32 word = 0;
    const TDevStatusEm status = DevCmu_ReadReg(card, address, word);
    // Code 2400 gives 2400 * 503.975 / 4096 - 273.15, about 22.1 °C, and a voltage code of 1280
    // gives 0.9375 V. If a failed read leaves the word at 0, the results are -273.15 °C and 0 V,
    // so check the status first.
    temperature = fpga_temp.from(word) * KELVIN_SPAN / CODES - ZERO_CELSIUS;
    vint = fpga_vint.from(word) / CODES * VOLT_SPAN;
    return status;
}

// The code starts at bit 2 and bit 15 picks the channel: code 512 for channel B makes 0x800 |
// 0x8000 = 0x8800. The strobe must come second, or it would load the previous word.
TDevStatusEm loadReferenceDac(bool dacB, int code) {
    TDevStatusEm status =
        DevCmu_WriteReg(DEV_CARDX, MAIN.ad5312_data_cfg, ad5312_data.holding(code) | ad5312_dac_sel.holding(dacB));
    return status |= strobeRegister(DEV_CARDX, MAIN.ad5312_en_cfg, 1);
}

} // namespace

TDevStatusEm DevSysctrl_OstrelWriteData(int address, int data) {
    TDevStatusEm status = DevCmu_WriteReg(DEV_CARDX, MAIN.ostrel_rw_cfg, 0);
    // The valid bit is lowered before the address and data change and raised after them. It stays
    // at 1 until the next call, so without this step a later write would produce no new 0-to-1
    // edge.
    status |= DevCmu_WriteReg(DEV_CARDX, MAIN.ostrel_wvld_cfg, 0);
    status |= DevCmu_WriteReg(DEV_CARDX, MAIN.ostrel_addr_cfg, ostrel_addr.holding(address));
    status |= DevCmu_WriteReg(DEV_CARDX, MAIN.ostrel_wdata_cfg, ostrel_wdata.holding(data) | ostrel_always_set.mask());
    return status |= DevCmu_WriteReg(DEV_CARDX, MAIN.ostrel_wvld_cfg, 1);
}

TDevStatusEm DevSysctrl_FreqCali(int codeA, int codeB) {
    TDevStatusEm status = loadReferenceDac(false, codeA);
    return status |= loadReferenceDac(true, codeB);
}

TDevStatusEm DevSysctrl_InitCardMask(int card) {
    Shadow mask = m_unCardMask(DEV_CARDX);
    // The check guards the index into cards[]. For any other card number the mask is written
    // unchanged.
    if (isSubCard(card))
        mask.set(TDevCardMaskUnion::cards[card], 0);
    return mask.write();
}

TDevStatusEm DevSysctrl_MbuUnlockCntClear() {
    return strobeRegister(DEV_CARDX, MAIN.pll_unlock_cnt_cfg, pll_unlock_cnt_clear_cfg.mask());
}

TDevStatusEm DevSysctrl_MbuUnlockCntRead(u32& pll_ld1_unlock_cnt, u32& pll_ld2_unlock_cnt) {
    u32 word = 0;
    const TDevStatusEm status = DevCmu_ReadReg(DEV_CARDX, MAIN.pll_unlock_cnt_cfg, word);
    pll_ld1_unlock_cnt = pll1_ld1_fall_cnt.from(word);
    pll_ld2_unlock_cnt = pll1_ld2_fall_cnt.from(word);
    return status;
}

TDevStatusEm DevSysCtrl_GetFpgaMbuVersion0(int card, u32& version) {
    return DevCmu_ReadReg(card, MAIN.fpga_version0, version);
}

TDevStatusEm DevSysCtrl_GetFpgaMbuVersion1(int card, u32& version) {
    return DevCmu_ReadReg(card, MAIN.fpga_version1, version);
}

TDevStatusEm DevSysCtrl_GetFpgaMbuCardID(int card, u32& id) {
    return DevCmu_ReadReg(card, MAIN.fpga_card_id, id);
}

TDevStatusEm DevSysCtrl_GetHwMbuVersion(int card, u32& version) {
    return DevCmu_ReadReg(card, MAIN.hw_version, version);
}

// The card is ignored because this register belongs to the shared sync unit. The caller gets the
// raw word, with the start bit at 0 and the done bit at 1.
TDevStatusEm DevSysCtrl_GetFpgaMbuCarryState(int /*card*/, u32& state) {
    return DevCmu_ReadReg(DEV_CARDX, gu32SocuRegAddrTable.carry_cali, state);
}

TDevStatusEm DevSysCtrl_GetFpgaMbuVintTemp(int card, double& vint, double& temperature) {
    return readVintTemp(card, MAIN.fpga_vint_temp, vint, temperature);
}

TDevStatusEm DevSysCtrl_GetFpgaSubVersion0(int card, u32& version) {
    return DevCmu_ReadReg(card, SUB.fpga_version0, version);
}

TDevStatusEm DevSysCtrl_GetFpgaSubVersion1(int card, u32& version) {
    return DevCmu_ReadReg(card, SUB.fpga_version1, version);
}

TDevStatusEm DevSysCtrl_GetFpgaSubCardID(int card, u32& id) {
    return DevCmu_ReadReg(card, SUB.fpga_card_id, id);
}

TDevStatusEm DevSysCtrl_GetHwSubVersion(int card, u32& version) {
    return DevCmu_ReadReg(card, SUB.hw_version, version);
}

TDevStatusEm DevSysCtrl_GetHwSubDDRState(int card, u32& state) {
    return readField(card, SUB.fpga_status, LOWEST_BIT, state);
}

TDevStatusEm DevSysCtrl_GetFpgaSubVintTemp(int card, double& vint, double& temperature) {
    return readVintTemp(card, SUB.fpga_vint_temp, vint, temperature);
}

TDevStatusEm DevSysCtrl_GetFpgaDna(int card, u64& dna) {
    return readRegisterPair(card, SUB.fpga_dna_l, SUB.fpga_dna_h, dna);
}

TDevStatusEm DevSysCtrl_SetPowerFlag(int card, bool on) {
    return DevCmu_WriteReg(card, SUB.power_flag, on);
}

TDevStatusEm DevSysCtrl_GetPllUnlockCnt(int card, u32& count) {
    return DevCmu_ReadReg(card, SUB.pll_unlock_cnt, count);
}

TDevStatusEm DevSysCtrl_ResetPllUnlockCnt(int card) {
    // Puts the reset at 0 first, so that the strobe starts from a known level.
    TDevStatusEm status = DevCmu_WriteReg(card, SUB.pll_unlock_rst, 0);
    return status |= strobeRegister(card, SUB.pll_unlock_rst, 1);
}

TDevStatusEm Dev_WriteLmkSPI(int card, u32 data) {
    const u32 word = write_dat.holding(data);
    // The data is in both words and only bit 25 differs, so it holds still while the valid bit
    // changes: 0x123456 gives 0x2123456 and 0x0123456.
    return strobeRegister(card, SUB.lmk_tx, word | write_vld.mask(), word);
}
