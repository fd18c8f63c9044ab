/*
 * Controls the single sync and trigger unit through DEV_CARDX, which is why no function here takes
 * a card. Registers whose fields have separate setters go through file-level shadows, and the
 * others are written or strobed directly. Delay averaging and carry calibration are started, reset
 * and polled by separate calls; nothing here waits for a result, so the caller does the polling.
 */
#include "fgen/dev/Mapped/Socu/dev_socu.h"

#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"

namespace {

constexpr const auto& SOCU = gu32SocuRegAddrTable;

struct TDevSocuAuxOutUnion {
    static constexpr Field aux_out_ctrl{0, 2}, single_trigger_vld{2};
};

// These fields sit in different registers, so their equal bit positions do not clash.
constexpr Field avg_time_vld{0}, avg_iter_cnt{0, 8}, delay_time{0, 8}, multi_channel_dds_rst{2};
constexpr Field manual_trig{0}, ext_trigger_mode{0}, trig_periode{0, 16}, ext_trig_level{0};

constexpr u32 TRIG_DELAY_COUNTS = 8; ///< of delay_time in a unit of the caller
constexpr u32 AVG_TIMER_WEIGHT = 32; ///< a count of trig_arise_timer_avg in counts of sync_dly_time

// Two functions use soft_reset, and two others use mode_sel. They must share one shadow per
// register, or a change to one field could undo the other.
ShadowRegister m_unSoftRst(SOCU.soft_reset);
ShadowRegister m_unModeSel(SOCU.mode_sel);
ShadowRegister m_unCarryCali(SOCU.carry_cali);
ShadowRegister m_unAuxOut(SOCU.aux_out);

} // namespace

TDevStatusEm DevSocu_SetSoftReset() {
    return m_unSoftRst(DEV_CARDX).pulse(TDevSocuResetUnion::soft_reset);
}

TDevStatusEm DevSocu_SetSocuModeSel(u32 mode) {
    return m_unModeSel(DEV_CARDX).write(TDevSocuModeSelUnion::socu_mode_sel, mode);
}

TDevStatusEm DevSocu_SetTimerStart(bool start) {
    return DevCmu_WriteReg(DEV_CARDX, SOCU.timer_start, start);
}

TDevStatusEm DevSocu_SetMultiChSync() {
    return strobeRegister(DEV_CARDX, SOCU.multi_ch_sync, multi_channel_dds_rst.mask());
}

TDevStatusEm DevSocu_SetManuTrig() {
    return strobeRegister(DEV_CARDX, SOCU.manu_trig, manual_trig.mask());
}

TDevStatusEm DevSocu_SetTrigDlyTime(u32 time) {
    // The field has 8 bits, so the largest time that fits is 31, which gives 248. A time of 32
    // gives 256 and needs a ninth bit.
    return DevCmu_WriteReg(DEV_CARDX, SOCU.trig_dly_time, delay_time.holding(time * TRIG_DELAY_COUNTS));
}

TDevStatusEm DevSocu_SetExtTrigMode(u32 mode) {
    return DevCmu_WriteReg(DEV_CARDX, SOCU.ext_trig_mode, ext_trigger_mode.holding(mode));
}

TDevStatusEm DevSysctrl_ExtTriggerLevel(u32& level) {
    return readField(DEV_CARDX, SOCU.ext_trig_level, ext_trig_level, level);
}

TDevStatusEm DevSocu_SetCaliModeSel(u32 mode) {
    return m_unModeSel(DEV_CARDX).write(TDevSocuModeSelUnion::cali_mode_sel, mode);
}

TDevStatusEm DevSocu_SetAvgSoftReset() {
    return m_unSoftRst(DEV_CARDX).pulse(TDevSocuResetUnion::avg_soft_reset);
}

TDevStatusEm DevSocu_GetAvgDlyTime(u32& time) {
    u32 word = 0;
    const TDevStatusEm status = DevCmu_ReadReg(DEV_CARDX, SOCU.avg_time, word);
    // The low half counts in steps of 32 and the high half in single counts: 3 and 5 give 3 * 32 +
    // 5 = 101. The result means something only once DevSocu_GetAvgDlyTimeVld reports true.
    time = TDevSocuAvgTimeUnion::trig_arise_timer_avg.from(word) * AVG_TIMER_WEIGHT +
           TDevSocuAvgTimeUnion::sync_dly_time.from(word);
    return status;
}

TDevStatusEm DevSocu_GetAvgDlyTimeVld(bool& valid) {
    u32 bit = 0;
    const TDevStatusEm status = readField(DEV_CARDX, SOCU.avg_time_vld, avg_time_vld, bit);
    valid = bit != 0;
    return status;
}

TDevStatusEm DevSocu_GetAvgIterCnt(u32& count) {
    return readField(DEV_CARDX, SOCU.avg_iter_cnt, avg_iter_cnt, count);
}

TDevStatusEm DevSocu_SetCarryCaliStart(bool start) {
    return m_unCarryCali(DEV_CARDX).write(TDevSocuCarryCaliUnion::carry_cali_start, start);
}

TDevStatusEm DevSocu_GetCarryCaliDone(bool& done) {
    Shadow carry = m_unCarryCali(DEV_CARDX);
    // The unit itself sets the done bit, so the register has to be loaded before get(), which
    // would otherwise see only the remembered word.
    const TDevStatusEm status = carry.load();
    done = carry.get(TDevSocuCarryCaliUnion::carry_cali_done) != 0;
    return status;
}

TDevStatusEm DevSocu_SetAuxOutMode(u32 mode) {
    return m_unAuxOut(DEV_CARDX).write(TDevSocuAuxOutUnion::aux_out_ctrl, mode);
}

// Shares its shadow with DevSocu_SetAuxOutMode, so that the trigger bit goes out together with the
// chosen mode.
TDevStatusEm DevSocu_SetAuxOutPulse() {
    return m_unAuxOut(DEV_CARDX).pulse(TDevSocuAuxOutUnion::single_trigger_vld);
}

TDevStatusEm DevSocu_SetAuxOutPeriod(u32 period) {
    return DevCmu_WriteReg(DEV_CARDX, SOCU.aux_trig_period, trig_periode.holding(period));
}
