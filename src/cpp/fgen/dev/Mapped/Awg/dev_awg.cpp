#include "fgen/dev/Mapped/Awg/dev_awg.h"

#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"

namespace {

using Registers = TAwgRegAddrTableStru;
constexpr const auto& AWG = gu32AwgRegAddrTable;

struct TDevAwgSequenceCtrlUnion {
    static constexpr Field trigger_model{0}, sequence_mode{1, 2}, dynamic_onoff{3}, internal_wait_reset_en{4};
};
struct TDevAwgSequenceOutputOptionsUnion {
    static constexpr Field marker0_wait{0, 2}, marker0_stop{2}, analog_wait{3, 2}, analog_stop{5}, first_value{8, 16};
};
struct TDevAwgPrbsModelControlUnion {
    static constexpr Field prbs_en{0}, prbs_order{1, 6}, prbs_rate{7, 25};
};
struct TDevAwgSequenceStateUnion {
    static constexpr Field sequence_state{0}, sequence_ready{1};
};
struct TDevAwgCurrEntryUnion {
    static constexpr Field entry_num{0, 16};
};
struct TDevAwgAwgForceJumpUnion {
    static constexpr Field awg_force_value{0, 16}, awg_force_vld{16};
};

using Control = TDevAwgSequenceCtrlUnion;
using Options = TDevAwgSequenceOutputOptionsUnion;
using Prbs = TDevAwgPrbsModelControlUnion;

ShadowRegister gInt32AwgSequenceCtrl(AWG, &Registers::sequence_ctrl);
ShadowRegister gInt32AwgSequenceOutputOptions(AWG, &Registers::sequence_output_options);
ShadowRegister gInt32AwgPrbsModelControl(AWG, &Registers::prbs_model_control);

} // namespace

TDevStatusEm DevAwg_SetSequenceCtrl(int card, int chan, int sequenceMode, int triggerMode) {
    return gInt32AwgSequenceCtrl(card, chan)
        .set(Control::sequence_mode, sequenceMode)
        .write(Control::trigger_model, triggerMode);
}

TDevStatusEm DevAwg_SetDynamicOnoff(int card, int chan, bool on) {
    return gInt32AwgSequenceCtrl(card, chan).write(Control::dynamic_onoff, on);
}

TDevStatusEm DevAwg_SetInternalWaitReset(int card, int chan, bool on) {
    return gInt32AwgSequenceCtrl(card, chan).write(Control::internal_wait_reset_en, on);
}

TDevStatusEm DevAwg_SetAwgTrigDlyTime(int card, int chan, u32 delay) {
    return DevCmu_WriteReg(card, AWG[chan].awg_execute_delay, delay);
}

TDevStatusEm DevAwg_SetAwgJumpDlyTime(int card, int chan, u32 delay) {
    return DevCmu_WriteReg(card, AWG[chan].awg_jump_delay, delay);
}

TDevStatusEm DevAwg_SetForceJump(int card, int chan, u32 entry) {
    const u32 word = TDevAwgAwgForceJumpUnion::awg_force_value.holding(entry);
    return strobeRegister(card, AWG[chan].awg_force_jump, word | TDevAwgAwgForceJumpUnion::awg_force_vld.mask(), word);
}

TDevStatusEm DevAwg_SetSequenceAnalogOutput0ptions(int card, int chan, int stop, int wait) {
    return gInt32AwgSequenceOutputOptions(card, chan).set(Options::analog_stop, stop).write(Options::analog_wait, wait);
}

TDevStatusEm DevAwg_SetSequenceMarkerOutput0ptions(int card, int chan, int stop, int wait) {
    return gInt32AwgSequenceOutputOptions(card, chan)
        .set(Options::marker0_stop, stop)
        .write(Options::marker0_wait, wait);
}

TDevStatusEm DevAwg_SetSequenceMarkerOutputFirstValue(int card, int chan, int value) {
    return gInt32AwgSequenceOutputOptions(card, chan).write(Options::first_value, value);
}

TDevStatusEm DevAwg_SetPRBSEnable(int card, int chan, bool on) {
    return gInt32AwgPrbsModelControl(card, chan).write(Prbs::prbs_en, on);
}

TDevStatusEm DevAwg_SetPRBSrateOrder(int card, int chan, u32 rate, int order) {
    return gInt32AwgPrbsModelControl(card, chan).set(Prbs::prbs_rate, rate).write(Prbs::prbs_order, order);
}

TDevStatusEm DevAwg_SetPRBSEdgetime(int card, int chan, u32 edgeTime) {
    return DevCmu_WriteReg(card, AWG[chan].prbs_edgetime, edgeTime);
}

TDevStatusEm DevAwg_GetSequenceState(int card, int chan, u32& state) {
    return readField(card, AWG[chan].sequence_state, TDevAwgSequenceStateUnion::sequence_state, state);
}

TDevStatusEm DevAwg_GetSequenceReady(int card, int chan, u32& ready) {
    return readField(card, AWG[chan].sequence_state, TDevAwgSequenceStateUnion::sequence_ready, ready);
}

TDevStatusEm DevAwg_GetCurrEntyNum(int card, int chan, u32& entry) {
    return readField(card, AWG[chan].awg_curr_entry, TDevAwgCurrEntryUnion::entry_num, entry);
}
