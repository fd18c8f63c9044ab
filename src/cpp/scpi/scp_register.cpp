#include "scpi/scp_register.h"

namespace {

bool exists(SCP_REGS_EN reg) {
    return reg >= 0 && reg < SCP_REGS_COUNT;
}

u32 mask(u32 bit) {
    return 1U << (bit % 32);
}

u32 storedBits(SCP_REGS_EN reg) {
    if (reg == SCP_SRE)
        return 0xFF & ~mask(SCP_STB_REQUEST_SERVICE);
    return reg <= SCP_ESR ? 0xFF : 0xFFFF;
}

void updateUnit(SCP_REGS_INFO_STRU& regs, const SCPI_REG_UNIT& unit, SCP_REGS_OPT_EN opt, SCP_REGS_EN reg, u32 value) {
    SCP_RegsWrite(regs, opt, reg, value);
    if (const SCPI_REG_UNIT* parent = unit.pstParent) {
        const bool summary = (regs.au16Value[unit.euEvtReg] & regs.au16Value[unit.euEnReg]) != 0;
        updateUnit(regs, *parent, summary ? SCP_REGS_OPT_SET : SCP_REGS_OPT_CLR, parent->euEvtReg, unit.u32BitInParent);
    }
}

} // namespace

void SCP_clearRegs(SCP_REGS_INFO_STRU& regs) {
    regs = {};
    regs.au16Value[SCP_PSC] = 1;
}

void SCP_RegsWrite(SCP_REGS_INFO_STRU& regs, SCP_REGS_OPT_EN opt, SCP_REGS_EN reg, u32 u32Val) {
    if (!exists(reg))
        return;
    u32 value = regs.au16Value[reg];
    if (opt == SCP_REGS_OPT_SET)
        value |= mask(u32Val);
    else if (opt == SCP_REGS_OPT_CLR)
        value &= ~mask(u32Val);
    else if (opt == SCP_REGS_OPT_SET_ALL)
        value = u32Val;
    else if (opt == SCP_REGS_OPT_CLR_ALL)
        value = 0;
    regs.au16Value[reg] = static_cast<u16>(value & storedBits(reg));
}

u32 SCP_RegsRead(const SCP_REGS_INFO_STRU& regs, SCP_REGS_OPT_EN opt, SCP_REGS_EN reg, u32 bit) {
    const u32 value = exists(reg) ? regs.au16Value[reg] : 0;
    if (opt == SCP_REGS_OPT_READ_BIT)
        return (value & mask(bit)) != 0;
    return opt == SCP_REGS_OPT_READ_ALL ? value : 0;
}

void SCP_setEvtRegUnitBit(SCP_REGS_INFO_STRU& regs, const SCPI_REG_UNIT& unit, u32 bit) {
    updateUnit(regs, unit, SCP_REGS_OPT_SET, unit.euEvtReg, bit);
}

void SCP_resetEvtRegUnitBit(SCP_REGS_INFO_STRU& regs, const SCPI_REG_UNIT& unit, u32 bit) {
    updateUnit(regs, unit, SCP_REGS_OPT_CLR, unit.euEvtReg, bit);
}

void SCP_writeEvtRegUnitAll(SCP_REGS_INFO_STRU& regs, const SCPI_REG_UNIT& unit, u32 value) {
    updateUnit(regs, unit, SCP_REGS_OPT_SET_ALL, unit.euEvtReg, value);
}

void SCP_writeEnRegUnitAll(SCP_REGS_INFO_STRU& regs, const SCPI_REG_UNIT& unit, u32 value) {
    updateUnit(regs, unit, SCP_REGS_OPT_SET_ALL, unit.euEnReg, value);
}
