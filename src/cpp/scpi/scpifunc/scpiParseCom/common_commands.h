// The bodies of the IEEE 488.2 common commands and of the required SYSTem and STATus commands.
// They act on the served connection and format their own replies; their handlers then report the command done.
#pragma once

#include "include/type/types.h"

#include <string>
#include <string_view>

void IEEE488_IDN_Query_Excu();
void IEEE488_RST_Excu();
/// One manual trigger for all channels, if an output that is on waits for one.
void IEEE488_TRG_Excu();
void IEEE488_OPC_Excu();
void IEEE488_OPC_Query_Excu();
/// These two queue -222 for a state slot outside 0 to 5, and -250 or -200 when saving or recalling fails.
void IEEE488_SAV_Excu(s32 s32Para);
void IEEE488_RCL_Excu(s32 s32Para);
void SCPI_SYST_ERR_Query_Excu();
void SCPI_SYST_VERS_Query_Excu();

// The command table does not call the following: the instrument accepts its status commands and answers nothing.
void IEEE488_CLS_Excu();
void IEEE488_ESE_Excu(s32 value);
void IEEE488_ESE_Query_Excu();
void IEEE488_ESR_Query_Excu();
void IEEE488_PSC_Excu(s32 value);
void IEEE488_PSC_Query_Excu();
void IEEE488_SRE_Excu(s32 value);
void IEEE488_SRE_Query_Excu();
void IEEE488_STB_Query_Excu();
void IEEE488_TST_Query_Excu();
void IEEE488_WAI_Excu();
void SCPI_STAT_PRES_Excu();
void SCPI_STAT_QUES_EVEN_Query_Excu();
void SCPI_STAT_QUES_ENAB_Excu(s32 value);
void SCPI_STAT_QUES_ENAB_Query_Excu();

/// Empties the error queues of all connections into at most `maxLength` bytes of lines; "No error" if all are empty.
std::string readScpiErrMsg(size_t maxLength);

/// Logs the text and returns 0.
s32 DevFunction(std::string_view text);
