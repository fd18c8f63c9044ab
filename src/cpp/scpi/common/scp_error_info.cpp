/*
 * Maps an engine error or a row index to its message text. The table and the row enum expand the
 * same .def file, so a row's enum value is its index.
 */
#include "scpi/common/scp_error_info.h"

const std::array<const char*, SCP_ERR_ROW_COUNT> g_asErrInfo = {
#define ERROR_ROW(name, text) text,
#include "scpi/common/scp_error_rows.def"
#undef ERROR_ROW
};

const char* AF_GetErrInfo(SCP_CALLBACK_ERR_CODE_EM emErrCode) {
    // In the order of SCP_CALLBACK_ERR_CODE_EM.
    static constexpr std::array ENGINE_ROWS = {
        E0_NO_ERROR,
        E101_INVALID_CHARACTER,
        E350_QUEUE_OVERFLOW,
        E410_QUERY_INTERRUPTED,
        E295_INVALID_MEMORY_ACCESS_NULL_PTR,
        E109_MISSING_PARAMETER,
        E113_UNDIFINED_HEADER_NOT_FOUND_KEYWORD,
        E113_UNDIFINED_HEADER_NOT_FOUND_CMD,
        E113_UNDIFINED_HEADER_TOO_FEW_KEYWORD,
        E113_UNDIFINED_HEADER_TOO_MANY_KEYWORD,
        E110_CMD_HEADER_ERROR,
        E295_INVALID_MEMORY_ACCESS_INDEX_EXCEED_UPPER_LIMIT,
    };
    // A negative code becomes huge and ends as the empty text. Code 5 goes through ENGINE_ROWS to
    // E109_MISSING_PARAMETER, while 12 is taken as row 12 itself.
    const auto index = static_cast<std::size_t>(emErrCode);
    if (index < ENGINE_ROWS.size())
        return g_asErrInfo[ENGINE_ROWS[index]];
    return index < g_asErrInfo.size() ? g_asErrInfo[index] : "";
}
