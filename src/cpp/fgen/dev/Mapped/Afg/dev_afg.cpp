/*
 * Turns waveform, modulation, sweep, burst and trigger settings into words for the registers of
 * the FPGA's DDS. A setter takes a card and an output, finds the register's address in AFG, scales
 * the value where needed and returns the status of the write. Registers that pack several fields
 * go through the shadow registers, so that a setter changes its own bits and keeps the rest. The
 * shadows are therefore state that setters share: noise and burst, for instance, meet in one
 * register. Writing such a register directly would leave its shadow out of date.
 */
#include "fgen/dev/Mapped/Afg/dev_afg.h"

#include "fgen/dev/Mapped/Afg/dds_words.h"
#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"
#include "include/type/numeric.h"
#include "include/type/units.h"

namespace {

using Registers = TAfgRegAddrTableStru;
// The setters index this table with `chan` as it comes, so the caller must pass a valid output.
constexpr const auto& AFG = gu32AfgRegAddrTable;

// A Field is the lowest bit and the width, one bit if no width is given. The fields of one
// register must not overlap.
struct TMarkFreqParamUnion {
    static constexpr Field mark_freq{0, 10}, mark_freq_en{10};
};
struct TTrigCtrlParamUnion {
    static constexpr Field trig_sync_time{0, 16}, trig_type{16, 3};
};
struct TMarkSignalParamUnion {
    static constexpr Field mark_signal_mode{0, 2}, mark_signal_en{2};
};
struct TDdsModeCtrlUnion {
    static constexpr Field noise_en{0}, burst_en{1}, n_cycle_en{2}, gate_en{3};
};
// Modulation and sweep share this register. The sweep state fills bits 11 to 13, so the next free
// position after it was bit 14, now noise_modu_en.
struct TModuCtrlUnion {
    static constexpr Field modu_en{0}, ext_modu_en{1};
    static constexpr Field pwm_en{2}, am_en{3}, fm_en{4}, pm_en{5}, ask_en{6}, fsk_en{7}, psk_en{8}, sum_en{9};
    static constexpr Field sweep_en{10}, sweep_state{11, 3}, noise_modu_en{14}, key_pol{15}, ext_modu_sel{16};
};
struct TPointLoseUnion {
    static constexpr Field point_lose_en{0};
};
struct TPulseCtrlUnion {
    static constexpr Field pulse_en{0}, update_en{1};
};
struct TSquaCtrlUnion {
    static constexpr Field squa_en{0}, limit_en{1};
};
struct TSquaCoefUnion {
    static constexpr Field fraction{0, 10}, whole{10, 8};
};

// One shadow for each register that packs fields. Called with card and output it gives that
// output's Shadow, where set() changes a field and write() sends the whole word.
ShadowRegister m_unMarkFreqParam(AFG, &Registers::mark_freq);
ShadowRegister m_unTrigCtrlParam(AFG, &Registers::trig_ctrl);
ShadowRegister m_unMarkSignalParam(AFG, &Registers::mark_sign);
ShadowRegister m_unDdsModeCtrl(AFG, &Registers::dds_mode);
ShadowRegister m_unModuCtrl(AFG, &Registers::modu_ctrl);
ShadowRegister m_unPointLose(AFG, &Registers::point_lose);
ShadowRegister m_unPulseCtrlParam(AFG, &Registers::pulse_en);
ShadowRegister m_unSquaCtrlParam(AFG, &Registers::squa_en);

// Pairs each modulation mode with its enable bit. A mode that is missing here would switch all
// these bits off in DevAfg_SetModuMode().
constexpr struct {
    int mode;
    Field bit;
} MODULATION_BITS[] = {
    {DEV_MODU_PWM, TModuCtrlUnion::pwm_en}, {DEV_MODU_AM, TModuCtrlUnion::am_en},
    {DEV_MODU_FM, TModuCtrlUnion::fm_en},   {DEV_MODU_PM, TModuCtrlUnion::pm_en},
    {DEV_MODU_SUM, TModuCtrlUnion::sum_en}, {DEV_MODU_ASK, TModuCtrlUnion::ask_en},
    {DEV_MODU_FSK, TModuCtrlUnion::fsk_en}, {DEV_MODU_PSK, TModuCtrlUnion::psk_en},
};

// Fixed words that replace the computed ones for noise. On the scale of carrierWord() 2^37 is
// 1.25e9 / 2^14, about 76.3 kHz; on that of rateWord() 2^39 is 1.5625e8 / 2^12, about 38.1 kHz.
constexpr u64 NOISE_CARRIER_WORD = u64{1} << 37;
constexpr u64 NOISE_RATE_WORD = u64{1} << 39;

constexpr double PHASE_STEPS = DEV_BASIC_WAVE_LENGTH;
constexpr unsigned DEVIATION_BITS = 48;

// The frequency comes in units of 1 / FREQ_RATIO Hz. A quarter of the clock, 312.5 MHz, gives
// about 2^49.
u64 carrierWord(s64 frequency) {
    return frequencyWord(static_cast<double>(frequency) / FREQ_RATIO, DDS_CLOCK);
}

// As carrierWord(), but for the clock that is 8 times slower, so the same frequency gives a word
// about 8 times larger. The two are not interchangeable.
u64 rateWord(s64 rate) {
    return frequencyWord(static_cast<double>(rate) / FREQ_RATIO, RATE_CLOCK);
}

TDevStatusEm writeFrequency(int card, u32 lowAddress, u32 highAddress, u64 word) {
    return writeRegisterPair(card, lowAddress, highAddress, word, FREQUENCY_BITS);
}

// Keeps the two's complement bits of a negative value: -1 becomes 0xFFFFFFFF.
u32 Fun_ConvertToUnsigned(s32 value) {
    return static_cast<u32>(value);
}

// Maps 0..200,000 to a signed word centred on 100,000. A level of 200,000 gives 32767, 100,000
// gives 0, and 0 gives -32767, written as 0xFFFF8001.
u32 keyingLevelWord(double level) {
    constexpr double MIDDLE = 100'000;
    return Fun_ConvertToUnsigned(toInteger<s32>((level - MIDDLE) / MIDDLE * fullScale(15)));
}

/// FM, PM and PWM share the deviation registers.
TDevStatusEm Fun_SetModuDev(int card, int chan, double word) {
    return writeRegisterPair(card, AFG[chan].modu_dev_1, AFG[chan].modu_dev_2, static_cast<u64>(toInteger<s64>(word)),
                             DEVIATION_BITS);
}

} // namespace

// With `noise` set the frequency is ignored and the fixed word is written.
TDevStatusEm DevAfg_SetInitFreq(int card, int chan, s64 frequency, bool noise) {
    return writeFrequency(card, AFG[chan].init_freq_1, AFG[chan].init_freq_2,
                          noise ? NOISE_CARRIER_WORD : carrierWord(frequency));
}

// A full turn is PHASE_STEPS steps, so half a turn gives half the length of the basic wave.
// Negative phases are passed on as two's complement.
TDevStatusEm DevAfg_SetInitPhase(int card, int chan, s64 phase) {
    const s32 word = toInteger<s32>(static_cast<double>(phase) / FULL_TURN * PHASE_STEPS);
    return DevCmu_WriteReg(card, AFG[chan].init_phase, Fun_ConvertToUnsigned(word));
}

TDevStatusEm DevAfg_SetNoiseEn(int card, int chan, bool on) {
    return m_unDdsModeCtrl(card, chan).write(TDdsModeCtrlUnion::noise_en, on);
}

TDevStatusEm DevAfg_SetPulseEn(int card, int chan, bool on) {
    return m_unPulseCtrlParam(card, chan).write(TPulseCtrlUnion::pulse_en, on);
}

// Unlike the other setters, this one compares with the shadow first and reports success without a
// write when the bit already has the wanted value.
TDevStatusEm DevAfg_SetPulseUpdateEn(int card, int chan, bool on) {
    Shadow control = m_unPulseCtrlParam(card, chan);
    return control.get(TPulseCtrlUnion::update_en) == on ? DEV_NO_ERR : control.write(TPulseCtrlUnion::update_en, on);
}

TDevStatusEm DevAfg_SetSquaEn(int card, int chan, bool on) {
    return m_unSquaCtrlParam(card, chan).write(TSquaCtrlUnion::squa_en, on);
}

TDevStatusEm DevAfg_SetLimitEn(int card, int chan, bool on) {
    return m_unSquaCtrlParam(card, chan).write(TSquaCtrlUnion::limit_en, on);
}

TDevStatusEm DevAfg_SetSquaCoef(int card, int chan, double coefficient) {
    const u32 whole = toInteger<u32>(coefficient);
    const u32 fraction = toInteger<u32>((coefficient - whole) * (1 << TSquaCoefUnion::fraction.width));
    return DevCmu_WriteReg(card, AFG[chan].squa_coef,
                           TSquaCoefUnion::whole.holding(whole) | TSquaCoefUnion::fraction.holding(fraction));
}

TDevStatusEm DevAfg_SetSquaShift(int card, int chan, int shift) {
    return DevCmu_WriteReg(card, AFG[chan].squa_shift, Fun_ConvertToUnsigned(shift));
}

TDevStatusEm DevAfg_SetModuEn(int card, int chan, bool on) {
    return m_unModuCtrl(card, chan).write(TModuCtrlUnion::modu_en, on);
}

// Sets one bit and clears the other seven in the shadow, then writes once, so the FPGA does not
// see two modes on during the change. The sweep and external bits of the same register stay as
// they are.
TDevStatusEm DevAfg_SetModuMode(int card, int chan, int mode) {
    Shadow control = m_unModuCtrl(card, chan);
    for (const auto& kind : MODULATION_BITS)
        control.set(kind.bit, kind.mode == mode);
    return control.write();
}

TDevStatusEm DevAfg_SetExtModuEn(int card, int chan, bool on) {
    return m_unModuCtrl(card, chan).write(TModuCtrlUnion::ext_modu_en, on);
}

TDevStatusEm DevAfg_SetExtModuSel(int card, int chan, bool select) {
    return m_unModuCtrl(card, chan).write(TModuCtrlUnion::ext_modu_sel, select);
}

TDevStatusEm DevAfg_SetNoiseModuEn(int card, int chan, bool on) {
    return m_unModuCtrl(card, chan).write(TModuCtrlUnion::noise_modu_en, on);
}

TDevStatusEm DevAfg_SetKeyPol(int card, int chan, bool polarity) {
    return m_unModuCtrl(card, chan).write(TModuCtrlUnion::key_pol, polarity);
}

TDevStatusEm DevAfg_SetRunFreq(int card, int chan, s64 rate, bool noise) {
    return writeFrequency(card, AFG[chan].run_freq_1, AFG[chan].run_freq_2, noise ? NOISE_RATE_WORD : rateWord(rate));
}

// The second register is written even if the first write failed, and the returned status combines
// both results.
TDevStatusEm DevAfgSetCompAndDev(int card, int chan, u32 compensation, u32 deviation) {
    TDevStatusEm status = DevCmu_WriteReg(card, AFG[chan].modu_ampl_comp, compensation);
    return status |= DevCmu_WriteReg(card, AFG[chan].modu_ampl_dev, deviation);
}

// The scale has one bit more than the register pair, so half the DDS clock, 625 MHz, already fills
// the 48 bits.
TDevStatusEm DevAfg_SetFreqOffset(int card, int chan, s64 deviation) {
    return Fun_SetModuDev(card, chan,
                          static_cast<double>(deviation) / FREQ_RATIO / DDS_CLOCK * fullScale(DEVIATION_BITS + 1));
}

// Here a full turn fills the 48 bits, without the extra bit that the frequency and duty scales
// have.
TDevStatusEm DevAfg_SetPhasOffset(int card, int chan, s64 deviation) {
    return Fun_SetModuDev(card, chan, static_cast<double>(deviation) / FULL_TURN * fullScale(DEVIATION_BITS));
}

// As for frequency, half of DUTY_OFFSET_PERIOD fills the 48 bits.
TDevStatusEm DevAfg_SetDutyOffset(int card, int chan, s64 deviation) {
    return Fun_SetModuDev(card, chan,
                          static_cast<double>(deviation) / DUTY_OFFSET_PERIOD * fullScale(DEVIATION_BITS + 1));
}

// FULL_SUM_RATIO gives 65535, the full scale of 16 bits.
TDevStatusEm DevAfg_SetSumRatio(int card, int chan, s64 ratio) {
    return DevCmu_WriteReg(card, AFG[chan].sum_ratio,
                           toInteger<u32>(static_cast<double>(ratio) / FULL_SUM_RATIO * fullScale(16)));
}

TDevStatusEm DevAfg_SetInitAmpl(int card, int chan, double level) {
    return DevCmu_WriteReg(card, AFG[chan].init_ampl, keyingLevelWord(level));
}

TDevStatusEm DevAfg_SetHopAmpl(int card, int chan, double level) {
    return DevCmu_WriteReg(card, AFG[chan].hop_ampl, keyingLevelWord(level));
}

// The hop frequency takes the place of the carrier, so it uses the carrier's clock and not that of
// the rates.
TDevStatusEm DevAfg_SetHopFreq(int card, int chan, s64 frequency) {
    return writeFrequency(card, AFG[chan].hop_freq_1, AFG[chan].hop_freq_2, carrierWord(frequency));
}

// The scale is PHASE_STEPS - 1, so a full turn gives the last step, whereas DevAfg_SetInitPhase()
// gives PHASE_STEPS.
TDevStatusEm DevAfg_SetHopPhase(int card, int chan, s64 phase) {
    return DevCmu_WriteReg(card, AFG[chan].hop_phase,
                           toInteger<u32>(static_cast<double>(phase) / FULL_TURN * (PHASE_STEPS - 1)));
}

TDevStatusEm DevAfg_SetSweepEn(int card, int chan, bool on) {
    return m_unModuCtrl(card, chan).write(TModuCtrlUnion::sweep_en, on);
}

TDevStatusEm DevAfg_SetSweepState(int card, int chan, u32 segments) {
    return m_unModuCtrl(card, chan).write(TModuCtrlUnion::sweep_state, segments);
}

// The start, stop and return words are all rates on RATE_CLOCK. carrierWord() would make them
// about 8 times too small.
TDevStatusEm DevAfg_SetStartFreq(int card, int chan, s64 rate) {
    return writeFrequency(card, AFG[chan].start_freq_1, AFG[chan].start_freq_2, rateWord(rate));
}

TDevStatusEm DevAfg_SetStopFreq(int card, int chan, s64 rate) {
    return writeFrequency(card, AFG[chan].stop_freq_1, AFG[chan].stop_freq_2, rateWord(rate));
}

TDevStatusEm DevAfg_SetRetuFreq(int card, int chan, s64 rate) {
    return writeFrequency(card, AFG[chan].return_freq_1, AFG[chan].return_freq_2, rateWord(rate));
}

TDevStatusEm DevAfg_SetMarkEn(int card, int chan, bool on) {
    return m_unMarkFreqParam(card, chan).write(TMarkFreqParamUnion::mark_freq_en, on);
}

// The field has 10 bits, so the location must lie in 0..1023; the enable bit sits directly above
// it.
TDevStatusEm DevAfg_SetMarkLoca(int card, int chan, s64 location) {
    return m_unMarkFreqParam(card, chan).write(TMarkFreqParamUnion::mark_freq, location);
}

TDevStatusEm DevAfg_SetBurstEn(int card, int chan, bool on) {
    return m_unDdsModeCtrl(card, chan).write(TDdsModeCtrlUnion::burst_en, on);
}

// An infinite burst has neither bit set. A mode outside the range leaves both bits alone, and the
// register is still written. The range test relies on DEV_BURST_NCYCLE and DEV_BURST_INFINITE
// being the lowest and highest mode.
TDevStatusEm DevAfg_SetBurstMode(int card, int chan, int mode) {
    Shadow control = m_unDdsModeCtrl(card, chan);
    if (mode >= DEV_BURST_NCYCLE && mode <= DEV_BURST_INFINITE) {
        control.set(TDdsModeCtrlUnion::n_cycle_en, mode == DEV_BURST_NCYCLE);
        control.set(TDdsModeCtrlUnion::gate_en, mode == DEV_BURST_GATED);
    }
    return control.write();
}

// Only the low 32 bits are kept, so -1 would be written as 0xFFFFFFFF.
TDevStatusEm DevAfg_SetNCycleNum(int card, int chan, s64 cycles) {
    return DevCmu_WriteReg(card, AFG[chan].n_cycle_num, static_cast<u32>(cycles));
}

TDevStatusEm DevAfg_SetIdelDat(int card, int chan, s64 level) {
    return DevCmu_WriteReg(card, AFG[chan].idle_dat, static_cast<u32>(level));
}

TDevStatusEm DevAfg_SetPointLose(int card, int chan, bool on) {
    return m_unPointLose(card, chan).write(TPointLoseUnion::point_lose_en, on);
}

// Any type other than manual and external selects the internal trigger. The sync time in the same
// register is kept.
TDevStatusEm DevAfg_SetTrigType(int card, int chan, int type) {
    const bool known = type == DEV_TRIG_MAN || type == DEV_TRIG_EXT;
    return m_unTrigCtrlParam(card, chan).write(TTrigCtrlParamUnion::trig_type, known ? type : DEV_TRIG_INT);
}

TDevStatusEm DevAfg_SetAfgTrigSyncTime(int card, int chan, u32 time) {
    return m_unTrigCtrlParam(card, chan).write(TTrigCtrlParamUnion::trig_sync_time, time);
}

// Converts 1e-10 s to ticks of 6.4 ns and drops the remainder: 1000, which is 100 ns, gives 15
// ticks or 96 ns.
TDevStatusEm DevAfg_SetDelayCnt(int card, int chan, s64 delay) {
    return DevCmu_WriteReg(card, AFG[chan].delay_cnt, static_cast<u32>(delay / RATE_CLOCK_PERIOD));
}

TDevStatusEm DevAfg_SetSyncEn(int card, int chan, bool on) {
    return m_unMarkSignalParam(card, chan).write(TMarkSignalParamUnion::mark_signal_en, on);
}

TDevStatusEm DevAfg_SetSyncMode(int card, int chan, int mode) {
    return m_unMarkSignalParam(card, chan).write(TMarkSignalParamUnion::mark_signal_mode, mode);
}

// Only 2, 4 and 8 have codes of their own; any other divider, such as 3, is written as
// DEV_SYNC_0DIV.
TDevStatusEm DevAfgSetFPGASyncDiv(int card, int chan, int divider) {
    return DevCmu_WriteReg(card, AFG[chan].sync_div_num, syncDividerCode(divider));
}
