/*
 * Sets a channel's waveform path, triggers and output delays. Flags that share a register go
 * through a shadow for that card and channel, so setters can be called one by one without clearing
 * each other's bits, while values with a register of their own are written directly. Periods and
 * trigger delays are first converted to what the hardware counts, then split over two registers.
 * Setting the internal trigger's period also switches that trigger off and on again.
 */
#include "fgen/dev/Mapped/Wgu/dev_wgu.h"

#include "fgen/dev/Mapped/Afg/dds_words.h"
#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"
#include "include/type/numeric.h"

namespace {

using Registers = TWguRegAddrTableStru;
constexpr const auto& WGU = gu32WguRegAddrTable;

struct TDevWguWorkModeUnion {
    static constexpr Field wgu_mode{3}, arb_flag{4}, sync_mode{5}, power_flag{6};
};
struct TTrigPolUnion {
    static constexpr Field trig_pol_a{1};
};
// abort and cont are levels that stay until written again, while trig_rst and init are pulsed.
struct TDevTrigModeUnion {
    static constexpr Field trig_rst{0}, abort{1}, init{2}, cont{3};
};
struct TDevChannDelayUnion {
    static constexpr Field coarse_delay{0, 10}, sine_delay{10, 12};
};

// These shadows take the table and a member instead of a fixed address, because the address
// depends on the channel.
ShadowRegister gInt32WguWorkMode(WGU, &Registers::wgu_work_mode);
ShadowRegister m_unTrigPol(WGU, &Registers::ext_trig_pol);
ShadowRegister gInt32WguTrigMode(WGU, &Registers::trig_mode);
ShadowRegister gInt32WguChannDelay(WGU, &Registers::ch_output_delay);
ShadowRegister gInt32WguChannInitialDelay(WGU, &Registers::ch_output_init_delay);

constexpr unsigned TIMER_BITS = 44;
constexpr u64 TIMER_OVERHEAD = 8; ///< counts that the timer adds to each period

TDevStatusEm writeDelay(Shadow delay, s64 coarse, s64 fine) {
    // set() only prepares the coarse part and write() sends both, so the output never runs with a
    // new coarse and an old fine delay. The fields hold 10 and 12 bits: a coarse value of 1025
    // wraps to 1, and a fine value of -1 to 4095.
    return delay.set(TDevChannDelayUnion::coarse_delay, coarse).write(TDevChannDelayUnion::sine_delay, fine);
}

} // namespace

TDevStatusEm DevWgu_SetWguEn(int card, int chan, bool on) {
    return DevCmu_WriteReg(card, WGU[chan].wgu_set_outp, on);
}

TDevStatusEm DevWgu_SetWguMode(int card, int chan, bool afg) {
    return gInt32WguWorkMode(card, chan).write(TDevWguWorkModeUnion::wgu_mode, afg);
}

TDevStatusEm DevWgu_SetSequenArbFlag(int card, int chan, bool arb) {
    return gInt32WguWorkMode(card, chan).write(TDevWguWorkModeUnion::arb_flag, arb);
}

TDevStatusEm DevWgu_SetChSyncMode(int card, int chan, bool on) {
    return gInt32WguWorkMode(card, chan).write(TDevWguWorkModeUnion::sync_mode, on);
}

TDevStatusEm DevWgu_SetPowerFlag(int card, int chan, bool on) {
    return gInt32WguWorkMode(card, chan).write(TDevWguWorkModeUnion::power_flag, on);
}

TDevStatusEm DevWgu_SetTrigPol(int card, int chan, bool polarity) {
    return m_unTrigPol(card, chan).write(TTrigPolUnion::trig_pol_a, polarity);
}

TDevStatusEm DevWgu_SetTrigExecCnt(int card, int chan, u32 count) {
    return DevCmu_WriteReg(card, WGU[chan].trig_exec_cnt, count);
}

TDevStatusEm DevWgu_SetTrigAbort(int card, int chan, bool abort) {
    return gInt32WguTrigMode(card, chan).write(TDevTrigModeUnion::abort, abort);
}

TDevStatusEm DevWgu_SetTrigCont(int card, int chan, bool continuous) {
    return gInt32WguTrigMode(card, chan).write(TDevTrigModeUnion::cont, continuous);
}

TDevStatusEm DevWgu_SetTrigInit(int card, int chan) {
    return gInt32WguTrigMode(card, chan).pulse(TDevTrigModeUnion::init);
}

TDevStatusEm DevWgu_SetTrigRst(int card, int chan) {
    return gInt32WguTrigMode(card, chan).pulse(TDevTrigModeUnion::trig_rst);
}

TDevStatusEm DevWgu_SetManuTrig(int card, int chan) {
    return strobeRegister(card, WGU[chan].wgu_trig_manu, 1);
}

TDevStatusEm DevWgu_SetInterTrigTh(int card, int chan, u64 count) {
    // A count of 1000 is written as 992. Counts up to 8 become 0, since the unsigned subtraction
    // would otherwise wrap to a huge period.
    const u64 word = count > TIMER_OVERHEAD ? count - TIMER_OVERHEAD : 0;
    // The trigger is off while the two halves are written, so the timer cannot run on a mix of old
    // and new period. It is on afterwards even if it was off before, so a caller who wants it off
    // must disable it after this call.
    TDevStatusEm status = DevWgu_SetInterTrigEn(card, chan, false);
    status |= writeRegisterPair(card, WGU[chan].inte_trig_timer_l, WGU[chan].inte_trig_timer_h, word, TIMER_BITS);
    return status |= DevWgu_SetInterTrigEn(card, chan, true);
}

TDevStatusEm DevWgu_SetInterTrigEn(int card, int chan, bool on) {
    return DevCmu_WriteReg(card, WGU[chan].inte_trig_en, on);
}

TDevStatusEm DevWgu_SetTrigDelay(int card, int chan, s64 delay) {
    // Dividing as double keeps the fraction for toInteger, where an integer division could drop
    // it. A negative delay reaches the register pair in two's complement.
    const s64 word = toInteger<s64>(static_cast<double>(delay) / RATE_CLOCK_PERIOD);
    return writeRegisterPair(card, WGU[chan].wgu_trig_delay_l, WGU[chan].wgu_trig_delay_h, static_cast<u64>(word));
}

TDevStatusEm DevWgu_SetWguTrigSyncTime(int card, int chan, u32 time) {
    return DevCmu_WriteReg(card, WGU[chan].wgu_trig_sync, time);
}

TDevStatusEm DevWgu_SetChannDelay(int card, int chan, s64 coarse, s64 fine) {
    return writeDelay(gInt32WguChannDelay(card, chan), coarse, fine);
}

// Uses the same layout and wrapping as DevWgu_SetChannDelay but a register and shadow of its own,
// so neither call disturbs the other's delay.
TDevStatusEm DevWgu_SetChannInitialDelay(int card, int chan, s64 coarse, s64 fine) {
    return writeDelay(gInt32WguChannInitialDelay(card, chan), coarse, fine);
}
