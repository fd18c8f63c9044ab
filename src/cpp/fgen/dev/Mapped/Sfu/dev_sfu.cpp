/*
 * Turns a channel's resampling settings into register writes at the addresses in SFU[chan], and
 * reads back the unit's test result, phase and status. Work mode, digital gain and the first stage
 * are packed from named bit fields, while 64-bit words are split over a low and a high register.
 * No copy of a register is kept here, so a setter replaces the whole word. The delay test is
 * switched on by one function and polled through another, without waiting.
 */
#include "fgen/dev/Mapped/Sfu/dev_sfu.h"

#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"

namespace {

constexpr const auto& SFU = gu32AwgRegAddrTable;

// A Field gives its lowest bit and its width, which is one bit if left out. Bits 5 and 6 belong to
// no field and go out as 0.
struct TDevAwgSfuWorkModeStru {
    static constexpr Field direct_replication_en{0}, vsr_replication_en{1}, vsr_mode_en{2}, vsr_mode{3, 2}, duc_en{7};
};
// Bit 10 belongs to no field. Gain 1, bit select 2 and interpolation 3 make 0x10000 | 0x1000 | 3 =
// 0x11003.
struct TDevAwgVsrStage1Union {
    static constexpr Field interp_times{0, 10}, bit_sel{11, 5}, gain{16, 16};
};
struct TDevAwgDigitalGainUnion {
    static constexpr Field digital_gain{0, 16};
};

constexpr u64 MARKER_DELAY_VALID = u64{1} << 63;

} // namespace

TDevStatusEm DevSfu_SetSfuWorkMode(int card, int chan, int workMode, int vsrMode) {
    using Mode = TDevAwgSfuWorkModeStru;
    // The range test depends on the numeric order of the mode constants, so renumbering them can
    // change which modes set vsr_mode_en. DUC mode, the range's upper end, sets two enables: with
    // vsrMode 1 the word is 0x80 | 0x04 | 0x08 = 0x8C.
    const u32 word = Mode::vsr_mode_en.holding(workMode >= DEV_SFU_VSR_MODE_EN && workMode <= DEV_SFU_DUC_EN) |
                     Mode::vsr_replication_en.holding(workMode == DEV_SFU_VSR_REPLICATION_EN) |
                     Mode::direct_replication_en.holding(workMode == DEV_SFU_DIRECT_REPLICATION_EN) |
                     Mode::duc_en.holding(workMode == DEV_SFU_DUC_EN) | Mode::vsr_mode.holding(vsrMode);
    return DevCmu_WriteReg(card, SFU[chan].work_mode, word);
}

TDevStatusEm DevSfu_SetSampleRateDiv(int card, int chan, u32 divider) {
    return DevCmu_WriteReg(card, SFU[chan].sample_rate_div, divider);
}

TDevStatusEm DevSfu_SetDigitalGain(int card, int chan, u32 gain) {
    return DevCmu_WriteReg(card, SFU[chan].digital_gain, TDevAwgDigitalGainUnion::digital_gain.holding(gain));
}

TDevStatusEm DevSfu_SetVsrFreqWord(int card, int chan, u64 word) {
    return writeRegisterPair(card, SFU[chan].vsr_freq_word_lsb, SFU[chan].vsr_freq_word_msb, word);
}

TDevStatusEm DevSfu_SetDucFilterEn(int card, int chan, u32 value) {
    return DevCmu_WriteReg(card, SFU[chan].duc_filter_en, value);
}

TDevStatusEm DevSfu_SetgVsrStage1(int card, int chan, u32 gain, u32 bitSelect, u32 interpolation) {
    using Stage = TDevAwgVsrStage1Union;
    return DevCmu_WriteReg(card, SFU[chan].vsr_state1,
                           Stage::gain.holding(gain) | Stage::bit_sel.holding(bitSelect) |
                               Stage::interp_times.holding(interpolation));
}

TDevStatusEm DevSfu_SetVsrStage1Freq(int card, int chan, u64 word) {
    return writeRegisterPair(card, SFU[chan].vsr_state1_freq_lsb, SFU[chan].vsr_state1_freq_msb, word);
}

TDevStatusEm DevSfu_SetDucFreq(int card, int chan, u64 word) {
    return writeRegisterPair(card, SFU[chan].duc_freq_lsb, SFU[chan].duc_freq_msb, word);
}

TDevStatusEm DevSfu_SetgVsrFracFreq(int card, int chan, u64 word) {
    return writeRegisterPair(card, SFU[chan].vsr_frac_freq_lsb, SFU[chan].vsr_frac_freq_msb, word);
}

TDevStatusEm DevSfu_SetgVsrOffDdsFracGate(int card, int chan, u32 gate) {
    return DevCmu_WriteReg(card, SFU[chan].vsr_off_dds_frac_gate, gate);
}

TDevStatusEm DevSfu_SetVsrOffDdsRatio(int card, int chan, u32 ratio) {
    return DevCmu_WriteReg(card, SFU[chan].vsr_off_dds_ratio, ratio);
}

TDevStatusEm DevSfu_SetgVsrOffDdsRatioShiftBit(int card, int chan, u32 shift) {
    return DevCmu_WriteReg(card, SFU[chan].vsr_off_dds_ratio_shift_bit, shift);
}

// The delay itself must leave bit 63 clear, because that bit is the valid flag: a valid delay of 5
// goes out as 0x8000000000000005.
TDevStatusEm DevSfu_SetgInt32MarkerDelay(int card, int chan, bool valid, u64 delay) {
    return writeRegisterPair(card, SFU[chan].marker_delay_lsb, SFU[chan].marker_delay_msb,
                             valid ? delay | MARKER_DELAY_VALID : delay);
}

TDevStatusEm DevSfu_SetDelayTestEn(int card, int chan, bool on) {
    return DevCmu_WriteReg(card, SFU[chan].delay_test_en, on);
}

TDevStatusEm DevSfu_GetSfuDelayTestDone(int card, int chan, u32& done, u32& delay) {
    // The flag is read before the delay. In the other order the test could end between the reads,
    // and a set flag would then come with an old delay.
    TDevStatusEm status = DevCmu_ReadReg(card, SFU[chan].read_delay_test_done, done);
    return status |= DevCmu_ReadReg(card, SFU[chan].read_delay, delay);
}

TDevStatusEm DevSfu_GetCoarsePhase(int card, int chan, u32& phase) {
    return DevCmu_ReadReg(card, SFU[chan].coarse_phase, phase);
}

TDevStatusEm DevSfu_GetSfuStatus(int card, int chan, u32& status) {
    return DevCmu_ReadReg(card, SFU[chan].read_status, status);
}
