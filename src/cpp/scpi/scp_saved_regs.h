// Where the enable registers and the power-on status clear flag of a kind of connection would be kept across a restart.
// The instrument has no storage for them, so they last as long as the process.
#pragma once

#include "scpi/scp_register.h"
#include "scpi/scp_types.h"

inline s32 SCP_writeToFlashRegs(const SCP_REGS_INFO_STRU&, SCP_INTERFACE_TYPE_EN) {
    return SCP_OK;
}
inline s32 SCP_writeToFlashPsc(const SCP_REGS_INFO_STRU&, SCP_INTERFACE_TYPE_EN, u8 /*value*/) {
    return SCP_OK;
}

// With nothing saved, the present values stand.
inline s32 SCP_readBackFlashRegs(SCP_REGS_INFO_STRU&, SCP_INTERFACE_TYPE_EN) {
    return SCP_OK;
}
inline u8 SCP_readBackFlashPsc(const SCP_REGS_INFO_STRU& regs, SCP_INTERFACE_TYPE_EN) {
    return static_cast<u8>(SCP_RegsRead(regs, SCP_REGS_OPT_READ_ALL, SCP_PSC));
}
