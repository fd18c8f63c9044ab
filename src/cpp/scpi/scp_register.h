// The IEEE 488.2 and SCPI status registers of one connection.
#pragma once

#include "include/type/types.h"

#include <array>

enum SCP_REGS_EN : int {
    SCP_PSC,
    SCP_SRE,
    SCP_STB,
    SCP_ESE,
    SCP_ESR, ///< the last of the 8-bit registers
    SCP_STAT_QUES_EN,
    SCP_STAT_QUES,
    SCP_STAT_OPER_EN,
    SCP_STAT_OPER,
    SCP_STAT_QUES_INST_EN,
    SCP_STAT_QUES_INST,
    SCP_STAT_QUES_INST_ISUM_CH1_EN,
    SCP_STAT_QUES_INST_ISUM_CH1,
    SCP_STAT_QUES_INST_ISUM_CH2_EN,
    SCP_STAT_QUES_INST_ISUM_CH2,
    SCP_STAT_QUES_INST_ISUM_CH3_EN,
    SCP_STAT_QUES_INST_ISUM_CH3,
    SCP_REGS_COUNT
};

enum SCP_REGS_OPT_EN : int {
    SCP_REGS_OPT_SET,
    SCP_REGS_OPT_CLR,
    SCP_REGS_OPT_SET_ALL,
    SCP_REGS_OPT_CLR_ALL,
    SCP_REGS_OPT_READ_BIT,
    SCP_REGS_OPT_READ_ALL
};

/// Bit numbers of the standard event register.
enum SCP_STD_EVENT_EN : u32 {
    SCP_EVT_OPERATION_COMPLETE = 0,
    SCP_EVT_QUERY_ERROR = 2,
    SCP_EVT_DEVICE_ERROR = 3,
    SCP_EVT_EXECUTION_ERROR = 4,
    SCP_EVT_COMMAND_ERROR = 5,
    SCP_EVT_POWER_ON = 7,
};

/// Bit numbers of the status byte.
enum SCP_STATUS_BIT_EN : u32 {
    SCP_STB_ERROR_QUEUE = 2,
    SCP_STB_QUESTIONABLE = 3,
    SCP_STB_MESSAGE_AVAILABLE = 4,
    SCP_STB_STANDARD_EVENT = 5,
    SCP_STB_REQUEST_SERVICE = 6,
    SCP_STB_OPERATION = 7,
};

struct SCP_REGS_INFO_STRU {
    std::array<u16, SCP_REGS_COUNT> au16Value{}; ///< by SCP_REGS_EN
};

/// An event register with its enable register. While they share a set bit, the unit's bit in its parent is set.
struct SCPI_REG_UNIT {
    SCP_REGS_EN euEvtReg;
    SCP_REGS_EN euEnReg;
    const SCPI_REG_UNIT* pstParent;
    u32 u32BitInParent;
};

// clang-format off
inline constexpr SCPI_REG_UNIT
    g_stRegStatByte         {SCP_STB,                     SCP_SRE,                        nullptr,              SCP_STB_REQUEST_SERVICE},
    g_stRegStdEvt           {SCP_ESR,                     SCP_ESE,                        &g_stRegStatByte,     SCP_STB_STANDARD_EVENT},
    g_stRegQuesStat         {SCP_STAT_QUES,               SCP_STAT_QUES_EN,               &g_stRegStatByte,     SCP_STB_QUESTIONABLE},
    g_stRegOperStat         {SCP_STAT_OPER,               SCP_STAT_OPER_EN,               &g_stRegStatByte,     SCP_STB_OPERATION},
    g_stRegQuesStatInst     {SCP_STAT_QUES_INST,          SCP_STAT_QUES_INST_EN,          &g_stRegQuesStat,     13},
    g_stRegQuesStatInstIsum1{SCP_STAT_QUES_INST_ISUM_CH1, SCP_STAT_QUES_INST_ISUM_CH1_EN, &g_stRegQuesStatInst, 1},
    g_stRegQuesStatInstIsum2{SCP_STAT_QUES_INST_ISUM_CH2, SCP_STAT_QUES_INST_ISUM_CH2_EN, &g_stRegQuesStatInst, 2},
    g_stRegQuesStatInstIsum3{SCP_STAT_QUES_INST_ISUM_CH3, SCP_STAT_QUES_INST_ISUM_CH3_EN, &g_stRegQuesStatInst, 3};
// clang-format on

/// PSC 1, every other register 0.
void SCP_clearRegs(SCP_REGS_INFO_STRU& regs);

/// One register, without its summary. `u32Val` is a bit number for the one-bit actions.
void SCP_RegsWrite(SCP_REGS_INFO_STRU& regs, SCP_REGS_OPT_EN opt, SCP_REGS_EN reg, u32 u32Val);
u32 SCP_RegsRead(const SCP_REGS_INFO_STRU& regs, SCP_REGS_OPT_EN opt, SCP_REGS_EN reg, u32 bit = 0);

// These carry the change up to the status byte.
void SCP_setEvtRegUnitBit(SCP_REGS_INFO_STRU& regs, const SCPI_REG_UNIT& unit, u32 bit);
void SCP_resetEvtRegUnitBit(SCP_REGS_INFO_STRU& regs, const SCPI_REG_UNIT& unit, u32 bit);
void SCP_writeEvtRegUnitAll(SCP_REGS_INFO_STRU& regs, const SCPI_REG_UNIT& unit, u32 value);
void SCP_writeEnRegUnitAll(SCP_REGS_INFO_STRU& regs, const SCPI_REG_UNIT& unit, u32 value);
