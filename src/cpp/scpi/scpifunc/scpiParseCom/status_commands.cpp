// The common commands that concern only the served connection: its registers and its error queue.
#include "scpi/scpifunc/scpiParseCom/common_commands.h"

#include "scpi/scp_api.h"
#include "scpi/scp_saved_regs.h"

namespace {

u32 readRegister(SCP_REGS_EN reg) { return SCP_RegsRead(SCP_ServedRegs(), SCP_REGS_OPT_READ_ALL, reg); }

void replyRegister(SCP_REGS_EN reg) { g_stSCPIIO.pfunRspFormatter("+%u", readRegister(reg)); }

void replyAndClearEvents(const SCPI_REG_UNIT& unit) {
    replyRegister(unit.euEvtReg);
    SCP_writeEvtRegUnitAll(SCP_ServedRegs(), unit, 0);
}

void enable(const SCPI_REG_UNIT& unit, s32 mask) {
    SCP_writeEnRegUnitAll(SCP_ServedRegs(), unit, static_cast<u32>(mask));
    SCP_writeToFlashRegs(SCP_ServedRegs(), SCP_GetCurrInterfaceEm());
}

} // namespace

void IEEE488_OPC_Excu() {
    g_stSCPIIO.pfunSetOpcEventFlag();
    SCP_setEvtRegUnitBit(SCP_ServedRegs(), g_stRegStdEvt, SCP_EVT_OPERATION_COMPLETE);
}

void IEEE488_OPC_Query_Excu() {
    g_stSCPIIO.pfunSetOpcEventFlag();
    g_stSCPIIO.pfunStrOutput("1");
}

void SCPI_SYST_ERR_Query_Excu() {
    const auto row = g_stSCPIIO.pfunReadErrQueue(g_stSCPIIO.pfunGetCurrInterfaceType());
    g_stSCPIIO.pfunStrOutput(row.value_or(g_asErrInfo[E0_NO_ERROR]));
}

void SCPI_SYST_VERS_Query_Excu() { g_stSCPIIO.pfunStrOutput("1994.0"); }

void IEEE488_CLS_Excu() {
    for (const SCPI_REG_UNIT* unit :
         {&g_stRegQuesStatInstIsum1, &g_stRegQuesStatInstIsum2, &g_stRegQuesStatInstIsum3, &g_stRegQuesStatInst,
          &g_stRegQuesStat, &g_stRegOperStat, &g_stRegStdEvt, &g_stRegStatByte})
        SCP_writeEvtRegUnitAll(SCP_ServedRegs(), *unit, 0);
    const s32 slot = g_stSCPIIO.pfunGetCurrInterfaceType();
    g_stSCPIIO.pfunClearErrQueue(slot);
    g_stSCPIIO.pfunClearTxState(slot);
}

void IEEE488_ESE_Excu(s32 value) { enable(g_stRegStdEvt, value); }

void IEEE488_ESE_Query_Excu() { replyRegister(SCP_ESE); }

void IEEE488_ESR_Query_Excu() { replyAndClearEvents(g_stRegStdEvt); }

void IEEE488_PSC_Excu(s32 value) {
    if (value != 0 && value != 1)
        return SCP_RaiseError(E222_DATA_OUT_OF_RANGE, SCP_EVT_EXECUTION_ERROR);
    SCP_RegsWrite(SCP_ServedRegs(), SCP_REGS_OPT_SET_ALL, SCP_PSC, static_cast<u32>(value));
    SCP_writeToFlashPsc(SCP_ServedRegs(), SCP_GetCurrInterfaceEm(), static_cast<u8>(value));
}

void IEEE488_PSC_Query_Excu() { g_stSCPIIO.pfunRspFormatter("%u", readRegister(SCP_PSC)); }

void IEEE488_SRE_Excu(s32 value) { enable(g_stRegStatByte, value); }

void IEEE488_SRE_Query_Excu() { replyRegister(SCP_SRE); }

void IEEE488_STB_Query_Excu() {
    const bool requestsService = (readRegister(SCP_SRE) & readRegister(SCP_STB)) != 0;
    SCP_RegsWrite(SCP_ServedRegs(), requestsService ? SCP_REGS_OPT_SET : SCP_REGS_OPT_CLR, SCP_STB,
                  SCP_STB_REQUEST_SERVICE);
    replyRegister(SCP_STB);
}

void IEEE488_TST_Query_Excu() { g_stSCPIIO.pfunStrOutput("0"); }

void IEEE488_WAI_Excu() { g_stSCPIIO.pfunWAIProcess(); }

void SCPI_STAT_PRES_Excu() { enable(g_stRegQuesStat, 0); }

void SCPI_STAT_QUES_EVEN_Query_Excu() { replyAndClearEvents(g_stRegQuesStat); }

void SCPI_STAT_QUES_ENAB_Excu(s32 value) { enable(g_stRegQuesStat, value); }

void SCPI_STAT_QUES_ENAB_Query_Excu() { replyRegister(SCP_STAT_QUES_EN); }

std::string readScpiErrMsg(size_t maxLength) {
    std::string lines;
    for (s32 slot = 0; slot < SCP_SLOT_COUNT; ++slot)
        while (const auto row = g_stSCPIIO.pfunReadErrQueue(slot))
            lines.append(*row).append("\n");
    return (lines.empty() ? g_asErrInfo[E0_NO_ERROR] : lines).substr(0, maxLength);
}
