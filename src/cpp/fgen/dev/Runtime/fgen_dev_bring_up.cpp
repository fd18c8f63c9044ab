// Brings the boards up and logs their self-tests.
#include "fgen/dev/Runtime/fgen_dev.h"

#include "fgen/dev/Mapped/Awg/dev_awg.h"
#include "fgen/dev/Mapped/Calibration/ddr_calibration.h"
#include "fgen/dev/Mapped/Calibration/ppu_calibration.h"
#include "fgen/dev/Mapped/Jesd/dev_jesd.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_dac38j82.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_kavel.h"
#include "fgen/dev/Mapped/Socu/dev_socu.h"
#include "fgen/dev/Mapped/SysCtrl/dev_sysctrl.h"
#include "fgen/dev/Mapped/Wgu/dev_wgu.h"
#include "fgen/dev/Runtime/facade_state.h"
#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "platform/log.h"
#include "platform/pause.h"

#include <utility>

namespace {

constexpr int CHANNELS[] = {DEV_CH1, DEV_CH2};

constexpr u32 FREQ_CALI_PWM_PERIOD = 7000; ///< the pulse is as long
constexpr u32 AWG_TRIGGER_DELAY = 3160;
constexpr u32 AWG_JUMP_DELAY = 3000;
constexpr u32 WGU_TRIGGER_SYNC_TIME = 24;
constexpr u32 SOCU_TRIGGER_DELAY = 30;
constexpr int DEFAULT_TRIGGER_LEVEL = 0xE2DE;

constexpr int CARRY_POLLS = 1000;
constexpr int CARRY_POLL_MILLISECONDS = 10;
constexpr u32 CARRY_STARTED = TDevSocuCarryCaliUnion::carry_cali_start.mask();
constexpr u32 CARRY_DONE = TDevSocuCarryCaliUnion::carry_cali_done.mask();

bool m_bInitDoneFlag = false;

/// It runs while the cards are brought up. The sync unit's copies of the two registers stay 0.
void startCarryCalibration() {
    DevCmu_WriteReg(DEV_CARDX, gu32SocuRegAddrTable.mode_sel, SOCU_MEASURE);
    DevCmu_WriteReg(DEV_CARDX, gu32SocuRegAddrTable.carry_cali, CARRY_STARTED);
}

void awaitCarryCalibration() {
    for (int poll = 0; poll < CARRY_POLLS; ++poll) {
        if ((readRegister(DEV_CARDX, gu32SocuRegAddrTable.carry_cali) & CARRY_DONE) != 0) {
            LOG("进位链校准成功，此处等待时间为：%dms\n", poll * CARRY_POLL_MILLISECONDS);
            return;
        }
        platform::pauseMicroseconds(CARRY_POLL_MILLISECONDS * platform::MILLISECOND);
    }
}

void powerUp(int card) {
    Dev_SetPllUnlockClear();
    DevSysctrl_InitCardMask(card);
    DevSysCtrl_SetPowerFlag(card, true);
    for (const int chan : CHANNELS)
        DevWgu_SetPowerFlag(card, chan, true);
    DevSysCtrl_ResetPllUnlockCnt(card);
}

void startDac(int card) {
    Devperi_InitDac(card);
    DevJesd_InitSerdes(card);
    Devperi_ResetDac(card);
    DevPeri_SetDacSyncEn(card, true);
    Devperi_SetDacOutputEn(card, true);
    DevPeri_SetDacSyncEn(card, false);
}

void startFrontEnds(int card) {
    for (const int chan : CHANNELS)
        DevPeri_KavelAfeInit(card, chan);
    for (const int chan : CHANNELS)
        DevPeri_KavelPaInit(card, chan);
}

void startChannel(int card, int chan) {
    writeAmplitudePair(card, chan, CARRIER_ONLY);
    DevAwg_SetAwgTrigDlyTime(card, chan, AWG_TRIGGER_DELAY);
    DevAwg_SetAwgJumpDlyTime(card, chan, AWG_JUMP_DELAY);
    Dev_SetStateClr(card, chan);
    DevWgu_SetWguTrigSyncTime(card, chan, WGU_TRIGGER_SYNC_TIME);
    DevPeri_SetXadcPwmDuty(card, chan, channelStates[card][chan].m_f64XadcPwmDuty);
}

const char* verdict(bool passed) {
    return passed ? "成功" : "失败";
}

} // namespace

void Dev_FgenInit(int card) {
    DevCmu_Open(card);
    if (!std::exchange(m_bInitDoneFlag, true))
        startCarryCalibration();
    powerUp(card);
    startDac(card);
    startFrontEnds(card);
    DevPeri_SetFreqCaliPwmCtrl(card, true);
    DevPeri_SetFreqCaliPwmDuty(card, FREQ_CALI_PWM_PERIOD, FREQ_CALI_PWM_PERIOD);
    for (const int chan : CHANNELS)
        startChannel(card, chan);
    DevPeri_SetXadcMode(card, XADC_IDLE);
    Dev_FgenTrigLevel(DEFAULT_TRIGGER_LEVEL);
    for (const int chan : CHANNELS)
        DevPeri_SetOpCloseOutSw(card, chan, true);
}

void Dev_MainBoardInit(int cardMask) {
    awaitCarryCalibration();
    DevSocu_SetSocuModeSel(SOCU_TRIGGER);
    DevSocu_SetTrigDlyTime(SOCU_TRIGGER_DELAY);
    DevSocu_SetTimerStart(false);
    DevSocu_SetTimerStart(true);
    for (int card = DEV_CARD1; card <= DEV_CARD4; ++card)
        if ((cardMask & cardBit(card)) != 0)
            Dev_FgenSelbtest(card);
}

void Dev_FgenSelbtest(int card) {
    Dev_FgenMainboardSelbtest(card);
    Dev_FgenSubcardSelbtest(card);
}

void Dev_FgenMainboardSelbtest(int card) {
    u32 data = 0;
    u32 command = 0;
    u32 carry = 0;
    Dev_MainPpuSelbtest(card, data, command);
    Dev_PpuCarrySelbtest(carry);
}

void Dev_FgenSubcardSelbtest(int card) {
    u32 ddr = 0;
    Dev_SubcardPpuSelbtest(card);
    Dev_DdrCaliSelbtest(card, ddr);
}

void Dev_MainPpuSelbtest(int card, u32& dataStatus, u32& cmdStatus) {
    const auto statusOf = [card](u32 block) {
        return readRegister(DEV_CARDX, LinkRegisters{isSubCard(card) ? block : 0}.status);
    };
    dataStatus = statusOf(mainDataLink(card));
    cmdStatus = statusOf(mainCommandLink(card));
    LOG("主板的通道%d: PPU数据通道校准%s\n", card, verdict(dataStatus == LINK_CALIBRATED));
}

void Dev_PpuCarrySelbtest(u32& carryStatus) {
    carryStatus = readRegister(DEV_CARDX, gu32SocuRegAddrTable.carry_cali);
    if (carryStatus == (CARRY_STARTED | CARRY_DONE)) {
        LOG("进位链校准成功\n");
        return;
    }
    DevCmu_WriteReg(DEV_CARDX, gu32SocuRegAddrTable.carry_cali_failed, 1);
    if (carryStatus == CARRY_STARTED)
        LOG("进位链校准使能已打开, 但是校准失败\n");
    else
        LOG("进位链校准未启动\n");
}

void Dev_SubcardPpuSelbtest(int card) {
    const u32 dataStatus = readRegister(card, LinkRegisters{CARD_DATA_LINK}.status);
    readRegister(card, LinkRegisters{CARD_COMMAND_LINK}.status);
    LOG("子卡%d: PPU数据通道校准%s\n", card, verdict(dataStatus == LINK_CALIBRATED));
}

void Dev_DdrCaliSelbtest(int card, u32& ddrCalStatus) {
    readField(card, gu32AwgRegAddrTable[DEV_CH1].calib_tap_set, TDevAwgCalibTapSetUnion::init_calib_complete,
              ddrCalStatus);
    LOG("子卡%d: DDR校准%s\n", card, verdict(ddrCalStatus != 0));
}
