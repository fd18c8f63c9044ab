#include "fgen/dev/Mapped/Calibration/phase_calibration.h"

#include "fgen/dev/Mapped/Peripheral/dev_peripheral.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_dac38j82.h"
#include "fgen/dev/Mapped/Socu/dev_socu.h"
#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "include/type/numeric.h"
#include "platform/log.h"
#include "platform/pause.h"

#include <algorithm>

namespace {

using SlotDelays = std::array<s32, DEV_CARD_COUNT>;

/// What each slot's own wiring adds to the measured delay.
constexpr SlotDelays SLOT_OFFSETS = {0, 933, 1437, 49};
constexpr int FIRST_SLOT_CALI_MODE = 4;
constexpr int AVERAGE_POLLS = 10;
constexpr s64 AVERAGE_POLL_PAUSE = 10 * platform::MILLISECOND;

/// The DAC's delay code for the part of a delay that is less than a coarse step. There is no code 4.
constexpr struct FineDelay {
    s32 below;
    u32 dacCode;
    s32 extraCoarse;
} FINE_DELAYS[] = {{25, 0, 0},  {75, 1, 0},  {125, 2, 0}, {175, 3, 0},
                   {225, 5, 0}, {275, 6, 0}, {550, 7, 0}, {DEV_COARSE_DELAY_STEP, 0, 1}};

struct TDevChannPhaseDelayUnion {
    static constexpr Field coarse_delay{0, 9};
};

// The calibration has copies of its own, and so writes these registers without what the other modules set in them.
ShadowRegister m_unPhaseSoftRst(gu32SocuRegAddrTable.soft_reset);
ShadowRegister m_unPhaseModeSel(gu32SocuRegAddrTable.mode_sel);
ShadowRegister gInt32PhaseWguChannDelay(gu32WguRegAddrTable, &TWguRegAddrTableStru::ch_output_delay);
ShadowRegister gU32PhaseInoutXadcSyncCtrl(CARD_PERIPHERALS.sync_ctrl, TDevXadcSyncCtrlUnion::INITIAL);

SlotDelays s32GlobalTimeDly{};

void logStep(int step) {
    LOG("Phase Cali: STEP %d done\n", step);
}

void setCoarseDelay(int card, int chan, s32 steps) {
    gInt32PhaseWguChannDelay(card, chan).write(TDevChannPhaseDelayUnion::coarse_delay, steps);
}

void setSocuMode(SocuMode mode) {
    m_unPhaseModeSel(DEV_CARDX).write(TDevSocuModeSelUnion::socu_mode_sel, mode);
}

/// Routes the first channel's sync signal of every card back to the main board.
void setMeasurementPaths(bool on) {
    for (int card = 0; card < DEV_CARD_COUNT; ++card)
        gU32PhaseInoutXadcSyncCtrl(card).write(TDevXadcSyncCtrlUnion::channel_cail_en, on);
}

void beginMeasuring() {
    for (int card = 0; card < DEV_CARD_COUNT; ++card) {
        setCoarseDelay(card, DEV_CH1, 0);
        Fun_DacWrite(card, DAC_FINE_DELAY, 0);
    }
    setMeasurementPaths(true);
    logStep(1);
}

/// An average that does not become valid is used all the same.
void averageSlot(int card) {
    setSocuMode(SOCU_MEASURE);
    m_unPhaseModeSel(DEV_CARDX).write(TDevSocuModeSelUnion::cali_mode_sel, FIRST_SLOT_CALI_MODE + card);
    logStep(2);
    platform::pauseMicroseconds(platform::MILLISECOND);
    m_unPhaseSoftRst(DEV_CARDX).pulse(TDevSocuResetUnion::avg_soft_reset);
    logStep(3);

    for (int reads = 1; reads <= AVERAGE_POLLS; ++reads) {
        bool valid = false;
        DevSocu_GetAvgDlyTimeVld(valid);
        if (valid) {
            LOG("Phase Cal: repeat times = %d\n", reads);
            break;
        }
        platform::pauseMicroseconds(AVERAGE_POLL_PAUSE);
    }
    logStep(4);
}

s32 DevSocu_GetAvgDlyTime_v2() {
    const u32 word = readRegister(DEV_CARDX, gu32SocuRegAddrTable.avg_time);
    const auto clocks = static_cast<s32>(TDevSocuAvgTimeUnion::trig_arise_timer_avg.from(word));
    const auto lead = static_cast<s32>(TDevSocuAvgTimeUnion::sync_dly_time.from(word));
    return std::max(clocks * DEV_COARSE_DELAY_STEP - lead, 0);
}

/// Whether the slot takes part in the alignment of an instrument with that many cards.
bool isFitted(u32 cardCount, int card) {
    return cardCount == 4 || (cardCount == 2 && card >= DEV_CARD3);
}

/// Ends the measurement, and turns the slots' arrival times into the delays that make them equal.
SlotDelays alignToLatest(SlotDelays arrivals) {
    setMeasurementPaths(false);
    logStep(6);
    const s32 latest = std::max(0, std::ranges::max(arrivals));
    for (s32& time : arrivals)
        time = saturatingSubtract(latest, time);
    logStep(7);
    return arrivals;
}

void programDelay(int card, s32 delay) {
    const s32 rest = delay % DEV_COARSE_DELAY_STEP;
    const FineDelay& fine = *std::ranges::upper_bound(FINE_DELAYS, rest, {}, &FineDelay::below);
    for (const int chan : {DEV_CH1, DEV_CH2})
        setCoarseDelay(card, chan, delay / DEV_COARSE_DELAY_STEP + fine.extraCoarse);

    u32 word = 0;
    for (const int chan : {DEV_CH2, DEV_CH1}) {
        word |= TDevDacSineDelayUnion::delay[chan].holding(fine.dacCode);
        Fun_DacWrite(card, DAC_FINE_DELAY, word);
    }
}

void finish() {
    logStep(8);
    setSocuMode(SOCU_TRIGGER);
    // The calibration's own copy of the routing turns every sync output on; the outputs keep what they were set to.
    for (int card = 0; card < DEV_CARD_COUNT; ++card)
        DevPeri_RewriteSyncRouting(card);
}

constexpr u32 CLOCK_WORD_STROBE = 1 << 24;

void sendClockWords(std::initializer_list<u32> words) {
    for (const u32 word : words)
        strobeRegister(DEV_CARD1, m_stSubSysRegAddrTable.lmk_tx, word | CLOCK_WORD_STROBE, word);
}

} // namespace

void DevPhaseCal_v3(u32 cardCount, std::span<const s32, DEV_CARD_COUNT> corrections) {
    beginMeasuring();
    SlotDelays arrivals{};
    for (int card = 0; card < DEV_CARD_COUNT; ++card) {
        averageSlot(card);
        DevSocu_GetAvgDlyTime_v2(); // only the second reading counts
        const s32 measured = DevSocu_GetAvgDlyTime_v2();
        if (isFitted(cardCount, card))
            arrivals[card] = saturatingAdd(measured + SLOT_OFFSETS[card], corrections[card]);
        logStep(5);
    }

    s32GlobalTimeDly = alignToLatest(arrivals);
    for (int card = 0; card < DEV_CARD_COUNT; ++card)
        programDelay(card, s32GlobalTimeDly[card]);
    finish();
}

void DevPhaseCal_v2(u32 cardCount, std::span<u32, DEV_CARD_COUNT> fineDelays) {
    beginMeasuring();
    const bool knownCount = cardCount == 1 || cardCount == 2 || cardCount == 4;
    SlotDelays arrivals{};
    for (int card = 0; card < DEV_CARD_COUNT; ++card) {
        averageSlot(card);
        const s32 measured = DevSocu_GetAvgDlyTime_v2();
        if (isFitted(cardCount, card))
            arrivals[card] = measured + SLOT_OFFSETS[card];
        else if (!knownCount)
            arrivals[card] = measured;
    }

    const SlotDelays delays = alignToLatest(arrivals);
    for (int card = 0; card < DEV_CARD_COUNT; ++card) {
        fineDelays[card] = static_cast<u32>(delays[card] % DEV_COARSE_DELAY_STEP);
        setCoarseDelay(card, DEV_CH1, delays[card] / DEV_COARSE_DELAY_STEP);
    }
    finish();
}

std::array<s32, DEV_CARD_COUNT> GetTimeDly() {
    return s32GlobalTimeDly;
}

void DevFixedDigitalDelay() {
    DevCmu_WriteReg(DEV_CARD1, m_stSubSysRegAddrTable.lmk_tx_start, 1);
    sendClockWords({0x013188, 0x011189, 0x013670, 0x011670, 0x0144BB});
    strobeRegister(DEV_CARD1, CARD_PERIPHERALS.lmk04826_req, 1);
    sendClockWords({0x0136F0, 0x0116F0, 0x0144FF});
}

void DevDynamicDigitalDelay() {
    DevCmu_WriteReg(DEV_CARD1, m_stSubSysRegAddrTable.lmk_tx_start, 1);
    sendClockWords({0x011189, 0x011670, 0x014104, 0x0144FB, 0x014313, 0x014312, 0x013902});
    DevCmu_WriteReg(DEV_CARD1, m_stSubSysRegAddrTable.lmk_tx, 0x014201 | CLOCK_WORD_STROBE);
}
