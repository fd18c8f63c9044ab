#include "fgen/dev/Mapped/Peripheral/dev_peripheral.h"

#include "fgen/dev/Mapped/Peripheral/bridge.h"
#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "include/type/numeric.h"

namespace {

constexpr const auto& PERIPHERALS = CARD_PERIPHERALS;
constexpr Bridge OSTREL{PERIPHERALS.ostrel_addr, PERIPHERALS.ostrel_data};

struct TDevBoardStateUnion {
    static constexpr PerChannel<Field> afe_ot{{0}, {16}}, afe_ovph{{2}, {18}}, afe_state_clr{{3}, {19}};
};
struct TDevOutputSwCtrlUnion {
    static constexpr PerChannel<Field> outsw_en{{0}, {1}};
};
struct TDevAfeOpCloseOutSwUnion {
    static constexpr PerChannel<Field> op_close_outsw{{1}, {0}}; ///< the first channel has the upper bit
};
struct TDevXadcCtrlUnion {
    static constexpr Field xadc_duty_wen{0};
    static constexpr PerChannel<Field> xadc_duty{{1, 12}, {13, 12}};
};
struct TDevXadcDataUnion {
    static constexpr PerChannel<Field> xadc_data{{0, 12}, {16, 12}}; ///< two's complement
};
struct TXadcModeUnion {
    static constexpr Field xadc_test_open{12}, xadc_test_close{13};
};
struct TDevAfgSyncDlyTapUnion {
    static constexpr Field sync_204B_dly_tap{0, 8}, sync_rear_dly_tap{8, 8}, sync_glob_dly_tap{16, 15};
    static constexpr Field sync_dly_tap_en{31};
};
struct TDevPwmDutyUnion {
    static constexpr Field pwm_period{0, 16}, pwm_pwidth{16, 16};
};

using SyncCtrl = TDevXadcSyncCtrlUnion;
using SyncTaps = TDevAfgSyncDlyTapUnion;

ShadowRegister u32BoardState(PERIPHERALS.board_state);
ShadowRegister m_u32OutputSwCtrl(PERIPHERALS.output_ctrl);
ShadowRegister gbEnOpCloseOutSw(PERIPHERALS.op_close_outsw);
ShadowRegister gU32InoutXadcCtrl(PERIPHERALS.xadc_ctrl);
ShadowRegister gU32InoutXadcSyncCtrl(PERIPHERALS.sync_ctrl, SyncCtrl::INITIAL);
ShadowRegister g_u32AfgSyncDlyTap(PERIPHERALS.sync_dly_tap);

constexpr s32 XADC_CODES = 1 << 12; ///< of a sample and of the offset duty

u32 pwmWord(u32 period, u32 width) {
    return TDevPwmDutyUnion::pwm_period.holding(period) | TDevPwmDutyUnion::pwm_pwidth.holding(width);
}

TDevStatusEm writeSyncTap(int card, Field field, u32 tap) {
    return g_u32AfgSyncDlyTap(card).set(SyncTaps::sync_dly_tap_en, 1).write(field, tap);
}

bool isChannel(int chan) {
    return chan == DEV_CH1 || chan == DEV_CH2;
}

} // namespace

TDevStatusEm DevPeri_SetOuptEn(int card, int chan, bool on) {
    return m_u32OutputSwCtrl(card).write(TDevOutputSwCtrlUnion::outsw_en[chan], on);
}

TDevStatusEm DevPeri_SetOuptSwCtrl(int card, bool on) {
    return DevCmu_WriteReg(card, PERIPHERALS.output_prot, on);
}

TDevStatusEm DevPeri_SetOpCloseOutSw(int card, int chan, bool on) {
    return gbEnOpCloseOutSw(card).write(TDevAfeOpCloseOutSwUnion::op_close_outsw[chan], on);
}

TDevStatusEm DevPeri_GetOxpState(int card, int chan, bool& overTemperature, bool& overVoltage) {
    Shadow state = u32BoardState(card);
    const TDevStatusEm status = state.load();
    overTemperature = state.get(TDevBoardStateUnion::afe_ot[chan]) != 0;
    overVoltage = state.get(TDevBoardStateUnion::afe_ovph[chan]) != 0;
    return status;
}

TDevStatusEm DevPeri_SetStateClr(int card, int chan) {
    return u32BoardState(card).pulse(TDevBoardStateUnion::afe_state_clr[chan]);
}

TDevStatusEm DevPeri_SetOtPwm(int card, int chan, u32 period, u32 width) {
    return DevCmu_WriteReg(card, gu32PeripheralRegAddrTable[chan].ot_pwm, pwmWord(period, width));
}

TDevStatusEm DevPeri_SetXadcMode(int card, int mode) {
    return DevCmu_WriteReg(card, PERIPHERALS.xadc_test,
                           TXadcModeUnion::xadc_test_close.holding(mode == XADC_MODULATING) |
                               TXadcModeUnion::xadc_test_open.holding(mode == XADC_IDLE));
}

TDevStatusEm DevPeri_SetXadcPwmDuty(int card, int chan, double percent) {
    const u32 code = toInteger<u32>(percent / 100 * (XADC_CODES - 1));
    return gU32InoutXadcCtrl(card)
        .set(TDevXadcCtrlUnion::xadc_duty[chan], code)
        .pulse(TDevXadcCtrlUnion::xadc_duty_wen);
}

TDevStatusEm DevPeri_GetXadcData(int card, int chan, s32& sample) {
    u32 bits = 0;
    const TDevStatusEm status = readField(card, PERIPHERALS.xadc_data, TDevXadcDataUnion::xadc_data[chan], bits);
    const auto code = static_cast<s32>(bits);
    sample = code < XADC_CODES / 2 ? code : code - XADC_CODES;
    return status;
}

TDevStatusEm DevPeri_SetExtSyncOutEn(int card, int chan, bool on) {
    if (!isChannel(chan))
        return DEV_NO_ERR;
    Shadow routing = gU32InoutXadcSyncCtrl(card);
    if (on)
        routing.set(SyncCtrl::ext_trig_en[chan], 0)
            .set(SyncCtrl::syncin_en[chan], 1)
            .set(SyncCtrl::xadc_mod_en[chan], 1);
    return routing.write(SyncCtrl::syncout_en[chan], on);
}

TDevStatusEm DevPeri_SetKavelSyncEn(int card, int chan, bool on) {
    return isChannel(chan) ? gU32InoutXadcSyncCtrl(card).write(SyncCtrl::intsync_en[chan], on) : DEV_NO_ERR;
}

TDevStatusEm DevPeri_SetChannelCailSyncEn(int card, int chan, bool on) {
    return gU32InoutXadcSyncCtrl(card).set(SyncCtrl::channel_cail_sel, chan).write(SyncCtrl::channel_cail_en, on);
}

TDevStatusEm DevPeri_RewriteSyncRouting(int card) {
    return gU32InoutXadcSyncCtrl(card).write();
}

TDevStatusEm DevPeri_SetSyncGlobDlyTap(int card, u32 tap) {
    return writeSyncTap(card, SyncTaps::sync_glob_dly_tap, tap);
}

TDevStatusEm DevPeri_SetSyncRearDlyTap(int card, u32 tap) {
    return writeSyncTap(card, SyncTaps::sync_rear_dly_tap, tap);
}

TDevStatusEm DevPeri_SetSync204BDlyTap(int card, u32 tap) {
    return writeSyncTap(card, SyncTaps::sync_204B_dly_tap, tap);
}

TDevStatusEm DevPeri_SetSyncDlyTapEn(int card) {
    return g_u32AfgSyncDlyTap(card).write(SyncTaps::sync_dly_tap_en, 0);
}

TDevStatusEm DevPeri_SetDacSyncEn(int card, bool request) {
    return DevCmu_WriteReg(card, PERIPHERALS.lmk04826_req, request);
}

TDevStatusEm DevPeri_SetRefClkDir(int card, int direction) {
    return DevCmu_WriteReg(card, PERIPHERALS.refclk_ctrl, static_cast<u32>(direction));
}

TDevStatusEm DevPeri_SetFreqCaliPwmCtrl(int card, bool on) {
    return DevCmu_WriteReg(card, PERIPHERALS.pwm_ctrl, on);
}

TDevStatusEm DevPeri_SetFreqCaliPwmDuty(int card, u32 period, u32 width) {
    return DevCmu_WriteReg(card, PERIPHERALS.pwm_duty, pwmWord(period, width));
}

TDevStatusEm DevPeri_OstrelWrite(int card, u32 address, u32 data) {
    return OSTREL.write(card, address, data);
}

TDevStatusEm DevPeri_OstrelRead(int card, u32 address, u32& data) {
    return OSTREL.read(card, address, data);
}
