// The texts of the error queue: the SCPI error number, a comma and the quoted message.
#pragma once

#include <array>

enum SCP_ERR_DEF_EN : int {
#define ERROR_ROW(name, text) name,
#include "scpi/common/scp_error_rows.def"
#undef ERROR_ROW
    SCP_ERR_ROW_COUNT
};

extern const std::array<const char*, SCP_ERR_ROW_COUNT> g_asErrInfo;

/// The errors that the engine itself raises. Every value beyond these stands for the row with that index.
enum SCP_CALLBACK_ERR_CODE_EM : int {
    SCP_CALLBACK_ERR_NO_ERROR,
    SCP_CALLBACK_ERR_INVALID_CHARACTER,
    SCP_CALLBACK_ERR_QUEUE_OVERFLOW,
    SCP_CALLBACK_ERR_QUERY_INTERRUPTED,
    SCP_CALLBACK_ERR_INVALID_MEMORY_ACCESS_NULL_PTR,
    SCP_CALLBACK_ERR_PARAMETER_ERROR,
    SCP_CALLBACK_ERR_UNDIFINED_HEADER_NOT_FOUND_KEYWORD,
    SCP_CALLBACK_ERR_UNDIFINED_HEADER_NOT_FOUND_CMD,
    SCP_CALLBACK_ERR_UNDIFINED_HEADER_TOO_FEW_KEYWORD,
    SCP_CALLBACK_ERR_UNDIFINED_HEADER_TOO_MANY_KEYWORD,
    SCP_CALLBACK_ERR_CMD_HEADER_ERROR,
    SCP_CALLBACK_ERR_INVALID_MEMORY_ACCESS_INDEX_EXCEED_UPPER_LIMIT,
};

/// The row for one of the engine's errors or for a row index; an empty text beyond the table.
const char* AF_GetErrInfo(SCP_CALLBACK_ERR_CODE_EM emErrCode);
